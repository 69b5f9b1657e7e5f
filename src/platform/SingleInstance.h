#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <memory>

// Lets one copy of the program run per user. The first copy holds a lock file and listens on a
// local socket that only the same user can reach; a later copy finds the lock taken, hands its
// command line to the running copy through the socket and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the lock file and the socket; tests pass one of their own.
    explicit SingleInstance(const QString &key = QStringLiteral("PeloDP"), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is the running one. Otherwise the command line has been passed to
    // the running copy (as far as it could be reached) and this copy should end.
    bool start(const QStringList &arguments);

signals:
    // In the running copy: another copy was started with this command line.
    void otherCopyStarted(const QStringList &arguments);

private:
    void readConnection(QLocalSocket *socket);

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};
