/*
 * Tests that one set of settings is used by one running copy, that the screen saver is held off
 * while it is needed, and that the environment can decide on tablet mode. The instance tests use
 * real processes: ProgramCopy starts the built program, and forked children take the lock and then
 * hang or die, since what a dead owner leaves behind cannot be shown within one process. For the
 * D-Bus calls a FakeScreenSaver sits on a private bus, and the inhibitor reaches it over a second
 * connection. Tests that take away write permission give it back at the end.
 */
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
#include <QDir>
#include <QLockFile>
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
    // Raised before it is returned, so the first cookie is 42 and the second 43, the numbers the
    // test looks for.
    uint nextCookie = 41;

public slots:
    // Has to be a slot, because the object is registered with ExportAllSlots. The return value
    // goes back to the caller as the D-Bus reply.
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
    // With --nofork the daemon stays the direct child of m_daemon, so the destructor can end it.
    // With --print-address it writes its address as one line on standard output. If it does not
    // start or answer in time, address stays empty, which the test has to check.
    PrivateBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    // Waits after the kill, so the process is gone before the QProcess member is destroyed.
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

// A copy of the program, started as the user starts it.
class ProgramCopy : public QProcess {
public:
    // Returns before the program is up, so a test has to wait for some sign of it, such as a
    // signal, a changed file or its end.
    explicit ProgramCopy(const QStringList &arguments = {})
    {
        setProgram(QStringLiteral(PELODP_PROGRAM));
        setArguments(arguments);
        // Output goes straight to that of the test, so messages of the copy show up in the test
        // log.
        setProcessChannelMode(QProcess::ForwardedChannels);
        start();
    }
    // Ends a copy that still runs, also when a failed ASSERT leaves the test early, so none lives
    // on to hold the lock.
    ~ProgramCopy() override
    {
        kill();
        waitForFinished(10000);
    }
};

using Start = SingleInstance::Start;

TEST_F(TempHomeTest, ASecondCopyHandsOverAndTheRunningOneSaysItIsRunning)
{
    ScriptedMessages messages;
    SingleInstance running(settingsFolderPath());
    // This process plays the copy that is already running.
    ASSERT_EQ(running.start({QStringLiteral("pelodp")}), Start::Running);
    createAppWindows();
    // HauptForm is the context of the connection, so the windows have to be created before this
    // line.
    QObject::connect(&running, &SingleInstance::otherCopyStarted, HauptForm,
                     [] { HauptForm->JvAppInstances1CmdLineReceived(); });
    // Connected after the form, and slots run in the order of their connection, so the form has
    // already reacted when the spy records the signal.
    QSignalSpy spy(&running, &SingleInstance::otherCopyStarted);

    ProgramCopy second({QStringLiteral("--egal")});
    ASSERT_TRUE(spy.wait(20000));
    // The first argument is the name the program was started under, which depends on the build, so
    // it is left out of the comparison.
    EXPECT_EQ(spy.first().first().toStringList().mid(1), QStringList{QStringLiteral("--egal")});
    // waitForFinished does not run the event loop of this process, so the second copy has to end
    // without further help from the running one.
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second copy ends at once";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("PeloDP läuft bereits!")});
    EXPECT_TRUE(messages.shown().first().plain);
    destroyAppWindows();
}

TEST_F(TempHomeTest, ACopyEndedBySignalKeepsNoLaterCopyFromRunningWhetherTheSettingsFolderTakesFilesOrNot)
{
    ASSERT_TRUE(obeyFilePermissions());
    ASSERT_TRUE(startedProgramsObeyFilePermissions());
    // settingsFolderPath() ends with a slash, as other tests append the file name directly;
    // cleanPath removes it.
    const QString folder = QDir::cleanPath(settingsFolderPath());
    const QString ini = folder + QStringLiteral("/PeloDP.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Read and search permission stay in both cases, so the settings can still be opened; only
    // creating and removing files in the folder is switched.
    const auto allowWrites = [&](bool allow) {
        QFile::setPermissions(folder,
                              QFile::ReadOwner | QFile::ExeOwner | (allow ? QFile::WriteOwner : QFile::Permissions()));
    };
    // Settings of an earlier run that lack one air-test-case key, which the start-up adds.
    const auto writeSettingsLackingDac200 = [&] {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[System]\nBerichtsnummer=4\nCal1=01.02.2020\nCal2=01.02.2021\nDAC10=12\nDAC50=55\nDAC100=110\n"
                   "Debug=false\n[Update]\nOnStart=0\n");
    };
    // DAC200=220 in the file shows that the copy got past the instance check and into its
    // start-up. The wait also stops when the copy ends, so a refused copy does not use up the 30
    // seconds; the conditions after it then demand both a live copy and the added key.
    const auto runsWithRepairedSettings = [&](QProcess &copy) {
        const auto repaired = [&] {
            QFile file(ini);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("\nDAC200=220\n");
        };
        return QTest::qWaitFor([&] { return repaired() || copy.state() == QProcess::NotRunning; }, 30000) &&
               copy.state() == QProcess::Running && repaired();
    };

    struct Case {
        const char *name;
        bool terminate; // SIGTERM, else SIGKILL
        bool folderWritable;
    };
    for (const Case &c : {Case{"SIGKILL, writable", false, true}, Case{"SIGKILL, read-only", false, false},
                          Case{"SIGTERM, writable", true, true}, Case{"SIGTERM, read-only", true, false}}) {
        SCOPED_TRACE(c.name);
        // The round before may have left the folder read-only, and the first copy has to be able
        // to put its lock there.
        allowWrites(true);
        writeSettingsLackingDac200();
        {
            ProgramCopy ended;
            ASSERT_TRUE(runsWithRepairedSettings(ended));
            c.terminate ? ended.terminate() : ended.kill();
            ASSERT_TRUE(ended.waitForFinished(10000));
            // CrashExit means ended by the signal itself, for SIGTERM too, so the copy had no
            // orderly exit in which to remove its lock.
            ASSERT_EQ(ended.exitStatus(), QProcess::CrashExit);
        }
        ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/PeloDP.lock"))) << "the ended copy left its lock";

        // The first copy has already added the key. Without taking it out again the check would
        // succeed at once and say nothing about the next copy.
        writeSettingsLackingDac200();
        // Comes after the lock and the settings are in place: in the read-only rounds the next
        // copy can neither delete the old lock file nor create another in this folder.
        allowWrites(c.folderWritable);
        ProgramCopy next;
        EXPECT_TRUE(runsWithRepairedSettings(next));
        // It is the one running copy: a further start hands over to it and ends.
        ProgramCopy further;
        ASSERT_TRUE(further.waitForFinished(20000));
        EXPECT_EQ(further.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(further.exitCode(), 0);
        EXPECT_EQ(next.state(), QProcess::Running);
    }
    allowWrites(true);
}

TEST_F(TempHomeTest, ALockHeldByACopyThatDoesNotAnswerIsReportedWithTheSettingsFolder)
{
    ScriptedMessages messages;
    const QString key = settingsFolderPath();
    ASSERT_TRUE(QDir().mkpath(key));
    // A copy that hangs, whose connections the system still accepts; and one that holds the
    // lock without a socket (a copy whose socket was cleared away).
    for (const bool listens : {true, false}) {
        SCOPED_TRACE(listens ? "hanging copy" : "copy without socket");
        // The child sends one byte once it holds the lock. Without that the parent could get there
        // first and take the lock itself.
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t owner = ::fork();
        ASSERT_GE(owner, 0);
        // The child leaves through _exit, so neither the remaining tests nor the clean-up of the
        // temporary home run a second time in it.
        if (owner == 0) {
            SingleInstance hanging(key);
            QLockFile lock(key + QStringLiteral("PeloDP.lock"));
            // In the first round SingleInstance takes the lock and listens; in the second only the
            // lock file is held. tryLock(0) does not wait.
            const bool holds = listens ? hanging.start({}) == Start::Running : lock.tryLock(0);
            if (!holds || ::write(pipeEnds[1], "x", 1) != 1)
                ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        char ready = 0;
        ASSERT_EQ(::read(pipeEnds[0], &ready, 1), 1) << "the owner did not get the lock";
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);

        SingleInstance next(key);
        // Both rounds must end alike: once the connection is accepted but nobody replies, once
        // there is nothing to connect to.
        EXPECT_EQ(next.start({}), Start::NoAnswer);
        THauptForm::OtherCopyDoesNotAnswer();
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("PeloDP läuft bereits, antwortet aber nicht.\r\n"
                                             "Ein bereits gestartetes PeloDP verwendet den Einstellungsordner\r\n") +
                              home.path() +
                              QStringLiteral("/.config/Velkamo/PeloDP\r\nWarten Sie, bis es wieder reagiert, oder "
                                             "beenden Sie es, und starten Sie PeloDP dann erneut.")});
        EXPECT_EQ(messages.shown().value(0).type, MsgDlgType::Error);
        // The texts are compared with a list of one, so the message of this round must not remain
        // for the next.
        messages.clear();
        ::kill(owner, SIGKILL);
        // Collects the ended child. Until then it would still count as an existing process, and
        // the next round needs the lock free.
        ASSERT_EQ(::waitpid(owner, nullptr, 0), owner);
    }
}

TEST_F(TempHomeTest, ACopyThatDiedDoesNotBlockTheNextStartEvenWhereTheFolderKeepsItsLock)
{
    ASSERT_TRUE(obeyFilePermissions());
    const QString key = settingsFolderPath();
    ASSERT_TRUE(QDir().mkpath(key));
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "read-only");
        QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Takes the lock and the socket, then dies without cleaning up.
            SingleInstance dying(key);
            ::_exit(dying.start({}) == Start::Running ? (::kill(::getpid(), SIGKILL), 1) : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that did not get the lock leaves with exit code 2 and is caught here; only one
        // that held it kills itself.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not get the lock";
        // Only now, because the child needed to create its lock file. The next copy cannot delete
        // that file and has to see that its owner is dead.
        if (!writable)
            QFile::setPermissions(key, QFile::ReadOwner | QFile::ExeOwner);

        SingleInstance next(key);
        EXPECT_EQ(next.start({}), Start::Running);
        SingleInstance third(key);
        // Which kind of refusal the third copy gets is left open; it just must not run.
        EXPECT_NE(third.start({}), Start::Running) << "the new copy holds the lock again";
    }
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(TempHomeTest, TwoCopiesOnTheSameDataNeverBothRunWhateverTheirRuntimeAndTemporaryFolders)
{
    // Changes the environment of the test process, so it affects whatever is started after the
    // call and not the copy already running.
    const auto useFolders = [&](const char *suffix) {
        const QString run = home.file(QStringLiteral("run-") + QLatin1String(suffix));
        const QString tmp = home.file(QStringLiteral("tmp-") + QLatin1String(suffix));
        QDir().mkpath(run);
        QDir().mkpath(tmp);
        // Qt expects a runtime folder that only its owner can use.
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
        qputenv("TMPDIR", QFile::encodeName(tmp));
    };
    useFolders("a");
    SingleInstance running(settingsFolderPath());
    ASSERT_EQ(running.start({}), Start::Running);
    useFolders("b");
    SingleInstance second(settingsFolderPath());
    // The two copies share nothing but the settings folder, so a guard kept in the runtime or
    // temporary folder would let both run.
    EXPECT_NE(second.start({}), Start::Running);
    // Another set of data is another installation: it runs beside the first.
    SingleInstance other(home.file(QStringLiteral("andere Daten")));
    EXPECT_EQ(other.start({}), Start::Running);
}

TEST_F(TempHomeTest, ASettingsFolderThatTakesNoNewFileStillKeepsTheSecondCopyOff)
{
    ASSERT_TRUE(obeyFilePermissions());
    const QString folder = settingsFolderPath();
    ASSERT_TRUE(QDir().mkpath(folder));
    // Read-only from the outset, so unlike in the tests above there is no lock file in the folder
    // to go by.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    SingleInstance running(folder);
    ASSERT_EQ(running.start({}), Start::Running);
    SingleInstance second(folder);
    EXPECT_NE(second.start({}), Start::Running);

    // With no folder that takes a lock at all, a copy still runs rather than not at all.
    const QString tmp = home.file(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    ASSERT_TRUE(QFile::setPermissions(tmp, QFile::ReadOwner | QFile::ExeOwner));
    qputenv("TMPDIR", QFile::encodeName(tmp));
    SingleInstance lockless(folder);
    // The first copy is still alive here: where no lock can be taken, start() answers Running
    // rather than refusing.
    EXPECT_EQ(lockless.start({}), Start::Running);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ScreenSaverInhibitor, HoldsTheScreenSaverOffWhileAnyHolderIsActive)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    // Two named connections in one process count as separate clients on the bus.
    QDBusConnection service = QDBusConnection::connectToBus(bus.address, QStringLiteral("service"));
    ASSERT_TRUE(service.isConnected());
    FakeScreenSaver saver;
    // The object is registered before the service name, so whoever finds the name also finds the
    // object.
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

    {
        // The block ends the inhibitor before its connection is cut below.
        ScreenSaverInhibitor inhibitor(QDBusConnection::connectToBus(bus.address, QStringLiteral("client")));
        inhibitor.acquire();
        inhibitor.acquire();
        // Two holders lead to a single Inhibit call. The calls arrive through the event loop,
        // which QTRY_COMPARE keeps running while it waits.
        QTRY_COMPARE(saver.calls, QStringList{QStringLiteral("Inhibit PeloDP")});
        inhibitor.release();
        // That no call comes cannot be waited for, so an unwanted UnInhibit gets 100 ms to show
        // up.
        QTest::qWait(100);
        EXPECT_EQ(saver.calls.size(), 1) << "one holder is still active";
        inhibitor.release();
        QTRY_COMPARE(saver.calls.size(), 2);
        EXPECT_EQ(saver.calls.last(), QStringLiteral("UnInhibit 42"));

        // Let go before the answer came: the cookie is given back as soon as it arrives.
        inhibitor.acquire();
        // No event loop runs between the two calls, so the reply with cookie 43 cannot have been
        // handled yet.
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
    // inhibited() tells whether there is a holder, not whether a service took the request.
    EXPECT_TRUE(inhibitor.inhibited());
    inhibitor.release();
    EXPECT_FALSE(inhibitor.inhibited());
}

TEST(ScreenSaverRefusal, TheActiveWindowHoldsTheScreenSaverOffAndOtherEventsPassThrough)
{
    QWidget window;
    refuseScreenSaver(&window);
    // The shared inhibitor serves the whole process, so the test first makes sure that nobody
    // holds it already.
    ASSERT_FALSE(ScreenSaverInhibitor::shared().inhibited());
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers before it returns, so the state can be checked on the next line without
    // waiting.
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
    // Also keeps the setting from reaching later tests.
    qunsetenv("PELODP_TABLET");
    EXPECT_FALSE(isTabletComputer()) << "the offscreen screen has no touch device";
}

#include "InstanceAndScreenSaverTest.moc"
