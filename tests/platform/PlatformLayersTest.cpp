#include "FakeClock.h"
#include "PtyPair.h"
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SessionBus.h"
#include "platform/Shell.h"
#include "platform/SpecialFolders.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QSerialPort>

TEST_F(TempHomeTest, SpecialFoldersLieInTheHomeWithoutTrailingSlash)
{
    const QString homePath = QDir(home.path()).canonicalPath();
    EXPECT_EQ(GetSpecialFolder(CSIDL_COMMON_APPDATA), home.path() + QStringLiteral("/.config"));
    EXPECT_EQ(GetSpecialFolder(CSIDL_COMMON_DOCUMENTS), home.path() + QStringLiteral("/Documents"));
    EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOPDIRECTORY), home.path() + QStringLiteral("/Desktop"));
    EXPECT_TRUE(GetSpecialFolder(99).isEmpty());
    // Asking does not create the folder.
    EXPECT_FALSE(QDir(home.path() + QStringLiteral("/Documents")).exists());
    Q_UNUSED(homePath);
}

TEST(Clock, FakeClockDrivesNowAndTicksAndWrapsThe32BitCount)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59)), 0xFFFFFF00u);
    EXPECT_EQ(Now().time(), QTime(23, 59, 59));
    clock.advanceSeconds(2);
    EXPECT_EQ(Date(), QDate(2026, 12, 18));
    EXPECT_EQ(Time(), QTime(0, 0, 1));
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u + 2000u); // wrapped past 2^32
    // Elapsed ticks still come out right across the wrap.
    EXPECT_EQ(static_cast<quint32>(GetTickCount() - 0xFFFFFF00u), 2000u);
}

TEST(Messages, ScriptedAnswersAndRecordsEveryBox)
{
    ScriptedMessages messages;
    messages.answer(mrYes);
    EXPECT_EQ(MessageDlg(QStringLiteral("Weiter?"), MsgDlgType::Confirmation, mbYesNo), mrYes);
    EXPECT_EQ(MessageDlg(QStringLiteral("Nochmal?"), MsgDlgType::Confirmation, mbYesNo), mrNo);
    ShowMessage(QStringLiteral("Hallo"));
    ASSERT_EQ(messages.shown().size(), 3);
    EXPECT_EQ(messages.texts(), (QStringList{"Weiter?", "Nochmal?", "Hallo"}));
    EXPECT_TRUE(messages.shown()[2].plain);
    EXPECT_EQ(messages.shown()[0].type, MsgDlgType::Confirmation);
}

TEST(Messages, WithoutPresenterQuestionsAreAnsweredCautiously)
{
    setMessagePresenter(nullptr);
    EXPECT_EQ(MessageDlg(QStringLiteral("Löschen?"), MsgDlgType::Confirmation, mbYesNoCancel), mrCancel);
    EXPECT_EQ(MessageDlg(QStringLiteral("Löschen?"), MsgDlgType::Confirmation, mbYesNo), mrNo);
    EXPECT_EQ(MessageDlg(QStringLiteral("Fehler"), MsgDlgType::Error, mbOK), mrOk);
}

TEST(Shell, BackendReceivesDocumentsAndProgramsWithArgumentLists)
{
    struct RecordingShell : ShellBackend {
        QStringList calls;
        bool openDocument(const QString &path) override
        {
            calls << QStringLiteral("open ") + path;
            return true;
        }
        bool startProgram(const QString &program, const QStringList &arguments) override
        {
            calls << QStringLiteral("start ") + program + QLatin1Char('|') + arguments.join(QLatin1Char('|'));
            return true;
        }
    } shell;
    setShellBackend(&shell);
    EXPECT_TRUE(ShellOpenDocument(QStringLiteral("/tmp/a b.pdf")));
    EXPECT_TRUE(ShellStartProgram(QStringLiteral("/tmp/setup"), {QStringLiteral("; rm -rf /")}));
    setShellBackend(nullptr);
    EXPECT_EQ(shell.calls, (QStringList{"open /tmp/a b.pdf", "start /tmp/setup|; rm -rf /"}));
}

TEST(PtyPair, SerialPortTalksThroughTheSlave)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    QSerialPort port(pty.slavePath());
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    port.write("#1|2$");
    ASSERT_TRUE(port.waitForBytesWritten(1000));
    EXPECT_EQ(pty.read(1000), QByteArray("#1|2$"));
    ASSERT_TRUE(pty.write("OK\r"));
    ASSERT_TRUE(port.waitForReadyRead(1000));
    QByteArray reply = port.readAll();
    while (reply.size() < 3 && port.waitForReadyRead(200))
        reply += port.readAll();
    EXPECT_EQ(reply, QByteArray("OK\r"));
}

TEST_F(TempHomeTest, WithoutASessionBusNoRequestStartsOne)
{
    const QString runtime = home.file(QStringLiteral("run"));
    QDir().mkpath(runtime);
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    // A bus whose socket is in the runtime folder is used as it is.
    QFile socket(runtime + QStringLiteral("/bus"));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();
    EXPECT_TRUE(sessionBusAvailable());
    useSessionBusOnlyWhereItExists();
    EXPECT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));

    // Without one, libdbus gets an address it cannot start a daemon for.
    QFile::remove(runtime + QStringLiteral("/bus"));
    EXPECT_FALSE(sessionBusAvailable());
    useSessionBusOnlyWhereItExists();
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));
    EXPECT_FALSE(sessionBusAvailable());
    EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
}
