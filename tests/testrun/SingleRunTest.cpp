#include "RunHandover.h"
#include "RunHarness.h"

#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"
#include "common/TextForms.h"

#include <QSqlQuery>

using Answer = RunEngine::AbortAnswer;

// A water run with one probe from the first reading to the verdict: rows, countdowns, live loss,
// chart marks and the end.
TEST_F(RunTest, WaterRunWithOneProbeRecordsCountsDownAndJudges)
{
    useSingleProbe(0.1);
    TestRun.Probes[1].AllowedLoss = 0.2; // 2 litres
    start(RunKind::Water, shortRun(QStringLiteral("00:00:03"), QStringLiteral("00:00:05")));
    EXPECT_TRUE(did(RunActionKind::PollingTimer) && did(RunActionKind::RunTimer));

    tick(); // recording start
    EXPECT_EQ(TestRun.Probes[1].CurrentMeasurementTable, QStringLiteral("17-12-2026_10:00:01"));
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(text(QStringLiteral("ButtonMessungGO")), QStringLiteral("Beruhigung starten"));
    press();
    EXPECT_EQ(text(QStringLiteral("ButtonMessungGO")), QStringLiteral("Prüfung starten"));

    QStringList settling, testing;
    for (int t = 2; t <= 6; ++t) {
        tick();
        settling << text(QStringLiteral("PanelBeruhigungszeit"));
        testing << text(QStringLiteral("PanelPrüfzeit"));
    }
    EXPECT_EQ(settling, QStringList({"00:00:02", "00:00:01", "00:00:00", "Beendet", "Beendet"}));
    EXPECT_EQ(testing, QStringList({"00:00:05", "00:00:05", "00:00:05", "00:00:04", "00:00:03"}));
    EXPECT_EQ(TestRun.SettlingStartTime, timeAt(2));
    EXPECT_EQ(TestRun.TestStartTime, timeAt(5));
    EXPECT_EQ(text(QStringLiteral("LabelMessungStatus")), QStringLiteral("Messung läuft ..."));
    EXPECT_EQ(text(QStringLiteral("ButtonMessungGO")), QStringLiteral("Prüfung läuft"));

    // The pressure falls: smoothed, the smoothed value cut to hundredths, the loss follows it.
    probes.bar[1] = 0.0999;
    QStringList labels;
    for (int t = 7; t <= 9; ++t) {
        tick();
        labels << text(QStringLiteral("LabelMesswertAnzeige"));
    }
    EXPECT_EQ(labels, QStringList({"99,97 mbar\r\n0,31 L\r\n12,3 °C", "99,95 mbar\r\n0,51 L\r\n12,3 °C",
                                   "99,94 mbar\r\n0,61 L\r\n12,3 °C"}));
    EXPECT_EQ(colour(QStringLiteral("LabelMesswertAnzeige")), RunColour::Green);
    EXPECT_TRUE(engine->running());

    clearActions();
    tick(); // the test panel showed 00:00:00: the end
    EXPECT_FALSE(engine->running());
    // The run timer is off before the message box opens.
    const qsizetype timerOff = actions.indexOf(RunAction{RunActionKind::RunTimer, QString(), false, 0});
    const qsizetype message = actions.indexOf(RunAction{RunActionKind::Message, QStringLiteral("Prüfung beendet!")});
    EXPECT_GE(timerOff, 0);
    EXPECT_GT(message, timerOff);
    EXPECT_EQ(TestRun.TestEndTime, timeAt(10));
    EXPECT_EQ(text(QStringLiteral("PanelDruckabfall")), QStringLiteral("0,71"));
    EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnis")), QStringLiteral("bestanden!"));
    EXPECT_EQ(colour(QStringLiteral("LabelPrüfergebnis")), RunColour::Green);
    EXPECT_TRUE(TestRun.Probes[1].TestPassed);
    EXPECT_EQ(text(QStringLiteral("ButtonMessungGO")), QStringLiteral("Weiter"));

    // Two rows at each of recording, settling and test start, one every other tick, one at the end.
    const auto series = rows();
    ASSERT_EQ(series.size(), 13);
    EXPECT_EQ(series.first().Messwert, QStringLiteral("100"));
    EXPECT_EQ(series.first().Uhrzeit, timeAt(1));
    EXPECT_EQ(series.first().Datum, QStringLiteral("17.12.2026"));
    EXPECT_EQ(series.first().Temperatur, QStringLiteral("12,3"));
    EXPECT_EQ(series.last().Messwert, QStringLiteral("99,93"));
    EXPECT_EQ(series.last().Uhrzeit, timeAt(10));
    EXPECT_EQ(chart.series(0, ChartRole::Curve).size(), 13);

    const auto caption = [this](ChartRole role) {
        const auto marks = chart.series(0, role);
        return marks.size() == 1 ? marks.first().caption : QStringLiteral("%1 marks").arg(marks.size());
    };
    EXPECT_EQ(caption(ChartRole::RecordingStart), "Vorbereitung:\r\n" + timeAt(1));
    EXPECT_EQ(caption(ChartRole::SettlingStart), "Beruhigung:\r\n" + timeAt(2));
    EXPECT_EQ(caption(ChartRole::TestStart), "Start Prüfung:\r\n" + timeAt(5));
    EXPECT_EQ(caption(ChartRole::TestEnd), "Ende Prüfung:\r\n" + timeAt(10));
    EXPECT_EQ(caption(ChartRole::Abort), QStringLiteral("0 marks"));
    const auto limit = chart.series(0, ChartRole::LimitLine);
    ASSERT_EQ(limit.size(), 2);
    EXPECT_NEAR(limit[0].mbar, 100.0 - 0.2 / DropFactor, 1e-9);
    EXPECT_EQ(limit[1].at.time(), QTime(10, 0, 10));

    press(); // "Weiter"
    EXPECT_TRUE(did(RunActionKind::ShowPage, QStringLiteral("SheetEndeDerPrüfung")));
    EXPECT_EQ(text(QStringLiteral("EditWasserverlustIST")), QStringLiteral("0,71"));
    EXPECT_EQ(text(QStringLiteral("EditBeruhigungszeitIST")), QStringLiteral("00:03"));
    EXPECT_EQ(text(QStringLiteral("EditPrüfzeitIST")), QStringLiteral("00:05"));
}

// A box run reaches the end in four ticks: recording, settling (none) with the test start, one
// second of test, the end. The reading is set before the last two ticks.
struct VerdictCase {
    const char *name;
    RunKind kind;
    double allowed;
    QString endReading;
    bool passed;
    int standard = 0;
    bool refilling = false;
};

static QString belowHundred(double amount)
{
    return TextForms::formatShortest(100.0 - amount);
}

// No verdict passes a loss above the allowed one. The water and small-plant runs judge the loss
// rounded to two decimals against the allowed loss as it is; the separator judges the loss as
// measured, which it shows in whole ml (or hundredths of a mm of water column). The verdict the run
// shows is the one its record stores and its protocol prints.
TEST_F(RunTest, VerdictsOfEachKindAtTheirLimits)
{
    RunHandover handover(home.path());
    const double perLitre = 10.0 * VolumeFactor; // litres lost per mbar over 1 m²
    // The separator's loss at `endReading` to the last bit: an allowed loss exactly at the limit.
    const auto measured = [](const QString &endReading, bool waterColumn) {
        return startVolume(100.0, 1.0, waterColumn) - startVolume(TextForms::numberOr(endReading, 0), 1.0, waterColumn);
    };
    const QString ml250 = belowHundred(0.025 / VolumeFactor);
    const QString mm011 = belowHundred(0.11 / WaterColumnFactor);
    const VerdictCase cases[] = {
        {"small plant 0,394 L against 0,3958 L", RunKind::SmallPlant, 0.03958, belowHundred(0.394 / perLitre), true},
        {"small plant 0,398 L against 0,3958 L", RunKind::SmallPlant, 0.03958, belowHundred(0.398 / perLitre), false},
        {"small plant 0,4049 L against 0,40 L", RunKind::SmallPlant, 0.04, belowHundred(0.4049 / perLitre), true},
        {"small plant 0,4051 L against 0,40 L", RunKind::SmallPlant, 0.04, belowHundred(0.4051 / perLitre), false},
        {"water 0,394 L against 0,3958 L", RunKind::Water, 0.03958, belowHundred(0.394 / perLitre), true},
        {"water 0,398 L against 0,3958 L", RunKind::Water, 0.03958, belowHundred(0.398 / perLitre), false},
        {"water 0,4049 L against 0,40 L", RunKind::Water, 0.04, belowHundred(0.4049 / perLitre), true},
        {"water 0,4051 L against 0,40 L", RunKind::Water, 0.04, belowHundred(0.4051 / perLitre), false},
        {"separator 249,6 ml against 250 ml", RunKind::Separator, 0.025, belowHundred(0.02496 / VolumeFactor), true},
        {"separator 250 ml at its limit", RunKind::Separator, measured(ml250, false), ml250, true},
        {"separator 250,4 ml against 250 ml", RunKind::Separator, 0.025, belowHundred(0.02504 / VolumeFactor), false},
        {"water column 0,1099 mm", RunKind::Separator, 0.11, belowHundred(0.1099 / WaterColumnFactor), true, 6},
        {"water column at its limit", RunKind::Separator, measured(mm011, true), mm011, true, 6},
        {"water column 0,1149 mm", RunKind::Separator, 0.11, belowHundred(0.1149 / WaterColumnFactor), false, 6},
        {"water loss 2.004 L within 2 L", RunKind::Water, 0.2, belowHundred(2.004 / perLitre), true},
        {"water loss 2.006 L over 2 L", RunKind::Water, 0.2, belowHundred(2.006 / perLitre), false},
        {"water pressure rose 0.05", RunKind::Water, 0.2, QStringLiteral("100,05"), true},
        {"water pressure rose 0.06", RunKind::Water, 0.2, QStringLiteral("100,06"), false},
        {"small plant loss 2.004 L", RunKind::SmallPlant, 0.2, belowHundred(2.004 / perLitre), true},
        {"small plant loss 2.006 L", RunKind::SmallPlant, 0.2, belowHundred(2.006 / perLitre), false},
        {"plastic tank loss 0.004 L", RunKind::SmallPlant, 0.0, belowHundred(0.004 / perLitre), true},
        {"plastic tank loss 0.006 L", RunKind::SmallPlant, 0.0, belowHundred(0.006 / perLitre), false},
        {"separator loss equal to 5 ml", RunKind::Separator, 0.0005, belowHundred(0.0005 / VolumeFactor), true},
        {"separator loss 6 ml over 5 ml", RunKind::Separator, 0.0005, belowHundred(0.0006 / VolumeFactor), false},
        {"separator refilled, pressure held", RunKind::Separator, 0.0, QStringLiteral("100"), true, 0, true},
        {"separator refilled, 0.01 below", RunKind::Separator, 0.0, QStringLiteral("99,99"), false, 0, true},
        {"water column 0.11 mm", RunKind::Separator, 0.11, belowHundred(0.11 / WaterColumnFactor), true, 6},
        {"water column 0.12 mm", RunKind::Separator, 0.11, belowHundred(0.12 / WaterColumnFactor), false, 6},
    };
    for (const VerdictCase &c : cases) {
        SCOPED_TRACE(c.name);
        TestRun.reset();
        useBox(QStringLiteral("100"));
        TestRun.Probes[1].AllowedLoss = c.allowed;
        RunInputs inputs = shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:00:02"));
        inputs.StandardIndex = c.standard;
        inputs.Refilling = c.refilling;
        start(c.kind, inputs);
        tick();
        press();
        tick();
        ASSERT_FALSE(TestRun.TestStartTime.isEmpty());
        LiveValues.CurrentReading[1] = c.endReading;
        tick(2);
        ASSERT_FALSE(engine->running());
        EXPECT_EQ(TestRun.Probes[1].TestPassed, c.passed) << "the verdict the record stores";
        const QString verdict = c.passed ? QStringLiteral("bestanden!") : QStringLiteral("nicht bestanden!");
        EXPECT_EQ(text(QStringLiteral("PanelPrüfergebnis")), verdict);
        EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnis")), verdict);
        EXPECT_EQ(colour(QStringLiteral("LabelPrüfergebnis")), c.passed ? RunColour::Green : RunColour::Red);
        press(); // "Weiter": the end page
        const HandedVerdict handed = handover.handOver(c.kind, view, c.standard, c.refilling).value(1);
        EXPECT_EQ(handed.stored.toStdString(), c.passed ? "-1" : "0");
        EXPECT_EQ(handed.printed, QStringLiteral("Prüfung ") + verdict) << handed.printed.toStdString();
        EXPECT_EQ(handover.messages.texts().join(QLatin1Char('|')).toStdString(), "");
        clock.advanceSeconds(100); // the next case gets tables of its own
        chart = RecordingChart();
    }
}

// A phase ends when its countdown reads zero, whatever form of a time the window handed over
// (the separator window's panel says "4:00:00" until its logic sets another time): the panel
// texts of a box run are those of the canonical form, to the end.
TEST_F(RunTest, TheCountdownEndsAPhaseInAnyFormOfItsTime)
{
    const auto panels = [this](RunKind kind, const QString &settling, const QString &test, int maxTicks) {
        TestRun.reset();
        useBox(QStringLiteral("100"));
        start(kind, shortRun(settling, test));
        tick();
        press();
        QStringList shown;
        for (int t = 0; t < maxTicks && engine->running(); ++t) {
            tick();
            shown << text(engine->settlingPanel()) + QLatin1Char('|') + text(engine->testPanel());
        }
        shown << (engine->running() ? QStringLiteral("running") : QStringLiteral("ended"));
        clock.advanceSeconds(100); // the next run gets tables of its own
        chart = RecordingChart();
        return shown;
    };
    const struct {
        const char *name;
        RunKind kind;
        QString settling, test;
        int maxTicks = 10;
    } cases[] = {
        {"settling 00:00", RunKind::Water, QStringLiteral("00:00"), QStringLiteral("00:00:02")},
        {"settling 0:00:00", RunKind::Water, QStringLiteral("0:00:00"), QStringLiteral("00:00:02")},
        {"test 00:00", RunKind::Water, QStringLiteral("00:00:00"), QStringLiteral("00:00")},
        {"test 0:00:00", RunKind::SmallPlant, QStringLiteral("00:00:00"), QStringLiteral("0:00:00")},
        {"separator 0:00:00", RunKind::Separator, QStringLiteral("0:00:00"), QStringLiteral("0:00:00")},
        {"separator 0:00:02", RunKind::Separator, QStringLiteral("00:00:00"), QStringLiteral("0:00:02")},
        {"separator 4:00:00", RunKind::Separator, QStringLiteral("00:00:00"), QStringLiteral("4:00:00"), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto canonical = [](const QString &time) {
            return TextForms::formatDuration(*TextForms::parseDurationSeconds(time));
        };
        const QStringList expected = panels(c.kind, canonical(c.settling), canonical(c.test), c.maxTicks);
        EXPECT_EQ(expected.last(), c.maxTicks < 10 ? "running" : "ended");
        EXPECT_EQ(panels(c.kind, c.settling, c.test, c.maxTicks), expected);
    }
}

// The live charts' invisible range points, set at the test start: from a minute and a half before
// the start to a minute and a half past the planned end, over the start pressure by 1 mbar (the
// small-plant and separator probes of a multi-probe run by 2).
TEST_F(RunTest, RangePointsAtTheTestStartFrameThePlannedTest)
{
    const struct {
        const char *name;
        RunKind kind;
        QList<int> probes;
        double lift;
    } cases[] = {
        {"water", RunKind::Water, {1}, 1.0},
        {"water, probes 1 and 3", RunKind::Water, {1, 3}, 1.0},
        {"small plant", RunKind::SmallPlant, {1}, 1.0},
        {"small plant, probes 1 and 3", RunKind::SmallPlant, {1, 3}, 2.0},
        {"separator", RunKind::Separator, {1}, 1.0},
        {"separator, probes 1 and 3", RunKind::Separator, {1, 3}, 2.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestRun.reset();
        DeviceLink.reset();
        chart = RecordingChart();
        clock.advanceSeconds(100);
        useProbes(c.probes, 0.1);
        start(c.kind, shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:10:00")));
        tick();
        press();
        for (int t = 0; t < 5 && TestRun.TestStartTime.isEmpty(); ++t)
            tick();
        ASSERT_FALSE(TestRun.TestStartTime.isEmpty());
        const QDateTime testStart = clock.now();
        const auto point = [](const QDateTime &at, double mbar) {
            return at.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" %1 mbar").arg(mbar);
        };
        const QString expected = point(testStart.addSecs(-90), 100.0 + c.lift) + QLatin1Char('|') +
                                 point(testStart.addSecs(600 + 90), 100.0 + c.lift);
        for (const int n : c.probes) {
            const int chartNumber = c.probes.size() > 1 ? n : 0;
            SCOPED_TRACE(chartNumber);
            QStringList range;
            for (const RecordingChart::Point &p : chart.series(chartNumber, ChartRole::Range))
                range << point(p.at, p.mbar);
            EXPECT_EQ(range.join(QLatin1Char('|')).toStdString(), expected.toStdString());
        }
    }
}

// The abort of each kind, with and without a protocol, and before the test phase.
TEST_F(RunTest, AbortOfEachKind)
{
    struct Case {
        RunKind kind;
        QString testTime; // EditPrüfzeitIST after three seconds of test
    } const cases[] = {
        {RunKind::Water, QStringLiteral("00:03")},
        {RunKind::SmallPlant, QStringLiteral("00:03")},
        {RunKind::Separator, QStringLiteral("00:00:03")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        for (const Answer choice : {Answer::Yes, Answer::No, Answer::Cancel}) {
            SCOPED_TRACE(int(choice));
            TestRun.reset();
            chart = RecordingChart();
            clock.advanceSeconds(100);
            useBox(QStringLiteral("100"));
            start(c.kind, shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:10:00")));
            tick();
            press();
            tick(3);
            const int before = int(rows().size());
            clearActions();
            pressAbort();
            ASSERT_TRUE(did(RunActionKind::AskAbort,
                            QStringLiteral("Prüfung abbrechen? Soll trotzdem ein Protokoll erzeugt werden?")));
            answer(choice);
            tick();
            switch (choice) {
            case Answer::Yes:
                EXPECT_FALSE(engine->running());
                EXPECT_TRUE(TestRun.Steps.TestAborted);
                EXPECT_EQ(rows().size(), before + 1);
                EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnis")), QStringLiteral("durch Anwender abgebrochen"));
                EXPECT_EQ(text(QStringLiteral("PanelPrüfergebnis")), QStringLiteral("abgebrochen"));
                EXPECT_EQ(text(QStringLiteral("EditPrüfzeitIST")), c.testTime);
                EXPECT_TRUE(did(RunActionKind::Message, QStringLiteral("Prüfung abgebrochen!")));
                EXPECT_TRUE(did(RunActionKind::ShowPage, QStringLiteral("SheetEndeDerPrüfung")));
                EXPECT_EQ(chart.series(0, ChartRole::Abort).size(), 1);
                EXPECT_TRUE(chart.series(0, ChartRole::TestEnd).isEmpty());
                EXPECT_EQ(chart.series(0, ChartRole::Abort).first().caption, "Abgebrochen:\r\n" + TestRun.TestEndTime);
                break;
            case Answer::No:
                EXPECT_TRUE(did(RunActionKind::CloseWindow));
                EXPECT_TRUE(TestRun.CloseAllowed);
                EXPECT_FALSE(engine->running());
                EXPECT_EQ(rows().size(), before); // the tick after closing records nothing
                break;
            case Answer::Cancel:
                EXPECT_TRUE(engine->running());
                EXPECT_FALSE(TestRun.Steps.TestAborted);
                EXPECT_FALSE(did(RunActionKind::CloseWindow));
                break;
            }
        }
        // Before the test phase the abort button closes at once.
        TestRun.reset();
        clock.advanceSeconds(100);
        start(c.kind, shortRun(QStringLiteral("00:05:00"), QStringLiteral("00:10:00")));
        tick();
        clearActions();
        pressAbort();
        EXPECT_FALSE(did(RunActionKind::AskAbort));
        EXPECT_TRUE(did(RunActionKind::CloseWindow));
        EXPECT_TRUE(TestRun.CloseAllowed);
        EXPECT_FALSE(engine->running());
    }
}

// The run button while the run waits for the settling, and the status line through the settling
// and the abort, in each kind's words.
TEST_F(RunTest, StatusTextsOfEachKind)
{
    const struct {
        RunKind kind;
        const char *awaitSettle;
        const char *settling;
    } cases[] = {
        {RunKind::Water, "Beruhigung starten", "Beruhigungszeit läuft ..."},
        {RunKind::SmallPlant, "Beruhigung starten", "Beruhigungszeit läuft ..."},
        {RunKind::Separator, "Stabilisier. starten", "Stabilisierungszeit läuft ..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        TestRun.reset();
        clock.advanceSeconds(100);
        useSingleProbe(0.1);
        start(c.kind, shortRun(QStringLiteral("00:00:05"), QStringLiteral("00:10:00")));
        tick();
        EXPECT_EQ(text(QStringLiteral("ButtonMessungGO")), QString::fromUtf8(c.awaitSettle));
        press();
        tick();
        EXPECT_EQ(text(QStringLiteral("LabelMessungStatus")), QString::fromUtf8(c.settling));
        press(); // the test starts early
        tick(2);
        pressAbort();
        answer(Answer::Yes);
        tick();
        EXPECT_EQ(text(QStringLiteral("LabelMessungStatus")), QStringLiteral("Messung Abgebrochen !"));
    }
}

TEST_F(RunTest, RunButtonStartsSettlingOnceAndRefusesAnEarlyStartWithoutPressure)
{
    useBox(QStringLiteral("100"));
    start(RunKind::SmallPlant, shortRun(QStringLiteral("00:05:00"), QStringLiteral("00:10:00")));
    tick();
    press();
    press(); // before the next tick: the settling has not begun, nothing more happens
    tick();
    EXPECT_EQ(TestRun.SettlingStartTime, timeAt(2));
    EXPECT_TRUE(TestRun.Steps.StepSettling);
    EXPECT_FALSE(TestRun.Steps.StepTestStart);
    EXPECT_TRUE(TestRun.TestStartTime.isEmpty());
    EXPECT_EQ(text(QStringLiteral("PanelBeruhigungszeit")), QStringLiteral("00:04:59"));

    LiveValues.CurrentReading[1] = QStringLiteral("0");
    clearActions();
    press();
    EXPECT_TRUE(did(RunActionKind::Message,
                    QStringLiteral("Die Prüfung kann nicht gestartet werden. Sonde liefert negativen Wert!")));
    tick();
    EXPECT_TRUE(TestRun.TestStartTime.isEmpty());

    LiveValues.CurrentReading[1] = QStringLiteral("100");
    press(); // early start: the test starts in the next tick
    press(); // the button is disabled now
    tick();
    EXPECT_EQ(TestRun.TestStartTime, timeAt(4));
    EXPECT_EQ(text(QStringLiteral("PanelPrüfzeit")), QStringLiteral("00:09:59"));
    EXPECT_EQ(TestRun.SettlingTimeLeft, TextForms::secondsToDayFraction(298));
}

// The dosing device has no settling: recording and test start in the first tick, the loss is the
// device's volume.
TEST_F(RunTest, WaterRunWithTheDosingDevice)
{
    DeviceLink.QVLTConnected = DeviceLink.DeviceConnected = true;
    DeviceLink.ProbeCount = 1;
    LiveValues.CurrentReading[1] = QStringLiteral("500");
    LiveValues.QVLTVolumeText = QStringLiteral("1,5");
    TestRun.Probes[1].AllowedLoss = 0.2;
    start(RunKind::Water, shortRun(QStringLiteral("00:05:00"), QStringLiteral("00:00:02")));
    tick();
    EXPECT_EQ(rows().size(), 3);
    EXPECT_TRUE(did(RunActionKind::DosingCommand, QStringLiteral("SA|")));
    EXPECT_EQ(text(QStringLiteral("LabelMesswertAnzeige")), QStringLiteral("500 mbar\r\n1,5 L"));
    const auto limit = chart.series(0, ChartRole::LimitLine);
    ASSERT_EQ(limit.size(), 2);
    EXPECT_EQ(limit[0].mbar, 500.0);
    EXPECT_EQ(limit[1].mbar, 500.0);
    tick(2);
    EXPECT_TRUE(did(RunActionKind::DosingCommand, QStringLiteral("SO|")));
    EXPECT_EQ(TestRun.Probes[1].WaterLoss, 1.5);
    EXPECT_TRUE(TestRun.Probes[1].TestPassed);
    EXPECT_FALSE(did(RunActionKind::BoxRequest));
}

// A dosing run left through the abort button without a record stops the device on the way out.
TEST_F(RunTest, AbortingADosingRunWithoutRecordStopsTheDevice)
{
    DeviceLink.QVLTConnected = DeviceLink.DeviceConnected = true;
    DeviceLink.ProbeCount = 1;
    LiveValues.CurrentReading[1] = QStringLiteral("500");
    LiveValues.QVLTVolumeText = QStringLiteral("0,5");
    start(RunKind::Water, shortRun(QStringLiteral("00:05:00"), QStringLiteral("00:10:00")));
    tick();
    clearActions();
    pressAbort();
    ASSERT_TRUE(did(RunActionKind::AskAbort));
    answer(Answer::Cancel);
    EXPECT_FALSE(did(RunActionKind::DosingCommand, QStringLiteral("SO|")));
    answer(Answer::No);
    EXPECT_TRUE(did(RunActionKind::DosingCommand, QStringLiteral("SO|")));
    EXPECT_TRUE(did(RunActionKind::CloseWindow));
}

TEST_F(RunTest, StartingAgainResetsTheRunValues)
{
    useBox(QStringLiteral("100"));
    TestRun.Probes[1].AllowedLoss = 0.2;
    start(RunKind::Water, shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:00:01")));
    tick();
    press();
    tick();
    LiveValues.CurrentReading[1] = QStringLiteral("99");
    tick();
    ASSERT_FALSE(engine->running());
    ASSERT_FALSE(TestRun.Probes[1].TestPassed);
    const QString firstTable = TestRun.Probes[1].CurrentMeasurementTable;

    start(RunKind::Water, shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:00:01")));
    EXPECT_TRUE(TestRun.TestStartTime.isEmpty());
    EXPECT_TRUE(TestRun.TestEndTime.isEmpty());
    EXPECT_EQ(TestRun.Probes[1].StartVolume, 0.0);
    EXPECT_EQ(TestRun.Probes[1].WaterLoss, 0.0);
    EXPECT_TRUE(TestRun.Probes[1].TestStartMbar.isEmpty());
    EXPECT_EQ(TestRun.Probes[1].AllowedLoss, 0.2);
    EXPECT_TRUE(TestRun.Steps.StepRecordStart);
    EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnis")), QString());
    EXPECT_EQ(text(QStringLiteral("PanelPrüfzeit")), QStringLiteral("00:00:01"));
    tick();
    EXPECT_NE(TestRun.Probes[1].CurrentMeasurementTable, firstTable);
    EXPECT_EQ(text(QStringLiteral("LabelMesswertAnzeige")), QStringLiteral("99 mbar\r\n0,00 L\r\n11,0 °C"));
}

TEST_F(RunTest, AFailingSeriesStopsTheRunAndIsReportedOnce)
{
    useSingleProbe(0.1);
    start(RunKind::Water, shortRun(QStringLiteral("00:05:00"), QStringLiteral("00:10:00")));
    tick();
    QSqlQuery(db).exec("DROP TABLE \"" + TestRun.Probes[1].CurrentMeasurementTable + "\"");
    clearActions();
    tick(5);
    EXPECT_EQ(count(RunActionKind::ErrorMessage), 1);
    EXPECT_TRUE(did(RunActionKind::RunTimer));
    EXPECT_FALSE(engine->running());
}

// The branch is fixed at the start: a probe found later does not turn a run into a multi-probe one.
TEST_F(RunTest, ARunStartedWithOneProbeStaysSingle)
{
    useSingleProbe(0.1);
    start(RunKind::SmallPlant, shortRun(QStringLiteral("00:05:00"), QStringLiteral("00:10:00")));
    tick();
    DeviceLink.ProbeCount = 2;
    DeviceLink.ProbePresent[2] = true;
    probes.bar[2] = 0.2;
    probes.pressureReads.clear();
    tick(2);
    EXPECT_EQ(probes.pressureReads, QList<int>({1, 1}));
    EXPECT_FALSE(view.contains(QStringLiteral("LabelMesswertAnzeigeSonde2")));
    EXPECT_EQ(rows().size(), 4);
}

// Water flowed into the chamber: the technician decides the verdict in the inflow dialog.
TEST_F(RunTest, SmallPlantInflowLeavesTheVerdictToTheTechnician)
{
    useBox(QStringLiteral("100,0"));
    TestRun.Probes[1].AllowedLoss = 0.2;
    start(RunKind::SmallPlant, shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:00:02")));
    tick();
    press();
    tick();
    LiveValues.CurrentReading[1] = QStringLiteral("100,1");
    tick(2);
    ASSERT_FALSE(engine->running());
    EXPECT_TRUE(
        did(RunActionKind::InflowDialog, QStringLiteral("Es wurde ein Wasserzulauf von\r\n1,02 Liter\r\n"
                                                        "festgestellt.\r\nDies ist nicht Regelkonform.\r\n"
                                                        "Bitte bestimmen Sie das Ergebnis der Prüfung selbst:")));
    EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnis")), QString());
    view = engine->applyInflowVerdict(true).view;
    EXPECT_TRUE(TestRun.Probes[1].TestPassed);
    EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnis")), QStringLiteral("bestanden!"));
}

// With refilling the separator asks for the water three minutes before the end, once, and then
// shows no loss any more; a loss below zero is shown blue by its amount.
TEST_F(RunTest, SeparatorRefillPromptAndRisingLevel)
{
    useBox(QStringLiteral("100,00"));
    RunInputs inputs = shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:03:02"));
    inputs.Refilling = true;
    inputs.RefillVolumeMl = QStringLiteral("250");
    start(RunKind::Separator, inputs);
    tick();
    press();
    tick(); // test start: 00:03:01
    LiveValues.CurrentReading[1] = QStringLiteral("100,10");
    tick();
    EXPECT_EQ(colour(QStringLiteral("LabelMesswertAnzeige")), RunColour::Blue);
    EXPECT_GT(TestRun.Probes[1].WaterLoss, 0.0);
    EXPECT_TRUE(did(RunActionKind::RefillPrompt, QStringLiteral("Bitte geben Sie nun 250 ml Wasser hinzu!")));
    EXPECT_TRUE(did(RunActionKind::Sound, QStringLiteral("Windows Exclamation.wav")));
    clearActions();
    tick();
    EXPECT_EQ(text(QStringLiteral("LabelMesswertAnzeige")), QStringLiteral("100,10 mbar\r\n11,0 °C"));
    tick(10);
    EXPECT_FALSE(did(RunActionKind::RefillPrompt));
}

// The live label of each kind once the test runs: 0.1 mbar below a start of 100 mbar over 1 m²,
// then 0.06 mbar above it.
TEST_F(RunTest, LiveLossLabelOfEachKind)
{
    struct Case {
        const char *name;
        RunKind kind;
        int standard;
        QString fallen;
        RunColour fallenColour;
        RunColour risenColour;
    } const cases[] = {
        {"water", RunKind::Water, 0, "99,9 mbar\r\n1,02 L\r\n11,0 °C", RunColour::Green, RunColour::Red},
        {"small plant", RunKind::SmallPlant, 0, "99,9 mbar\r\n1,02 L\r\n11,0 °C", RunColour::Green, RunColour::Red},
        {"separator", RunKind::Separator, 0, "99,9 mbar\r\n1020 ml\r\n11,0 °C", RunColour::Green, RunColour::Blue},
        {"water column", RunKind::Separator, 6, "99,9 mbar\r\n1019,00 mm\r\n1,02 mm\r\n11,0 °C", RunColour::Red,
         RunColour::Blue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestRun.reset();
        clock.advanceSeconds(100);
        useBox(QStringLiteral("100"));
        TestRun.Probes[1].AllowedLoss = 0.2;
        RunInputs inputs = shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:10:00"));
        inputs.StandardIndex = c.standard;
        start(c.kind, inputs);
        tick();
        press();
        tick();
        LiveValues.CurrentReading[1] = QStringLiteral("99,9");
        tick();
        EXPECT_EQ(text(QStringLiteral("LabelMesswertAnzeige")), c.fallen);
        EXPECT_EQ(colour(QStringLiteral("LabelMesswertAnzeige")), c.fallenColour);
        LiveValues.CurrentReading[1] = QStringLiteral("100,06");
        tick();
        EXPECT_EQ(colour(QStringLiteral("LabelMesswertAnzeige")), c.risenColour);
    }
}

// While waiting for the settling, the water and small-plant runs write a row every tick, the
// separator run only when more than two seconds have passed.
TEST_F(RunTest, RowsOfASingleSourceRunBeforeTheSettling)
{
    const std::pair<RunKind, int> cases[] = {{RunKind::Water, 8}, {RunKind::SmallPlant, 8}, {RunKind::Separator, 3}};
    for (const auto &[kind, expected] : cases) {
        SCOPED_TRACE(int(kind));
        TestRun.reset();
        clock.advanceSeconds(100);
        useBox(QStringLiteral("100"));
        start(kind, shortRun(QStringLiteral("00:05:00"), QStringLiteral("00:10:00")));
        tick(7);
        const auto series = rows();
        ASSERT_EQ(series.size(), expected);
        EXPECT_EQ(series.last().Uhrzeit, clock.now().toString(QStringLiteral("hh:mm:ss")));
    }
}

// The actual times are the seconds the run counted down: a timer whose ticks come a little early
// or late still shows a full test as its full time, as the standards demand it.
TEST_F(RunTest, ActualTimesOfAFullRunWhateverTheTimersJitter)
{
    struct Case {
        const char *name;
        RunKind kind;
        QList<int> probesPresent;
        QList<qint64> jitter;
        QString planned;
        QString testField, testTime, settlingField;
    } const cases[] = {
        {"separator, early ticks", RunKind::Separator, {1}, {999}, "00:30:00", "EditPrüfzeitIST", "00:30:00", {}},
        {"water, two probes, late ticks",
         RunKind::Water,
         {1, 2},
         {1001},
         "00:30:00",
         "EditPrüfzeit1",
         "30:00",
         "EditBeruhigungszeit2"},
        {"small plant, uneven ticks",
         RunKind::SmallPlant,
         {1},
         {999, 1001, 999, 999, 1001},
         "00:01:00",
         "EditPrüfzeitIST",
         "01:00",
         "EditBeruhigungszeitIST"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tickSpacing = c.jitter;
        TestRun.reset();
        LiveValues.reset();
        clock.advanceMs(100500); // the ticks fall anywhere within a second
        if (c.probesPresent.size() == 1)
            useSingleProbe(0.1);
        else
            useProbes(c.probesPresent, 0.1);
        start(c.kind, shortRun(QStringLiteral("00:00:10"), c.planned));
        tick();
        press();
        for (int t = 0; t < 1900 && engine->running(); ++t)
            tick();
        ASSERT_FALSE(engine->running());
        press(); // "Weiter"
        const qint64 planned = *TextForms::parseDurationSeconds(c.planned);
        EXPECT_EQ(TestRun.TestDurationActual, -TextForms::secondsToDayFraction(planned));
        EXPECT_EQ(text(c.testField), c.testTime);
        if (!c.settlingField.isEmpty()) {
            EXPECT_EQ(text(c.settlingField), QStringLiteral("00:10"));
        }
    }
}

// A test of an hour or more keeps its hours wherever its actual times are shown in minutes and
// seconds: 1 h 42 min is "102:00", not "42:00"; the single separator run shows hours anyway.
TEST_F(RunTest, ActualTimesOfAnHourOrMoreKeepTheirHours)
{
    struct Case {
        const char *name;
        RunKind kind;
        QList<int> probesPresent;
        QString settling;
        QString testField, testTime, settlingField, settlingTime;
    } const cases[] = {
        {"water", RunKind::Water, {1}, "01:05:00", "EditPrüfzeitIST", "102:00", "EditBeruhigungszeitIST", "65:00"},
        {"small plant", RunKind::SmallPlant, {1}, "00:00:10", "EditPrüfzeitIST", "102:00", {}, {}},
        {"separator", RunKind::Separator, {1}, "00:00:10", "EditPrüfzeitIST", "01:42:00", {}, {}},
        {"water, two probes", RunKind::Water, {1, 2}, "00:00:10", "EditPrüfzeit2", "102:00", {}, {}},
        {"small plant, two probes", RunKind::SmallPlant, {1, 2}, "00:00:10", "EditPrüfzeit1", "102:00", {}, {}},
        {"separator, four probes", RunKind::Separator, {1, 2, 3, 4}, "00:00:10", "EditPrüfzeit4", "102:00", {}, {}},
    };
    // Thousands of rows: this test is about their times, not their way to the disk.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestRun.reset();
        LiveValues.reset();
        clock.advanceSeconds(100);
        if (c.probesPresent.size() == 1)
            useSingleProbe(0.1);
        else
            useProbes(c.probesPresent, 0.1);
        start(c.kind, shortRun(c.settling, QStringLiteral("01:42:00")));
        tick();
        press();
        for (int t = 0; t < 10100 && engine->running(); ++t)
            tick();
        ASSERT_FALSE(engine->running());
        press(); // "Weiter"
        EXPECT_EQ(TextForms::dayFractionToSeconds(-TestRun.TestDurationActual), 6120);
        EXPECT_EQ(text(c.testField), c.testTime);
        if (!c.settlingField.isEmpty()) {
            EXPECT_EQ(text(c.settlingField), c.settlingTime);
            EXPECT_EQ(TestRun.SettlingTimeActual, c.settlingTime);
        }
    }
}
