// A copy of the program that is killed leaves its lock and its socket behind; neither may keep
// the next copy from running, nor a later copy from reaching that one.
#include "TempHome.h"

#include "platform/SingleInstance.h"

#include <QDir>
#include <QSet>
#include <QSignalSpy>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program's sockets in the temporary folder, where local sockets of a relative name lie.
QSet<QString> programSockets()
{
    QSet<QString> sockets;
    const QDir temp(QDir::tempPath());
    const QStringList names =
        temp.entryList({QStringLiteral("PeloDP-%1-*").arg(::getuid())}, QDir::System | QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        struct stat info {};
        if (::stat(QFile::encodeName(temp.filePath(name)).constData(), &info) == 0 && S_ISSOCK(info.st_mode))
            sockets.insert(name);
    }
    return sockets;
}

int exitStatusOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TEST_F(TempHomeTest, AfterACopyKilledWithSigkillTheNextRunsAndAThirdHandsItsArgumentsToIt)
{
    const QString folder = home.file(QStringLiteral("config/PeloDP"));
    const QSet<QString> before = programSockets();
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        SingleInstance copy(folder);
        ::_exit(copy.start({QStringLiteral("pelodp")}) ? (::kill(::getpid(), SIGKILL), 1) : 2);
    }
    ASSERT_EQ(exitStatusOf(killed), 128 + SIGKILL) << "the first copy did not get the lock";
    ASSERT_FALSE((programSockets() - before).isEmpty()) << "the killed copy left no socket behind";

    SingleInstance second(folder);
    ASSERT_TRUE(second.start({QStringLiteral("pelodp")}));
    QSignalSpy handedOver(&second, &SingleInstance::otherCopyStarted);

    const pid_t third = ::fork();
    ASSERT_GE(third, 0);
    if (third == 0) {
        SingleInstance copy(folder);
        ::_exit(copy.start({QStringLiteral("pelodp"), QStringLiteral("--Archiv")}) ? 1 : 0);
    }
    ASSERT_TRUE(handedOver.wait(5000)) << "the third copy did not reach the second";
    EXPECT_EQ(handedOver.first().first().toStringList(),
              QStringList({QStringLiteral("pelodp"), QStringLiteral("--Archiv")}));
    EXPECT_EQ(exitStatusOf(third), 0) << "the third copy ran as well";
}
