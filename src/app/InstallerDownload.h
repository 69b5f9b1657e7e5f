#pragma once

#include "app/UpdateVersion.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

class UpdateTransfer;

// The Ed25519 key that signs the installers. Each installer on the update server has its
// detached signature (64 bytes) at the installer's address followed by ".sig".
namespace InstallerSignature {
// The key the installers are checked against: the maker's release key unless replaced.
QByteArray publicKey();
// Replaces the key (tests sign with a key pair of their own); an empty key restores the
// maker's key.
void setPublicKey(const QByteArray &key);
// Whether `signature` is the detached signature of the file's bytes under publicKey().
bool verifyFile(const QString &path, const QByteArray &signature);
} // namespace InstallerSignature

// The installer download of the update window, in this order: the installer of the installed
// version is deleted from the maker folder; the offered installer is downloaded into a
// temporary file there (without following redirects); its signature is fetched and checked;
// only a complete installer with a valid signature takes its final name and becomes
// executable. Anything else is deleted and reported through finished().
class InstallerDownload : public QObject {
    Q_OBJECT
public:
    explicit InstallerDownload(QObject *parent = nullptr);
    ~InstallerDownload() override;

    // "PeloDP_Update_" + version text + ".exe" in `makerFolder`.
    static QString installerPath(const QString &makerFolder, const UpdateVersion &version);
    // The shell folder for common documents followed by "/Velkamo/".
    static QString makerFolder();

    void start(const QString &serverRoot, const QString &makerFolder, const UpdateVersion &installed,
               const UpdateVersion &offered);
    bool isRunning() const { return m_running; }
    bool succeeded() const { return m_succeeded; }
    // Why the download failed, for the user.
    QString errorText() const { return m_error; }
    // The verified installer after success.
    QString installer() const { return m_target; }

signals:
    // The installer's bytes received so far and its announced size (-1: none announced).
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void installerDone();
    void signatureDone();
    void end(const QString &error);

    QNetworkAccessManager m_manager;
    QPointer<UpdateTransfer> m_installer;
    QPointer<UpdateTransfer> m_signature;
    QUrl m_url;
    QString m_target;
    QString m_error;
    bool m_running = false;
    bool m_succeeded = false;
};
