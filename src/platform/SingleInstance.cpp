#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <unistd.h>

namespace {

QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

// The socket lies in the shared temporary folder; its name carries the user and the folder,
// hashed, since the full path may be longer than a socket name can be.
QString socketNameFor(const QString &folder)
{
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("PeloDP-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

} // namespace

SingleInstance::SingleInstance(const QString &sharedFolder, QObject *parent)
    : QObject(parent)
    , m_folder(sharedFolder)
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
    QDir().mkpath(m_folder);
    const QString folder = canonicalFolder(m_folder);
    m_socketName = socketNameFor(folder);
    m_lock = std::make_unique<QLockFile>(folder + QStringLiteral("/PeloDP.lock"));
    // A lock left by a copy that died is taken over (QLockFile checks that its process is gone).
    m_lock->setStaleLockTime(0);
    bool locked = m_lock->tryLock(0);
    if (!locked && m_lock->error() != QLockFile::LockFailedError) {
        // A settings folder that takes no new file: the lock goes to the temporary folder,
        // still named after the settings folder.
        m_lock =
            std::make_unique<QLockFile>(QDir::tempPath() + QLatin1Char('/') + m_socketName + QStringLiteral(".lock"));
        m_lock->setStaleLockTime(0);
        locked = m_lock->tryLock(0);
    }
    if (locked) {
        // A socket left by a copy that died would block listening.
        QLocalServer::removeServer(m_socketName);
        m_server.listen(m_socketName);
        return true;
    }

    QLocalSocket socket;
    socket.connectToServer(m_socketName);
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
