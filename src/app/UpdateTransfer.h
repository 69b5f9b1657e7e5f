#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

// The address of the update server: the settings key [Update] Server, empty unless set. The
// server's files lie below that root.
namespace UpdateServer {
// The root as written in the settings file.
QString configuredRoot();
// The file `path` ("/PLO_Version.txt") below `root`; invalid when `root` is empty or no
// http/https address.
QUrl fileUrl(const QString &root, const QString &path);
} // namespace UpdateServer

// The most bytes each file of the update server may have. A server that sends more (a
// misconfigured one, or one that sends without end) fails the transfer instead of filling the
// memory or the disk.
namespace UpdateSizeLimit {
constexpr qint64 VersionText = 4 * 1024;
constexpr qint64 InfoText = 16 * 1024;
constexpr qint64 Signature = 1024;
constexpr qint64 Catalogue = 64 * 1024 * 1024;
constexpr qint64 Manual = 256 * 1024 * 1024;
constexpr qint64 Installer = qint64(1024) * 1024 * 1024;
} // namespace UpdateSizeLimit

// One GET request to the update server, either into memory or into a temporary file that takes
// its final name only through commitTo(). It never waits: finished() follows in a later turn of
// the event loop, also for an invalid address. A transfer that receives nothing for
// timeoutMs() ends as failed, so a stalled server cannot keep it open; one whose body is larger
// than its `maxBytes` ends as failed as soon as it is known to be.
class UpdateTransfer : public QObject {
    Q_OBJECT
public:
    // SameHost follows a redirect only to the host of the request and never from https to http;
    // any other redirect fails the transfer. Refuse fails it on every redirect.
    enum class Redirects { SameHost, Refuse };

    // Into memory (the short text files).
    static UpdateTransfer *fetch(QNetworkAccessManager *manager, const QUrl &url, Redirects redirects, qint64 maxBytes,
                                 QObject *parent);
    // Into a new temporary file in `folder` (the catalogue, the manual, the installer). The file
    // is deleted with the transfer unless commitTo() moved it.
    static UpdateTransfer *download(QNetworkAccessManager *manager, const QUrl &url, Redirects redirects,
                                    qint64 maxBytes, const QString &folder, QObject *parent);
    ~UpdateTransfer() override;

    // Finished with every announced byte and a success answer.
    bool succeeded() const { return m_finished && m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    const QByteArray &data() const { return m_data; }
    // The temporary file of a download (while it exists).
    QString temporaryPath() const;

    // Replaces `finalPath` with the downloaded file in one step (the old file stays whole until
    // then). Only after success.
    bool commitTo(const QString &finalPath, QString *error);

    // Deletes the temporary file of a download that is not wanted (also at once, before the
    // transfer itself goes).
    void discard();

    // Milliseconds without a received byte after which a transfer fails.
    static int timeoutMs();
    static void setTimeoutMs(int milliseconds);

signals:
    // Bytes received so far and the announced size (-1 when the server announced none).
    void progress(qint64 received, qint64 total);
    void finished();

private:
    UpdateTransfer(QObject *parent);
    void begin(QNetworkAccessManager *manager, const QUrl &url, Redirects redirects);
    void checkAnnouncedSize();
    void checkRedirect(const QUrl &target);
    void readAvailable();
    void replyFinished();
    void fail(const QString &error);
    void finish();

    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QTemporaryFile> m_file;
    QUrl m_requested;
    QByteArray m_data;
    QString m_error;
    qint64 m_received = 0;
    qint64 m_maxBytes = 0;
    bool m_finished = false;
};
