/*
 * Checks the link to the dosing device and the air test case, from bytes on the line up to the
 * shared values and the displays. Some tests give the link an in-memory port with scripted
 * answers; others let it open a pseudo-terminal with a simulator at the far end. Commands go out
 * ending in "|", packets come back between "#" and "$", and their values land in LiveValues and
 * the recording view. DeviceLink, LiveValues and AppSettings are global, so each fixture resets or
 * refills them before its link is made.
 */
#include "instruments/DosingLink.h"
#include "AirCaseSimulator.h"
#include "DosingSimulator.h"
#include "FakeClock.h"
#include "RecordingPollerView.h"
#include "ScriptedMessages.h"
#include "StreamPtyServer.h"
#include "WaitUntil.h"
#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "instruments/PacketSplitter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <cstdarg>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>

namespace {

// The modem-line requests made on any port of this program ("TIOCMBIC DTR", "TIOCMBIS RTS"): a
// pseudo-terminal has no modem lines and refuses them, so they are taken where the port asks the
// system, below the serial port classes.
QMutex modemLineMutex;
// The port may be used on another thread than the test's, so this list is touched only with the
// mutex held.
QStringList modemLineRequests;

// Hands over the requests and empties the list in one step, so each call returns only what came
// since the last.
QStringList takeModemLineRequests()
{
    const QMutexLocker lock(&modemLineMutex);
    return std::exchange(modemLineRequests, {});
}

} // namespace

// Being defined in the program itself, this function is found before the C library's, also by
// calls that come from shared libraries. Its signature and __THROW have to match the system
// header's declaration. It notes modem-line changes and then passes every call on unchanged.
extern "C" int ioctl(int fd, unsigned long request, ...) __THROW
{
    va_list args;
    va_start(args, request);
    // The type of the third argument depends on the request, but it fits in a pointer, so it is
    // taken and handed on as one.
    void *argument = va_arg(args, void *);
    va_end(args);
    // The three requests that clear, raise or set modem lines. All are noted, so a port that
    // raised a line in another way than TIOCMBIS would show up too.
    const char *change = request == TIOCMBIC   ? "TIOCMBIC"
                         : request == TIOCMBIS ? "TIOCMBIS"
                         : request == TIOCMSET ? "TIOCMSET"
                                               : nullptr;
    if (change && argument) {
        // For these requests the argument points to an int of line bits. One request that names
        // both lines gives two entries, DTR first.
        const int bits = *static_cast<const int *>(argument);
        const QMutexLocker lock(&modemLineMutex);
        for (const auto &[bit, name] : {std::pair{TIOCM_DTR, "DTR"}, std::pair{TIOCM_RTS, "RTS"}}) {
            if (bits & bit)
                modemLineRequests << QStringLiteral("%1 %2").arg(QLatin1String(change), QLatin1String(name));
        }
    }
    using Ioctl = int (*)(int, unsigned long, ...);
    // RTLD_NEXT finds the definition after this one, which is the real ioctl; a plain call by name
    // would come back here without end. The lookup is done once and kept.
    static const auto system = reinterpret_cast<Ioctl>(dlsym(RTLD_NEXT, "ioctl"));
    return system(fd, request, argument);
}

namespace {

constexpr int Port = 7;

// An in-memory port: each command written gets the scripted answer of its first two characters.
class ScriptedPort final : public ByteStream {
public:
    QMap<QByteArray, QByteArray> answers;
    QByteArray sent;
    QByteArray incoming;

    bool isOpen() const override { return true; }
    bool write(const QByteArray &data) override
    {
        sent += data;
        // "CF13.0|" is looked up as "CF". A command without a script adds nothing, so to the link
        // it looks like a device that stays silent.
        incoming += answers.value(data.left(2));
        return true;
    }
    // Returns everything at once and ignores the wait, so silent phases cost these tests no time
    // on the port.
    QByteArray read(int) override { return std::exchange(incoming, {}); }
    void discardInput() override { incoming.clear(); }
    bool failed() const override { return false; }
    void close() override {}
};

// The hooks write into this object through its own address, so a fixture has to stay where it was
// built and must not be moved or copied.
struct LinkFixture {
    RecordingPollerView view;
    QList<DeviceStatus> statuses;
    QList<bool> buttons;
    QList<int> pollingStarts;
    QString prefill;
    QString lookedUp;
    // Declared after the view and the lists, so it is destroyed before them and a hook called on
    // the way out still finds them alive.
    std::unique_ptr<DosingLink> link;

    bool runMeasuring = false;

    // Without an opener the link opens ports by itself, which the pseudo-terminal tests rely on.
    // The flags are reset here, so a test has to set its own after building the fixture. The two
    // settings give the commands "CF13.0|" and "HY3|" that the tests expect.
    explicit LinkFixture(DosingLink::StreamOpener opener = {})
    {
        DeviceLink.reset();
        LiveValues.reset();
        AppSettings.QVLTCalibrationFactor = QStringLiteral("13.0");
        AppSettings.QVLTHysteresis = QStringLiteral("3");
        DosingLink::Hooks hooks;
        hooks.showStatus = [this](DeviceStatus s, const QString &) { statuses.append(s); };
        hooks.lookUp = [this](const QString &serial) { lookedUp = serial; };
        hooks.showButtons = [this](bool visible) { buttons.append(visible); };
        hooks.showPrefillPressure = [this](const QString &text) { prefill = text; };
        hooks.startPolling = [this](int ms) { pollingStarts.append(ms); };
        // Reads the member when it is called, so a test can switch to a measuring run after the
        // link exists.
        hooks.runMeasuring = [this] { return runMeasuring; };
        link = std::make_unique<DosingLink>(view, hooks, std::move(opener));
    }
};

// The dosing device on a pseudo-terminal that "COM7" opens.
struct SimulatedDosingDevice : LinkFixture {
    DosingSimulator sim;
    // The server works on the simulator above, which therefore has to be built first and destroyed
    // last.
    StreamPtyServer server{sim, 20};

    SimulatedDosingDevice()
    {
        EXPECT_TRUE(server.plugIn());
        // Gives the port number a path, as in "7=" followed by the terminal's name. The variable
        // belongs to the whole process, so each new device replaces the entry of the one before,
        // and it has to be set before the handshake looks for the port.
        qputenv("PELODP_COM_PORTS", QStringLiteral("%1=%2").arg(Port).arg(server.slavePath()).toLocal8Bit());
        // The simulator's thread may not run for a while on a loaded machine; an answer ends the wait.
        link->setAnswerWaitMs(10000);
    }
};

} // namespace

TEST(PacketSplitter, CutsPacketsAcrossReadsAndSurvivesNoise)
{
    struct Case {
        const char *name;
        QList<QByteArray> reads;
        QList<QByteArray> packets;
    };
    // Bytes outside the two marks are thrown away, and a second "#" starts afresh, so "#12#13$"
    // gives only 13. The limit is 256 data bytes without the marks, and it has to hold as well
    // when the packet is spread over several reads.
    const Case cases[] = {
        {"whole", {"#12.5|300.0$"}, {"12.5|300.0"}},
        {"split", {"#12.", "5|30", "0.0$"}, {"12.5|300.0"}},
        {"joined", {"#1$#2$#3"}, {"1", "2"}},
        {"noise before and between", {"\x01\xff$x#4$yy$#5$"}, {"4", "5"}},
        {"start mark inside a packet restarts it", {"#12#13$"}, {"13"}},
        {"empty packet", {"#$"}, {""}},
        {"256 data bytes are a packet", {"#" + QByteArray(256, '1') + "$"}, {QByteArray(256, '1')}},
        {"256 data bytes across reads",
         {"#" + QByteArray(200, '1'), QByteArray(56, '1') + "$"},
         {QByteArray(256, '1')}},
        {"257 data bytes are dropped", {"#" + QByteArray(257, '1') + "$#2$"}, {"2"}},
        {"257 data bytes across reads", {"#" + QByteArray(256, '1'), "1$#2$"}, {"2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The splitter keeps an unfinished packet between reads, so each case needs a new one: the
        // open "#3" of one case would run into the next.
        PacketSplitter splitter;
        QList<QByteArray> packets;
        for (const QByteArray &read : c.reads)
            packets += splitter.feed(read);
        EXPECT_EQ(packets, c.packets);
    }

    // A megabyte without an end mark is dropped on the way; the next packet still comes through.
    PacketSplitter splitter;
    QByteArray line = "#" + QByteArray(1 << 20, '7');
    EXPECT_TRUE(splitter.feed(line).isEmpty());
    // The first "$" closes nothing, because the long packet was already dropped. Only the complete
    // packet after it comes out.
    EXPECT_EQ(splitter.feed("$#21.0|5.0$"), QList<QByteArray>{"21.0|5.0"});
}

TEST(DosingLinkOnPty, HandshakeOutcomesAndTheCommandsOnTheWire)
{
    struct Case {
        const char *name;
        DosingSimulator::Calibration calibration;
        bool serialSilent;
        DosingDevice::Handshake outcome;
        QList<DeviceStatus> statuses;
        QByteArray wire;
    };
    // A refusal ends the handshake after the first command. Silence does not: the hysteresis and
    // the serial request still go out, and a serial answer alone is enough to connect.
    const Case cases[] = {
        {"connected",
         DosingSimulator::Calibration::Accept,
         false,
         DosingDevice::Handshake::Connected,
         {DeviceStatus::DosingCalibrated, DeviceStatus::DosingConnected},
         "CF13.0|HY3|QQ|"},
        {"calibration refused",
         DosingSimulator::Calibration::Refuse,
         false,
         DosingDevice::Handshake::CalibrationError,
         {DeviceStatus::DosingCalibrationRefused},
         "CF13.0|"},
        {"no calibration answer",
         DosingSimulator::Calibration::Silent,
         false,
         DosingDevice::Handshake::Connected,
         {DeviceStatus::DosingConnected},
         "CF13.0|HY3|QQ|"},
        {"no answer",
         DosingSimulator::Calibration::Silent,
         true,
         DosingDevice::Handshake::NoAnswer,
         {},
         "CF13.0|HY3|QQ|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedDosingDevice device;
        device.sim.setCalibration(c.calibration);
        device.sim.setSerialSilent(c.serialSilent);
        // A silent phase costs its whole wait; with nothing at all to hear the device's pause is exact.
        if (c.calibration == DosingSimulator::Calibration::Silent)
            device.link->setAnswerWaitMs(c.serialSilent ? DosingLink::AnswerWaitMs : 1000);
        EXPECT_EQ(device.link->handshake(Port), c.outcome);
        EXPECT_EQ(device.statuses, c.statuses);
        // Compares the whole line, so a command too many, too few or out of order is found.
        EXPECT_EQ(device.sim.received(), c.wire);
        const bool connected = c.outcome == DosingDevice::Handshake::Connected;
        EXPECT_EQ(DeviceLink.QVLTConnected, connected);
        EXPECT_EQ(DeviceLink.DeviceConnected, connected);
        if (connected) {
            // The serial number has to reach three places: the shared link state, the lookup and
            // the display of probe 1.
            EXPECT_EQ(DeviceLink.QVLTSerialNumber, QStringLiteral("QV00001234"));
            EXPECT_EQ(device.lookedUp, QStringLiteral("QV00001234"));
            EXPECT_EQ(device.view.serials.value(1), QStringLiteral("QV00001234"));
            EXPECT_EQ(device.buttons, QList<bool>{true});
        }
        // Without an answer the port is let go, so the probe bus can open it next.
        EXPECT_EQ(device.link->isOpen(), c.outcome != DosingDevice::Handshake::NoAnswer);
    }
}

TEST(DosingLink, CalibrationAndSerialAnswersAreReadByTheirLengths)
{
    struct Case {
        const char *name;
        QByteArray calibration, serial;
        DosingDevice::Handshake outcome;
        QString serialNumber;
    };
    // The calibration answer counts as accepted when its fourth and fifth characters are "OK",
    // whatever stands around them. An empty one is silence, not a refusal. The serial number
    // starts after "QQ=" and is cut to ten characters, so ABCDEFGHIJKLM becomes ABCDEFGHIJ; an
    // empty one still connects.
    const Case cases[] = {
        {"three characters and OK", "xyzOK", "QQ=ABCDEFGHIJ", DosingDevice::Handshake::Connected, "ABCDEFGHIJ"},
        {"characters past the fifth play no part", "xyzOKzz", "QQ=1", DosingDevice::Handshake::Connected, "1"},
        {"four characters", "xyzO", "QQ=1", DosingDevice::Handshake::CalibrationError, ""},
        {"fourth and fifth not OK", "xyzNO", "QQ=1", DosingDevice::Handshake::CalibrationError, ""},
        {"serial longer than ten", "", "QQ=ABCDEFGHIJKLM", DosingDevice::Handshake::Connected, "ABCDEFGHIJ"},
        {"three characters give an empty serial", "", "QQ=", DosingDevice::Handshake::Connected, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPort *port = nullptr;
        LinkFixture fixture([&port, &c](const QString &, int) {
            auto stream = std::make_unique<ScriptedPort>();
            stream->answers = {{"CF", c.calibration}, {"QQ", c.serial}};
            port = stream.get();
            return stream;
        });
        EXPECT_EQ(fixture.link->handshake(Port), c.outcome);
        EXPECT_EQ(DeviceLink.QVLTSerialNumber, c.serialNumber);
    }
}

TEST(DosingLink, SettingsThatAreNoNumberNeverReachTheLine)
{
    ScriptedPort *port = nullptr;
    LinkFixture fixture([&port](const QString &, int) {
        auto stream = std::make_unique<ScriptedPort>();
        port = stream.get();
        return stream;
    });
    // The "|" ends a command, so "13.0|NL" put behind CF would send NL as a command of its own.
    // One bad setting of the two is enough to stop the handshake.
    for (const auto &[factor, hysteresis] : {std::pair{"13.0|NL", "3"}, std::pair{"13.0", "3|QZ"}}) {
        AppSettings.QVLTCalibrationFactor = QString::fromLatin1(factor);
        AppSettings.QVLTHysteresis = QString::fromLatin1(hysteresis);
        EXPECT_THROW(fixture.link->handshake(Port), std::runtime_error);
        // A pointer that is still null shows that the opener was not even called: both settings
        // are checked before the port is opened.
        EXPECT_EQ(port, nullptr);
    }
}

TEST(DosingLink, APortThatWillNotOpenLeavesTheSearchToTheProbeBus)
{
    // An empty stream stands for a port that can't be opened. It counts as no answer, not as an
    // error, and shows no status.
    LinkFixture fixture([](const QString &, int) { return std::unique_ptr<ByteStream>(); });
    EXPECT_EQ(fixture.link->handshake(Port), DosingDevice::Handshake::NoAnswer);
    EXPECT_FALSE(DeviceLink.QVLTConnected);
    EXPECT_TRUE(fixture.statuses.isEmpty());
}

TEST(DosingLink, PacketsReachTheSharedValuesAndTheDisplays)
{
    struct Case {
        const char *name;
        bool dosing, airCase;
        QString packet;
        QString reading, litres, raw, main;
    };
    const QString before = QStringLiteral("1,50");
    // Volumes arrive in millilitres and are shown in litres with two decimals: 45600.0 gives
    // 45,60, 999 rounds up to 1,00 and 347 gives 0,35. A packet without a volume keeps the earlier
    // litres, and a volume that is no number is passed through as text.
    const Case cases[] = {
        {"pressure and volume", true, false, "25.4|45600.0", "25,4", "45,60", "25,4|45600,0", "25,4 mbar / 45,60 L"},
        {"999 ml", true, false, "3.0|999", "3,0", "1,00", "3,0|999", "3,0 mbar / 1,00 L"},
        {"150 litres", true, false, "3.0|150000", "3,0", "150,00", "3,0|150000", "3,0 mbar / 150,00 L"},
        {"space separates too", true, false, "7.5 347", "7,5", "0,35", "7,5 347", "7,5 mbar / 0,35 L"},
        {"no volume keeps the litres", true, false, "8.1", "8,1", before, "8,1", "8,1 mbar / 1,50 L"},
        {"volume that is no number stays", true, false, "8.1|abc", "8,1", "abc", "8,1|abc", "8,1 mbar / abc L"},
        {"ignored while nothing is connected", false, false, "9.9|1000", "0,0", before, "", ""},
        {"air case packet stored", false, true, "42.0", "0,0", before, "42.0", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture fixture;
        // The flags decide what happens to a packet, and they are set after the fixture because
        // its constructor clears them.
        DeviceLink.QVLTConnected = c.dosing;
        DeviceLink.AirCaseConnected = c.airCase;
        // Known starting values make it visible when a packet leaves the pressure or the litres
        // alone.
        LiveValues.CurrentReading[1] = QStringLiteral("0,0");
        LiveValues.QVLTVolumeText = before;
        // The packet is handed over directly, already cut from its marks, so neither a port nor
        // the splitter takes part.
        fixture.link->ComDataPacket1Packet(c.packet);
        EXPECT_EQ(LiveValues.CurrentReading[1], c.reading);
        EXPECT_EQ(LiveValues.QVLTVolumeText, c.litres);
        EXPECT_EQ(LiveValues.RawReadingText, c.raw);
        EXPECT_EQ(fixture.view.main, c.main);
        if (c.dosing) {
            EXPECT_EQ(fixture.view.heading, QStringLiteral("Aktueller Druck QVLT01"));
            EXPECT_EQ(fixture.view.floating, c.reading + QStringLiteral(" mbar"));
            EXPECT_EQ(fixture.prefill, c.reading + QStringLiteral(" mbar"));
        }
    }

    // The air test case's packet is kept even while the dosing device is connected.
    LinkFixture fixture;
    DeviceLink.QVLTConnected = true;
    DeviceLink.AirCaseConnected = true;
    fixture.link->ComDataPacket1Packet(QStringLiteral("17.5"));
    // With both connected the raw text has a comma, as dosing packets do. With the air test case
    // alone it kept its point, as in "42.0" above.
    EXPECT_EQ(LiveValues.RawReadingText, QStringLiteral("17,5"));
    EXPECT_EQ(LiveValues.CurrentReading[1], QStringLiteral("17,5"));
}

TEST(DosingLinkOnPty, ButtonsSendTheirCommandsAndPacketsFlowAfterTheHandshake)
{
    SimulatedDosingDevice device;
    ASSERT_EQ(device.link->handshake(Port), DosingDevice::Handshake::Connected);
    // Forgets the handshake's commands, so that only those of the buttons are compared below.
    device.sim.clearReceived();
    device.link->ButtonQVLTFuellenMouseDown();
    device.link->ButtonQVLTFuellenMouseDown(); // held: nothing more
    // The release must not come before the device has started to fill, or the test would not show
    // that holding the button works.
    ASSERT_TRUE(waitUntil([&] { return device.sim.filling(); }));
    device.link->ButtonQVLTFuellenMouseUp();
    device.link->ButtonQVLTFuellenMouseUp(); // not held any more: nothing
    device.link->ButtonQVLTResetClick();
    device.link->ButtonQVLTResetClick();
    // Four commands of three bytes make 12. Both reset clicks count, while the second press and
    // the second release send nothing.
    ASSERT_TRUE(waitUntil([&] { return device.sim.received().size() >= 12; }));
    EXPECT_EQ(device.sim.received(), QByteArray("RA|RZ|NL|NL|"));
    EXPECT_FALSE(DeviceLink.QVLTFillHeld);

    device.sim.setPressure(31.2);
    device.sim.setVolumeMl(2500);
    // The volume is set last, so waiting for it means the new pressure has arrived as well. 2500
    // ml is shown as 2,50 L.
    ASSERT_TRUE(waitUntil([&] { return LiveValues.QVLTVolumeText == QStringLiteral("2,50"); }));
    EXPECT_EQ(device.view.main, QStringLiteral("31,2 mbar / 2,50 L"));
}

TEST(DosingLinkOnPty, AVanishedPortIsToldOnceAndTheSearchResumes)
{
    SimulatedDosingDevice device;
    ASSERT_EQ(device.link->handshake(Port), DosingDevice::Handshake::Connected);
    device.server.unplug();
    ASSERT_TRUE(waitUntil([&] { return !device.view.errors.isEmpty(); }));
    waitUntil([] { return false; }, 200); // no flood follows
    EXPECT_EQ(device.view.errors.size(), 1);
    EXPECT_FALSE(DeviceLink.QVLTConnected);
    EXPECT_FALSE(DeviceLink.DeviceConnected);
    EXPECT_FALSE(device.link->isOpen());
    // The buttons were shown on connecting and are hidden again by the loss.
    EXPECT_EQ(device.buttons, (QList<bool>{true, false}));
    // Polling starts again at 500 ms, so the search for a device goes on without the user doing
    // anything.
    EXPECT_EQ(device.pollingStarts, QList<int>{500});
    EXPECT_EQ(device.view.main, QStringLiteral("-,- mbar"));
}

// A device that stops sending is lost as a vanished port is; while a run measures with it, the
// run tells the loss and resumes the search, so the link adds no box of its own.
TEST(DosingLinkOnPty, ADeviceThatFallsSilentIsLost)
{
    for (const bool duringRun : {false, true}) {
        SCOPED_TRACE(duringRun ? "during a run" : "while polling");
        // The clock is replaced before the device is made, so the link measures silence in the
        // test's time from the start.
        FakeClock clock;
        SimulatedDosingDevice device;
        device.runMeasuring = duringRun;
        ASSERT_EQ(device.link->handshake(Port), DosingDevice::Handshake::Connected);
        device.sim.setPressure(31.2);
        ASSERT_TRUE(waitUntil([&] { return LiveValues.CurrentReading[1] == QStringLiteral("31,2"); }));
        // The jump stops 500 ms short of the limit, so the device must still count as connected.
        clock.advanceMs(DosingLink::SilenceLimitMs - 500);
        waitUntil([] { return false; }, 100);
        EXPECT_TRUE(DeviceLink.QVLTConnected) << "a device that sends stays";

        device.link->send("QZ|"); // the simulator stops sending
        ASSERT_TRUE(waitUntil([&] { return !device.sim.streaming(); }));
        waitUntil([] { return false; }, 200); // what was under way arrives
        // One millisecond past the limit, with no packet since. The loss is then waited for in
        // real time, because the link has to get its turn to notice it.
        clock.advanceMs(DosingLink::SilenceLimitMs + 1);
        ASSERT_TRUE(waitUntil([] { return !DeviceLink.QVLTConnected; }, 5000));
        EXPECT_FALSE(DeviceLink.DeviceConnected);
        EXPECT_FALSE(device.link->isOpen());
        EXPECT_EQ(device.view.main, QStringLiteral("-,- mbar"));
        EXPECT_EQ(device.view.errors.size(), duringRun ? 0 : 1);
        EXPECT_EQ(device.pollingStarts, duringRun ? QList<int>{} : QList<int>{500});
    }
}

TEST(DosingLinkOnPty, GarbageOnTheLineIsSurvived)
{
    SimulatedDosingDevice device;
    ASSERT_EQ(device.link->handshake(Port), DosingDevice::Handshake::Connected);
    QByteArray noise(64 * 1024, '\0');
    // 7919 leaves 138 when divided by 251, so the noise runs through all values from 0 to 250, "#"
    // and "$" included. From each "#" to the next "$" there are 230 bytes, under the limit of 256,
    // so the noise even forms packets of rubbish.
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919) % 251);
    device.server.inject(noise);
    // A start mark and a megabyte of digits without an end: the splitter has to drop this and find
    // the next real packet.
    device.server.inject("#" + QByteArray(1 << 20, '5'));
    device.sim.setVolumeMl(1270);
    // 1270 ml can come only from a packet the simulator sent, so this value shows that reading
    // goes on after the noise.
    ASSERT_TRUE(waitUntil([&] { return LiveValues.QVLTVolumeText == QStringLiteral("1,27"); }, 5000));
    EXPECT_TRUE(DeviceLink.QVLTConnected);
}

TEST(AirCaseOnPty, ConnectsOnTheChosenPortAndSendsItsCommands)
{
    AirCaseSimulator sim;
    StreamPtyServer server(sim, 20);
    ASSERT_TRUE(server.plugIn());
    ScriptedMessages messages;
    LinkFixture fixture;
    // These three are raised by hand so that the checks below can show that connecting the air
    // test case clears them.
    DeviceLink.TransferModeUsb = true;
    DeviceLink.AirDeviceKTV02 = true;
    DeviceLink.ProbesConnected = true;
    bool asked = false;
    sim.setPressure(48.7);
    // The port is chosen inside the callback, so the link has to call it before it reads the
    // setting and opens the port.
    ASSERT_TRUE(fixture.link->connectAirCase([&] {
        asked = true;
        AppSettings.AirCaseComPort = server.slavePath();
    }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(fixture.view.stops, 1);
    // Polling was stopped once for the connection and then started again, at 1000 ms after
    // success.
    EXPECT_EQ(fixture.pollingStarts, QList<int>{1000});
    EXPECT_TRUE(DeviceLink.AirCaseConnected && DeviceLink.DeviceConnected);
    EXPECT_FALSE(DeviceLink.TransferModeUsb || DeviceLink.AirDeviceKTV02 || DeviceLink.ProbesConnected);
    ASSERT_TRUE(waitUntil([] { return LiveValues.RawReadingText == QStringLiteral("48.7"); }));

    // Set points from the settings file go out only as whole numbers in range.
    for (const QString &bad : {QStringLiteral("12|AF"), QStringLiteral("abc"), QStringLiteral("-1"),
                               QStringLiteral("4096"), QStringLiteral("1.5"), QString()}) {
        SCOPED_TRACE(bad.toStdString());
        // "12|AF" would put a second command on the line, and 4096 is already too large. An empty
        // setting is refused as well, not sent as a command without a number.
        EXPECT_FALSE(fixture.link->sendAirCaseFilling(bad));
    }
    // One message for each of the six values that were refused.
    EXPECT_EQ(messages.shown().size(), 6);
    EXPECT_TRUE(fixture.link->sendAirCaseFilling(QStringLiteral("110")));
    fixture.link->send("AA|");
    // "AG|", "AD110|" and "AA|" make 3 + 6 + 3 = 12 bytes. The comparison that follows also shows
    // that none of the refused values got onto the line.
    ASSERT_TRUE(waitUntil([&] { return sim.received().size() >= 12; }));
    EXPECT_EQ(sim.received(), QByteArray("AG|AD110|AA|"));
    EXPECT_EQ(sim.setpoint(), 111);
}

// The dosing device and the air test case take raised modem lines for signals of their own: their
// port drops DTR and RTS on opening and never raises them.
TEST(DosingLinkOnPty, ThePortOpensWithDtrAndRtsOff)
{
    {
        SimulatedDosingDevice dosing;
        // Drops whatever earlier tests left in the list, which is shared by the whole program.
        takeModemLineRequests();
        EXPECT_EQ(dosing.link->handshake(Port), DosingDevice::Handshake::Connected);
        // The whole list is compared, so a later request that raised a line would fail the test.
        // Taking it also empties it for the air test case below.
        EXPECT_EQ(takeModemLineRequests(), QStringList({"TIOCMBIC DTR", "TIOCMBIC RTS"}));
    }
    AirCaseSimulator sim;
    StreamPtyServer server(sim, 20);
    ASSERT_TRUE(server.plugIn());
    ScriptedMessages messages;
    LinkFixture fixture;
    ASSERT_TRUE(fixture.link->connectAirCase([&] { AppSettings.AirCaseComPort = server.slavePath(); }));
    fixture.link->send("AA|");
    EXPECT_EQ(takeModemLineRequests(), QStringList({"TIOCMBIC DTR", "TIOCMBIC RTS"}));
    // The pseudo-terminal refuses the modem-line requests, and that refusal must not be reported
    // as a port that could not be opened.
    EXPECT_TRUE(messages.texts().isEmpty()) << "a port without modem lines is no failed open";
}

TEST(AirCase, APortThatCannotBeOpenedLeavesNothingConnectedAndThePollingOn)
{
    ScriptedMessages messages;
    LinkFixture fixture;
    AppSettings.AirCaseComPort = QStringLiteral("/nonexistent/ttyS99");
    // The callback is empty here, so the link has to cope without one and use the port already in
    // the settings.
    EXPECT_FALSE(fixture.link->connectAirCase({}));
    EXPECT_FALSE(DeviceLink.AirCaseConnected);
    EXPECT_FALSE(DeviceLink.DeviceConnected);
    // After a failure polling goes on at 500 ms, not at the 1000 ms that follow a connection.
    EXPECT_EQ(fixture.pollingStarts, QList<int>{500});
    ASSERT_EQ(messages.texts().size(), 1);
    // The message has to name the port, so the user can see which setting to change.
    EXPECT_TRUE(messages.texts().at(0).contains(QStringLiteral("/nonexistent/ttyS99")));
}
