/*
 * Runs the application's start-up and shutdown on its real windows, with a settings file in a
 * temporary home and scripted message boxes. A test usually writes the settings file, creates the
 * windows, replaces some of the main window's service hooks with recording lambdas, starts, and
 * then compares controls, global state, debug log and file content with what the settings demand.
 * The hooks must be set between create() and start(), because the start-up calls them while
 * start() waits. Settings, device flags and the debug log are global and outlive the windows, so a
 * test that starts more than once has to reset what it compares.
 */
#include "FakeLocationSensor.h"
#include "FileAccess.h"
#include "MainWindowStart.h"
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "airtest/PeloHDHauptForm.h"
#include "app/AppWindows.h"
#include "app/DebugFORM.h"
#include "app/DeviceLinkWiring.h"
#include "app/EinstellungenForm.h"
#include "app/HauptSeite.h"
#include "app/UpdateServices.h"
#include "common/DebugLog.h"
#include "common/ProgramVersion.h"
#include "common/SharedState.h"
#include "data/IniFile.h"
#include "data/SettingsFile.h"
#include "instruments/BTSettingsForm.h"
#include "instruments/COMWaehlenFORM.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/PeloBOXForm.h"
#include "instruments/SchnittstelleVentrikFORM.h"
#include "instruments/Sonden_Form.h"
#include "platform/dialogs/ProgressDialog.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <limits>
#include <stdexcept>

namespace {

// Returns the raw bytes, so a comparison also covers key order, line ends and the UTF-8 form of
// umlauts. A file that cannot be opened gives an empty array, which then fails the comparison with
// the expected content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Shared ground of the tests: a known environment before each one and no windows left after it.
// Tests that need no hook call start() without create(), for instance after destroyAppWindows().
class StartupTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // An environment variable lasts for the whole process. Without this line a test that runs
        // after the GPS test, which sets "1", would start as a tablet.
        qputenv("PELODP_TABLET", "0");
        // Several tests check the first log line or that a line is absent, so lines of an earlier
        // test must not remain.
        DebugLog::clear();
    }
    // Also runs after tests that have already destroyed their windows themselves, so a repeated
    // call has to be harmless.
    void TearDown() override { destroyAppWindows(); }

    // Lies in the folder that the start-up reports as AppSettings.SettingsFolder; if the two
    // differed, the program would not find the files written here.
    QString iniPath() const { return home.file(QStringLiteral(".config/Velkamo/PeloDP/PeloDP.ini")); }
    void writeIni(const QByteArray &content)
    {
        // Before a first start nothing has created the settings folder yet, and opening a file for
        // writing does not create its folders.
        QDir().mkpath(QFileInfo(iniPath()).path());
        QFile file(iniPath());
        // A failed ASSERT leaves only this helper: the test is marked as failed but its body runs
        // on. WriteOnly truncates, so a second writeIni() replaces the whole content rather than
        // adding to it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Creates the windows; the caller may fill services before start().
    void create() { createAppWindows(); }
    // As in writeIni(), the ASSERT ends just the helper. Tests that must not continue after a
    // failed start call showMainWindowAndWaitForStartup() in an ASSERT of their own.
    void start() { ASSERT_TRUE(showMainWindowAndWaitForStartup()); }

    // Stands in for the user: keeps the messages shown, with text and type, and gives the answers
    // a test has queued with answer().
    ScriptedMessages messages;
};

// What the program writes on the console while it lives.
class ConsoleCapture {
public:
    // The message handler is one per process. The previous one is kept and put back by the
    // destructor, so the capture covers exactly the scope of the object; meanwhile the text is
    // only collected and not passed on.
    ConsoleCapture() { m_previous = qInstallMessageHandler(&ConsoleCapture::capture); }
    ~ConsoleCapture() { qInstallMessageHandler(m_previous); }
    static QStringList &lines()
    {
        // The handler is a plain function without an object, so the list has to be static. It is
        // shared by all captures and keeps its lines after a capture ends.
        static QStringList captured;
        return captured;
    }

private:
    static void capture(QtMsgType, const QMessageLogContext &, const QString &text) { lines().append(text); }
    QtMessageHandler m_previous = nullptr;
};

// A plain QFrame draws its line in the palette's WindowText colour, so this role tells the frame
// colour without looking at pixels.
bool frameIs(QFrame *frame, const QColor &colour)
{
    return frame->palette().color(QPalette::WindowText) == colour;
}

} // namespace

TEST_F(StartupTest, FirstStartWritesExactlyTheFirstStartKeysAndKeepsTheDesignValues)
{
    // Starts as true, the opposite of what is expected, so the check below also fails if the
    // update step never runs.
    bool updateCheckWanted = true;
    create();
    HauptForm->StartupServices.checkForUpdates = [&] { updateCheckWanted = AppSettings.UpdateCheckOnStart; };
    start();

    // The whole file is compared, so an additional section such as [Update] or [COM] or another
    // key order fails too. The literal is split after \xA4 because a hex escape takes every hex
    // digit that follows: the "f" of "fix" would be read as part of the escape. "lterDM" needs no
    // split, as "l" is no hex digit.
    EXPECT_EQ(readAll(iniPath()), QByteArray("[System]\n"
                                             "Berichtsnummer=1\n"
                                             "BerichtsnummerPr\xC3\xA4"
                                             "fix=DP-\n"
                                             "Beh\xC3\xA4lterDM=94\n"
                                             "Cal1=01.02.2020\n"
                                             "Cal2=01.02.2021\n"
                                             "DAC10=12\n"
                                             "DAC50=55\n"
                                             "DAC100=110\n"
                                             "DAC200=220\n"
                                             "QVLTKali=13.0\n"
                                             "Hysterese=3\n"
                                             "Debug=false\n"
                                             "[LetzterKunde]\n"
                                             "Bezeichnung=\n"
                                             "Strasse=\n"
                                             "PLZ=\n"
                                             "Ort=\n"
                                             "Tel=\n"
                                             "Email=\n"
                                             "Ansprechpartner=\n"));
    EXPECT_FALSE(updateCheckWanted) << "the very first start runs no update check";
    // Prefix and number are two keys; only together do they give the shown report number: "DP-"
    // and "1" make "DP-1".
    EXPECT_EQ(AppSettings.ReportNumberPrefix + AppSettings.ReportNumber, QStringLiteral("DP-1"));
    EXPECT_EQ(AppSettings.QVLTCalibrationFactor, QStringLiteral("13.0"));
    EXPECT_EQ(AppSettings.QVLTHysteresis, QStringLiteral("3"));
    EXPECT_EQ(AppSettings.AirCaseDac200, 220);
    // Cal1 (2020) goes to EditGueltig1 and Cal2 (2021) to EditKalibriert1. The dates differ, so
    // swapped fields would be noticed.
    EXPECT_EQ(Sonden_Form->EditGueltig1->text(), QStringLiteral("01.02.2020"));
    EXPECT_EQ(Sonden_Form->EditKalibriert1->text(), QStringLiteral("01.02.2021"));
    // Everything else keeps what the windows were built with.
    EXPECT_EQ(EinstellungenForm->EditDurchmesserFreispiegelbehälter->text(), QStringLiteral("100"));
    EXPECT_EQ(EinstellungenForm->ComboLuftpruefgeraet->currentText(), QStringLiteral("KTV01.X"));
    EXPECT_EQ(EinstellungenForm->ComboBox5->currentText(), QStringLiteral("Nein"));
    EXPECT_EQ(EinstellungenForm->ComboProtokolleSortieren->currentText(), QStringLiteral("Nein"));
    EXPECT_EQ(EinstellungenForm->ComboBox6->currentText(), QStringLiteral("Deutsch"));
    EXPECT_EQ(EinstellungenForm->ComboBox4->currentText(), QStringLiteral("Nein"));
    EXPECT_EQ(EinstellungenForm->EditWasserHysterese->text(), QStringLiteral("3"));
    EXPECT_EQ(SchnittstelleVentrikFORM->ComboBox1->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(COMWaehlenFORM->ComboZNR->currentIndex(), 0);
    EXPECT_FALSE(SettingsOptions.ProtocolPerOrderFolder);
    EXPECT_FALSE(HauptForm->debug);
    EXPECT_TRUE(DebugFORM->isHidden());
    EXPECT_TRUE(messages.texts().isEmpty());
    // Folders, each with its trailing slash, and the separator's added standard.
    EXPECT_EQ(AppSettings.SettingsFolder, home.path() + QStringLiteral("/.config/Velkamo/PeloDP/"));
    EXPECT_EQ(AppSettings.DataFolder, home.path() + QStringLiteral("/Documents/Velkamo/PeloDP/"));
    EXPECT_EQ(AppSettings.ProtocolFolder, home.path() + QStringLiteral("/Desktop/Protokolle PeloDP 2/"));
    EXPECT_TRUE(QDir(AppSettings.ProtocolFolder).exists());
    // The added standard is the last of seven entries, hence index 6. The ASSERT protects the
    // index, and the exact count would also show an entry added twice.
    ASSERT_EQ(GeneralinspektionForm->ComboPrüfnorm->count(), 7);
    EXPECT_EQ(GeneralinspektionForm->ComboPrüfnorm->itemText(6), QStringLiteral("Schutzrohrprüfung nach §46-1 AwSV"));
    EXPECT_FALSE(HauptForm->Button2->isHidden());

    // The second start reads what the first wrote and adds nothing.
    const QByteArray written = readAll(iniPath());
    // Windows and global settings must both go before the second start. Otherwise values left over
    // from the first run could satisfy the checks although the file was never read.
    destroyAppWindows();
    resetSharedState();
    start();
    EXPECT_EQ(readAll(iniPath()), written);
    // The file has no [Update] section, so this is the default for a missing key: on. The first
    // start alone had it off.
    EXPECT_TRUE(AppSettings.UpdateCheckOnStart);
    // The first start wrote 94 into the file but left the field at its design value 100. Only a
    // start that reads the file shows 94.
    EXPECT_EQ(EinstellungenForm->EditDurchmesserFreispiegelbehälter->text(), QStringLiteral("94"));
}

TEST_F(StartupTest, StepsRunInOrderAndTheWindowsOfTheDatabasesWaitForThem)
{
    // An existing file makes this an ordinary start and not a first one, and KTV=1 gives the
    // update step a device flag to check.
    writeIni("[System]\nBerichtsnummer=5\nKTV=1\n");
    create();
    QStringList steps;
    TStartupServices &s = HauptForm->StartupServices;
    TJvProgressDialog *progress = PeloHDHauptForm->JvProgressDialog1;
    // True only if all five controls are disabled and the frame is red. One enabled control
    // already makes it false, so a false result alone does not prove that everything is unlocked.
    const auto databaseWindowsLocked = [] {
        return !HauptForm->ButtonLuftPrüfung->isEnabled() && !HauptForm->ButtonGIPrüfung->isEnabled() &&
               !HauptForm->Button4->isEnabled() && !HauptForm->Button5->isEnabled() &&
               !HauptForm->LabelHandbuch->isEnabled() && frameIs(HauptForm->PanelWasserPrüfung, QColor(255, 0, 0));
    };
    // The checks inside the hooks see the state at the moment of the step, which is gone once the
    // start-up has finished. Returning true leads to the connection line that is checked as the
    // first entry of the log.
    s.connectBluetoothManager = [&] {
        steps << QStringLiteral("bluetooth");
        EXPECT_TRUE(progress->isVisible());
        EXPECT_EQ(progress->caption(), QStringLiteral("PeloDP wird initialisiert..."));
        EXPECT_EQ(progress->text(), QStringLiteral("Datenbanken werden geladen"));
        EXPECT_EQ(progress->position(), 0);
        EXPECT_TRUE(databaseWindowsLocked());
        return true;
    };
    s.listPairedDevices = [&] {
        steps << QStringLiteral("paired");
        return QStringList{QStringLiteral("Tablet A"), QStringLiteral("Tablet B")};
    };
    // Marks the middle of the start-up: settings are read and device flags set, but the serial
    // speed is still 0 and the air button still has its short text. The next hooks find 9600 and
    // the full text, which pins down when these two change.
    s.checkForUpdates = [&] {
        steps << QStringLiteral("update");
        EXPECT_EQ(progress->text(), QStringLiteral("Es wird online nach Updates gesucht ..."));
        EXPECT_EQ(progress->position(), 40);
        // Steps 4 to 10 are done, the launchers not yet laid out.
        EXPECT_EQ(HauptForm->windowTitle(), QStringLiteral("PeloDP - Version ") + programVersionText());
        EXPECT_TRUE(DebugLog::lines().contains(QStringLiteral("PROFIL.........: Desktop")));
        EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("5"));
        // The stored KTV number selects the device: 1 sets AirDeviceKTV02 here, 2 sets
        // AirDeviceKTV03 in the test of the stored choices, and 9 sets neither.
        EXPECT_TRUE(DeviceLink.AirDeviceKTV02);
        EXPECT_EQ(HauptForm->ButtonLuftPrüfung->text(), QStringLiteral("Luft"));
        EXPECT_EQ(HauptForm->f_com_speed, 0);
    };
    s.copyTemplateFiles = [&] {
        steps << QStringLiteral("templates");
        EXPECT_EQ(HauptForm->f_com_speed, 9600);
    };
    // Opening comes while the launchers are still locked, so no test window can be opened on a
    // database that is not ready.
    s.openDatabases = [&] {
        steps << QStringLiteral("open");
        EXPECT_EQ(HauptForm->f_com_speed, 9600);
        EXPECT_EQ(HauptForm->ButtonLuftPrüfung->text(), QStringLiteral("Luft\r\n\r\nDIN EN 1610\r\nDIN 1986-30"));
        EXPECT_TRUE(databaseWindowsLocked());
    };
    // Decides whether transfer mode and company data are read at all; the test without the main
    // database returns false here.
    s.mainDatabaseOpen = [&] {
        steps << QStringLiteral("main open?");
        return true;
    };
    // The value 2 must arrive both as the flag TransferModeQVLT and as the choice "QVLT01", with
    // the other two mode flags off.
    s.readTransferMode = [&] {
        steps << QStringLiteral("transfer mode");
        return 2;
    };
    s.readCompanyData = [&] { steps << QStringLiteral("company"); };
    // The lock has to last through the schema upgrade as well, not just until the databases are
    // open.
    s.upgradeSchema = [&] {
        steps << QStringLiteral("upgrade");
        EXPECT_TRUE(databaseWindowsLocked());
    };
    // By now the launchers are released and the progress dialog is gone at 100. As
    // databaseWindowsLocked() turns false with a single enabled control, another button and the
    // green frame are checked separately.
    s.disconnectMainDatabases = [&] {
        steps << QStringLiteral("disconnect");
        EXPECT_FALSE(databaseWindowsLocked());
        EXPECT_TRUE(HauptForm->ButtonKKAPrüfung->isEnabled());
        EXPECT_TRUE(frameIs(HauptForm->PanelGIPrüfung, QColor(0, 0x80, 0)));
        EXPECT_EQ(progress->position(), 100);
        EXPECT_FALSE(progress->isVisible());
    };
    s.startDeviceLink = [&] { steps << QStringLiteral("start message"); };

    ASSERT_TRUE(showMainWindowAndWaitForStartup());

    // One comparison covers order, omissions and repetitions of all eleven steps.
    EXPECT_EQ(steps, QStringList({"bluetooth", "paired", "update", "templates", "open", "main open?", "transfer mode",
                                  "company", "upgrade", "disconnect", "start message"}));
    EXPECT_TRUE(DeviceLink.TransferModeQVLT);
    EXPECT_EQ(EinstellungenForm->DatenUebertragungsart->currentText(), QStringLiteral("QVLT01"));
    EXPECT_FALSE(DeviceLink.TransferModeBox || DeviceLink.TransferModeUsb);
    EXPECT_EQ(DebugLog::lines().first(), QStringLiteral("BT MAnager Connencted........."));
    EXPECT_EQ(BTSettingsForm->ComboBox1->currentText(), QStringLiteral("Tablet A")); // BTPaired missing: 0

    // The start-up runs once only.
    HauptForm->hide();
    HauptForm->show();
    // A second start-up would be triggered by a paint or a timer and not by show() itself, so the
    // event loop gets 50 ms before the steps are counted again.
    QTest::qWait(50);
    EXPECT_EQ(steps.size(), 11);
}

// The start-up has two triggers, the first paint of the main window and a delay for a window that
// gets no paint. This test leaves only the first one, the next test only the second.
TEST_F(StartupTest, TheStartUpBeginsOnceTheWindowHasBeenPainted)
{
    // Counts the main window's paints until the start-up's first step.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            // False lets the event go on to the window, so counting does not disturb the painting.
            return false;
        }
    } counter;
    create();
    HauptForm->installEventFilter(&counter);
    // Only the paint may begin it here: the start of a window that is never painted is put out of
    // reach, so a first paint that comes late on a busy machine cannot be overtaken by it.
    HauptForm->UnpaintedStartupDelayMs = std::numeric_limits<int>::max();
    // Tells "the first step never ran" (-1) from "it ran before any paint" (0). The check for more
    // than 0 rejects both.
    int paintsBeforeStartUp = -1;
    HauptForm->StartupServices.connectBluetoothManager = [&] {
        // The count is copied at the first step, because the window goes on being painted during
        // and after the start-up.
        paintsBeforeStartUp = counter.paints;
        return false;
    };
    ASSERT_TRUE(showMainWindowAndWaitForStartup());
    EXPECT_GT(paintsBeforeStartUp, 0);
    HauptForm->removeEventFilter(&counter);
}

TEST_F(StartupTest, AWindowThatIsNeverPaintedStillStartsUp)
{
    // As on a workspace the user does not look at: shown, but never exposed, so never painted.
    struct NoPaint : QObject {
        // Returning true for paint events swallows them before the window sees them; every other
        // event passes. The window is therefore shown but never notices a first paint.
        bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Paint; }
    } noPaint;
    create();
    HauptForm->installEventFilter(&noPaint);
    // Shortens the delay that starts an unpainted window, so that the test does not have to sit
    // out the usual one.
    HauptForm->UnpaintedStartupDelayMs = 20;
    ASSERT_TRUE(showMainWindowAndWaitForStartup());
    EXPECT_TRUE(HauptForm->ButtonLuftPrüfung->isEnabled());
    HauptForm->removeEventFilter(&noPaint);
}

TEST_F(StartupTest, AnUnreadableSettingsFileIsReportedOnceAndLeftAsItIs)
{
    // Permission bits do not stop a privileged process such as root. If they cannot be made to
    // count, the file would be read after all and the test would prove nothing, so it ends here.
    ASSERT_TRUE(obeyFilePermissions());
    // Chosen so that any use of the file would show: 77 would replace the default number, and the
    // empty QVLTKali would normally be repaired to 13.0, which would change the bytes compared at
    // the end.
    const QByteArray content = "[System]\nBerichtsnummer=77\nQVLTKali=\nDebug=true\n";
    writeIni(content);
    // Writing stays allowed while reading is refused. This is the harder case, since the program
    // could overwrite the file and must refrain by its own decision.
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFile::WriteOwner));
    bool updateCheckWanted = true;
    create();
    HauptForm->StartupServices.checkForUpdates = [&] { updateCheckWanted = AppSettings.UpdateCheckOnStart; };
    start();

    // Exactly one message, however many keys are wanted from the file. The ASSERT also protects
    // the first() calls below from an empty list.
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("Die Einstellungsdatei \"") + iniPath() +
                                                    QStringLiteral("\" kann nicht gelesen werden:")));
    EXPECT_EQ(messages.shown().first().type, MsgDlgType::Error);
    // The run goes on with the first-start values and asks the update server nothing.
    EXPECT_EQ(AppSettings.ReportNumberPrefix + AppSettings.ReportNumber, QStringLiteral("DP-1"));
    EXPECT_EQ(AppSettings.QVLTCalibrationFactor, QStringLiteral("13.0"));
    EXPECT_FALSE(updateCheckWanted);
    EXPECT_TRUE(HauptForm->ButtonLuftPrüfung->isEnabled());
    // A later single-key write does not replace it either.
    EXPECT_FALSE(SettingsFile::writeReportNumber(QStringLiteral("2")));
    // Reading has to be allowed again before the comparison; otherwise readAll() would return an
    // empty array.
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(readAll(iniPath()), content);
}

// Three starts with different rights: nothing can be created, nothing can be repaired, and only
// the file itself can be written. Windows, messages and shared state are cleared in between so
// that each start is judged alone.
TEST_F(StartupTest, SettingsThatCannotBeWrittenAreReportedOnceAndUsedForTheRun)
{
    ASSERT_TRUE(obeyFilePermissions());
    const QString folder = QFileInfo(iniPath()).path();
    // Without write permission on the folder, existing files can still be found and opened, but
    // none can be created, renamed or deleted in it. This also blocks saving through a new file
    // that replaces the old one.
    const auto lock = [&] { ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner)); };
    const auto unlock = [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); };
    const QString writeFailure =
        QStringLiteral("Die Einstellungsdatei \"") + iniPath() + QStringLiteral("\" kann nicht geschrieben werden:");

    // First start in a folder that takes no file.
    QDir().mkpath(folder);
    // The folder has to exist before it is locked, so the failure comes from the missing
    // permission and not from a missing path.
    lock();
    start();
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.texts().first().startsWith(writeFailure));
    EXPECT_EQ(AppSettings.ReportNumberPrefix + AppSettings.ReportNumber, QStringLiteral("DP-1"));
    destroyAppWindows();
    // Needed before the next writeIni(), which has to create the file in this folder.
    unlock();

    // A file to repair, where neither the folder nor the file takes a write: eight repairs fail,
    // one message says so, and the run uses the first-start values.
    messages.clear();
    resetSharedState();
    // The eight repairs are the two empty values, QVLTKali and Hysterese, and the six missing keys
    // Cal1, Cal2, DAC10, DAC50, DAC100 and DAC200.
    writeIni("[System]\nBerichtsnummer=9\nQVLTKali=\nHysterese=\n");
    // File and folder are both locked, so neither writing in place nor replacing the file can
    // succeed.
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFile::ReadOwner));
    lock();
    start();
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.texts().first().startsWith(writeFailure));
    // The value that the file does hold is kept; defaults fill in only for what is empty or
    // missing. So 9 stands beside 13.0 and 110.
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("9"));
    EXPECT_EQ(AppSettings.QVLTCalibrationFactor, QStringLiteral("13.0"));
    EXPECT_EQ(AppSettings.AirCaseDac100, 110);
    EXPECT_FALSE(SettingsFile::writeReportNumber(QStringLiteral("10"))) << "no write reports success";
    destroyAppWindows();

    // The folder is read-only but the file writable: it is repaired in place, without a message.
    messages.clear();
    resetSharedState();
    // The file still has its empty values, since every write of the previous start failed. Now
    // just the file becomes writable, and the folder is locked again before the start.
    unlock();
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner));
    lock();
    start();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(SettingsFile::writeReportNumber(QStringLiteral("10")));
    // A new IniFile object is used so that the value comes from the file and not from what the
    // program holds in memory.
    EXPECT_EQ(IniFile(iniPath()).readString(QStringLiteral("System"), QStringLiteral("QVLTKali")),
              QStringLiteral("13.0"));
    EXPECT_EQ(IniFile(iniPath()).readString(QStringLiteral("System"), QStringLiteral("Berichtsnummer")),
              QStringLiteral("10"));
    // Leaves the folder writable, as the files in it could not be deleted otherwise.
    unlock();
}

// The start-up reads the settings file once, however many of its steps read keys: the window's
// style, the start-up's own keys, the update server of the update check and the catalogue key of
// the device link all come from one reading. A file with a huge line (a foreign key with a 5 MB
// value, as a broken editor or disk may leave it) then costs one parse, not one per reader. The
// time such a start-up takes is measured in bench/.
TEST_F(StartupTest, TheSettingsFileIsReadOnceByAllReadersOfTheStartUp)
{
    // Every key present, so the start-up only reads.
    const QByteArray complete = "[System]\nBerichtsnummer=12\nKTV=1\nQVLTKali=13.0\nHysterese=3\nCal1=01.02.2020\n"
                                "Cal2=01.02.2021\nDAC10=12\nDAC50=55\nDAC100=110\nDAC200=220\nDebug=false\n"
                                "[Update]\nOnStart=1\nServer=\n[COM]\nZNR=2\n[LetzterKunde]\nBezeichnung=Stadtwerke\n";
    struct Case {
        const char *name;
        QByteArray content; // empty: no file, the first start writes it
        quint64 reads;
    };
    // The huge line is appended behind the last section, so it becomes a key of [LetzterKunde]
    // that no reader asks for. Its value has 5 * 1024 * 1024 = 5242880 characters.
    const Case cases[] = {
        {"a usual file", complete, 1},
        {"a file with a huge line", complete + "Notiz=" + QByteArray(5 * 1024 * 1024, 'x') + "\n", 1},
        {"no file: the first start writes it and reads nothing back", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins without links, windows, settings or file of the one before. Removing
        // the file matters for the last case, which writes none and has to be a true first start.
        disconnectDeviceLink();
        destroyAppWindows();
        resetSharedState();
        QFile::remove(iniPath());
        if (!c.content.isEmpty())
            writeIni(c.content);
        // fileReads() keeps counting across all IniFile objects, so only the difference belongs to
        // this start. It is taken after writeIni() and before create(), because creating the
        // windows already reads the style.
        const quint64 before = IniFile::fileReads();
        create();
        // The real update and device link services are connected here instead of lambdas, because
        // their own reading of the settings is part of what is counted.
        connectUpdateServices(HauptForm);
        connectDeviceLink(HauptForm);
        start();
        QCoreApplication::processEvents(); // the start message, where the device link reads its key
        EXPECT_EQ(IniFile::fileReads() - before, c.reads);
        // These values exist only in the written files. They show that the low read count does not
        // come from skipping the settings.
        if (!c.content.isEmpty()) {
            EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("12"));
            EXPECT_EQ(KleinklaeranlagenForm->EditBetreiberBezeichnung->currentText(), QStringLiteral("Stadtwerke"));
        }
    }
    // The loop disconnects at its beginning, so the last case still has to be undone here, before
    // TearDown() destroys the windows.
    disconnectDeviceLink();
}

// A database that does not open costs one message and the settings stored in it, nothing more: the
// remaining steps run and the launchers are released.
TEST_F(StartupTest, WithoutTheMainDatabaseTheStartUpSaysSoAndStillFinishes)
{
    writeIni("[System]\nDebug=false\n");
    create();
    bool modeRead = false;
    bool started = false;
    HauptForm->StartupServices.mainDatabaseOpen = [] { return false; };
    // Must not be called. The flag shows a call directly, and the returned 1 would be a mode to
    // apply if it were.
    HauptForm->StartupServices.readTransferMode = [&] {
        modeRead = true;
        return 1;
    };
    HauptForm->StartupServices.startDeviceLink = [&] { started = true; };
    start();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Datenbankfehler. Einstellungen können nicht geladen werden!")});
    EXPECT_FALSE(modeRead);
    EXPECT_FALSE(DeviceLink.TransferModeUsb);
    EXPECT_TRUE(HauptForm->ButtonKKAPrüfung->isEnabled());
    // The archive opens like the test windows once the start-up has finished.
    EXPECT_TRUE(HauptForm->Button4->isEnabled());
    // The device link is the last step, so its call proves that the start-up ran to its end.
    EXPECT_TRUE(started);
}

TEST_F(StartupTest, ABluetoothFailureIsIgnored)
{
    writeIni("[System]\nBTPaired=1\n");
    create();
    // The return type has to be written out: a body that only throws would be deduced as void,
    // which does not fit a hook that returns bool.
    HauptForm->StartupServices.connectBluetoothManager = []() -> bool { throw std::runtime_error("no adapter"); };
    start();
    // The exception must count as "not connected", leave no connection line in the log and not
    // keep the launchers locked.
    EXPECT_FALSE(HauptForm->FBluetoothManagerConnected);
    EXPECT_FALSE(DebugLog::lines().contains(QStringLiteral("BT MAnager Connencted.........")));
    EXPECT_TRUE(HauptForm->ButtonLuftPrüfung->isEnabled());
}

TEST_F(StartupTest, EmptyAndMissingValuesAreRepairedOrReadAsTheirDefaults)
{
    // Mixes the cases: two empty values, one present value (DAC50=60), missing keys, and a word
    // where a number is expected.
    writeIni("[System]\nBerichtsnummer=8\nQVLTKali=\nHysterese=\nDAC50=60\n[Update]\nOnStart=false\n");
    start();

    IniFile ini(iniPath());
    EXPECT_EQ(ini.readString(QStringLiteral("System"), QStringLiteral("QVLTKali")), QStringLiteral("13.0"));
    EXPECT_EQ(ini.readString(QStringLiteral("System"), QStringLiteral("Hysterese")), QStringLiteral("3"));
    EXPECT_EQ(AppSettings.QVLTCalibrationFactor, QStringLiteral("13.0"));
    EXPECT_EQ(EinstellungenForm->EditWasserHysterese->text(), QStringLiteral("3"));
    // The log has to name the repaired values, not the empty ones found in the file.
    EXPECT_TRUE(DebugLog::lines().contains(QStringLiteral("QVLT Kalibrierungsfaktor.........: 13.0")));
    EXPECT_TRUE(DebugLog::lines().contains(QStringLiteral("QVLT Hysterese.........: 3")));
    // Missing air-test-case keys are added, a present one is kept.
    EXPECT_EQ(ini.readString(QStringLiteral("System"), QStringLiteral("DAC10")), QStringLiteral("12"));
    EXPECT_EQ(ini.readString(QStringLiteral("System"), QStringLiteral("Cal2")), QStringLiteral("01.02.2021"));
    EXPECT_EQ(AppSettings.AirCaseDac50, 60);
    // "false" is no number: the default (on) applies.
    EXPECT_TRUE(AppSettings.UpdateCheckOnStart);
    // No DesignInt: item 15 of the style list, or none when the list is shorter.
    const int styles = EinstellungenForm->ComboDesign->count();
    ASSERT_GT(styles, 0);
    // A combo box given an index outside its list ends up with no choice, -1. With 3 styles, index
    // 15 gives -1; with 20 styles it gives item 15.
    EXPECT_EQ(EinstellungenForm->ComboDesign->currentIndex(), styles > 15 ? 15 : -1);
    // No [COM] Luft: an empty last item is added and chosen.
    EXPECT_EQ(SchnittstelleVentrikFORM->ComboBox1->count(), 21);
    EXPECT_EQ(SchnittstelleVentrikFORM->ComboBox1->currentIndex(), 20);
    EXPECT_EQ(SchnittstelleVentrikFORM->ComboBox1->currentText(), QString());
    EXPECT_TRUE(AppSettings.AirCaseComPort.isEmpty());
    // No Debug key, no Logo key: no debug window, logo choice "Nein" hides the picture.
    EXPECT_TRUE(DebugFORM->isHidden());
    EXPECT_TRUE(EinstellungenForm->Image2->isHidden());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(StartupTest, StoredChoicesReachTheirControlsAndFlags)
{
    // Each value differs from what the control shows without it, so a setting that is not carried
    // over is noticed. Luft holds the port name as text, while the other [COM] keys hold numbers.
    writeIni("[System]\nKTV=2\nProtokollSort=0\nSprache=8\nLogo=0\nDesignInt=1\nDebug=true\nBTPaired=1\n"
             "[Update]\nOnStart=0\n"
             "[COM]\nZNR=5\nKTV01=20\nKTV02=0\nPbox=3\nLuft=/dev/ttyUSB3\n"
             "[LetzterKunde]\nBezeichnung=Stadtwerke\nStrasse=Hauptstr. 1\nPLZ=12345\nOrt=Musterstadt\nTel=0123\n"
             "Email=a@b.de\nAnsprechpartner=Frau Muster\n");
    create();
    HauptForm->StartupServices.connectBluetoothManager = [] { return true; };
    HauptForm->StartupServices.listPairedDevices = [] {
        return QStringList{QStringLiteral("Gerät 1"), QStringLiteral("Gerät 2")};
    };
    {
        // The last client is shown before any database is open: no window looks it up then.
        ConsoleCapture console;
        start();
        // Qt's database classes put their class name into their warnings, so a query on a closed
        // database would leave a line with "QSql" here.
        EXPECT_TRUE(console.lines().filter(QStringLiteral("QSql")).isEmpty())
            << console.lines().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(DebugLog::lines().filter(QStringLiteral("Kundensuche")).isEmpty());

    // KTV=2 also slows this timer to 4000 ms; with a number that matches no device it stays at
    // 1000.
    EXPECT_EQ(HauptForm->TimerSonde1->interval(), 4000);
    EXPECT_TRUE(DeviceLink.AirDeviceKTV03);
    EXPECT_TRUE(SettingsOptions.ProtocolPerOrderFolder);
    EXPECT_FALSE(AppSettings.UpdateCheckOnStart);
    EXPECT_EQ(EinstellungenForm->ComboBox6->currentText(), QStringLiteral("Österreich"));
    EXPECT_FALSE(EinstellungenForm->Image2->isHidden());
    EXPECT_EQ(EinstellungenForm->ComboDesign->currentIndex(), 1);
    EXPECT_TRUE(HauptForm->debug);
    EXPECT_TRUE(DebugFORM->isVisible());
    EXPECT_TRUE(DebugFORM->windowFlags() & Qt::WindowStaysOnTopHint);
    // The window must also show what was logged before it opened, hence the comparison with the
    // complete log.
    EXPECT_EQ(DebugFORM->Memo1->toPlainText(), DebugLog::lines().join(QLatin1Char('\n')));
    // BTPaired counts from 0: the stored 1 is the second device of the list returned above.
    EXPECT_EQ(BTSettingsForm->ComboBox1->currentText(), QStringLiteral("Gerät 2"));
    // A stored number n shows as COMn: 5 gives COM5, 20 gives COM20 and 3 gives COM3. A number
    // past the list, such as 21, gives no choice.
    EXPECT_EQ(COMWaehlenFORM->ComboZNR->currentText(), QStringLiteral("COM5"));
    EXPECT_EQ(COMWaehlenFORM->ComboKTV01->currentText(), QStringLiteral("COM20"));
    EXPECT_EQ(COMWaehlenFORM->ComboPbox->currentText(), QStringLiteral("COM3"));
    EXPECT_EQ(AppSettings.AirCaseComPort, QStringLiteral("/dev/ttyUSB3"));
    EXPECT_EQ(SchnittstelleVentrikFORM->ComboBox1->currentText(), QStringLiteral("/dev/ttyUSB3"));
    // The client fields by name: a list in some windows, an edit in others.
    auto textOf = [](QWidget *window, const char *name) {
        // The cast of a null pointer is null again, so a field that does not exist and one of
        // another type both end at "<missing>". The comparison then fails with a readable text
        // instead of a crash.
        QWidget *field = window->findChild<QWidget *>(QString::fromUtf8(name));
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            return edit->text();
        if (auto *list = qobject_cast<QComboBox *>(field))
            return list->currentText();
        return QStringLiteral("<missing>");
    };
    // findChild() needs the exact object name, and the contact field is spelled differently in
    // WasserPrufungHauptForm than in the other three windows. The name is therefore part of the
    // table.
    const std::pair<QWidget *, const char *> windows[] = {
        {PeloHDHauptForm, "EditBetreiberAnscprechpartner"},
        {WasserPrufungHauptForm, "EditBetreiberAnsprechpartner"},
        {KleinklaeranlagenForm, "EditBetreiberAnscprechpartner"},
        {GeneralinspektionForm, "EditBetreiberAnscprechpartner"},
    };
    for (const auto &[window, contact] : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(textOf(window, "EditBetreiberBezeichnung"), QStringLiteral("Stadtwerke"));
        EXPECT_EQ(textOf(window, "EditBetreiberStrasse"), QStringLiteral("Hauptstr. 1"));
        EXPECT_EQ(textOf(window, "EditBetreiberPLZ"), QStringLiteral("12345"));
        EXPECT_EQ(textOf(window, "EditBetreiberOrt"), QStringLiteral("Musterstadt"));
        EXPECT_EQ(textOf(window, "EditBetreiberTelefon"), QStringLiteral("0123"));
        EXPECT_EQ(textOf(window, "EditBetreiberEmail"), QStringLiteral("a@b.de"));
        EXPECT_EQ(textOf(window, contact), QStringLiteral("Frau Muster"));
    }
}

TEST_F(StartupTest, ValuesOutsideTheirChoicesSwitchNothingOn)
{
    // Numbers beyond their lists, and "TRUE", which does not count as the lower-case "true" that
    // switches the debug window on.
    writeIni("[System]\nKTV=9\nProtokollSort=7\nDebug=TRUE\nDesignInt=999\n[COM]\nZNR=21\n");
    start();
    EXPECT_EQ(EinstellungenForm->ComboProtokolleSortieren->currentIndex(), -1);
    EXPECT_FALSE(SettingsOptions.ProtocolPerOrderFolder);
    EXPECT_EQ(EinstellungenForm->ComboLuftpruefgeraet->currentIndex(), -1);
    EXPECT_FALSE(DeviceLink.AirDeviceKTV02 || DeviceLink.AirDeviceKTV03);
    // With no device recognised the timer keeps 1000 ms instead of the 4000 that KTV=2 sets.
    EXPECT_EQ(HauptForm->TimerSonde1->interval(), 1000);
    EXPECT_FALSE(HauptForm->debug);
    EXPECT_TRUE(DebugFORM->isHidden());
    EXPECT_EQ(EinstellungenForm->ComboDesign->currentIndex(), -1);
    EXPECT_EQ(COMWaehlenFORM->ComboZNR->currentIndex(), -1);
}

// The version caption replaces the design captions of every window it names, the test windows'
// "PeloDP - Modul: ..." among them.
TEST_F(StartupTest, VersionCaptionsShowTheBuildInPlaceOfTheThirdField)
{
    // There is no start() in this test, because the start-up itself sets the captions and the
    // design captions could no longer be seen.
    create();
    // A null design text means that the caption before the change is not checked for that window.
    const std::pair<QWidget *, const char *> windows[] = {
        {HauptForm, nullptr},
        {PeloBOXForm, nullptr},
        {EinstellungenForm, nullptr},
        {WasserPrufungHauptForm, "PeloDP - Modul: Wasser"},
        {PeloHDHauptForm, "PeloDP - Modul: Luft"},
        {KleinklaeranlagenForm, "PeloDP - Modul: Kleinkläranlagen"},
        {GeneralinspektionForm, "PeloDP - Modul: Generalinspektion"},
    };
    for (const auto &[window, design] : windows) {
        if (design)
            EXPECT_EQ(window->windowTitle(), QString::fromUtf8(design)) << "before the start-up";
    }
    HauptForm->SetVersionCaptions(programVersionText(2, 3, 0, 221));
    for (const auto &entry : windows) {
        EXPECT_EQ(entry.first->windowTitle(), QStringLiteral("PeloDP - Version 2.3.221"))
            << entry.first->objectName().toStdString();
    }
    EXPECT_EQ(AppSettings.ProgramVersionText, QStringLiteral("2.3.221"));
}

// GPS=1 leaves the sensor alone and logs nothing; GPS=0 tries to switch it on. Only a failed try
// gives a message, while both tries log one line.
TEST_F(StartupTest, GpsOnATabletFollowsTheChoiceAndReportsAMissingSensor)
{
    qputenv("PELODP_TABLET", "1");
    const struct {
        const char *gps;
        bool sensorPresent;
        QStringList gpsLines;
        QStringList messages;
    } cases[] = {
        {"1", true, {}, {}},
        {"0", true, {QStringLiteral("GPS.........:+OK")}, {}},
        {"0", false, {QStringLiteral("GPS.........: not OK")}, {QStringLiteral("Kein GPS-Modul gefunden")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gps);
        // All cases share one test, so settings, log and messages of the previous case have to go
        // before the next comparison.
        resetSharedState();
        DebugLog::clear();
        messages.clear();
        writeIni(QByteArray("[System]\nGPS=") + c.gps + "\n");
        create();
        auto *sensor = new FakeSensor(c.sensorPresent);
        // The fake has to be in place before the start-up, which decides then whether to switch
        // the sensor on.
        HauptForm->setLocationSensor(sensor);
        start();
        EXPECT_TRUE(AppSettings.IsTablet);
        EXPECT_TRUE(DebugLog::lines().contains(QStringLiteral("PROFIL.........: TABLET")));
        EXPECT_TRUE(EinstellungenForm->ComboBox5->isEnabled());
        EXPECT_FALSE(EinstellungenForm->Label5->isHidden());
        QStringList gpsLines = DebugLog::lines().filter(QStringLiteral("GPS"));
        EXPECT_EQ(gpsLines, c.gpsLines);
        EXPECT_EQ(messages.texts(), c.messages);
        // Active only if the sensor exists and one GPS line is expected: the first case has no
        // line and the third no sensor, so just the second gives true.
        EXPECT_EQ(sensor->isActive(), c.sensorPresent && c.gpsLines.size() == 1);
        destroyAppWindows();
    }
}

TEST_F(StartupTest, APositionIsShownWithTheDecimalCommaAndARemovedSensorIsSwitchedOff)
{
    start();
    EXPECT_FALSE(EinstellungenForm->ComboBox5->isEnabled()); // a desktop
    EXPECT_TRUE(EinstellungenForm->Label5->isHidden());
    auto *sensor = new FakeSensor(true);
    HauptForm->setLocationSensor(sensor);
    // On a desktop the start-up left GPS alone and the fake was set afterwards, so the test
    // switches it on itself. Otherwise the final check for "not active" would hold from the
    // beginning.
    sensor->switchOn();
    // The values cover a decimal part and a negative sign: -7.25 has to become "-7,25" in the
    // shared values and in the label alike.
    emit sensor->locationChanged(51.5, -7.25);
    EXPECT_EQ(LiveValues.GpsHorizontal, QStringLiteral("51,5"));
    EXPECT_EQ(LiveValues.GpsVertical, QStringLiteral("-7,25"));
    EXPECT_EQ(EinstellungenForm->Label5->text(), QStringLiteral("Horizontal: 51,5"));
    EXPECT_EQ(EinstellungenForm->Label8->text(), QStringLiteral("Vertikal: -7,25"));
    emit sensor->sensorRemoved();
    EXPECT_FALSE(sensor->isActive());
}

// F1 acts as a toggle, with two special cases: a minimized display comes back instead of closing,
// and the key has to work while the display has the focus.
TEST_F(StartupTest, F1ShowsAndClosesTheFloatingDisplay)
{
    start();
    ASSERT_TRUE(DruckanzeigeForm->isHidden());
    HauptForm->Action1->trigger();
    EXPECT_TRUE(DruckanzeigeForm->isVisible());
    // The window manager keeps it above the main window, also when the main window is clicked.
    ASSERT_NE(DruckanzeigeForm->windowHandle(), nullptr);
    EXPECT_EQ(DruckanzeigeForm->windowHandle()->transientParent(), HauptForm->windowHandle());
    // The display must stay a window of its own; being tied to the main window must not turn it
    // into a child drawn inside it.
    EXPECT_TRUE(DruckanzeigeForm->isWindow());
    HauptForm->activateWindow();
    HauptForm->raise();
    EXPECT_TRUE(DruckanzeigeForm->isVisible());
    HauptForm->Action1->trigger();
    EXPECT_FALSE(DruckanzeigeForm->isVisible());

    // A display that is out of sight comes back with F1 instead of being closed.
    HauptForm->Action1->trigger();
    // Qt still counts a minimized window as visible, so a toggle that looked at isVisible() alone
    // would close it here.
    DruckanzeigeForm->showMinimized();
    HauptForm->Action1->trigger();
    EXPECT_TRUE(DruckanzeigeForm->isVisible());
    EXPECT_FALSE(DruckanzeigeForm->isMinimized());
    HauptForm->Action1->trigger();
    EXPECT_FALSE(DruckanzeigeForm->isVisible());

    // The second F1 may reach the display itself when it took the focus.
    QApplication::setActiveWindow(HauptForm);
    QTest::keyClick(HauptForm, Qt::Key_F1);
    ASSERT_TRUE(DruckanzeigeForm->isVisible());
    QApplication::setActiveWindow(DruckanzeigeForm);
    QTest::keyClick(DruckanzeigeForm, Qt::Key_F1);
    EXPECT_FALSE(DruckanzeigeForm->isVisible());
}

TEST_F(StartupTest, TheDebugWindowOpensWholeOnTheScreenAndHidesNoStatusLineAndNoMessage)
{
    writeIni("[System]\nDebug=true\n");
    create();
    QRect progress;
    // The dialog is visible only during the start-up, so its position is taken in the update step
    // and compared afterwards.
    HauptForm->StartupServices.checkForUpdates = [&] {
        progress = PeloHDHauptForm->JvProgressDialog1->frameGeometry();
    };
    HauptForm->showMaximized();
    start();
    ASSERT_TRUE(DebugFORM->isVisible());
    const QRect screen = HauptForm->screen()->availableGeometry();
    // With room for a window manager's title bar and borders.
    const QRect withFrame = DebugFORM->geometry().adjusted(-8, -36, 8, 8);
    EXPECT_TRUE(screen.contains(withFrame));
    for (QLabel *label : {HauptForm->LabelStatusWasser, HauptForm->LabelStatusLuftSonde,
                          HauptForm->LabelStatusPeloBox_Funk, HauptForm->Label8, HauptForm->LabelMbarAnzeige}) {
        // Label positions are relative to their parents; they have to be mapped to the screen
        // before they can be compared with the geometry of other windows.
        const QRect onScreen(label->mapToGlobal(QPoint(0, 0)), label->size());
        EXPECT_FALSE(withFrame.intersects(onScreen)) << label->objectName().toStdString();
        EXPECT_FALSE(progress.intersects(onScreen)) << label->objectName().toStdString();
    }
    // The progress dialog opens in the middle of the screen, the messages over it.
    EXPECT_TRUE(progress.contains(QPoint(screen.center().x(), progress.center().y())));
    EXPECT_FALSE(withFrame.intersects(progress));

    // Screens of tablets and desktops: the messages' band in the middle stays clear.
    for (const QRect &other : {QRect(0, 0, 1280, 800), QRect(1366, 0, 1366, 768), QRect(0, 0, 1920, 1080)}) {
        const QRect placed = TDebugFORM::placeFor(other, other.top() + 150, QMargins(8, 36, 8, 8));
        // The band is 640 wide around the centre. On the 1280 screen the centre is 639, so it
        // covers 319 to 958 and leaves 321 pixels on the right; less 8 on each side that is 305,
        // enough for the minimum width of 280.
        const QRect band(other.center().x() - 320, other.top(), 640, other.height());
        EXPECT_TRUE(other.contains(placed.adjusted(-8, -36, 8, 8))) << other.width();
        EXPECT_FALSE(placed.adjusted(-8, -36, 8, 8).intersects(band)) << other.width();
        // The second argument is the upper limit for the frame, not for the content, so the title
        // bar's 36 pixels are added: at least 186 below the top of the screen.
        EXPECT_GE(placed.top(), other.top() + 150 + 36);
        EXPECT_GT(placed.height(), 200);
        EXPECT_GE(placed.width(), 280);
    }
}

TEST_F(StartupTest, QuitAsksFirstAndOnlyYesCloses)
{
    start();
    // Started by hand so that there is something to stop: after "No" it must still run, after
    // "Yes" it must not.
    HauptForm->TimerSonde1->start();
    // The answer has to be queued before the click, because the question is asked and answered
    // inside click().
    messages.answer(mrNo);
    HauptForm->Button1->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("PeloDP wirklich beenden?")});
    EXPECT_EQ(messages.shown().first().type, MsgDlgType::Confirmation);
    EXPECT_TRUE(HauptForm->isVisible());
    EXPECT_TRUE(HauptForm->TimerSonde1->isActive());

    // Replaces the pause of the shutdown, so the test does not really wait.
    HauptForm->Wait = [](int) {};
    messages.answer(mrYes);
    HauptForm->Button1->click();
    EXPECT_FALSE(HauptForm->isVisible());
    EXPECT_FALSE(HauptForm->TimerSonde1->isActive());
    EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("Wird beendet..."));
}

// Hooks that must stay silent are filled too and record their calls, so a needless release would
// appear in the list. Only the databases may be disconnected, and the sensor is switched off once.
TEST_F(StartupTest, ShutDownWithNoDeviceOnlyStopsDisconnectsAndWaits)
{
    start();
    QStringList calls;
    QList<int> waits;
    TShutdownServices &s = HauptForm->ShutdownServices;
    s.disconnectRadioDevice = [&] { calls << QStringLiteral("radio"); };
    s.endRadioLibrary = [&] { calls << QStringLiteral("radio library"); };
    s.boxConnected = [] { return false; };
    s.sendToBox = [&](const QByteArray &) { calls << QStringLiteral("box"); };
    s.disconnectDatabases = [&] { calls << QStringLiteral("databases"); };
    s.closeProbeBus = [&] { calls << QStringLiteral("bus"); };
    s.closeGmhDevice = [&] { calls << QStringLiteral("gmh"); };
    s.serialAirDeviceActive = [] { return false; };
    s.closeSerialAirDevice = [&] { calls << QStringLiteral("serial air"); };
    s.comPortConnected = [] { return false; };
    s.closeComPort = [&] { calls << QStringLiteral("com port"); };
    // Recording the milliseconds instead of sleeping keeps the test quick and still checks the
    // length of the pause: a single 100 ms here.
    HauptForm->Wait = [&](int ms) { waits << ms; };
    auto *sensor = new FakeSensor(true);
    HauptForm->setLocationSensor(sensor);
    HauptForm->TimerSonde1->start();

    HauptForm->close();
    EXPECT_FALSE(HauptForm->TimerSonde1->isActive());
    EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("Wird beendet..."));
    EXPECT_EQ(calls, QStringList{QStringLiteral("databases")});
    EXPECT_EQ(sensor->switchOffs, 1);
    EXPECT_EQ(waits, QList<int>{100});
}

TEST_F(StartupTest, ShutDownReleasesEveryDeviceInOrderEvenWhenOneFails)
{
    start();
    // These flags, together with the hooks that answer true below, mark every device as in use;
    // with none of them set, the previous test sees just the databases disconnected.
    DeviceLink.KTV03Connected = true;
    DeviceLink.TransferModeUsb = true;
    DeviceLink.ProbesConnected = true;
    DeviceLink.AirSerialDeviceConnected = true;
    DeviceLink.QVLTConnected = true;
    QStringList calls;
    TShutdownServices &s = HauptForm->ShutdownServices;
    s.disconnectRadioDevice = [&] { calls << QStringLiteral("radio disconnect"); };
    s.endRadioLibrary = [&] { calls << QStringLiteral("radio library end"); };
    s.boxConnected = [] { return true; };
    s.sendToBox = [&](const QByteArray &bytes) {
        calls << QStringLiteral("box ") + QString::fromLatin1(bytes);
        // Records first and throws afterwards. The expected "box disconnect" that follows shows
        // that a failed farewell does not stop the release; the databases and the COM port fail in
        // the same way.
        throw std::runtime_error("box gone");
    };
    s.disconnectBox = [&] { calls << QStringLiteral("box disconnect"); };
    s.disconnectDatabases = [&] {
        calls << QStringLiteral("databases");
        throw std::runtime_error("locked");
    };
    s.closeProbeBus = [&] { calls << QStringLiteral("bus"); };
    s.closeGmhDevice = [&] { calls << QStringLiteral("gmh"); };
    s.serialAirDeviceActive = [] { return true; };
    s.closeSerialAirDevice = [&] { calls << QStringLiteral("serial air"); };
    s.comPortConnected = [] { return true; };
    s.sendToComPort = [&](const QByteArray &bytes) {
        calls << QStringLiteral("com ") + QString::fromLatin1(bytes);
        throw std::runtime_error("write failed");
    };
    s.closeComPort = [&] { calls << QStringLiteral("com close"); };
    QList<int> waits;
    HauptForm->Wait = [&](int ms) {
        // Pauses go into the same list as the calls, so their place is checked as well: 500 ms
        // between box and databases, 100 ms at the very end.
        calls << QStringLiteral("wait %1").arg(ms);
        waits << ms;
    };

    HauptForm->close();
    // The farewell text has to precede the closing of its own connection, "|Sleep|" before the box
    // is disconnected and "QZ|" before the COM port closes; afterwards nothing could be sent.
    EXPECT_EQ(calls, QStringList({"radio disconnect", "radio library end", "box |Sleep|", "box disconnect", "wait 500",
                                  "databases", "bus", "gmh", "serial air", "com QZ|", "com close", "wait 100"}));
}

TEST_F(StartupTest, TheStoredStyleIsAppliedWhenTheWindowIsCreatedAndAnUnknownOneIsReported)
{
    writeIni("[System]\nDesign=fusion\n");
    // Only create() is called: the style has to be in place before the start-up runs.
    create();
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    EXPECT_TRUE(messages.texts().isEmpty());
    destroyAppWindows();

    writeIni("[System]\nDesign=Aqua Light Slate\n");
    create();
    // The style belongs to the application and not to the windows, so fusion survives their
    // destruction; an unknown name must leave it in force and give one message.
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Der Stil \"Aqua Light Slate\" kann nicht angewendet werden.")});
}
