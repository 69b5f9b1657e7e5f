// The box in the running program: the real windows offscreen, the device link's polling and the
// simulated box on loopback.
#include "BoxSimulator.h"
#include "BoxTestRig.h"

#include "app/AppWindows.h"
#include "app/DeviceLinkWiring.h"
#include "app/HauptSeite.h"
#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "data/Databases.h"
#include "data/MeasurementSeries.h"
#include "instruments/DeviceLinkServices.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/PeloBOXForm.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Fixture that runs the real windows against a simulated box on loopback. Tests drive the polling
// through tick() and then let the event loop deliver the answers. SetUp starts TimerSonde1 too, so
// a poll may also come from the timer while a test waits.
class BoxInTheProgram : public TempHomeTest {
protected:
    void SetUp() override
    {
        // The simulator listens before its address is put into the environment, and both happen
        // before the windows and the device link exist. If an ASSERT fails here, the test body is
        // skipped but TearDown still runs.
        ASSERT_TRUE(sim.listen());
        qputenv("PELODP_BOX_ADDRESS", sim.address().toLatin1());
        createAppWindows();
        AppSettings.DataFolder = home.file(QStringLiteral("data/"));
        QDir().mkpath(AppSettings.DataFolder);
        ASSERT_TRUE(Databases.SQLConnectionMessungen.connect());
        connectDeviceLink(HauptForm);
        DeviceLink.TransferModeBox = true;
        HauptForm->TimerSonde1->start();
    }
    void TearDown() override
    {
        // The link is cut first, while the windows and databases it was wired to still exist.
        disconnectDeviceLink();
        Databases.disconnectAll();
        destroyAppWindows();
    }
    void tick() { HauptForm->TimerSonde1Timer(); }
    void connectBox()
    {
        // One tick starts the connection, the wait runs the event loop until the socket is up, and
        // the second tick lets the program notice it and set BoxConnected.
        tick();
        ASSERT_TRUE(QTest::qWaitFor([] { return DeviceLinkServices->ipwTelnet1->isConnected(); }, 5000));
        tick();
        ASSERT_TRUE(DeviceLink.BoxConnected);
    }

    BoxSimulator sim;
    ScriptedMessages messages;
};

} // namespace

TEST_F(BoxInTheProgram, TheLiveValueReachesTheMainAndTheFloatingDisplay)
{
    EXPECT_FALSE(PeloBOXForm->Button2->isEnabled());
    connectBox();
    EXPECT_EQ(HauptForm->LabelStatusPeloBox_Funk->text(), QStringLiteral("WiFi "));
    EXPECT_TRUE(PeloBOXForm->Button2->isEnabled());
    sim.setReading(987.65, 19.5);
    tick();
    // tick() returns before the answer is there; it arrives through the event loop, so the label
    // is awaited. 987.65 is shown with a decimal comma.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return HauptForm->LabelMbarAnzeige->text() == QStringLiteral("987,65 mbar"); }, 5000));
    EXPECT_EQ(HauptForm->Label8->text(), QStringLiteral("Aktueller Wasserdruck PeloBOX"));
    EXPECT_EQ(DruckanzeigeForm->LabelMbarAnzeige->text(), QStringLiteral("987,65 mbar"));

    // The polling stopped by a test window: the answer is no live display value any more.
    HauptForm->TimerSonde1->stop();
    sim.setReading(1.0, 19.5);
    DeviceLinkServices->ipwTelnet1->sendValueRequest();
    // A label that must not change gives nothing to wait for, so a fixed 50 ms gives the answer
    // time to arrive. The reading 1.0 would show if it got through.
    QTest::qWait(50);
    EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("987,65 mbar"));
}

TEST_F(BoxInTheProgram, ALogIsReadIntoTheMeasurementDatabase)
{
    connectBox();
    BoxSimulator::Log log;
    // The file name stops at the minute, while the series is looked up as 12-08-2021_14:30:05, so
    // the seconds have to come from the log itself.
    log.start = QDateTime(QDate(2021, 8, 12), QTime(14, 30, 5));
    log.rows = 2;
    sim.addLog(QStringLiteral("12_08_2021-14_30.log"), log);
    RecordingImportView view;
    ASSERT_TRUE(DeviceLinkServices->BoxReceive->requestLog(QStringLiteral("12_08_2021-14_30.log"), view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.ended(); }, 5000));
    // ended() only stops the waiting; complete is checked separately.
    EXPECT_TRUE(view.complete);
    EXPECT_EQ(
        MeasurementSeries::readRows(Databases.SQLConnectionMessungen.database(), QStringLiteral("12-08-2021_14:30:05"))
            .size(),
        2);
}

TEST_F(BoxInTheProgram, AfterProgrammingTheBoxRecordsOnItsOwnAndShutDownLeavesItAlone)
{
    connectBox();
    // Drops the requested delay but still queues each step on the event loop, so none runs inside
    // the call that schedules it.
    PeloBOXForm->setScheduler([](int, std::function<void()> then) { QTimer::singleShot(0, std::move(then)); });
    PeloBOXForm->show();
    PeloBOXForm->Button2->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return DeviceLink.BoxLoggerActive; }, 5000));
    PeloBOXForm->Button1->click();
    tick();
    EXPECT_EQ(HauptForm->LabelStatusPeloBox_Funk->text(), QStringLiteral("Logger aktiv "));
    const int connections = sim.connectionCount();
    tick();
    QTest::qWait(50);
    EXPECT_EQ(sim.connectionCount(), connections); // no reconnect while the box records

    // Replaces the pause with a no-op so closing does not block the test.
    HauptForm->Wait = [](int) {};
    HauptForm->FormClose();
    EXPECT_FALSE(sim.sleeping()); // not connected: nothing to send to sleep
}

TEST_F(BoxInTheProgram, ShutDownSendsTheBoxToSleep)
{
    connectBox();
    HauptForm->Wait = [](int) {};
    HauptForm->FormClose();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.sleeping(); }, 5000));
    EXPECT_EQ(sim.commands().last(), QStringLiteral("|Sleep|"));
    EXPECT_FALSE(DeviceLinkServices->ipwTelnet1->isConnected());
}
