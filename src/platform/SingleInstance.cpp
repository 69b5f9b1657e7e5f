#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <unistd.h>

namespace {

QString lockFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

// The socket lives in the shared temporary folder, so its name carries the user.
QString socketName(const QString &key)
{
    return key + QStringLiteral("-") + QString::number(::getuid());
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_key(key)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readConnection(socket); });
            if (socket->bytesAvailable() > 0)
                readConnection(socket);
        }
    });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::start(const QStringList &arguments)
{
    QDir().mkpath(lockFolder());
    m_lock = std::make_unique<QLockFile>(lockFolder() + QLatin1Char('/') + socketName(m_key) + QStringLiteral(".lock"));
    // A lock left by a copy that died is taken over (QLockFile checks that its process is gone).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        // A socket left by a copy that died would block listening.
        QLocalServer::removeServer(socketName(m_key));
        m_server.listen(socketName(m_key));
        return true;
    }

    QLocalSocket socket;
    socket.connectToServer(socketName(m_key));
    if (socket.waitForConnected(2000)) {
        QByteArray message;
        QDataStream out(&message, QIODevice::WriteOnly);
        out << arguments;
        socket.write(message);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }
    m_lock.reset();
    return false;
}

void SingleInstance::readConnection(QLocalSocket *socket)
{
    QDataStream in(socket);
    in.startTransaction();
    QStringList arguments;
    in >> arguments;
    if (!in.commitTransaction())
        return;
    emit otherCopyStarted(arguments);
}
