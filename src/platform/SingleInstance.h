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
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &sharedFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is the running one. Otherwise the command line has been passed to
    // the running copy (as far as it could be reached) and this copy should end.
    bool start(const QStringList &arguments);

signals:
    // In the running copy: another copy was started with this command line.
    void otherCopyStarted(const QStringList &arguments);

private:
    void readConnection(QLocalSocket *socket);

    QString m_folder;
    QString m_socketName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};
