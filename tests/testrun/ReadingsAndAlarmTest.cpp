#include "RunHarness.h"

#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "instruments/KellerProtocol.h"

// How each kind turns a raw probe value into the reading it shows and records.
TEST(RunReadings, SmoothingRoundingAndTruncationPerKind)
{
    struct Case {
        const char *name;
        RunKind kind;
        bool multi;
        QString previous;
        double rawMbar;
        QString expected;
        RunInputs inputs = {};
    };
    RunInputs concrete;
    concrete.Concrete = true;
    RunInputs level0, level2, level4, waterColumn;
    level2.SmoothingLevel = 2;
    level4.SmoothingLevel = 4;
    waterColumn.StandardIndex = 6;
    const double fromFloat = double(0.0987659f) * 1000.0;
    const Case cases[] = {
        {"water first reading is cut, not rounded", RunKind::Water, false, "", fromFloat, "98,76"},
        {"water smoothing 3:1", RunKind::Water, false, "100", 104.0, "101"},
        {"water smoothed value cut to hundredths", RunKind::Water, false, "100", 100.2399, "100,05"},
        {"water reading already on a hundredth", RunKind::Water, false, "98,76", 98.76, "98,76"},
        {"small plant concrete, two decimals", RunKind::SmallPlant, false, "", 123.456, "123,46", concrete},
        {"small plant plastic, one decimal", RunKind::SmallPlant, false, "", 123.456, "123,5"},
        {"small plant smoothing 7:1", RunKind::SmallPlant, false, "100,00", 108.0, "101,00", concrete},
        {"small plant five significant digits", RunKind::SmallPlant, false, "", 12345.6, "12346,00", concrete},
        {"separator level 2", RunKind::Separator, false, "100,00", 104.0, "101,00", level2},
        {"separator level 0 takes the raw value", RunKind::Separator, false, "100,00", 104.0, "104,00", level0},
        {"separator level 4", RunKind::Separator, false, "100,00", 106.0, "101,00", level4},
        {"separator first reading unsmoothed", RunKind::Separator, false, "", 98.76543, "98,77", level2},
        {"separator water column, four decimals", RunKind::Separator, false, "", 98.76543, "98,7650", waterColumn},
        {"water probe of several, rounded", RunKind::Water, true, "100", double(0.098758f) * 1000.0, "98,76"},
        {"small plant probe of several, unsmoothed", RunKind::SmallPlant, true, "100,00", 104.0, "104,00"},
        {"separator probe of several, 3:1", RunKind::Separator, true, "100,00", 104.0, "101,00"},
        // Rounded once: to five significant digits first and to the decimals after would give
        // 98,76, 12,01 and 123,5.
        {"water probe of several, rounded once", RunKind::Water, true, "", 98.7549, "98,75"},
        {"small plant probe of several, rounded once", RunKind::SmallPlant, true, "", 12.0049, "12,00"},
        {"small plant concrete, rounded once", RunKind::SmallPlant, false, "", 98.7549, "98,75", concrete},
        {"small plant plastic, rounded once", RunKind::SmallPlant, false, "", 123.449, "123,4"},
        {"separator, rounded once", RunKind::Separator, false, "", 12.0049, "12,00", level0},
        {"separator probe of several, rounded once", RunKind::Separator, true, "", 0.994996, "0,99"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RunPolicy &policy = runPolicy(c.kind);
        const std::optional<double> previous = TextForms::parseNumber(c.previous);
        const RunReading reading =
            c.multi ? policy.multiReading(previous, c.rawMbar) : policy.singleReading(previous, c.rawMbar, c.inputs);
        EXPECT_EQ(reading.text, c.expected);
    }
}

// The reading a run shows is the one its series and its end page (and so the protocol) hold,
// rounded once from the probe's value. A probe value arrives as a single-precision float, exactly
// 0,11 bar as 0,10999999940... bar: the water run cuts the value the probe sent, not the noise of
// its binary form, to 110 mbar as the main window shows it; a probe that sends 109,996 mbar still
// shows 109,99.
TEST_F(RunTest, AReadingIsRoundedOnceOnScreenInTheSeriesAndOnTheEndPage)
{
    const auto fromBus = [](const char *hex) { return KellerProtocol::floatFromBytes(QByteArray::fromHex(hex)); };
    struct Case {
        const char *name;
        RunKind kind;
        QList<int> probesPresent;
        double bar;
        QString expected;
    } const cases[] = {
        {"water, two probes", RunKind::Water, {1, 2}, 0.0987549, "98,75"},
        {"small plant, two probes", RunKind::SmallPlant, {1, 2}, 0.0120049, "12,00"},
        {"small plant, one probe", RunKind::SmallPlant, {1}, 0.0987549, "98,75"},
        {"separator, one probe", RunKind::Separator, {1}, 0.0120049, "12,00"},
        {"water, 0,11 bar from the bus", RunKind::Water, {1}, fromBus("3DE147AE"), "110"},
        {"water, 0,109996 bar from the bus", RunKind::Water, {1}, fromBus("3DE14595"), "109,99"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestRun.reset();
        LiveValues.reset();
        clock.advanceSeconds(100);
        const bool single = c.probesPresent.size() == 1;
        if (single)
            useSingleProbe(c.bar);
        else
            useProbes(c.probesPresent, c.bar);
        RunInputs inputs = shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:00:01"));
        inputs.Concrete = true;
        start(c.kind, inputs);
        tick();
        const QString label =
            single ? QStringLiteral("LabelMesswertAnzeige") : QStringLiteral("LabelMesswertAnzeigeSonde1");
        EXPECT_TRUE(text(label).startsWith(c.expected + QStringLiteral(" mbar\r\n"))) << text(label).toStdString();
        press();
        for (int t = 0; t < 10 && engine->running(); ++t)
            tick();
        ASSERT_FALSE(engine->running());
        press(); // "Weiter"
        for (const auto &row : rows(1))
            EXPECT_EQ(row.Messwert, c.expected);
        EXPECT_EQ(text(single ? QStringLiteral("EditStartdruck") : QStringLiteral("EditStartdruck1")), c.expected);
        EXPECT_EQ(text(single ? QStringLiteral("EditEnddruck") : QStringLiteral("EditEnddruck1")), c.expected);
    }
}

// A probe that drifts by less per tick than the smoothing would round away still moves the
// reading: the smoothing goes on from its unrounded value, so the shown, stored and printed
// reading follows the probe, and so do the loss and the verdict. A DIN 4261 test of a 3,142 m²
// chamber in which the probe fell 0,04 mbar has lost about 1,3 litres, more than the 1 litre
// allowed.
TEST_F(RunTest, ASlowSteadyDriftShowsInTheReadingTheLossAndTheVerdict)
{
    struct Case {
        const char *name;
        RunKind kind;
        QList<int> probesPresent;
        int smoothingLevel = 0;
    } const cases[] = {
        {"small plant, one probe, 7:1", RunKind::SmallPlant, {1}},
        {"separator, one probe, smoothing level 4", RunKind::Separator, {1}, 4},
        {"separator, two probes, 3:1", RunKind::Separator, {1, 2}},
        {"water, one probe, 3:1", RunKind::Water, {1}},
    };
    const double startMbar = 109.28;
    const double stepMbar = 0.0004; // 0,04 mbar in the 100 s of the test
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestRun.reset();
        LiveValues.reset();
        clock.advanceSeconds(1000);
        const bool single = c.probesPresent.size() == 1;
        if (single)
            useSingleProbe(startMbar / 1000.0);
        else
            useProbes(c.probesPresent, startMbar / 1000.0);
        RunInputs inputs = shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:01:40"));
        inputs.Concrete = true;
        inputs.SmoothingLevel = c.smoothingLevel;
        for (int n = 1; n <= 4; ++n) {
            inputs.TestSurface[n] = QStringLiteral("3,142");
            // 1 litre; the separator counts in units of 10 litres, the others take litres / 10 too.
            TestRun.Probes[n].AllowedLoss = 0.1;
        }
        start(c.kind, inputs);
        tick(3);
        press();
        for (int t = 1; t < 200 && engine->running(); ++t) {
            if (!TestRun.TestStartTime.isEmpty()) {
                for (int n : c.probesPresent)
                    probes.bar[n] = *probes.bar[n] - stepMbar / 1000.0;
            }
            tick();
        }
        ASSERT_FALSE(engine->running());
        for (int n : c.probesPresent) {
            SCOPED_TRACE(n);
            const TProbeRun &probe = TestRun.Probes[n];
            EXPECT_EQ(probe.TestStartMbar, QStringLiteral("109,28"));
            const double end = TextForms::numberOr(probe.TestEndMbar, 0);
            EXPECT_NEAR(end, startMbar - 0.04, 0.0101) << probe.TestEndMbar.toStdString();
            const QList<MeasurementSeries::Row> stored = rows(n);
            ASSERT_FALSE(stored.isEmpty());
            EXPECT_EQ(stored.last().Messwert, probe.TestEndMbar);
            const double litres = c.kind == RunKind::Separator ? probe.WaterLoss * 10.0 : probe.WaterLoss;
            EXPECT_GT(litres, 1.0);
            EXPECT_FALSE(probe.TestPassed);
        }
        if (single) {
            EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnis")), QStringLiteral("nicht bestanden!"));
            if (c.kind == RunKind::SmallPlant) {
                EXPECT_EQ(text(QStringLiteral("PanelDruckabfall")),
                          TextForms::formatFixed(TestRun.Probes[1].WaterLoss, 2));
            }
        }
    }
}

TEST(RunReadings, LossesRoundHalvesToTheEvenHundredth)
{
    const std::pair<double, qint64> cases[] = {{2.125, 212}, {2.375, 238}, {2.004, 200}, {2.006, 201}, {-0.004, 0}};
    for (const auto &[loss, hundredths] : cases) {
        SCOPED_TRACE(loss);
        EXPECT_EQ(RunText::hundredthsHalfEven(loss), hundredths);
    }
}

// Over the limit the alarm blinks the guard panel and sounds each second; back within it stops.
TEST_F(RunTest, OverRangeAlarmOfOneProbe)
{
    useSingleProbe(2.001); // 2001 mbar against a limit of 2000
    start(RunKind::Water, shortRun(QStringLiteral("00:05:00"), QStringLiteral("00:10:00")));
    tick();
    EXPECT_TRUE(engine->alarmOn());
    EXPECT_TRUE(did(RunActionKind::AlarmTimer));
    EXPECT_EQ(text(QStringLiteral("Panel20")), QStringLiteral("Max. Sondenwert überschritten!"));
    QList<std::optional<RunColour>> colours;
    clearActions();
    for (int i = 0; i < 3; ++i) {
        view = engine->alarmTick().view;
        colours << colour(QStringLiteral("Panel20"));
    }
    EXPECT_EQ(colours, (QList<std::optional<RunColour>>{RunColour::Red, RunColour::Lime, RunColour::Red}));
    actions = engine->alarmTick().actions;
    EXPECT_EQ(actions, QList<RunAction>({{RunActionKind::Sound, QStringLiteral("ALARM.wav")}}));

    probes.bar[1] = 2.0; // equal to the limit: within
    clearActions();
    tick();
    EXPECT_FALSE(engine->alarmOn());
    EXPECT_TRUE(did(RunActionKind::AlarmTimer));
    EXPECT_EQ(text(QStringLiteral("Panel20")), QStringLiteral("OK"));
    EXPECT_EQ(colour(QStringLiteral("Panel20")), RunColour::Lime);
    EXPECT_TRUE(engine->alarmTick().actions.isEmpty());
}

TEST_F(RunTest, OverRangeAlarmOfSeveralProbesBlinksOnlyTheirPanels)
{
    useProbes({1, 2, 3, 4}, 0.1);
    probes.bar[2] = probes.bar[4] = 2.5;
    start(RunKind::SmallPlant, shortRun(QStringLiteral("00:05:00"), QStringLiteral("00:10:00")));
    tick();
    EXPECT_EQ(text(QStringLiteral("PanelDruckwächter2")), QStringLiteral("2 Err."));
    EXPECT_EQ(text(QStringLiteral("PanelDruckwächter3")), QStringLiteral("3 OK"));
    view = engine->alarmTick().view;
    EXPECT_EQ(colour(QStringLiteral("PanelDruckwächter2")), RunColour::Red);
    EXPECT_EQ(colour(QStringLiteral("PanelDruckwächter4")), RunColour::Red);
    EXPECT_EQ(colour(QStringLiteral("PanelDruckwächter1")), RunColour::Lime);
    EXPECT_EQ(colour(QStringLiteral("PanelDruckwächter3")), RunColour::Lime);
    probes.bar[4] = 0.1;
    tick();
    EXPECT_TRUE(engine->alarmOn()); // probe 2 is still over
    probes.bar[2] = 0.1;
    tick();
    EXPECT_FALSE(engine->alarmOn());
}

// The alarm belongs to the run: its end, its abort and a device failure switch it off.
TEST_F(RunTest, TheAlarmEndsWithTheRun)
{
    for (const char *ending : {"end", "abort", "failure"}) {
        SCOPED_TRACE(ending);
        TestRun.reset();
        clock.advanceSeconds(100);
        useProbes({1, 2}, 0.1);
        probes.bar[1] = 2.5;
        start(RunKind::Water, shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:00:03")));
        tick();
        press();
        tick();
        ASSERT_TRUE(engine->alarmOn());
        if (QString(ending) == "abort") {
            pressAbort();
            answer(RunEngine::AbortAnswer::Yes);
        } else if (QString(ending) == "failure") {
            probes.bar[2].reset();
        }
        tick(QString(ending) == "failure" ? 10 : 3); // a silent probe ends the run after ten seconds
        EXPECT_FALSE(engine->running());
        EXPECT_FALSE(engine->alarmOn());
        EXPECT_TRUE(engine->alarmTick().actions.isEmpty());
    }
}

// A source that stops answering ends every run once it has been silent for ten seconds: until
// then each tick is skipped (nothing recorded, the reading shown missing); at the end no verdict
// rests on a value the device did not deliver, and the search for devices resumes once the
// failure has been told.
TEST_F(RunTest, DeviceFailureOfEachKind)
{
    enum class Source { Probe, Box, Dosing };
    struct Case {
        const char *name;
        RunKind kind;
        QList<int> probesPresent;
        QString message;
        Source source = Source::Probe;
    };
    const QString water = QStringLiteral("Messgerätefehler... Prüfung wurde abgebrochen abgebrochen...");
    const QString separator = QStringLiteral("Messgerätefehler... Prüfung wurde abgebrochen ...");
    const Case cases[] = {
        {"water, one probe", RunKind::Water, {1}, water},
        {"separator, one probe", RunKind::Separator, {1}, separator},
        {"small plant, one probe", RunKind::SmallPlant, {1}, water},
        {"water, three probes", RunKind::Water, {1, 2, 3}, water},
        {"small plant, three probes", RunKind::SmallPlant, {1, 2, 3}, water},
        {"separator, three probes", RunKind::Separator, {1, 2, 3}, separator},
        {"water, box", RunKind::Water, {1}, water, Source::Box},
        {"small plant, box", RunKind::SmallPlant, {1}, water, Source::Box},
        {"separator, box", RunKind::Separator, {1}, separator, Source::Box},
        {"water, dosing device", RunKind::Water, {1}, water, Source::Dosing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestRun.reset();
        DeviceLink.reset();
        LiveValues.reset();
        for (int n = 1; n <= 4; ++n)
            DeviceLink.ProbeUpperLimitMbar[n] = 2000.0;
        clock.advanceSeconds(100);
        if (c.source == Source::Box) {
            useBox(QStringLiteral("100,00"));
        } else if (c.source == Source::Dosing) {
            DeviceLink.QVLTConnected = DeviceLink.DeviceConnected = true;
            DeviceLink.ProbeCount = 1;
            LiveValues.CurrentReading[1] = QStringLiteral("100,00");
            LiveValues.QVLTVolumeText = QStringLiteral("0,00");
        } else if (c.probesPresent.size() == 1) {
            useSingleProbe(0.1);
        } else {
            useProbes(c.probesPresent, 0.1);
        }
        // Short phases: the test is under way, and would end within the ticks below.
        start(c.kind, shortRun(QStringLiteral("00:00:01"), QStringLiteral("00:00:04")));
        tick();
        press();
        tick(2);
        ASSERT_FALSE(TestRun.TestStartTime.isEmpty());
        const int before = int(rows(1).size());
        const int failing = c.probesPresent.size() == 1 ? 1 : 2;
        if (c.source == Source::Box)
            DeviceLink.BoxConnected = false; // the box link lost the box
        else if (c.source == Source::Dosing)
            DeviceLink.QVLTConnected = false; // the dosing link lost the device
        else
            probes.bar[failing].reset();
        clearActions();
        const QString label = c.probesPresent.size() == 1 ? QStringLiteral("LabelMesswertAnzeige")
                                                          : QStringLiteral("LabelMesswertAnzeigeSonde2");
        for (int silent = 1; silent < 10; ++silent) {
            tick();
            ASSERT_TRUE(engine->running()) << silent << " s silent";
            EXPECT_EQ(text(label), QStringLiteral("-,- mbar"));
        }
        EXPECT_TRUE(actions.isEmpty());
        EXPECT_TRUE(TestRun.TestEndTime.isEmpty()) << "the test time ran out, but no end without a reading";
        EXPECT_EQ(rows(1).size(), before);
        probes.pressureReads.clear();
        tick();
        EXPECT_FALSE(engine->running());
        if (c.source == Source::Probe) {
            EXPECT_EQ(probes.pressureReads, c.probesPresent);
        }
        EXPECT_EQ(count(RunActionKind::Message), 1);
        EXPECT_TRUE(did(RunActionKind::Message, c.message));
        ASSERT_EQ(actions.size(), c.source == Source::Dosing ? 5 : 4);
        EXPECT_EQ(actions.at(actions.size() - 3).kind, RunActionKind::Message);
        EXPECT_EQ(actions.at(actions.size() - 2), (RunAction{RunActionKind::PollingTimer, QString(), true}))
            << "the search resumes after the message";
        EXPECT_EQ(actions.last(), (RunAction{RunActionKind::ShowPage, QStringLiteral("SheetStammdaten")}));
        EXPECT_EQ(did(RunActionKind::DosingCommand, QStringLiteral("SO|")), c.source == Source::Dosing);
        EXPECT_FALSE(DeviceLink.ProbesConnected);
        EXPECT_FALSE(DeviceLink.DeviceConnected);
        EXPECT_EQ(rows(1).size(), before);
        clearActions();
        tick(3);
        EXPECT_TRUE(actions.isEmpty());
        EXPECT_EQ(rows(1).size(), before);
        EXPECT_TRUE(TestRun.TestEndTime.isEmpty());
        EXPECT_FALSE(TestRun.Probes[1].TestPassed);
        EXPECT_NE(text(QStringLiteral("LabelPrüfergebnis")), QStringLiteral("bestanden!"));
    }
}

// One reading the device did not deliver costs its tick, not the run: nothing is recorded for it,
// the countdown goes on, and the run ends and judges as it would have.
TEST_F(RunTest, OneMissedReadingIsSkippedAndTheRunGoesOn)
{
    struct Case {
        const char *name;
        RunKind kind;
        QList<int> probesPresent;
        bool rowEveryTick;
    } const cases[] = {
        {"water, one probe", RunKind::Water, {1}, true},
        {"small plant, one probe", RunKind::SmallPlant, {1}, true},
        {"separator, one probe", RunKind::Separator, {1}, false},
        {"water, two probes", RunKind::Water, {1, 2}, false},
        {"small plant, two probes", RunKind::SmallPlant, {1, 2}, false},
        {"separator, two probes", RunKind::Separator, {1, 2}, false},
    };
    struct Result {
        QList<qint64> rowSeconds; // of the last probe's rows, from the run's start
        qint64 endSecond = -1;
        bool passed = false;
        bool toldFailure = false;
        qint64 testSeconds = -1; // the actual test time the run counted
        QString shownTestTime;   // and the end page shows
    };
    const int missedTick = 7; // in the middle of the test phase of every kind
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int slot = int(c.probesPresent.last());
        const auto run = [&](bool miss) {
            TestRun.reset();
            LiveValues.reset();
            clock.advanceSeconds(100);
            const QDateTime started = clock.now();
            if (c.probesPresent.size() == 1)
                useSingleProbe(0.1);
            else
                useProbes(c.probesPresent, 0.1);
            for (int n = 1; n <= 4; ++n)
                TestRun.Probes[n].AllowedLoss = 0.2;
            start(c.kind, shortRun(QStringLiteral("00:00:02"), QStringLiteral("00:00:08")));
            clearActions();
            tick();
            press();
            Result result;
            for (int t = 2; t < 30 && engine->running(); ++t) {
                if (miss && t == missedTick)
                    probes.bar[slot].reset();
                tick();
                if (miss && t == missedTick) {
                    EXPECT_TRUE(engine->running());
                    EXPECT_FALSE(TestRun.TestStartTime.isEmpty()) << "the missed tick falls into the test";
                    probes.bar[slot] = 0.1;
                }
            }
            for (const auto &row : rows(slot))
                result.rowSeconds << started.time().secsTo(QTime::fromString(row.Uhrzeit, QStringLiteral("hh:mm:ss")));
            result.endSecond =
                started.time().secsTo(QTime::fromString(TestRun.TestEndTime, QStringLiteral("hh:mm:ss")));
            result.passed = TestRun.Probes[slot].TestPassed;
            result.toldFailure = did(RunActionKind::Message, runPolicy(c.kind).deviceFailureMessage);
            result.testSeconds = TextForms::dayFractionToSeconds(-TestRun.TestDurationActual);
            press(); // "Weiter"
            result.shownTestTime = text(c.probesPresent.size() == 1 ? QStringLiteral("EditPrüfzeitIST")
                                                                    : QStringLiteral("EditPrüfzeit%1").arg(slot));
            return result;
        };
        const Result clean = run(false);
        const Result missed = run(true);
        ASSERT_TRUE(clean.passed);
        EXPECT_FALSE(missed.toldFailure);
        EXPECT_EQ(missed.endSecond, clean.endSecond);
        EXPECT_TRUE(missed.passed);
        EXPECT_FALSE(missed.rowSeconds.contains(missedTick));
        // The missed tick is a second of the test like any other.
        EXPECT_EQ(clean.testSeconds, 8);
        EXPECT_EQ(missed.testSeconds, clean.testSeconds);
        EXPECT_EQ(missed.shownTestTime, clean.shownTestTime);
        if (c.kind == RunKind::Water) {
            EXPECT_EQ(missed.shownTestTime, QStringLiteral("00:08"));
        }
        if (c.rowEveryTick) {
            ASSERT_TRUE(clean.rowSeconds.contains(missedTick));
            EXPECT_EQ(missed.rowSeconds.size(), clean.rowSeconds.size() - 1);
        } else {
            EXPECT_LE(missed.rowSeconds.size(), clean.rowSeconds.size());
        }
    }
}

// The end waits for a delivered reading: a reading missed when the test time has run out puts the
// end on the next tick, which judges by what that tick delivered.
TEST_F(RunTest, AReadingMissedAtTheEndDefersTheEndToTheNextReading)
{
    const std::pair<RunKind, QList<int>> cases[] = {
        {RunKind::Water, {1}}, {RunKind::SmallPlant, {1}}, {RunKind::Separator, {1}}, {RunKind::Water, {1, 2}}};
    for (const auto &[kind, present] : cases) {
        SCOPED_TRACE(int(kind) * 10 + int(present.size()));
        TestRun.reset();
        LiveValues.reset();
        clock.advanceSeconds(100);
        const int slot = int(present.last());
        if (present.size() == 1)
            useSingleProbe(0.1);
        else
            useProbes(present, 0.1);
        for (int n = 1; n <= 4; ++n)
            TestRun.Probes[n].AllowedLoss = 0.2;
        start(kind, shortRun(QStringLiteral("00:00:00"), QStringLiteral("00:00:03")));
        tick();
        press();
        while (text(engine->testPanel()) != QStringLiteral("00:00:00"))
            tick();
        probes.bar[slot].reset();
        tick();
        ASSERT_TRUE(engine->running());
        EXPECT_TRUE(TestRun.TestEndTime.isEmpty());
        probes.bar[slot] = 0.098; // 2 mbar lower: far more than 2 litres over 1 m²
        tick();
        ASSERT_FALSE(engine->running());
        EXPECT_EQ(TestRun.TestEndTime, clock.now().toString(QStringLiteral("hh:mm:ss")));
        EXPECT_EQ(TestRun.Probes[slot].TestEndMbar, LiveValues.CurrentReading[slot]);
        EXPECT_LT(TextForms::numberOr(TestRun.Probes[slot].TestEndMbar, 0), 100.0);
        EXPECT_FALSE(TestRun.Probes[slot].TestPassed);
    }
}
