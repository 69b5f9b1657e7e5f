#include "AirCaseSimulator.h"
#include "LuftRunHarness.h"
#include "RecordingPollerView.h"
#include "ScriptedMessages.h"
#include "StreamPtyServer.h"
#include "WaitUntil.h"
#include "common/AirRun.h"
#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TextForms.h"
#include "instruments/DosingLink.h"
#include "instruments/Ktv02Link.h"

TEST_F(LuftRunTest, SetPointsOutOfRangeNeverReachTheLine)
{
    ScriptedMessages messages;
    start(pipeRun());
    RunOutcome outcome;
    AppSettings.AirCaseDac100 = 4096;
    EXPECT_FALSE(engine->fillAirCase(100.0, outcome));
    EXPECT_EQ(messages.texts().size(), 1);
    AppSettings.AirCaseDac50 = -3;
    EXPECT_FALSE(engine->fillAirCase(50.0, outcome));
    EXPECT_TRUE(caseLine.sent.isEmpty());

    // No filling for a pressure without a set point; the adjust buttons still show the last one.
    AirRun.AirCaseDacSetpoint = 0;
    EXPECT_TRUE(engine->fillAirCase(-100.0, outcome));
    EXPECT_TRUE(caseLine.sent.isEmpty());
    EXPECT_EQ(outcome.view.value(QStringLiteral("LabelDAC")).text, QStringLiteral("0"));
    EXPECT_EQ(outcome.view.value(QStringLiteral("Button_DruckHoch")).visible, true);
    outcome = engine->lowerSetpoint();
    EXPECT_TRUE(caseLine.sent.isEmpty()) << "the set point does not go below 0";
    EXPECT_EQ(outcome.view.value(QStringLiteral("LabelDAC")).text, QStringLiteral("0"));
    AirRun.AirCaseDacSetpoint = LuftKoffer::MaxSetpoint;
    engine->raiseSetpoint();
    EXPECT_TRUE(caseLine.sent.isEmpty()) << "nor above what the converter takes";
}

// A pipe run with the air test case on a pseudo-terminal: filling, trimming, start and vent go
// out in order, and the case's packets are the run's readings.
TEST_F(LuftRunTest, AirCaseCommandsOfARunOnTheWire)
{
    AirCaseSimulator sim;
    StreamPtyServer server(sim, 20);
    ASSERT_TRUE(server.plugIn());
    RecordingPollerView pollerView;
    DosingLink::Hooks hooks;
    hooks.showStatus = [](DeviceStatus, const QString &) {};
    hooks.lookUp = [](const QString &) {};
    hooks.showButtons = [](bool) {};
    hooks.showPrefillPressure = [](const QString &) {};
    hooks.startPolling = [](int) {};
    DosingLink link(pollerView, hooks);
    AppSettings.AirCaseComPort = server.slavePath();
    ASSERT_TRUE(link.connectAirCase({}));
    DosingAirCaseLine line(link);
    airCase.setLine(&line);

    start(pipeRun(QStringLiteral("00:01"), QStringLiteral("00:02")));
    RunOutcome outcome;
    ASSERT_TRUE(engine->fillAirCase(100.0, outcome));
    EXPECT_EQ(AirRun.AirCaseDacSetpoint, 110);
    for (int n = 0; n < 20; ++n)
        outcome = engine->raiseSetpoint();
    EXPECT_EQ(outcome.view.value(QStringLiteral("LabelDAC")).text, QStringLiteral("130"));
    ASSERT_TRUE(waitUntil([] { return Ktv02Link::parseValueText(LiveValues.RawReadingText).value_or(0) > 114; }));
    EXPECT_EQ(sim.setpoint(), 130);

    tick();
    ASSERT_TRUE(view.value(QStringLiteral("ButtonMessungGO")).enabled.value_or(false));
    press(); // "Beruhigung starten": the case starts the test
    EXPECT_EQ(view.value(QStringLiteral("LabelDAC")).visible, false);
    while (!AirRunFinished)
        tick();
    EXPECT_TRUE(AirRun.TestStartTime.size() > 0);
    ASSERT_TRUE(waitUntil([&] { return sim.received().endsWith("AF|"); }));
    EXPECT_EQ(sim.received(), "AG|AD110|" + QByteArray("AA|").repeated(20) + "AE|AC0|AF|");
}
