#include "FileAccess.h"
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "app/AppFolders.h"
#include "app/AppWindows.h"
#include "app/HauptSeite.h"
#include "platform/ScreenSaverInhibitor.h"
#include "platform/SingleInstance.h"
#include "platform/TabletDetection.h"
#include "platform/dialogs/ScreenSaverRefusal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Plays org.freedesktop.ScreenSaver and records the calls.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;
    uint nextCookie = 41;

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls << QStringLiteral("Inhibit ") + application;
        return ++nextCookie;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }
};

// A private session bus for one test.
class PrivateBus {
public:
    PrivateBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    QString address;

private:
    QProcess m_daemon;
};

} // namespace

TEST_F(TempHomeTest, ASecondCopyHandsOverAndTheRunningOneSaysItIsRunning)
{
    ScriptedMessages messages;
    const QString key = settingsFolderPath();
    SingleInstance running(key);
    ASSERT_TRUE(running.start({QStringLiteral("pelodp")}));
    createAppWindows();
    QObject::connect(&running, &SingleInstance::otherCopyStarted, HauptForm,
                     [] { HauptForm->JvAppInstances1CmdLineReceived(); });
    QSignalSpy spy(&running, &SingleInstance::otherCopyStarted);

    SingleInstance second(key);
    EXPECT_FALSE(second.start({QStringLiteral("pelodp"), QStringLiteral("--egal")}));
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.first().first().toStringList(), QStringList({QStringLiteral("pelodp"), QStringLiteral("--egal")}));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("PeloDP läuft bereits!")});
    EXPECT_TRUE(messages.shown().first().plain);
    destroyAppWindows();
}

TEST_F(TempHomeTest, ACopyThatDiedDoesNotBlockTheNextStart)
{
    const QString key = settingsFolderPath();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Takes the lock and the socket, then dies without cleaning up.
        SingleInstance dying(key);
        ::_exit(dying.start({}) ? (::kill(::getpid(), SIGKILL), 1) : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not get the lock";

    SingleInstance next(key);
    EXPECT_TRUE(next.start({}));
    SingleInstance third(key);
    EXPECT_FALSE(third.start({})) << "the new copy holds the lock again";
}

TEST_F(TempHomeTest, TwoCopiesOnTheSameDataNeverBothRunWhateverTheirRuntimeAndTemporaryFolders)
{
    const auto useFolders = [&](const char *suffix) {
        const QString run = home.file(QStringLiteral("run-") + QLatin1String(suffix));
        const QString tmp = home.file(QStringLiteral("tmp-") + QLatin1String(suffix));
        QDir().mkpath(run);
        QDir().mkpath(tmp);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
        qputenv("TMPDIR", QFile::encodeName(tmp));
    };
    useFolders("a");
    SingleInstance running(settingsFolderPath());
    ASSERT_TRUE(running.start({}));
    useFolders("b");
    SingleInstance second(settingsFolderPath());
    EXPECT_FALSE(second.start({}));
    // Another set of data is another installation: it runs beside the first.
    SingleInstance other(home.file(QStringLiteral("andere Daten")));
    EXPECT_TRUE(other.start({}));
}

TEST_F(TempHomeTest, ASettingsFolderThatTakesNoNewFileStillKeepsTheSecondCopyOff)
{
    ASSERT_TRUE(obeyFilePermissions());
    const QString folder = settingsFolderPath();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    SingleInstance running(folder);
    ASSERT_TRUE(running.start({}));
    SingleInstance second(folder);
    EXPECT_FALSE(second.start({}));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ScreenSaverInhibitor, HoldsTheScreenSaverOffWhileAnyHolderIsActive)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection service = QDBusConnection::connectToBus(bus.address, QStringLiteral("service"));
    ASSERT_TRUE(service.isConnected());
    FakeScreenSaver saver;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

    {
        ScreenSaverInhibitor inhibitor(QDBusConnection::connectToBus(bus.address, QStringLiteral("client")));
        inhibitor.acquire();
        inhibitor.acquire();
        QTRY_COMPARE(saver.calls, QStringList{QStringLiteral("Inhibit PeloDP")});
        inhibitor.release();
        QTest::qWait(100);
        EXPECT_EQ(saver.calls.size(), 1) << "one holder is still active";
        inhibitor.release();
        QTRY_COMPARE(saver.calls.size(), 2);
        EXPECT_EQ(saver.calls.last(), QStringLiteral("UnInhibit 42"));

        // Let go before the answer came: the cookie is given back as soon as it arrives.
        inhibitor.acquire();
        inhibitor.release();
        QTRY_COMPARE(saver.calls.size(), 4);
        EXPECT_EQ(saver.calls.mid(2), QStringList({QStringLiteral("Inhibit PeloDP"), QStringLiteral("UnInhibit 43")}));
        EXPECT_FALSE(inhibitor.inhibited());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
}

TEST(ScreenSaverInhibitor, WithoutABusNothingHappens)
{
    ScreenSaverInhibitor inhibitor(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none")));
    inhibitor.acquire();
    EXPECT_TRUE(inhibitor.inhibited());
    inhibitor.release();
    EXPECT_FALSE(inhibitor.inhibited());
}

TEST(ScreenSaverRefusal, TheActiveWindowHoldsTheScreenSaverOffAndOtherEventsPassThrough)
{
    QWidget window;
    refuseScreenSaver(&window);
    ASSERT_FALSE(ScreenSaverInhibitor::shared().inhibited());
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    EXPECT_TRUE(ScreenSaverInhibitor::shared().inhibited());
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&window, &deactivate);
    EXPECT_FALSE(ScreenSaverInhibitor::shared().inhibited());

    // Closing and minimising still work.
    window.show();
    window.showMinimized();
    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST(TabletDetection, TheEnvironmentDecidesWhenSet)
{
    qputenv("PELODP_TABLET", "1");
    EXPECT_TRUE(isTabletComputer());
    qputenv("PELODP_TABLET", "0");
    EXPECT_FALSE(isTabletComputer());
    qunsetenv("PELODP_TABLET");
    EXPECT_FALSE(isTabletComputer()) << "the offscreen screen has no touch device";
}

#include "InstanceAndScreenSaverTest.moc"
