#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// What the running copy sends back once it has taken a command line.
constexpr char kTaken = '\x01';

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

// Whether the copy that wrote this lock file has ended. QLockFile makes the same judgement
// before it takes a lock over, but where the folder does not let it remove the file it only
// reports the lock as held; this tells such a lock apart from one whose copy still runs.
// A file that cannot be read counts as held.
bool ownerHasEnded(const QString &lockPath)
{
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Process id, program name, host name, machine id, boot id: one a line.
    const QList<QByteArray> lines = file.read(4096).split('\n');
    bool isNumber = false;
    const qint64 pid = lines.value(0).toLongLong(&isNumber);
    if (!isNumber || pid <= 0)
        return false;
    const QByteArray machineId = lines.value(3);
    const QByteArray bootId = lines.value(4);

    bool sameHost = lines.value(2).isEmpty() || QString::fromUtf8(lines.value(2)) == QSysInfo::machineHostName();
    if (!machineId.isEmpty() && !QSysInfo::machineUniqueId().isEmpty())
        sameHost = machineId == QSysInfo::machineUniqueId();
    if (!sameHost)
        return false; // a copy on another computer cannot be asked
    if (!bootId.isEmpty() && bootId != QSysInfo::bootUniqueId())
        return true; // written before the computer last started
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    // The number may since have gone to another program.
    QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    if (program.endsWith(QLatin1String(" (deleted)")))
        program.chop(10);
    return QFileInfo(program).fileName() != QString::fromUtf8(lines.value(1));
}

enum class Claim { Taken, Held, Refused };

// Refused: the folder takes no lock file, or keeps one whose copy has ended.
Claim claim(QLockFile &lock)
{
    // A lock left by a copy that has ended is taken over (QLockFile checks that its process is gone).
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return Claim::Taken;
    if (lock.error() != QLockFile::LockFailedError || ownerHasEnded(lock.fileName()))
        return Claim::Refused;
    return Claim::Held;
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

SingleInstance::Start SingleInstance::start(const QStringList &arguments)
{
    QDir().mkpath(m_folder);
    const QString folder = canonicalFolder(m_folder);
    m_socketName = socketNameFor(folder);

    m_lock = std::make_unique<QLockFile>(folder + QStringLiteral("/PeloDP.lock"));
    m_tempLock =
        std::make_unique<QLockFile>(QDir::tempPath() + QLatin1Char('/') + m_socketName + QStringLiteral(".lock"));
    for (std::unique_ptr<QLockFile> *lock : {&m_lock, &m_tempLock}) {
        switch (claim(**lock)) {
        case Claim::Taken:
            break;
        case Claim::Refused:
            lock->reset();
            break;
        case Claim::Held:
            m_lock.reset();
            m_tempLock.reset();
            return handOver(arguments);
        }
    }
    // Where no folder takes a lock, a copy that answers still gets the command line; otherwise
    // this copy runs rather than not at all.
    if (!m_lock && !m_tempLock && handOver(arguments) == Start::HandedOver)
        return Start::HandedOver;

    // A socket left by a copy that died would block listening.
    QLocalServer::removeServer(m_socketName);
    m_server.listen(m_socketName);
    return Start::Running;
}

SingleInstance::Start SingleInstance::handOver(const QStringList &arguments) const
{
    const QDeadlineTimer deadline(HandOverTimeMs);
    QLocalSocket socket;
    // A copy that took its lock an instant ago may not listen yet.
    for (;;) {
        socket.connectToServer(m_socketName);
        if (socket.waitForConnected(deadline.remainingTime()))
            break;
        if (deadline.hasExpired())
            return Start::NoAnswer;
        QThread::msleep(100);
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << arguments;
    socket.write(message);
    socket.waitForBytesWritten(deadline.remainingTime());
    // A copy that is stuck still has its connections accepted by the system: only its answer
    // shows that it took the command line.
    while (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired())
        socket.waitForReadyRead(deadline.remainingTime());
    const bool taken = socket.read(1) == QByteArray(1, kTaken);
    socket.abort();
    return taken ? Start::HandedOver : Start::NoAnswer;
}

void SingleInstance::readConnection(QLocalSocket *socket)
{
    QDataStream in(socket);
    in.startTransaction();
    QStringList arguments;
    in >> arguments;
    if (!in.commitTransaction())
        return;
    socket->write(QByteArray(1, kTaken));
    socket->flush();
    emit otherCopyStarted(arguments);
}
