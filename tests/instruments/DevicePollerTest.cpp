// The branches of the polling tick that reach the other devices, with fakes in their place: what
// each shows, which flags it leaves and how it times the polling.
#include "RecordingPollerView.h"
#include "TempHome.h"

#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "instruments/DevicePoller.h"
#include "instruments/KellerBus.h"
#include "instruments/PolledDevices.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Each answer is a plain member, so a test sets what the device will say on the next tick. The two
// optionals start empty, which stands for a read that brings no value.
class FakeAir final : public AirDevices {
public:
    std::optional<GmhReading> gmh;
    bool gmhAnswers = false;
    std::optional<QString> radio;
    bool radioConnects = false;
    void startRadioLink() override {}
    bool openGmh(int) override { return gmhAnswers; }
    std::optional<GmhReading> readGmh() override { return gmh; }
    void closeGmh() override {}
    bool startKtv02(const QString &) override { return true; }
    bool ktv02Present() override { return true; }
    void stopKtv02() override {}
    bool connectKtv03(const QString &) override { return radioConnects; }
    std::optional<QString> readKtv03() override { return radio; }
};

// The connection state is set by the test alone: connectToBox throws, and requests counts what the
// poller sends.
class FakeBox final : public BoxLink {
public:
    bool connected = false;
    int requests = 0;
    void connectToBox() override { throw std::runtime_error("no route"); } // errors are ignored
    bool isConnected() const override { return connected; }
    void sendValueRequest() override { ++requests; }
};

// This fake returns an outcome but leaves the DeviceLink flags alone, so a test that needs a
// connected dosing device has to set those flags itself.
class FakeDosing final : public DosingDevice {
public:
    Handshake outcome = Handshake::NoAnswer;
    Handshake handshake(int) override { return outcome; }
};

// Every test gets its own poller with its own fakes, while DeviceLink and LiveValues are global. A
// test therefore sets the flags that pick its branch before it calls tick, and each tick builds on
// the flags the one before left.
class PollerBranches : public TempHomeTest {
protected:
    RecordingPollerView view;
    FakeAir air;
    FakeBox box;
    FakeDosing dosing;
    NullValueForwarder forwarder;
    KellerBus bus{[](int, int, int) { return std::unique_ptr<ByteStream>(); }}; // no probe answers
    QMap<QString, QString> entries;
    // The poller takes references to the view and the fakes, so they must stay declared above it:
    // members are built in this order and destroyed in reverse. The lambda returns the entries as
    // they are when it is called, which lets a test fill them after construction.
    DevicePoller poller{view, {&bus, &dosing, &air, &box, &forwarder, nullptr}, [this] { return entries; }};

    PollerBranches()
    {
        view.checkedProbes = {1};
        view.interval = 1000;
    }

    // Text and colour come back as one pair so that a single comparison checks both. A label that
    // was not written gives an empty text.
    std::pair<QString, StatusColour> shown(StatusLabel label) const
    {
        return {view.status.value(label), view.colour.value(label)};
    }
    std::pair<QString, StatusColour> luft() const { return shown(StatusLabel::LuftSonde); }
};

} // namespace

TEST_F(PollerBranches, BoxModeConnectsAndLosesTheBox)
{
    DeviceLink.TransferModeBox = true;
    poller.tick();
    EXPECT_FALSE(DeviceLink.DeviceConnected);
    EXPECT_EQ(view.status.value(StatusLabel::PeloBoxFunk), QStringLiteral("nicht verbunden "));
    EXPECT_EQ(view.main, QStringLiteral("-,- mbar"));
    // The fixture started at 1000, so 500 proves that the poller itself changed the interval. It
    // goes back to 1000 once the box is connected.
    EXPECT_EQ(view.interval, 500);
    // The exception from connectToBox was swallowed: a box that can't be reached is an ordinary
    // state here and must not raise an error on every tick.
    EXPECT_TRUE(view.errors.isEmpty());

    DeviceLink.BoxLoggerActive = true;
    poller.tick();
    EXPECT_EQ(shown(StatusLabel::PeloBoxFunk), std::make_pair(QStringLiteral("Logger aktiv "), StatusColour::Green));
    DeviceLink.BoxLoggerActive = false;

    box.connected = true;
    poller.tick();
    EXPECT_TRUE(DeviceLink.BoxConnected && DeviceLink.DeviceConnected);
    EXPECT_EQ(DeviceLink.ProbeCount, 1);
    EXPECT_TRUE(view.boxTransferEnabled);
    EXPECT_EQ(view.interval, 1000);
    EXPECT_EQ(view.status.value(StatusLabel::WasserWindow), QStringLiteral("WiFi "));
    EXPECT_EQ(view.status.value(StatusLabel::LuftWindow), QStringLiteral("nicht verbunden "));
    // Two ticks have now run with the box connected, and together they may send one value request,
    // not one each.
    poller.tick();
    EXPECT_EQ(box.requests, 1);

    // The loss is found by asking isConnected on the next tick, and both the box flag and the
    // general device flag have to fall.
    box.connected = false;
    poller.tick();
    EXPECT_FALSE(DeviceLink.DeviceConnected);
    EXPECT_FALSE(DeviceLink.BoxConnected);
}

TEST_F(PollerBranches, AirTestCaseShowsWholeMbarAndTakesOverTheLink)
{
    DeviceLink.DeviceConnected = true;
    DeviceLink.AirCaseConnected = true;
    DeviceLink.KTV03ConnectPending = true;
    DeviceLink.ProbesConnected = false;
    view.main = QStringLiteral("old");
    // The cases run in order on one view. 49.6 rounds to 50 and 12,4 to 12, with a point or a
    // comma as decimal mark; the last two are no numbers, so the 12 from the case before them has
    // to stay on the display.
    const struct {
        const char *raw;
        const char *shown;
    } cases[] = {{"49.6", "50 mbar"}, {"12,4", "12 mbar"}, {"---", "12 mbar"}, {"", "12 mbar"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        LiveValues.RawReadingText = QString::fromUtf8(c.raw);
        poller.tick();
        EXPECT_EQ(view.main, QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(luft(), std::make_pair(QStringLiteral("Luft Koffer "), StatusColour::Green));
    // The air test case has the link now, so a radio connection that was still waiting is given
    // up.
    EXPECT_FALSE(DeviceLink.KTV03ConnectPending);
    EXPECT_TRUE(DeviceLink.AirCaseConnected && DeviceLink.DeviceConnected);
}

TEST_F(PollerBranches, GmhDeviceOnTheConverterIsReadUntilItFails)
{
    DeviceLink.TransferModeUsb = true;
    entries = {{QStringLiteral("\\Device\\VCP0"), QStringLiteral("COM3")}};
    air.gmhAnswers = true;
    // The tick that connects succeeds although gmh is still empty. A missing value counts as a
    // loss only on the later ticks that read the device.
    poller.tick();
    EXPECT_TRUE(DeviceLink.AirSerialDeviceConnected && DeviceLink.DeviceConnected);
    EXPECT_EQ(luft(), std::make_pair(QStringLiteral("verbunden "), StatusColour::Green));

    air.gmh = 1013.2;
    poller.tick();
    EXPECT_EQ(view.heading, QStringLiteral("Aktueller Messwert Luftdruck:"));
    EXPECT_EQ(view.main, QStringLiteral("1013,2 mbar"));
    EXPECT_EQ(view.floating, QStringLiteral("1013,2 mbar"));

    // A tick whose unit request fails shows nothing of its value; the next one shows again.
    air.gmh = GmhReading(980.0, false);
    poller.tick();
    EXPECT_EQ(view.main, QStringLiteral("1013,2 mbar"));
    EXPECT_EQ(view.floating, QStringLiteral("1013,2 mbar"));
    EXPECT_TRUE(DeviceLink.AirSerialDeviceConnected && DeviceLink.DeviceConnected);
    // The same value with a good unit request is shown, and without a decimal: 980.0 becomes "980
    // mbar", where 1013.2 kept its ",2".
    air.gmh = 980.0;
    poller.tick();
    EXPECT_EQ(view.main, QStringLiteral("980 mbar"));

    // An empty optional means the device did not answer at all, unlike the reading with a false
    // flag above, which left the connection up. Here both flags fall and the display goes back to
    // dashes.
    air.gmh.reset();
    poller.tick();
    EXPECT_FALSE(DeviceLink.DeviceConnected || DeviceLink.AirSerialDeviceConnected);
    EXPECT_EQ(view.main, QStringLiteral("-,- mbar"));
}

TEST_F(PollerBranches, RadioDeviceConnectsOnceOrStopsThePolling)
{
    DeviceLink.AirDeviceKTV03 = true;
    DeviceLink.TransferModeUsb = true;
    DeviceLink.KTV03ConnectPending = true;
    entries = {{QStringLiteral("\\Device\\VCP0"), QStringLiteral("COM3")}};
    poller.tick(); // the pending radio link holds the serial search back
    EXPECT_EQ(luft(), std::make_pair(QStringLiteral("Verb. fehlgeschl. "), StatusColour::Red));
    EXPECT_GT(view.stops, 0);
    EXPECT_FALSE(view.status.contains(StatusLabel::Wasser)) << "no serial search ran";

    DeviceLink.KTV03ConnectPending = true;
    view.stops = 0;
    air.radioConnects = true;
    poller.tick();
    EXPECT_TRUE(DeviceLink.KTV03Connected && DeviceLink.DeviceConnected);
    EXPECT_EQ(view.interval, 1000);
    EXPECT_EQ(luft(), std::make_pair(QStringLiteral("verbunden "), StatusColour::Green));

    // The display gets whole mbar, 987.6 becoming 988, while the shared raw text keeps the decimal
    // and only changes the point to a comma.
    air.radio = QStringLiteral("987.6");
    poller.tick();
    EXPECT_EQ(view.main, QStringLiteral("988 mbar"));
    EXPECT_EQ(view.floating, QStringLiteral("988 mbar"));
    EXPECT_EQ(LiveValues.RawReadingText, QStringLiteral("987,6"));
}

TEST_F(PollerBranches, DosingDeviceHandshakeEndsTheTickAndItsConnectionStopsThePolling)
{
    DeviceLink.TransferModeQVLT = true;
    entries = {{QStringLiteral("\\Device\\VCP0"), QStringLiteral("COM3")}};
    dosing.outcome = DosingDevice::Handshake::CalibrationError;
    // The air device would answer if it were asked, so a connection flag that is still false shows
    // that the tick ended after the dosing handshake. The port number 3 comes from the "COM3"
    // entry.
    air.gmhAnswers = true;
    poller.tick();
    EXPECT_FALSE(DeviceLink.AirSerialDeviceConnected) << "nothing else is tried in that tick";
    EXPECT_EQ(DeviceLink.SerialPortNumber, 3);

    // The fake handshake sets no flags, so the connected state is made by hand before the second
    // tick.
    DeviceLink.DeviceConnected = true;
    DeviceLink.QVLTConnected = true;
    poller.tick();
    EXPECT_GT(view.stops, 0);
}
