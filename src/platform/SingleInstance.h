#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <memory>

// Lets one copy of the program run on one set of data. The guard is keyed to the folder the
// copies share (the settings folder): the first copy holds a lock file in it and listens on a
// local socket whose name is derived from that folder and that only the same user can reach; a
// later copy on the same folder finds the lock taken, hands its command line to the running
// copy through the socket and ends. Copies with another home, another runtime folder or
// another temporary folder still meet at the same lock when they share the settings folder.
//
// Where the settings folder refuses the lock (it takes no new file, or it keeps the lock of a
// copy that has ended and cannot be cleared), a lock in the temporary folder, named after the
// settings folder, stands in. The running copy holds that one as well whenever it can, so a
// copy that ran on it alone is still found once the settings folder takes locks again.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        Running,    // this copy holds the lock: it is the one to run
        HandedOver, // the running copy took the command line: this copy ends
        NoAnswer,   // another copy holds the lock but took no command line in the hand-over time
    };

    // How long a later copy waits for the running one to take its command line.
    static constexpr int HandOverTimeMs = 5000;

    explicit SingleInstance(const QString &sharedFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    Start start(const QStringList &arguments);

signals:
    // In the running copy: another copy was started with this command line.
    void otherCopyStarted(const QStringList &arguments);

private:
    Start handOver(const QStringList &arguments) const;
    void readConnection(QLocalSocket *socket);

    QString m_folder;
    QString m_socketName;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLockFile> m_tempLock;
    QLocalServer m_server;
};
