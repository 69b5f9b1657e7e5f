#include "RunHarness.h"

#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"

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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RunPolicy &policy = runPolicy(c.kind);
        const QString reading = c.multi ? policy.multiReading(c.previous, c.rawMbar)
                                        : policy.singleReading(c.previous, c.rawMbar, c.inputs);
        EXPECT_EQ(reading, c.expected);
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
        tick(3);
        EXPECT_FALSE(engine->running());
        EXPECT_FALSE(engine->alarmOn());
        EXPECT_TRUE(engine->alarmTick().actions.isEmpty());
    }
}

// A source that stops answering stops every run at once: no reading after it is recorded, no
// verdict rests on a value the device did not deliver, and the search for devices resumes once
// the failure has been told.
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
        probes.pressureReads.clear();
        clearActions();
        tick();
        EXPECT_FALSE(engine->running());
        if (c.source == Source::Probe) {
            EXPECT_EQ(probes.pressureReads, QList<int>({1, 2}).mid(0, failing));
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
