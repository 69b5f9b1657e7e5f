#include "LuftRunHarness.h"

#include "common/AirRun.h"
#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "testrun/RunChartRules.h"

#include <QSqlQuery>

using Answer = LuftRunEngine::AbortAnswer;

const QString Go = QStringLiteral("ButtonMessungGO");

TEST(LuftRunThresholds, MinimumPressureAndRangePointRoundHalvesToEven)
{
    struct Case {
        double tp;
        bool vacuum;
        double minimum, range;
    } cases[] = {{10, false, 11, 12},
                 {50, false, 56, 62},
                 {100, false, 111, 125},
                 {200, false, 222, 250},
                 {-100, true, -101, -125},
                 {-200, true, -202, -250},
                 // 9.5 and 6.5 come out of the sums a hair below and above the half.
                 {7.6, false, 8, 10},
                 {5.2, false, 6, 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tp);
        EXPECT_EQ(RunChartRules::airPumpingTarget(c.tp, c.vacuum), c.minimum);
        EXPECT_EQ(RunChartRules::airRangeTop(c.tp), c.range);
    }
}

// A GMH pipe run from the first reading to the result page: pumping rule, settling and test
// countdowns, the refused start, rows, marks, verdict and the values left for the record.
TEST_F(LuftRunTest, PipeRunWithTheGmhDeviceFromPumpingToTheResultPage)
{
    useGmh(111.0);
    start(pipeRun(QStringLiteral("00:03"), QStringLiteral("00:04")));
    EXPECT_TRUE(did(RunActionKind::RunTimer));
    tick(); // recording start
    EXPECT_EQ(TestRun.Probes[1].CurrentMeasurementTable, QStringLiteral("17-12-2026_10:00:01"));
    EXPECT_EQ(TestRun.RecordingStartTime, QStringLiteral("10:00:01"));
    EXPECT_EQ(text(QStringLiteral("PanelBeruhigungszeit")), QStringLiteral("00:00:03"));
    EXPECT_EQ(text(Go), QStringLiteral("Beruhigung starten"));
    EXPECT_FALSE(*view[Go].enabled) << "111 mbar is not beyond the minimum pressure";
    press();
    EXPECT_TRUE(AirRun.Pumping) << "a disabled button does nothing";
    devices.gmh = 112.0;
    tick();
    EXPECT_TRUE(*view[Go].enabled);
    press();
    press(); // a second press before the next tick starts nothing
    EXPECT_TRUE(AirRun.SettleRequested);
    EXPECT_FALSE(TestRun.Steps.StepTestStart);

    devices.gmh = 100.0; // falls during the settling: the start is refused
    QStringList settling;
    for (int t = 0; t < 4; ++t) {
        tick();
        settling << text(QStringLiteral("PanelBeruhigungszeit"));
    }
    EXPECT_EQ(settling, QStringList({"00:00:02", "00:00:01", "00:00:00", "Beendet"}));
    EXPECT_EQ(AirRun.SettlingStartTime, QStringLiteral("10:00:03"));
    EXPECT_EQ(AirRun.SettlingStartDate, QStringLiteral("17.12.2026"));
    EXPECT_TRUE(did(RunActionKind::Message,
                    QStringLiteral("Prüfung kann nicht gestartet werden, da der Mindestdruck nicht erreicht wurde!")));
    EXPECT_TRUE(AirRun.TestStartTime.isEmpty());
    tick();
    EXPECT_EQ(text(QStringLiteral("PanelBeruhigungszeit")), QStringLiteral("00:00:01")) << "counts up after a refusal";

    devices.gmh = 101.0;
    press(); // "Prüfung starten"
    press();
    tick();
    EXPECT_EQ(AirRun.TestStartTime, QStringLiteral("10:00:08"));
    EXPECT_EQ(TestRun.Probes[1].TestStartMbar, QStringLiteral("101"));
    EXPECT_EQ(text(Go), QStringLiteral("Prüfung läuft"));
    EXPECT_EQ(text(QStringLiteral("PanelPrüfzeit")), QStringLiteral("00:00:03"));
    const auto limit = chart.series(0, ChartRole::LimitLine);
    ASSERT_GE(limit.size(), 2);
    EXPECT_EQ(limit.last().mbar, 86.0);
    EXPECT_EQ(chart.series(0, ChartRole::TestStart).size(), 1);
    // The range points: half a minute before the recording at a quarter over the test pressure,
    // and half a minute past the planned test at the start pressure.
    QStringList range;
    for (const auto &point : chart.series(0, ChartRole::Range))
        range << point.at.toString(QStringLiteral("hh:mm:ss ")) + QString::number(point.mbar);
    EXPECT_EQ(range.join(QLatin1Char('|')).toStdString(), "09:59:31 125|10:00:42 101");

    devices.gmh = 86.0; // loss 15: still within the allowed drop
    tick(3);
    EXPECT_EQ(colour(QStringLiteral("LabelMesswertAnzeige")), RunColour::Green);
    const qsizetype before = rows().size();
    tick(); // panel showed 00:00:00: the end
    EXPECT_EQ(rows().size(), before + 2) << "the end tick writes two rows";
    EXPECT_TRUE(AirRunFinished);
    EXPECT_EQ(AirRun.TestEndTime, QStringLiteral("10:00:12"));
    EXPECT_EQ(AirRun.PressureLoss, 15.0);
    EXPECT_TRUE(TestRun.Probes[1].TestPassed);
    EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnis")), QStringLiteral("bestanden!"));
    EXPECT_EQ(text(QStringLiteral("LabelMessungStatus")),
              QStringLiteral("Prüfung beendet. Bitte Prüfdruck ablassen, danach \"Weiter\" klicken"));
    EXPECT_TRUE(did(RunActionKind::Sound, QStringLiteral("Windows-Hinweis.wav")));
    EXPECT_EQ(TextForms::dayFractionToSeconds(-TestRun.TestDurationActual), 4);

    tick(2); // recording goes on until "Weiter"
    EXPECT_EQ(rows().size(), before + 4);
    press();
    EXPECT_FALSE(engine->running());
    EXPECT_TRUE(did(RunActionKind::ShowPage, QStringLiteral("SheetSeite4")));
    EXPECT_EQ(text(QStringLiteral("EditBeruhigungszeitIST")), QStringLiteral("00:05"));
    EXPECT_EQ(text(QStringLiteral("EditPrüfzeitIST")), QStringLiteral("00:04"));
    EXPECT_EQ(text(QStringLiteral("EditDruckabfallIST")), QStringLiteral("15"));
    const auto all = rows();
    EXPECT_EQ(all.first().Messwert, QStringLiteral("111"));
    EXPECT_EQ(all.first().Uhrzeit, QStringLiteral("10:00:01"));
    EXPECT_EQ(all.first().Datum, QStringLiteral("17.12.2026"));
}

TEST_F(LuftRunTest, VerdictsOfPressureAndVacuumStandards)
{
    struct Case {
        const char *name;
        int standard;
        double tp, tol, start, end;
        bool passed;
    } cases[] = {
        {"drop equal to the allowed one", 0, 100, 15, 112, 97, true},
        {"a tenth more", 0, 100, 15, 112, 96.9, false},
        {"vacuum rose by 9 of 11", 8, -100, 11, -105, -96, true},
        {"vacuum rose by 12", 8, -100, 11, -105, -93, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LuftRunInputs inputs = pipeRun(QStringLiteral("00:01"), QStringLiteral("00:03"));
        inputs.StandardIndex = c.standard;
        inputs.TestPressure = c.tp;
        inputs.Tolerance = TextForms::formatShortest(c.tol);
        runToTestStart(inputs, c.start);
        ASSERT_FALSE(AirRun.TestStartTime.isEmpty());
        devices.gmh = c.end;
        tick();
        EXPECT_EQ(colour(QStringLiteral("LabelMesswertAnzeige")), c.passed ? RunColour::Green : RunColour::Red);
        tick(2);
        EXPECT_TRUE(AirRunFinished);
        EXPECT_EQ(TestRun.Probes[1].TestPassed, c.passed);
        EXPECT_EQ(text(QStringLiteral("PanelPrüfergebnis")), c.passed ? "bestanden!" : "nicht bestanden!");
        TearDown();
        SetUp();
    }
}

// The loss is the difference of the start and end readings as they are written, to their own
// decimals: the panel, the result page and the verdict see 1,17 where the binary difference is
// 1,1700000000000159, and the reading label keeps the verdict's colour at the limit.
TEST_F(LuftRunTest, TheLossOfRealReadingsIsTheirDifferenceOnPaper)
{
    struct Case {
        const char *name;
        int standard;
        double tp;
        const char *tol;
        double start, end;
        const char *loss;
        bool passed;
    } cases[] = {
        {"two decimals", 0, 100, "15", 221.12, 219.95, "1,17", true},
        {"two decimals at the limit", 0, 100, "1,17", 221.12, 219.95, "1,17", true},
        {"whole mbar", 0, 50, "15", 100, 97, "3", true},
        {"one decimal from a whole start", 0, 10, "1,5", 50.5, 48, "2,5", false},
        {"one decimal each, at the limit", 0, 200, "5,3", 245.5, 240.2, "5,3", true},
        {"a hundredth", 0, 200, "15", 221.12, 221.11, "0,01", true},
        {"risen: a negative loss", 0, 0, "1,5", 0.1, 0.3, "-0,2", true},
        {"three decimals a hair above the limit", 0, 100, "15", 115.004, 100, "15,004", false},
        {"vacuum rose by its limit", 8, -100, "9,15", -105.35, -96.2, "-9,15", true},
        {"vacuum rose a hundredth more", 8, -100, "9,15", -105.35, -96.19, "-9,16", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LuftRunInputs inputs = pipeRun(QStringLiteral("00:01"), QStringLiteral("00:03"));
        inputs.StandardIndex = c.standard;
        inputs.TestPressure = c.tp;
        inputs.Tolerance = QString::fromUtf8(c.tol);
        AirRunFinished = false;
        useGmh(c.tp < 0 ? -106 : c.tp * 1.2 + 1); // beyond the minimum pressure, within the guard
        start(inputs);
        tick();
        press(); // "Beruhigung starten"
        devices.gmh = c.start;
        tick(3); // settled, started
        ASSERT_EQ(TestRun.Probes[1].TestStartMbar, TextForms::formatShortest(c.start));
        devices.gmh = c.end;
        tick();
        EXPECT_EQ(colour(QStringLiteral("LabelMesswertAnzeige")), c.passed ? RunColour::Green : RunColour::Red);
        for (int t = 0; t < 3 && !AirRunFinished; ++t)
            tick();
        ASSERT_TRUE(AirRunFinished);
        const QString loss = QString::fromUtf8(c.loss);
        EXPECT_EQ(AirRun.PressureLoss, *TextForms::parseNumber(loss));
        EXPECT_EQ(text(QStringLiteral("PanelDruckabfall")), loss);
        EXPECT_EQ(TestRun.Probes[1].TestPassed, c.passed);
        press(); // "Weiter"
        EXPECT_EQ(text(QStringLiteral("EditDruckabfallIST")), loss);
        TearDown();
        SetUp();
    }
}

// The status line of a pipe run through settling, a refused start, the test, its end and an abort
// after the end, in the words of a pressure and of a vacuum standard.
TEST_F(LuftRunTest, StatusTextsOfPressureAndVacuumRuns)
{
    const struct {
        const char *name;
        int standard;
        double tp, pumped, tooLow, enough;
        const char *refusal;
        const char *end;
    } cases[] = {
        {"pressure", 0, 100, 112, 99, 101,
         "Prüfung kann nicht gestartet werden, da der Mindestdruck nicht erreicht wurde!",
         "Prüfung beendet. Bitte Prüfdruck ablassen, danach \"Weiter\" klicken"},
        {"vacuum", 8, -100, -102, -99, -101,
         "Prüfung kann nicht gestartet werden, da der Mindestunterdruck nicht erreicht wurde!",
         "Prüfung beendet. Bitte Unterdruck ausgleichen, danach \"Weiter\" klicken"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LuftRunInputs inputs = pipeRun(QStringLiteral("00:05"), QStringLiteral("00:02"));
        inputs.StandardIndex = c.standard;
        inputs.TestPressure = c.tp;
        inputs.Tolerance = QStringLiteral("11");
        useGmh(c.pumped);
        start(inputs);
        tick();
        press(); // "Beruhigung starten"
        tick();
        EXPECT_EQ(text(QStringLiteral("LabelMessungStatus")), QStringLiteral("Beruhigungszeit läuft ..."));
        devices.gmh = c.tooLow;
        press(); // "Prüfung starten"
        actions.clear();
        tick();
        EXPECT_TRUE(did(RunActionKind::Message, QString::fromUtf8(c.refusal)));
        devices.gmh = c.enough;
        press();
        tick();
        EXPECT_EQ(text(QStringLiteral("LabelMessungStatus")), QStringLiteral("Prüfung läuft ..."));
        tick(3);
        ASSERT_TRUE(AirRunFinished);
        EXPECT_EQ(text(QStringLiteral("LabelMessungStatus")), QString::fromUtf8(c.end));
        pressAbort();
        answer(Answer::Yes);
        tick();
        EXPECT_EQ(text(QStringLiteral("LabelMessungStatus")), QStringLiteral("Messung Abgebrochen !"));
        TearDown();
        SetUp();
    }
}

// Every source with its rounding and the pressure guard.
TEST_F(LuftRunTest, SourcesAndThePressureGuard)
{
    struct Case {
        const char *name;
        bool ktv03, ktv02, airCase, serial;
        std::optional<double> gmh;
        std::optional<QString> radio;
        QString serialText, caseText;
        QString shown, guard;
    } cases[] = {
        {"GMH unrounded", false, false, false, true, 2005.0, {}, {}, {}, "2005", "OK"},
        {"GMH above the range", false, false, false, true, 2005.1, {}, {}, {}, "0", "FEHLER ... FEHLER"},
        {"GMH at the low end", false, false, false, true, -106.0, {}, {}, {}, "-106", "OK"},
        {"GMH below the range", false, false, false, true, -106.5, {}, {}, {}, "0", "FEHLER ... FEHLER"},
        {"KTV02 half to even", false, true, false, true, {}, {}, "12,5", {}, "12", "OK"},
        {"KTV03 field", true, false, false, false, {}, QStringLiteral("999.6"), {}, {}, "1000", "OK"},
        {"KTV03 above its range",
         true,
         false,
         false,
         false,
         {},
         QStringLiteral("1000.6"),
         {},
         {},
         "0",
         "FEHLER ... FEHLER"},
        {"air case, no guard", false, false, true, false, {}, {}, {}, "2500.4", "2500", ""},
        {"air case text not a number", false, false, true, false, {}, {}, {}, "Err", "0", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DeviceLink.AirDeviceKTV03 = DeviceLink.KTV03Connected = c.ktv03;
        DeviceLink.AirDeviceKTV02 = c.ktv02;
        DeviceLink.AirCaseConnected = c.airCase;
        DeviceLink.AirSerialDeviceConnected = c.serial;
        devices.gmh = c.gmh;
        devices.ktv03 = c.radio;
        LiveValues.AirSerialReading = c.serialText;
        LiveValues.RawReadingText = c.caseText;
        actions.clear();
        start(pipeRun());
        tick();
        EXPECT_EQ(text(QStringLiteral("LabelMesswertAnzeige")), c.shown + QStringLiteral(" mbar"));
        EXPECT_EQ(text(QStringLiteral("Panel17")), c.guard);
        EXPECT_EQ(rows().last().Messwert, c.shown);
        EXPECT_EQ(count(RunActionKind::Message), 0);
        EXPECT_TRUE(did(RunActionKind::ForwardReading, c.shown));
        TearDown();
        SetUp();
    }

    // A radio reply without the pressure field keeps the previous reading.
    DeviceLink.AirDeviceKTV03 = DeviceLink.KTV03Connected = true;
    devices.ktv03 = QStringLiteral("48.2");
    start(pipeRun());
    tick();
    devices.ktv03.reset();
    tick();
    EXPECT_EQ(text(QStringLiteral("LabelMesswertAnzeige")), QStringLiteral("48 mbar"));
}

TEST_F(LuftRunTest, AReadingThatIsNoNumberIsToldOnceAndTheRunGoesOn)
{
    DeviceLink.AirDeviceKTV02 = DeviceLink.AirSerialDeviceConnected = true;
    LiveValues.AirSerialReading = QStringLiteral("E-07");
    start(pipeRun());
    tick(5);
    EXPECT_EQ(count(RunActionKind::Message), 1);
    EXPECT_TRUE(engine->running());
    LiveValues.AirSerialReading = QStringLiteral("20,0");
    tick();
    LiveValues.AirSerialReading = QStringLiteral("E-08");
    tick(3);
    EXPECT_EQ(count(RunActionKind::Message), 2) << "told again after a good reading came between";
}

TEST_F(LuftRunTest, AGmhFailureStopsTheRunAndReturnsToTheObjectPage)
{
    useGmh(50.0);
    start(pipeRun());
    tick(2);
    const qsizetype before = rows().size();
    devices.gmh.reset();
    actions.clear();
    tick();
    EXPECT_FALSE(engine->running());
    EXPECT_FALSE(DeviceLink.AirSerialDeviceConnected || DeviceLink.DeviceConnected);
    EXPECT_TRUE(did(RunActionKind::PollingTimer));
    EXPECT_TRUE(did(RunActionKind::Message, QStringLiteral("Messgerätefehler... Prüfung wurde abgebrochen...")));
    EXPECT_TRUE(did(RunActionKind::ShowPage, QStringLiteral("SheetSeite2")));
    EXPECT_EQ(rows().size(), before) << "no row for the failed tick";
    tick(3);
    EXPECT_EQ(count(RunActionKind::Message), 1);
}

TEST_F(LuftRunTest, ASeriesTableThatCannotBeWrittenStopsTheRunWithOneError)
{
    useGmh(50.0);
    start(pipeRun());
    tick();
    QSqlQuery(db).exec(QStringLiteral("DROP TABLE \"%1\"").arg(TestRun.Probes[1].CurrentMeasurementTable));
    tick(3);
    EXPECT_FALSE(engine->running());
    EXPECT_EQ(count(RunActionKind::ErrorMessage), 1);
}

TEST_F(LuftRunTest, AbortBeforeAndAfterTheTestStart)
{
    DeviceLink.AirCaseConnected = true;
    LiveValues.RawReadingText = QStringLiteral("120");
    start(pipeRun());
    pressAbort();
    EXPECT_FALSE(did(RunActionKind::CloseWindow)) << "disabled before the first tick";
    tick();
    pressAbort();
    EXPECT_TRUE(did(RunActionKind::CloseWindow));
    EXPECT_TRUE(TestRun.CloseAllowed);
    EXPECT_EQ(caseLine.sent, QList<QByteArray>({"AD0|"}));

    TearDown();
    SetUp();
    caseLine.sent.clear();
    DeviceLink.AirCaseConnected = true;
    LiveValues.RawReadingText = QStringLiteral("120");
    start(pipeRun(QStringLiteral("00:01"), QStringLiteral("00:10")));
    tick();
    press();
    tick(3);
    ASSERT_FALSE(AirRun.TestStartTime.isEmpty());
    actions.clear();
    pressAbort();
    EXPECT_TRUE(did(RunActionKind::AskAbort));
    answer(Answer::Cancel);
    answer(Answer::Yes);
    EXPECT_TRUE(engine->running());
    LiveValues.RawReadingText = QStringLiteral("117");
    const qsizetype before = rows().size();
    tick();
    EXPECT_FALSE(engine->running());
    EXPECT_EQ(rows().size(), before + 1);
    EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnis")), QStringLiteral("durch Anwender abgebrochen"));
    EXPECT_EQ(text(QStringLiteral("PanelPrüfergebnis")), QStringLiteral("abgebrochen"));
    EXPECT_EQ(text(QStringLiteral("EditDruckabfallIST")), QStringLiteral("3"));
    EXPECT_TRUE(did(RunActionKind::Message, QStringLiteral("Prüfung abgebrochen!")));
    EXPECT_TRUE(did(RunActionKind::ShowPage, QStringLiteral("SheetSeite4")));
    EXPECT_EQ(chart.series(0, ChartRole::Abort).size(), 1);
    EXPECT_EQ(caseLine.sent, QList<QByteArray>({"AE|", "<pause 100>", "AC0|", "AF|"}));
}

// An abort confirmed after the test's end marks the test aborted; its end, loss and test time stay
// those it ended with, whatever was read after, and the verdict panel no longer shows the end's
// green.
TEST_F(LuftRunTest, AnAbortAfterTheEndKeepsTheVerdictAndNoClosesTheWindow)
{
    runToTestStart(pipeRun(QStringLiteral("00:01"), QStringLiteral("00:02")), 112.0);
    devices.gmh = 110.0;
    tick(3);
    ASSERT_TRUE(AirRunFinished && TestRun.Probes[1].TestPassed);
    ASSERT_EQ(colour(QStringLiteral("PanelPrüfergebnis")), RunColour::Green);
    const QString endTime = AirRun.TestEndTime;
    ASSERT_EQ(chart.series(0, ChartRole::TestEnd).size(), 1);
    const RecordingChart::Point end = chart.series(0, ChartRole::TestEnd).first();
    devices.gmh = 90.0; // the pressure let off after the end
    tick(2);
    pressAbort();
    answer(Answer::Yes);
    tick();
    EXPECT_FALSE(engine->running());
    EXPECT_TRUE(TestRun.Probes[1].TestPassed);
    EXPECT_TRUE(TestRun.Steps.TestAborted);
    EXPECT_EQ(text(QStringLiteral("PanelPrüfergebnis")), QStringLiteral("abgebrochen"));
    EXPECT_EQ(colour(QStringLiteral("PanelPrüfergebnis")), RunColour::Red);
    EXPECT_EQ(AirRun.TestEndTime, endTime);
    EXPECT_EQ(TestRun.Probes[1].TestEndMbar, QStringLiteral("110"));
    EXPECT_EQ(AirRun.PressureLoss, 2.0);
    EXPECT_EQ(TextForms::dayFractionToSeconds(-TestRun.TestDurationActual), 2);
    for (const char *control : {"PanelEnddruck", "EditEnddruck"})
        EXPECT_EQ(text(QString::fromUtf8(control)), QStringLiteral("110")) << control;
    for (const char *control : {"PanelDruckabfall", "EditDruckabfallIST"})
        EXPECT_EQ(text(QString::fromUtf8(control)), QStringLiteral("2")) << control;
    EXPECT_EQ(text(QStringLiteral("EditPrüfzeitIST")), QStringLiteral("00:02"));
    // The chart ends as the stored test's is drawn again: on its abort mark at the end.
    EXPECT_TRUE(chart.series(0, ChartRole::TestEnd).isEmpty());
    ASSERT_EQ(chart.series(0, ChartRole::Abort).size(), 1);
    const RecordingChart::Point abort = chart.series(0, ChartRole::Abort).first();
    EXPECT_EQ(abort.at, end.at);
    EXPECT_EQ(abort.mbar, 110.0);
    EXPECT_EQ(abort.caption, QStringLiteral("Abgebrochen:\r\n") + endTime);

    runToTestStart(pipeRun(QStringLiteral("00:01"), QStringLiteral("00:10")), 112.0);
    actions.clear();
    pressAbort();
    answer(Answer::No);
    EXPECT_TRUE(did(RunActionKind::CloseWindow));
    EXPECT_FALSE(engine->running());
}

TEST_F(LuftRunTest, ARunAcrossMidnightMeasuresItsDurations)
{
    clock.set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 50)));
    runToTestStart(pipeRun(QStringLiteral("00:05"), QStringLiteral("00:20")), 112.0);
    EXPECT_EQ(AirRun.TestStartTime, QStringLiteral("23:59:57"));
    tick(20);
    EXPECT_TRUE(AirRunFinished);
    EXPECT_EQ(AirRun.TestEndTime, QStringLiteral("00:00:17"));
    EXPECT_EQ(AirRun.TestEndDate, QStringLiteral("01.01.2027"));
    EXPECT_EQ(TextForms::dayFractionToSeconds(-TestRun.TestDurationActual), 20);
    press();
    EXPECT_EQ(text(QStringLiteral("EditPrüfzeitIST")), QStringLiteral("00:20"));
    EXPECT_EQ(text(QStringLiteral("EditBeruhigungszeitIST")), QStringLiteral("00:05"));
}

// The actual times are the seconds the run counted down, whatever the jitter of the timer.
TEST_F(LuftRunTest, ActualTimesOfAFullRunWhateverTheTimersJitter)
{
    const QList<qint64> jitters[] = {{999}, {1001}, {999, 1001, 1001, 999, 999}};
    for (const QList<qint64> &jitter : jitters) {
        SCOPED_TRACE(jitter.size() * 10000 + jitter.first());
        tickSpacing = jitter;
        clock.advanceMs(100500); // the ticks fall anywhere within a second
        AirRunFinished = false;
        runToTestStart(pipeRun(QStringLiteral("00:10"), QStringLiteral("01:00")), 112.0);
        for (int t = 0; t < 100 && !AirRunFinished; ++t)
            tick();
        ASSERT_TRUE(AirRunFinished);
        press();
        EXPECT_EQ(text(QStringLiteral("EditPrüfzeitIST")), QStringLiteral("01:00"));
        EXPECT_EQ(text(QStringLiteral("EditBeruhigungszeitIST")), QStringLiteral("00:10"));
        EXPECT_EQ(TextForms::dayFractionToSeconds(-TestRun.TestDurationActual), 60);
    }
}

// Settling and test times of an hour or more are shown in whole minutes, and the protocol's
// actual test time too: an hour and 42 minutes is "102:00", never "42:00".
TEST_F(LuftRunTest, ActualTimesOfAnHourOrMoreKeepTheirHours)
{
    // Thousands of rows: this test is about their times, not their way to the disk.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    runToTestStart(pipeRun(QStringLiteral("65:00"), QStringLiteral("102:00")), 112.0);
    for (int t = 0; t < 6200 && !AirRunFinished; ++t)
        tick();
    ASSERT_TRUE(AirRunFinished);
    press();
    EXPECT_EQ(text(QStringLiteral("EditPrüfzeitIST")), QStringLiteral("102:00"));
    EXPECT_EQ(text(QStringLiteral("EditBeruhigungszeitIST")), QStringLiteral("65:00"));
    EXPECT_EQ(TestRun.SettlingTimeActual, QStringLiteral("65:00"));
    EXPECT_EQ(TextForms::dayFractionToSeconds(-TestRun.TestDurationActual), 6120);
}

// A joint run whose start was refused at the end of its settling checks it once more a second
// later; the refusal is told once until the user asks for the start again.
TEST_F(LuftRunTest, ARefusedJointStartIsToldOnceUntilAskedAgain)
{
    useGmh(112.0);
    LuftRunInputs inputs = pipeRun(QStringLiteral("00:02"), QStringLiteral("00:02"));
    inputs.JointSeries = true;
    start(inputs);
    startJoint();
    tick();
    press();
    devices.gmh = 99.0;
    actions.clear();
    QStringList panel;
    for (int t = 0; t < 7; ++t) {
        tick();
        panel << text(QStringLiteral("PanelBeruhigungszeit"));
    }
    EXPECT_EQ(panel, QStringList({"00:00:01", "00:00:00", "Beendet", "00:00:01", "Beendet", "00:00:02", "00:00:03"}));
    EXPECT_EQ(count(RunActionKind::Message), 1);
    press(); // "Prüfung starten"
    tick();
    EXPECT_EQ(count(RunActionKind::Message), 2);
    devices.gmh = 101.0;
    press();
    tick();
    EXPECT_FALSE(AirRun.TestStartTime.isEmpty());
}

// A pipe run tells each refusal: the one after an early "Prüfung starten", and the one when the
// countdown, going on from its remainder, has run out with the pressure still too low.
TEST_F(LuftRunTest, EachRefusedStartOfAPipeRunIsTold)
{
    useGmh(112.0);
    start(pipeRun(QStringLiteral("00:03"), QStringLiteral("00:02")));
    tick();
    press(); // "Beruhigung starten"
    tick();
    EXPECT_EQ(text(QStringLiteral("PanelBeruhigungszeit")), QStringLiteral("00:00:02"));
    devices.gmh = 99.0;
    actions.clear();
    press(); // "Prüfung starten" before the settling has run out
    tick();
    EXPECT_EQ(count(RunActionKind::Message), 1);
    QStringList panel;
    for (int t = 0; t < 5; ++t) {
        tick();
        panel << text(QStringLiteral("PanelBeruhigungszeit"));
    }
    EXPECT_EQ(panel, QStringList({"00:00:01", "00:00:00", "Beendet", "00:00:01", "00:00:02"}));
    EXPECT_EQ(count(RunActionKind::Message), 2) << "the second refusal is told as the first";
    EXPECT_EQ(text(Go), QStringLiteral("Prüfung starten"));
    EXPECT_TRUE(AirRun.TestStartTime.isEmpty());
}

// A joint run: the air test case starts its test, the settling runs its planned time as a pipe
// run's does, the verdict goes to the summary, and an abort once joints are stored leads to the result page instead of
// closing the window.
TEST_F(LuftRunTest, JointRunEndsInTheSummaryAndAnAbortKeepsStoredJoints)
{
    useGmh(112.0);
    DeviceLink.AirCaseConnected = true; // a joint run reads the GMH all the same
    LuftRunInputs inputs = pipeRun(QStringLiteral("00:03"), QStringLiteral("00:02"));
    inputs.JointSeries = true;
    start(inputs);
    EXPECT_TRUE(did(RunActionKind::OpenDialog, LuftRunEngine::CaptureForm));
    EXPECT_FALSE(engine->running());
    EXPECT_EQ(AirRun.JointNumber, 1);
    actions.clear();
    startJoint();
    EXPECT_EQ(text(QStringLiteral("LabelMessungStatus")), QStringLiteral("Messung läuft... bitte aufpumpen!"));
    tick();
    press();
    // The air test case starts the joint's test as it starts a pipe test.
    EXPECT_EQ(caseLine.sent, QList<QByteArray>({"AE|", "<pause 100>", "AC0|"}));
    for (const char *control : {"Button_DruckHoch", "ButtonDruck_Runter", "LabelDAC"})
        EXPECT_EQ(view.value(QString::fromUtf8(control)).visible, false) << control;
    caseLine.sent.clear();
    QStringList settling;
    for (int t = 0; t < 4; ++t) {
        tick();
        settling << text(QStringLiteral("PanelBeruhigungszeit"));
    }
    EXPECT_EQ(settling, QStringList({"00:00:02", "00:00:01", "00:00:00", "Beendet"}));
    EXPECT_FALSE(AirRun.TestStartTime.isEmpty());
    EXPECT_FALSE(did(RunActionKind::ForwardReading)) << "a joint run has no floating display";
    EXPECT_TRUE(did(RunActionKind::BluetoothReading, QStringLiteral("112")));
    tick(3);
    EXPECT_TRUE(AirRunFinished);
    EXPECT_EQ(text(LuftRunEngine::SummaryForm + QStringLiteral(".LabelPrüfergebnis")), QStringLiteral("bestanden!"));
    EXPECT_TRUE(caseLine.sent.isEmpty()) << "no vent at the end of a joint";
    press();
    EXPECT_TRUE(did(RunActionKind::OpenDialog, LuftRunEngine::SummaryForm));
    EXPECT_EQ(text(LuftRunEngine::SummaryForm + QStringLiteral(".EditStartdruck")), QStringLiteral("112"));

    // Joint 1 stored: the next joint starts empty and its abort before the test start keeps the series.
    nextJoint();
    EXPECT_EQ(AirRun.JointNumber, 2);
    EXPECT_TRUE(AirRun.TestStartTime.isEmpty());
    startJoint();
    tick();
    actions.clear();
    pressAbort();
    EXPECT_FALSE(did(RunActionKind::CloseWindow));
    EXPECT_TRUE(did(RunActionKind::ShowPage, LuftRunEngine::ResultPage));
    EXPECT_FALSE(engine->running());
}
