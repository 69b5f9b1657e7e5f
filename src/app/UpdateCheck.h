#pragma once

#include "app/UpdateVersion.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class UpdateTransfer;

// What the update window shows.
struct UpdateOffer {
    UpdateVersion installed;
    UpdateVersion offered;
    QString info; // "/PLO_Update_Info.txt"
};

// The start-up's update check. start() returns at once; the requests run on in the event loop,
// so neither a slow nor a stalled server holds up the start-up. In this order:
//   the installed version into the debug log;
//   "/PLO_Version.txt" as a reachability test: on any failure the check ends without a message;
//   "/Sonden.db" replaces the local catalogue once it is complete and a usable catalogue;
//   "/PLO_Version.txt" and "/PLO_Update_Info.txt": a newer version goes to showOffer.
// Every step writes its line to the debug log. A failed request of the version step (an error
// answer or a lost connection) is reported as "Auf Updates kann nicht geprüft werden. Keine
// Verbindung zum Internet!"; a failed catalogue step and a version text that is no version end
// the check with their log line only.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    explicit UpdateCheck(QObject *parent = nullptr);
    ~UpdateCheck() override;

    // Shows the update window (modal). Called at most once per check.
    std::function<void(const UpdateOffer &)> showOffer;

    void start(const QString &serverRoot, const UpdateVersion &installed);
    bool isRunning() const { return m_running; }

signals:
    void finished();

private:
    void reachabilityDone();
    void catalogueDone();
    void versionDone();
    void infoDone();
    void end();
    UpdateTransfer *request(const QString &path, qint64 maxBytes);

    QNetworkAccessManager m_manager;
    QString m_root;
    UpdateVersion m_installed;
    QString m_versionText;
    QPointer<UpdateTransfer> m_transfer;
    bool m_running = false;
};

// Replaces the local catalogue "Sonden.db" with a completed download when the download is a
// usable catalogue; otherwise the local file stays as it was. The catalogue connection is closed
// around the replacement and connected again when it was open.
bool replaceCatalogue(UpdateTransfer &download, QString *error);
// An SQLite file that passes a quick check and whose table Sonden has every column the program
// reads, so that no later look-up fails on it.
bool isUsableCatalogue(const QString &path, QString *error);
