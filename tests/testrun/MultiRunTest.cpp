#include "RunHandover.h"
#include "RunHarness.h"

#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"

// Probes 1 and 3 of four: two tables, the others shown as not connected, rows every few seconds,
// one verdict per probe. Probe 3 loses water during the test; both objects have the same limit,
// including 0 (plastic tank, separator with refilling), where a loss must still fail.
TEST_F(RunTest, MultiProbeRunOfEachKind)
{
    struct Case {
        const char *name;
        RunKind kind;
        double allowed;
        bool refilling;
        int rowsOfTest; // rows of each probe's test series
    } const cases[] = {
        {"water", RunKind::Water, 0.2, false, 3},
        {"small plant", RunKind::SmallPlant, 0.2, false, 3},
        {"plastic tank", RunKind::SmallPlant, 0.0, false, 3},
        {"separator", RunKind::Separator, 0.0005, false, 3},
        {"separator refilled", RunKind::Separator, 0.0, true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestRun.reset();
        LiveValues.reset();
        chart = RecordingChart();
        clock.advanceSeconds(100);
        useProbes({1, 3}, 0.1);
        TestRun.Probes[1].AllowedLoss = TestRun.Probes[3].AllowedLoss = c.allowed;
        RunInputs inputs = shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:00:05"));
        inputs.Refilling = c.refilling;
        start(c.kind, inputs);
        ASSERT_TRUE(engine->multiProbe());

        tick(); // recording start
        const QString stamp = clock.now().toString(QStringLiteral("dd-MM-yyyy_hh:mm:ss"));
        EXPECT_EQ(TestRun.Probes[1].CurrentMeasurementTable, stamp + QStringLiteral("_Sonde1"));
        EXPECT_EQ(TestRun.Probes[3].CurrentMeasurementTable, stamp + QStringLiteral("_Sonde3"));
        EXPECT_TRUE(TestRun.Probes[2].CurrentMeasurementTable.isEmpty());
        EXPECT_EQ(rows(1).size(), 1);
        EXPECT_EQ(text(QStringLiteral("LabelMesswertAnzeigeSonde2")), QStringLiteral("Nicht mit Sonde\r\nverbunden"));
        EXPECT_EQ(text(QStringLiteral("LabelMesswertAnzeigeSonde1")),
                  QStringLiteral("100,00 mbar\r\n") +
                      (c.kind == RunKind::Separator ? QStringLiteral("0 ml") : QStringLiteral("0,00 L")) +
                      QStringLiteral("\r\n12,3 C°"));
        const QString recordingTable = TestRun.Probes[1].CurrentMeasurementTable;

        press(); // settling, or with the separator the test
        tick();  // test start
        ASSERT_FALSE(TestRun.TestStartTime.isEmpty());
        if (c.kind != RunKind::Separator) {
            EXPECT_EQ(text(QStringLiteral("PanelBeruhigungszeit2")), QStringLiteral("Beendet"));
        }
        probes.bar[3] = 0.099;
        tick(4);
        EXPECT_EQ(text(QStringLiteral("PanelPrüfzeit2")), QStringLiteral("00:00:00"));
        clearActions();
        tick(); // end
        EXPECT_FALSE(engine->running());
        EXPECT_TRUE(did(RunActionKind::RunTimer));
        QStringList messages;
        for (const RunAction &action : actions)
            if (action.kind == RunActionKind::Message)
                messages << action.text;
        EXPECT_EQ(messages, c.kind == RunKind::SmallPlant  ? QStringList{QStringLiteral("Prüfungen beendet!")}
                            : c.kind == RunKind::Separator ? QStringList{QStringLiteral("Prüfung beendet")}
                                                           : QStringList())
            << "the water run ends without a message";

        EXPECT_EQ(rows(1).size(), c.rowsOfTest);
        EXPECT_EQ(rows(3).size(), c.rowsOfTest);
        if (c.kind == RunKind::Separator) {
            EXPECT_NE(TestRun.Probes[1].CurrentMeasurementTable, recordingTable); // a new series for the test
            EXPECT_EQ(MeasurementSeries::readRows(db, recordingTable).size(), 1);
        }
        EXPECT_EQ(rows(3).last().Temperatur, QStringLiteral("12,3"));
        EXPECT_TRUE(TestRun.Probes[1].TestPassed);
        EXPECT_FALSE(TestRun.Probes[3].TestPassed);
        EXPECT_TRUE(chart.series(2, ChartRole::Curve).isEmpty());
        EXPECT_EQ(chart.series(3, ChartRole::TestEnd).size(), 1);

        clearActions();
        press(); // "Weiter"
        EXPECT_TRUE(did(RunActionKind::ShowPage, QStringLiteral("SheetEndeDerPrüfungMehrSonden")));
        EXPECT_EQ(view.value(QStringLiteral("GridSonde2")).visible, false);
        EXPECT_EQ(view.value(QStringLiteral("GridSonde4")).visible, false);
        EXPECT_EQ(view.value(QStringLiteral("GridSonde3")).visible, true);
        EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnisSonde1")), QStringLiteral("Prüfung bestanden"));
        EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnisSonde3")), QStringLiteral("Prüfung nicht bestanden"));
        EXPECT_EQ(text(QStringLiteral("EditPrüfzeit1")), QStringLiteral("00:05"));
    }
}

// Rows of a multi-probe water run come only when more than three seconds have passed.
TEST_F(RunTest, MultiProbeRowsNeedMoreThanTheInterval)
{
    useProbes({1, 2}, 0.1);
    start(RunKind::Water, shortRun(QStringLiteral("00:05:00"), QStringLiteral("00:10:00")));
    tick(); // recording start, one row each
    tick(3);
    EXPECT_EQ(rows(2).size(), 1); // 3000 ms after the last row: nothing yet
    tick();
    EXPECT_EQ(rows(2).size(), 2);
    clock.advanceMs(10); // ticks a little longer than a second: every third tick
    tick(3);
    EXPECT_EQ(rows(2).size(), 3);
}

TEST_F(RunTest, MultiProbeAbortFillsTheEndPageOfEveryPresentProbe)
{
    for (const RunKind kind : {RunKind::Water, RunKind::SmallPlant, RunKind::Separator}) {
        SCOPED_TRACE(int(kind));
        TestRun.reset();
        clock.advanceSeconds(100);
        useProbes({1, 3}, 0.1);
        RunInputs inputs = shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:10:00"));
        inputs.AllowedLossRate = 2.0;
        start(kind, inputs);
        tick();
        press();
        tick(2);
        const int before = int(rows(3).size());
        clearActions();
        pressAbort();
        answer(RunEngine::AbortAnswer::Yes);
        tick();
        EXPECT_FALSE(engine->running());
        EXPECT_EQ(rows(3).size(), before + 1);
        EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnisSonde3")), QStringLiteral("durch Anwender abgebrochen"));
        EXPECT_EQ(view.value(QStringLiteral("GridSonde2")).visible, false);
        EXPECT_EQ(text(QStringLiteral("EditStartdruck3")), QStringLiteral("100,00"));
        EXPECT_TRUE(did(RunActionKind::ShowPage, QStringLiteral("SheetEndeDerPrüfungMehrSonden")));
        QStringList messages;
        for (const RunAction &action : actions)
            if (action.kind == RunActionKind::Message)
                messages << action.text;
        EXPECT_EQ(messages, kind == RunKind::Water ? QStringList({"Prüfung abgebrochen!", "Prüfungen abgebrochen!"})
                                                   : QStringList({"Prüfung abgebrochen!"}));
        EXPECT_EQ(count(RunActionKind::EnableWaterAddition), kind == RunKind::Separator ? 0 : 2);
        if (kind == RunKind::SmallPlant) {
            EXPECT_EQ(text(QStringLiteral("EditWasserverlustIST1")), QStringLiteral("0,00 / 0,00"));
        }
    }
}

// With refilling, the multi-probe separator run asks for the water three minutes before the end,
// once, with the notice sound and a message that waits for OK while the run goes on; the end
// sounds the same notice before its message. A single probe sounds it at its end as well.
TEST_F(RunTest, SeparatorRefillPromptAndEndSound)
{
    const auto sounded = [this](const QString &message) {
        QList<RunAction> shown;
        for (const RunAction &action : actions)
            if (action.kind == RunActionKind::Sound || action.kind == RunActionKind::Message ||
                action.kind == RunActionKind::RefillPrompt)
                shown << action;
        return shown == QList<RunAction>{{RunActionKind::Sound, QStringLiteral("Windows-Hinweis.wav")},
                                         {RunActionKind::Message, message}};
    };
    useProbes({1, 2}, 0.1);
    RunInputs inputs = shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:03:03"));
    inputs.Refilling = true;
    inputs.RefillVolumeMl = QStringLiteral("250");
    start(RunKind::Separator, inputs);
    ASSERT_TRUE(engine->multiProbe());
    tick();
    press();
    tick(); // test start
    EXPECT_EQ(text(QStringLiteral("PanelPrüfzeit2")), QStringLiteral("00:03:02"));
    tick();
    EXPECT_EQ(text(QStringLiteral("PanelPrüfzeit2")), QStringLiteral("00:03:01"));
    EXPECT_EQ(count(RunActionKind::Message), 0);
    clearActions();
    tick();
    EXPECT_EQ(text(QStringLiteral("PanelPrüfzeit2")), QStringLiteral("00:03:00"));
    EXPECT_TRUE(sounded(QStringLiteral("Bitte geben Sie nun 250 ml Wasser hinzu!")));
    EXPECT_TRUE(engine->running());
    clearActions();
    tick(180);
    EXPECT_EQ(text(QStringLiteral("PanelPrüfzeit2")), QStringLiteral("00:00:00"));
    EXPECT_EQ(count(RunActionKind::Message), 0) << "the prompt comes once";
    EXPECT_EQ(count(RunActionKind::Sound), 0);
    tick();
    ASSERT_FALSE(engine->running());
    EXPECT_TRUE(sounded(QStringLiteral("Prüfung beendet")));

    TestRun.reset();
    LiveValues.reset();
    clock.advanceSeconds(1000);
    useSingleProbe(0.1);
    start(RunKind::Separator, shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:00:02")));
    ASSERT_FALSE(engine->multiProbe());
    tick();
    press();
    tick(2);
    clearActions();
    tick();
    ASSERT_FALSE(engine->running());
    EXPECT_TRUE(sounded(QStringLiteral("Prüfung beendet")));
}

// A multi-probe run judges each probe's loss as measured against its own allowed loss: probe 1 loses
// less than it may, probe 2 exactly as much, probe 3 305,92 ml against 305,9 ml allowed, which no
// figure the window shows tells apart. Each probe's record stores its verdict and each probe's
// protocol prints it.
TEST_F(RunTest, NoMultiProbeVerdictPassesALossAboveTheAllowedOne)
{
    const struct {
        RunKind kind;
        const char *shownLoss; // probe 3's loss on the end page
    } cases[] = {
        {RunKind::Separator, "306"},
        {RunKind::Water, "0,31"},
        {RunKind::SmallPlant, "0,306"},
    };
    RunHandover handover(home.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        TestRun.reset();
        LiveValues.reset();
        chart = RecordingChart();
        clock.advanceSeconds(100);
        useProbes({1, 2, 3}, 0.1);
        for (int n = 1; n <= 3; ++n)
            TestRun.Probes[n].AllowedLoss = 0.0306; // the objects' limits as the run starts
        start(c.kind, shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:00:25")));
        tick();
        press();
        tick(); // test start at 100 mbar
        for (int n = 1; n <= 3; ++n)
            probes.bar[n] = 0.09997;
        tick(20); // the smoothed reading settles on 99,97 mbar
        // 305,92 ml: the separator keeps the loss in units of 10 litres, water and small plant in litres.
        const double measured = startVolume(100.0, 1.0, false) - startVolume(99.97, 1.0, false);
        const double litres = c.kind == RunKind::Separator ? 1.0 : 10.0;
        ASSERT_NEAR(TestRun.Probes[2].WaterLoss, measured * litres, 1e-12);
        TestRun.Probes[1].AllowedLoss = 0.0306;
        TestRun.Probes[2].AllowedLoss = TestRun.Probes[2].WaterLoss / litres;
        ASSERT_EQ(TestRun.Probes[2].AllowedLoss * litres, TestRun.Probes[2].WaterLoss) << "exactly at the limit";
        TestRun.Probes[3].AllowedLoss = 0.03059;
        tick(10);
        ASSERT_FALSE(engine->running());
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(TestRun.Probes[n].TestEndMbar, QStringLiteral("99,97"));
            EXPECT_NEAR(TestRun.Probes[n].WaterLoss, measured * litres, 1e-12);
        }
        EXPECT_TRUE(TestRun.Probes[1].TestPassed);
        EXPECT_TRUE(TestRun.Probes[2].TestPassed);
        EXPECT_FALSE(TestRun.Probes[3].TestPassed);
        EXPECT_EQ(colour(QStringLiteral("LabelMesswertAnzeigeSonde2")), RunColour::Green);
        EXPECT_EQ(colour(QStringLiteral("LabelMesswertAnzeigeSonde3")), RunColour::Red);
        press(); // "Weiter"
        EXPECT_EQ(text(QStringLiteral("EditWasserverlustIST3")), QString::fromUtf8(c.shownLoss));
        EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnisSonde2")), QStringLiteral("Prüfung bestanden"));
        EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnisSonde3")), QStringLiteral("Prüfung nicht bestanden"));

        const QMap<int, HandedVerdict> handed = handover.handOver(c.kind, view);
        EXPECT_EQ(handed.keys(), QList<int>({1, 2, 3}));
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            const bool passed = n != 3;
            EXPECT_EQ(handed.value(n).stored.toStdString(), passed ? "-1" : "0");
            EXPECT_EQ(handed.value(n).printed.toStdString(),
                      passed ? "Prüfung bestanden!" : "Prüfung nicht bestanden!");
        }
        EXPECT_EQ(handover.messages.texts().join(QLatin1Char('|')).toStdString(), "");
    }
}
