/*
 * Drives a series of air tested pipe joints through the capture, summary and selection windows and
 * checks what ends up in the databases, the windows and the chart. The fixture opens a writable
 * copy of the main database and connects the windows to the run engine through hooks. An engine
 * outcome lands in the fixture's view and actions, the summary is fed from that view, and its
 * buttons store the joint under the series key and move on. The globals AirRun and TestRun carry a
 * joint's values between these steps, so they must be filled before storing, and some tests fill
 * them by hand instead of running the engine. Reloading goes the other way, from the stored row
 * and its measurement table into the selection window, the air window's panels and a chart.
 */
#include "LuftRunHarness.h"
#include "ScriptedMessages.h"
#include "airtest/MuffeZusammenfassungForm.h"
#include "airtest/MuffenAuswahlenForm.h"
#include "airtest/MuffenErfassenForm.h"
#include "airtest/MuffenSerieLaden.h"
#include "common/AirRun.h"
#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "standards/LuftZeit.h"
#include "testrun/ChartModel.h"
#include "testwindows/RunAdapters.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

namespace {

// An air run of joints with the template main database beside the measurement database.
class MuffenSerieTest : public LuftRunTest {
protected:
    // The base set-up runs first because the copy goes into the data folder of the settings.
    // QFile::copy takes over the permissions of the template, so write access is set explicitly
    // before the connection opens the copy. The tests can then delete rows, add triggers and
    // rename tables without touching the template.
    void SetUp() override
    {
        LuftRunTest::SetUp();
        const QString target = AppSettings.DataFolder + QStringLiteral("PeloDP.db");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELODP_TEMPLATE_DIR "/PeloDP.db"), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        QString error;
        ASSERT_TRUE(Databases.SQLConnection1.connect(&error)) << error.toStdString();
        main = Databases.SQLConnection1.database();
    }

    // Wires the capture and summary windows to the run, as the air window does.
    void wire()
    {
        // The lambdas capture the fixture and read its members when they are called, so the key or
        // the view may still change after wiring.
        capture.hooks.startJoint = [this] { takeOutcome(engine->startJoint()); };
        capture.hooks.key = [this] { return key; };
        capture.hooks.closeAirWindow = [this] { ++windowClosed; };
        capture.hooks.showResultPage = [this] { ++resultPage; };
        summary.hooks.key = [this] { return key; };
        summary.hooks.eingabe = [this] { return capture.eingabe(); };
        summary.hooks.nextJoint = [this] { takeOutcome(engine->prepareNextJoint()); };
        // Ending the series counts on the same counter as the capture window's showResultPage
        // hook, so resultPage tells how often either window led to the result page.
        summary.hooks.endSeries = [this] { ++resultPage; };
    }

    // The view is replaced while the actions pile up over several outcomes. A check for one
    // particular step therefore has to clear the actions first, as testJoint does.
    void takeOutcome(const RunOutcome &outcome)
    {
        view = outcome.view;
        actions += outcome.actions;
    }

    // One joint from "Muffe erfassen" to the summary, the pressure falling by `drop`.
    void testJoint(double drop)
    {
        // The pressure stands at 120 mbar through recording and settling, and the press after the
        // first tick starts the settling.
        capture.ButtonMuffeerfassenClick();
        devices.gmh = 120.0;
        tick();
        press();
        // The test start time stays empty until settling has run out, which makes it the signal
        // that the test phase has begun.
        while (AirRun.TestStartTime.isEmpty())
            tick();
        // The pressure falls after the test start has been recorded, so the whole fall counts as
        // the drop: with a drop of 2 the joint starts at 120 and ends at 118 mbar.
        devices.gmh = 120.0 - drop;
        while (!AirRunFinished)
            tick();
        // Clearing here means the summary dialog has to come from the press that follows and not
        // from an earlier step.
        actions.clear();
        press();
        ASSERT_TRUE(did(RunActionKind::OpenDialog, LuftRunEngine::SummaryForm));
        summary.applyView(view);
    }

    // The run values a joint leaves that recorded from 10:00:00, settled from 10:01:00 and was
    // tested from 10:02:00 to `testEnd`, at 110 mbar throughout.
    static void jointRunValues(const QString &testEnd)
    {
        // Writes straight into the globals that storeJoint reads, so a joint can be stored without
        // an engine run. The joint number is set back to 1 here, and a caller that wants another
        // number must set it afterwards.
        AirRun.JointNumber = 1;
        TestRun.RecordingStartTime = QStringLiteral("10:00:00");
        AirRun.SettlingStartTime = QStringLiteral("10:01:00");
        AirRun.TestStartTime = QStringLiteral("10:02:00");
        AirRun.TestEndTime = testEnd;
        // Equal pressures at all four points give a joint without any pressure drop.
        for (QString *mbar : {&TestRun.Probes[1].RecordingStartMbar, &AirRun.SettlingStartMbar,
                              &TestRun.Probes[1].TestStartMbar, &TestRun.Probes[1].TestEndMbar})
            *mbar = QStringLiteral("110");
    }

    // The main database holds the joint rows, while the harness's db holds the measurement series.
    // MuffenSerie::loadJoint needs both.
    QSqlDatabase main;
    ScriptedMessages messages;
    TMuffenErfassenForm capture;
    TMuffeZusammenfassungForm summary;
    // The key is the section name followed directly by the date, here DP-517.12.2026, so the same
    // section on another day is another series.
    QString key = MuffenSerie::key(QStringLiteral("DP-5"), QDate(2026, 12, 17));
    int windowClosed = 0;
    int resultPage = 0;
};

// Two seconds of settling and three seconds of test keep the runs short. The flag is what turns
// the pipe run into a joint series.
LuftRunInputs jointSeries()
{
    LuftRunInputs inputs = pipeRun(QStringLiteral("00:02"), QStringLiteral("00:03"));
    inputs.JointSeries = true;
    return inputs;
}

} // namespace

// A date written by the US default locale would put the month first. The key must still read day,
// month, year with leading zeros, because a key that changed with the locale would no longer find
// the joints stored earlier.
TEST(MuffenSerieKey, TheDateOfTheKeyDoesNotFollowTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(MuffenSerie::key(QStringLiteral("DP-7"), QDate(2026, 3, 4)), QStringLiteral("DP-704.03.2026"));
}

// Three joints stored one after the other, the capture list growing with them, then reloaded
// one by one in the selection window.
TEST_F(MuffenSerieTest, ASeriesOfThreeJointsIsStoredAndReloaded)
{
    useGmh(120.0);
    wire();
    start(jointSeries());
    capture.FormShow();
    EXPECT_TRUE(capture.ComboFließrichtung->isEnabled());
    // Index 1 is the direction that the selection window later shows as "Gegen".
    capture.ComboFließrichtung->setCurrentIndex(1);
    for (int joint = 1; joint <= 3; ++joint) {
        SCOPED_TRACE(joint);
        // Gives the positions 2,5 and 4,5 and 6,5 with a decimal comma, so every joint can be told
        // apart in the list.
        capture.EditMeter->setText(QString::number(joint * 2) + QStringLiteral(",5"));
        // The joint number doubles as the pressure drop, so joint 2 must come back with a drop of
        // 2 mbar and not with a neighbour's values.
        testJoint(joint);
        EXPECT_EQ(summary.EditDruckabfallIST->text(), QString::number(joint));
        EXPECT_EQ(summary.LabelPrüfergebnis->text(), QStringLiteral("bestanden!"));
        // Both buttons store the joint. The first one also prepares the next joint, the other ends
        // the series, which is why it is used for the third.
        if (joint < 3)
            summary.ButtonMuffeerfassenClick();
        else
            summary.Button1Click();
        capture.StringGridFüllen();
        EXPECT_EQ(capture.StringGrid1->rowCount(), joint);
        capture.FormShow();
        // The number moves on to 2 and then 3, but stays at 3 after the last joint because ending
        // the series prepares no further one.
        EXPECT_EQ(capture.EditMuffeNummer->text(), QString::number(std::min(joint + 1, 3)));
        EXPECT_EQ(capture.ComboFließrichtung->isEnabled(), false) << "later joints keep the first direction";
    }
    // Two joints went on to the next one and one ended the series, so the result page was asked
    // for once.
    EXPECT_EQ(resultPage, 1);
    EXPECT_EQ(capture.StringGrid1->item(2, 1)->text(), QStringLiteral("6,5"));
    EXPECT_EQ(capture.StringGrid1->item(2, 2)->text(), QStringLiteral("3"));

    // Reopened: the selection window loads joint 2 back, with its own series.
    AirRun.reset();
    // With both globals emptied, whatever the selection shows below must have been read from the
    // databases.
    TestRun.reset();
    TMuffenAuswahlenForm selection;
    RecordingChart reloaded;
    RunView airWindow;
    selection.hooks.key = [this] { return key; };
    selection.hooks.tolerance = [] { return 15.0; };
    selection.hooks.chart = [&reloaded]() -> RunChartSink * { return &reloaded; };
    selection.hooks.applyView = [&airWindow](const RunView &v) { airWindow = v; };
    selection.StringGridFüllen();
    ASSERT_EQ(selection.StringGrid1->rowCount(), 3);
    // Rows count from 0, so row 1 is joint 2, the one tested with a drop of 2 mbar.
    selection.StringGrid1Click(1);
    EXPECT_EQ(selection.EditStartdruck->text(), QStringLiteral("120"));
    EXPECT_EQ(selection.EditEnddruck->text(), QStringLiteral("118"));
    EXPECT_EQ(selection.EditDruckabfallIST->text(), QStringLiteral("2"));
    EXPECT_EQ(selection.EditFließrichtung->text(), QStringLiteral("Gegen"));
    EXPECT_EQ(selection.LabelPrüfergebnis->text(), QStringLiteral("Prüfung bestanden"));
    EXPECT_EQ(selection.EditPrüfzeitIST->text(), QStringLiteral("00:00:03"));
    EXPECT_EQ(airWindow.value(QStringLiteral("PanelPrüfergebnis")).text, QStringLiteral("bestanden"));
    // Loading a joint also fills the global run state again, including the measurement table name
    // that the next check uses.
    EXPECT_TRUE(TestRun.Probes[1].TestPassed);
    const auto curve = reloaded.series(0, ChartRole::Curve);
    EXPECT_EQ(curve.size(), MeasurementSeries::readRows(db, TestRun.Probes[1].CurrentMeasurementTable).size());
    // Without this lower bound the comparison above would also hold for an empty curve and an
    // empty table.
    EXPECT_GT(curve.size(), 4);
    EXPECT_EQ(reloaded.series(0, ChartRole::TestEnd).size(), 1);
    ASSERT_EQ(reloaded.series(0, ChartRole::LimitLine).size(), 2);
    // The limit is the start pressure less the tolerance from the hook: 120 - 15 = 105 mbar.
    EXPECT_EQ(reloaded.series(0, ChartRole::LimitLine).first().mbar, 105.0);

    // The three joints keep series of their own.
    QSqlQuery query(main);
    // Three distinct table names for three joints show that no joint wrote into the series of
    // another.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(DISTINCT MessTableName), MIN(MuffeNr), MAX(MuffeNr) FROM "
                                          "\"MuffenPrüfung\"")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 3);
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("1"));
    EXPECT_EQ(query.value(2).toString(), QStringLiteral("3"));
}

// A joint's settling that ran its planned time is shown in the summary and stored with its full
// time, as a pipe run's is, whatever the timer's jitter; one cut short by "Prüfung starten" with
// the seconds up to the test start. The stored settling start and test start lie as far apart
// (within the timer's drift, when it has one).
TEST_F(MuffenSerieTest, AJointSettlingIsShownAndStoredWithTheTimeItRan)
{
    // The jitter lists the milliseconds between ticks. In the last case the operator presses after
    // 100 seconds of a planned 05:00, so 01:40 is expected; in the others the planned time ran out
    // and must appear unchanged.
    const struct {
        const char *settling;
        QList<qint64> jitter;
        int startedEarlyAfter; // seconds of settling before "Prüfung starten", 0: ran out
        const char *actual;
    } cases[] = {
        {"05:00", {1000}, 0, "05:00"}, {"05:00", {999}, 0, "05:00"},    {"05:00", {1001, 999, 1001, 1001}, 0, "05:00"},
        {"00:02", {1000}, 0, "00:02"}, {"05:00", {1000}, 100, "01:40"},
    };
    QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=OFF")); // hundreds of rows a case
    useGmh(120.0);
    wire();
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 settling, %2 ms, early after %3 s")
                         .arg(QString::fromUtf8(c.settling))
                         .arg(c.jitter.first())
                         .arg(c.startedEarlyAfter)
                         .toStdString());
        // The query at the end of a case reads the first row it gets, so the row of the previous
        // case has to go.
        QSqlQuery(main).exec(QStringLiteral("DELETE FROM \"MuffenPrüfung\""));
        tickSpacing = c.jitter;
        // The extra 300 ms shift the ticks against the full second, so a duration cannot come out
        // right merely because the ticks fall on whole seconds.
        clock.advanceMs(100300); // the ticks fall anywhere within a second
        // The finished flag is global. Left over from the previous case it would end the second
        // loop below before the test had run.
        AirRunFinished = false;
        LuftRunInputs inputs = pipeRun(QString::fromUtf8(c.settling), QStringLiteral("00:03"));
        inputs.JointSeries = true;
        start(inputs);
        capture.EditMeter->setText(QStringLiteral("1,0"));
        capture.ButtonMuffeerfassenClick();
        tick();
        press(); // "Beruhigung starten"
        if (c.startedEarlyAfter > 0) {
            tick(c.startedEarlyAfter);
            press(); // "Prüfung starten"
        }
        // Both loops are bounded so that a run that never gets on fails the test instead of
        // hanging it. 400 ticks leave room for the 300 seconds of the longest settling, 10 for the
        // three seconds of the test.
        for (int t = 0; t < 400 && AirRun.TestStartTime.isEmpty(); ++t)
            tick();
        for (int t = 0; t < 10 && !AirRunFinished; ++t)
            tick();
        ASSERT_TRUE(AirRunFinished);
        press(); // "Weiter"
        summary.applyView(view);
        EXPECT_EQ(summary.EditBeruhigungszeitIST->text(), QString::fromUtf8(c.actual));
        summary.ButtonMuffeerfassenClick();
        QSqlQuery stored(main);
        ASSERT_TRUE(stored.exec(QStringLiteral(
            "SELECT \"Beruhigungszeit_IST\", StartBeruhigungszeit, \"StartPrüfzeit\" FROM \"MuffenPrüfung\"")));
        ASSERT_TRUE(stored.next());
        EXPECT_EQ(stored.value(0).toString(), QString::fromUtf8(c.actual));
        // The span comes from the two stored times of day and is independent of the stored
        // duration, so the two can be checked against each other.
        const int span =
            TextForms::parseTime(stored.value(1).toString()).secsTo(TextForms::parseTime(stored.value(2).toString()));
        // 05:00 gives 300 and 01:40 gives 100 seconds. An unreadable duration becomes -1, which no
        // valid span comes near. With ticks of exactly 1000 ms the span must match to the second,
        // otherwise one second of rounding is allowed.
        const int actual = int(LuftZeit::sekunden(QString::fromUtf8(c.actual)).value_or(-1));
        EXPECT_NEAR(span, actual, c.jitter == QList<qint64>{1000} ? 0 : 1)
            << stored.value(1).toString().toStdString() << " to " << stored.value(2).toString().toStdString();
    }
}

TEST_F(MuffenSerieTest, AJointThatCannotBeStoredKeepsTheSummaryOpenForAnotherTry)
{
    useGmh(120.0);
    wire();
    start(jointSeries());
    testJoint(1);
    // The trigger makes SQLite reject every insert into the joint table. Its text 'voll' stands
    // for the database's reason and can be recognised in the log.
    QSqlQuery(main).exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON \"MuffenPrüfung\" BEGIN SELECT RAISE(ABORT, 'voll'); END"));
    const QString failed = QStringLiteral("Beim Schreiben in die Datenbank ist ein Fehler aufgetreten");
    DebugLog::clear();
    summary.ButtonMuffeerfassenClick();
    // The user reads the program's sentence; the database's reason goes to the debug log.
    EXPECT_EQ(messages.texts(), QStringList{failed});
    ASSERT_EQ(DebugLog::lines().size(), 1);
    EXPECT_TRUE(DebugLog::lines().first().contains(QStringLiteral("voll")));
    // The joint number and the test times must survive the failure, because the second click
    // stores from these same globals.
    EXPECT_EQ(AirRun.JointNumber, 1);
    EXPECT_FALSE(AirRun.TestStartTime.isEmpty()) << "nothing reset";
    EXPECT_EQ(summary.result(), 0);

    // With the trigger gone the same click succeeds without testing the joint again. One listed
    // joint shows that the failed try left no row behind.
    QSqlQuery(main).exec(QStringLiteral("DROP TRIGGER refuse"));
    summary.ButtonMuffeerfassenClick();
    EXPECT_EQ(AirRun.JointNumber, 2);
    EXPECT_EQ(MuffenSerie::listJoints(main, key, nullptr)->size(), 1);

    // A list that cannot be read is told the same way and keeps what it showed.
    capture.StringGridFüllen();
    ASSERT_EQ(capture.StringGrid1->item(0, 0)->text(), QStringLiteral("1"));
    // The boxes and log lines of the failed store are dropped, so the exact counts below belong to
    // the list alone.
    messages.clear();
    DebugLog::clear();
    // Renaming the table makes the query itself fail, which is a different case from a series
    // without joints. SQLite's reason names the missing table.
    QSqlQuery(main).exec(QStringLiteral("ALTER TABLE \"MuffenPrüfung\" RENAME TO weg"));
    capture.StringGridFüllen();
    EXPECT_EQ(messages.texts(), QStringList{failed});
    ASSERT_EQ(DebugLog::lines().size(), 1);
    EXPECT_TRUE(DebugLog::lines().first().contains(QStringLiteral("MuffenPrüfung")));
    EXPECT_EQ(capture.StringGrid1->item(0, 0)->text(), QStringLiteral("1"));
}

// At joint number 1 nothing has been stored yet, so cancelling closes the air window. At number 2
// the first joint is already stored, so cancelling leads to the result page and the close count
// stays at 1.
TEST_F(MuffenSerieTest, CancellingTheCaptureClosesOnlyASeriesWithoutStoredJoints)
{
    wire();
    AirRun.JointNumber = 1;
    capture.ButtonAbbrechenClick();
    EXPECT_EQ(windowClosed, 1);
    AirRun.JointNumber = 2;
    capture.ButtonAbbrechenClick();
    EXPECT_EQ(windowClosed, 1);
    EXPECT_EQ(resultPage, 1);
}

TEST_F(MuffenSerieTest, LoadingAJointShowsAnAbortAndKeepsTestsOfOtherDaysApart)
{
    jointRunValues(QStringLiteral("10:04:00"));
    TestRun.Probes[1].TestPassed = true;
    // Passed and aborted are both set on purpose: the abort must win over the passed flag in the
    // verdict.
    TestRun.Steps.TestAborted = true;
    const QString other = MuffenSerie::key(QStringLiteral("DP-5"), QDate(2026, 12, 18));
    // The braces start with the position in metres and the direction index. Index 1 reads back as
    // "Gegen" below.
    ASSERT_TRUE(MuffenSerie::storeJoint(main, key, {QStringLiteral("1,0"), 1, QString()}, nullptr));
    ASSERT_TRUE(MuffenSerie::storeJoint(main, other, {QStringLiteral("9,0"), 0, QString()}, nullptr));
    EXPECT_EQ(MuffenSerie::listJoints(main, key, nullptr)->size(), 1);
    EXPECT_EQ(MuffenSerie::listJoints(main, other, nullptr)->first().meter, QStringLiteral("9,0"));
    // A key without joints gives a valid but empty list. A list without a value is kept for a read
    // that failed.
    EXPECT_TRUE(MuffenSerie::listJoints(main, key + QStringLiteral("x"), nullptr)->isEmpty());

    RecordingChart reloaded;
    const auto view = MuffenSerie::loadJoint(main, db, key, QStringLiteral("1"), 15.0, reloaded, nullptr);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->value(QStringLiteral("PanelPrüfergebnis")).text, QStringLiteral("abgebrochen"));
    EXPECT_EQ(view->value(QStringLiteral("MuffenAuswahlenForm.LabelPrüfergebnis")).text,
              QStringLiteral("durch Anwender abgebrochen"));
    EXPECT_EQ(view->value(QStringLiteral("MuffenAuswahlenForm.EditFließrichtung")).text, QStringLiteral("Gegen"));
    // Without rows of its own the joint's marks stand on the program's today.
    const auto abort = reloaded.series(0, ChartRole::Abort);
    ASSERT_EQ(abort.size(), 1);
    EXPECT_EQ(abort.first().at, QDateTime(clock.now().date(), QTime(10, 4)));
    // An empty joint number gives no view at all.
    EXPECT_FALSE(MuffenSerie::loadJoint(main, db, key, QString(), 15.0, reloaded, nullptr));

    TMuffenAuswahlenForm selection;
    selection.hooks.key = [this] { return key + QStringLiteral("x"); };
    // Apart from the key no hook is set here, so filling the list and clicking its empty row must
    // get by without a tolerance, a chart or an air window.
    selection.StringGridFüllen();
    EXPECT_EQ(selection.StringGrid1->rowCount(), 1) << "an empty list keeps one empty row";
    selection.StringGrid1Click(0);
    EXPECT_EQ(selection.LabelPrüfergebnis->text(), QStringLiteral("-"));
}

// The selection shows a joint only while it is the one chosen and readable: a series shown anew,
// a joint that is refused or no longer stored leaves nothing of the joint shown before, neither
// in the selection's fields nor in the air window's result panels and chart.
TEST_F(MuffenSerieTest, TheSelectionShowsNothingOfAJointShownBefore)
{
    const QString sound = MuffenSerie::key(QStringLiteral("DP-4"), QDate(2026, 12, 16));
    // The number is set after jointRunValues, which would put it back to 1.
    const auto store = [this](const QString &series, const char *number) {
        jointRunValues(QStringLiteral("10:04:00"));
        TestRun.Probes[1].TestPassed = true;
        AirRun.JointNumber = QString::fromUtf8(number).toInt();
        ASSERT_TRUE(MuffenSerie::storeJoint(main, series, {QStringLiteral("1,0"), 0, QString()}, nullptr));
    };
    store(sound, "1");
    store(key, "1");
    store(key, "2");
    store(key, "3");
    // The text in a numeric column makes joint 2 unreadable. The series in sound holds just a
    // joint 1, so neither this update nor the later delete of joint 3 touches it.
    QSqlQuery(main).exec(QStringLiteral("UPDATE \"MuffenPrüfung\" SET Druckverlust = 'viel' WHERE MuffeNr = '2'"));

    QString shownKey;
    RunView airWindow;
    RecordingChart airChart;
    TMuffenAuswahlenForm selection;
    // The key is captured by reference, so one selection window can be switched between series.
    selection.hooks.key = [&shownKey] { return shownKey; };
    selection.hooks.tolerance = [] { return 15.0; };
    selection.hooks.chart = [&airChart]() -> RunChartSink * { return &airChart; };
    // Entries are merged and not replaced as a whole, as a window keeps what a view does not
    // mention. A panel that the selection forgets to clear would therefore still show the old
    // joint.
    selection.hooks.applyView = [&airWindow](const RunView &v) {
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            airWindow[it.key()] = it.value();
    };
    // What the selection and the air window show, as the user reads it.
    const auto shown = [&] {
        QStringList texts;
        for (const QLineEdit *edit :
             {selection.EditStartdruck, selection.EditEnddruck, selection.EditBeruhigungszeitIST,
              selection.EditPrüfzeitIST, selection.EditDruckabfallIST, selection.EditFließrichtung})
            texts << edit->text();
        texts << selection.LabelPrüfergebnis->text();
        for (const char *panel : {"PanelStartdruck", "PanelEnddruck", "PanelDruckabfall", "PanelPrüfergebnis"})
            texts << airWindow.value(QString::fromUtf8(panel)).text.value_or(QStringLiteral("?"));
        const auto verdictColour = airWindow.value(QStringLiteral("PanelPrüfergebnis")).colour;
        texts << (verdictColour == RunColour::Design ? QStringLiteral("own colour") : QStringLiteral("coloured"));
        texts << QString::number(airChart.series(0, ChartRole::Curve).size() +
                                 airChart.series(0, ChartRole::TestEnd).size());
        return texts.join(QLatin1Char('|'));
    };
    // Six empty fields, the verdict "-", four empty panels, the verdict panel in its own colour
    // and no chart points.
    const QString nothing = QStringLiteral("||||||-|||||own colour|0");
    const auto choose = [&](const QString &series, int row) {
        shownKey = series;
        selection.StringGridFüllen();
        selection.StringGrid1Click(row);
    };

    const struct {
        const char *after;
        std::function<void()> then;
        const char *told; // the error box, if any
    } cases[] = {
        {"another series shown",
         [&] {
             shownKey = key;
             selection.StringGridFüllen();
         },
         nullptr},
        {"a refused joint chosen", [&] { choose(key, 1); },
         "Druckverlust (mbar): 'viel' ist kein gültiger Gleitkommawert"},
        {"a joint chosen that is no longer stored",
         [&] {
             // The list is filled while joint 3 still exists, so row 2 goes on naming it after the
             // delete. The click then asks for a joint that is gone.
             choose(key, 0);
             QSqlQuery(main).exec(QStringLiteral("DELETE FROM \"MuffenPrüfung\" WHERE MuffeNr = '3'"));
             selection.StringGrid1Click(2);
         },
         "Die Muffe 3 ist nicht gespeichert."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.after);
        // Every case begins with a good joint on show, and the three checks after it make sure
        // there is something to clear. Otherwise an always empty window would pass.
        choose(sound, 0);
        ASSERT_EQ(selection.LabelPrüfergebnis->text(), QStringLiteral("Prüfung bestanden"));
        ASSERT_EQ(airWindow.value(QStringLiteral("PanelStartdruck")).text, QStringLiteral("110"));
        ASSERT_EQ(airChart.series(0, ChartRole::TestEnd).size(), 1);
        messages.clear();
        c.then();
        EXPECT_EQ(shown(), nothing);
        if (c.told) {
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts()[0].contains(QString::fromUtf8(c.told))) << messages.texts()[0].toStdString();
        } else {
            EXPECT_TRUE(messages.texts().isEmpty());
        }
    }
}

// A joint's long series is read in one pass into the bounded curve the protocol draws: the window's
// chart changes a few times, not once a row, and the event loop is served while the rows are read.
TEST_F(MuffenSerieTest, ALongJointSeriesLoadsAsABoundedCurveWhileTheWindowStaysResponsive)
{
    const QString table = QStringLiteral("17-12-2026_10:00:00");
    ASSERT_TRUE(MeasurementSeries::createTable(db, table, false));
    QSqlQuery fill(db);
    // The counter runs from 0 to 59999 with 100 rows to a second, so the last row falls 599
    // seconds after the start, at 10:09:59. One row holds the low of 95,5 (10:03:20) and one the
    // high of 130 (10:06:40), single values that a careless thinning of the curve would lose.
    ASSERT_TRUE(
        fill.exec(QStringLiteral("INSERT INTO \"%1\" (Messwert, Uhrzeit, Datum) "
                                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59999) "
                                 "SELECT CASE i WHEN 20000 THEN '95,5' WHEN 40000 THEN '130' ELSE '110' END, "
                                 "time('10:00:00', '+' || (i / 100) || ' seconds'), '17.12.2026' FROM n")
                      .arg(table)))
        << fill.lastError().text().toStdString();
    AirRun.JointNumber = 1;
    TestRun.RecordingStartTime = QStringLiteral("10:00:00");
    AirRun.SettlingStartTime = QStringLiteral("10:02:00");
    AirRun.TestStartTime = QStringLiteral("10:05:00");
    AirRun.TestEndTime = QStringLiteral("10:09:00");
    TestRun.Probes[1].RecordingStartMbar = QStringLiteral("0");
    AirRun.SettlingStartMbar = QStringLiteral("112");
    TestRun.Probes[1].TestStartMbar = QStringLiteral("110");
    TestRun.Probes[1].TestEndMbar = QStringLiteral("109");
    // Stored with the joint, this name is what leads the reload to the 60,000 rows.
    TestRun.Probes[1].CurrentMeasurementTable = table;
    ASSERT_TRUE(MuffenSerie::storeJoint(main, key, {QStringLiteral("1,0"), 0, QString()}, nullptr));

    // The air window's chart, as the selection window reaches it.
    ChartModel windowChart;
    ChartModelRunSink sink({&windowChart});
    int changes = 0;
    // Counts the redraws the window's chart would be asked for, whatever the number of points in
    // them.
    QObject::connect(&windowChart, &ChartModel::changed, [&changes] { ++changes; });
    TMuffenAuswahlenForm selection;
    selection.hooks.key = [this] { return key; };
    selection.hooks.tolerance = [] { return 15.0; };
    selection.hooks.chart = [&sink]() -> RunChartSink * { return &sink; };
    selection.StringGridFüllen();
    int served = 0;
    // A timer of 0 ms fires whenever the event loop gets a turn. The click below does not return
    // until the joint is loaded, so the count can only grow if the loading itself lets events
    // through.
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&served] { ++served; });
    ticks.start(0);
    selection.StringGrid1Click(0);
    ticks.stop();

    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(selection.EditStartdruck->text(), QStringLiteral("110"));
    // 20 turns for 60,000 rows mean one for every 3,000 rows on average.
    EXPECT_GE(served, 20) << "the event loop is served while the 60,000 rows are read";
    EXPECT_LE(changes, 20) << "the curve reaches the chart at once, not row by row";
    const ChartData &shown = windowChart.data();
    // The bound depends on the chart's column budget and not on the number of rows.
    EXPECT_LE(shown.curve.size(), 4 * ChartCurve::ColumnBudget);
    ASSERT_FALSE(shown.curve.isEmpty());
    // The iterators are dereferenced below, which is why an empty curve ends the test beforehand.
    const auto [low, high] = std::minmax_element(
        shown.curve.begin(), shown.curve.end(), [](const ChartPoint &a, const ChartPoint &b) { return a.y() < b.y(); });
    EXPECT_EQ(low->y(), 95.5) << "the series' extremes are kept";
    EXPECT_EQ(high->y(), 130.0);
    const QDate day(2026, 12, 17);
    // The x values are milliseconds since the epoch, built from the date and time in the rows.
    // Both ends of the series must survive the thinning.
    EXPECT_EQ(shown.curve.first().x(), double(QDateTime(day, QTime(10, 0)).toMSecsSinceEpoch()));
    EXPECT_EQ(shown.curve.last().x(), double(QDateTime(day, QTime(10, 9, 59)).toMSecsSinceEpoch()));
    ASSERT_EQ(shown.limitLine.size(), 2);
    // The start pressure of 110 less the tolerance of 15 mbar.
    EXPECT_EQ(shown.limitLine.first().y(), 95.0);
    const auto end = std::find_if(shown.marks.begin(), shown.marks.end(),
                                  [](const ChartMark &mark) { return mark.role == ChartMarkRole::TestEnd; });
    ASSERT_NE(end, shown.marks.end());
    EXPECT_EQ(end->point.x(), double(QDateTime(day, QTime(10, 9)).toMSecsSinceEpoch()));
}

// The selection window checks and reads a joint as the joint's protocol page does: a value that
// cannot be used is named with its joint in an error box and nothing of the joint is shown; a
// duration is read by the one reader of stored durations ("30:00" is half an hour).
TEST_F(MuffenSerieTest, TheSelectionChecksAndReadsAJointAsItsProtocolDoes)
{
    // A joint tested from 10:02:00 to 10:32:00, stored anew for each case.
    const auto storeJoint = [this] {
        // Every case spoils one column, so the row is stored afresh to keep the damage of one case
        // out of the next.
        QSqlQuery(main).exec(QStringLiteral("DELETE FROM \"MuffenPrüfung\""));
        jointRunValues(QStringLiteral("10:32:00"));
        return MuffenSerie::storeJoint(main, key, {QStringLiteral("1,0"), 0, QString()}, nullptr);
    };
    // Each case fills either shown or said, and the null one decides which branch is checked. The
    // test lasted 30 minutes, so a stored duration may reach 24:30:00; 24:30:01 is one second over
    // and is refused. The number "eins" also appears in the prefix, since the message names the
    // joint as it is stored.
    const struct {
        const char *column, *value;
        const char *shown; // the actual test time the window shows, or
        const char *said;  // the line of the error box
    } cases[] = {
        {"Prüfzeit_IST", "30:00", "00:30:00", nullptr},
        {"Prüfzeit_IST", "00:30:00", "00:30:00", nullptr},
        {"Prüfzeit_IST", "x", nullptr, "Muffe 1: Prüfzeit (IST): 'x' ist keine gültige Zeitdauer"},
        {"Prüfzeit_IST", "24:30:01", nullptr,
         "Muffe 1: Prüfzeit (IST): '24:30:01' ist mehr als einen Tag länger als die Prüfung von 10:02:00 bis 10:32:00"},
        {"PrüfungBestanden", "-5", nullptr, "Muffe 1: Prüfung bestanden: '-5' ist weder -1 (ja) noch 0 (nein)"},
        {"Druckverlust", "viel", nullptr, "Muffe 1: Druckverlust (mbar): 'viel' ist kein gültiger Gleitkommawert"},
        // Any direction but "0" reads "Gegen".
        {"Fließrichtung", "abc", "00:30:00", nullptr},
        {"Meterzahl", "1 m", nullptr, "Muffe 1: Muffe bei (m): '1 m' besteht nicht nur aus Ziffern, ',' und '.'"},
        {"MuffeNr", "eins", nullptr, "Muffe eins: Muffe Nr: 'eins' ist keine ganze Zahl von 1 bis 1000000"},
    };
    TMuffenAuswahlenForm selection;
    selection.hooks.key = [this] { return key; };
    selection.hooks.tolerance = [] { return 15.0; };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(QString::fromUtf8(c.column), QString::fromUtf8(c.value)).toStdString());
        ASSERT_TRUE(storeJoint());
        QSqlQuery update(main);
        // A column name cannot be bound as a parameter, so it goes into the text, in quotes
        // because of the umlauts. The value is bound and reaches the column exactly as written in
        // the table above.
        update.prepare(QStringLiteral("UPDATE \"MuffenPrüfung\" SET \"%1\" = ?").arg(QString::fromUtf8(c.column)));
        update.addBindValue(QString::fromUtf8(c.value));
        ASSERT_TRUE(update.exec()) << update.lastError().text().toStdString();
        selection.StringGridFüllen();
        // The placeholder shows whether the click really touches the field: it must be overwritten
        // with the duration or cleared. An empty field left alone would otherwise look like a
        // cleared one.
        selection.EditPrüfzeitIST->setText(QStringLiteral("vorher"));
        messages.clear();
        selection.StringGrid1Click(0);
        if (c.shown) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(selection.EditPrüfzeitIST->text(), QString::fromUtf8(c.shown));
            continue;
        }
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].type, MsgDlgType::Error);
        // The box may hold several lines, and exactly one of them must contain the expected
        // sentence.
        EXPECT_EQ(messages.texts()[0].split(QLatin1Char('\n')).filter(QString::fromUtf8(c.said)).size(), 1)
            << messages.texts()[0].toStdString();
        EXPECT_TRUE(selection.EditPrüfzeitIST->text().isEmpty()) << "nothing of the joint shown before";
    }
}
