/*
 * Tests the air pressure devices: the GMH instrument and the KTV02 on serial ports, and the KTV03
 * reached through a radio library. Frame decoding and text parsing are checked on literal bytes,
 * the GMH link on ports in memory, and the whole path on a pseudo terminal, where one
 * DevicePoller::tick searches and connects and later ones read and show the value. Test and
 * program share the global records DeviceLink and LiveValues. AirFixture resets both in its
 * constructor, so a test sets its mode flags after it has built the fixture.
 */
#include "GmhSimulator.h"
#include "Ktv02Simulator.h"
#include "RecordingPollerView.h"
#include "ScriptedMessages.h"
#include "StreamPtyServer.h"
#include "WaitUntil.h"
#include "common/DebugLog.h"
#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/Lookups.h"
#include "instruments/AirDeviceLinks.h"
#include "instruments/DevicePoller.h"
#include "instruments/GmhProtocol.h"
#include "instruments/KellerBus.h"
#include "platform/SerialNameSpace.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A port in memory that hands out its input one byte per read, so every reply arrives split.
class TricklePort final : public ByteStream {
public:
    // Queued by each write, whatever the request was, so a test sets it before the link transmits.
    QByteArray reply;
    QByteArray sent;
    QByteArray incoming;

    bool isOpen() const override { return true; }
    bool write(const QByteArray &data) override
    {
        sent += data;
        // The reply is queued at the write, so input that a link discards before its request
        // cannot take it away.
        incoming += reply;
        return true;
    }
    QByteArray read(int) override
    {
        // On an empty buffer left(1) is empty too: the read returns no bytes, and the link has to
        // run into its deadline.
        const QByteArray one = incoming.left(1);
        incoming.remove(0, one.size());
        return one;
    }
    void discardInput() override { incoming.clear(); }
    bool failed() const override { return false; }
    void close() override {}
};

// The poller over a recording view, the air device links and a fixed name space.
struct AirFixture {
    // The poller borrows view, bus and air and is declared after them, so it is destroyed first.
    // The callbacks capture this, so a fixture has to stay where it was built.
    RecordingPollerView view;
    KellerBus bus;
    std::unique_ptr<AirDeviceLinks> air;
    QMap<QString, QString> entries;
    std::unique_ptr<DevicePoller> poller;
    FakeRadioLibrary *radio = nullptr;

    AirFixture()
    {
        DeviceLink.reset();
        LiveValues.reset();
        auto fake = std::make_unique<FakeRadioLibrary>();
        radio = fake.get();
        // Empty openers leave the links to open the path that servePort puts into the environment.
        // The name space is read through a callback, so a change of entries reaches the next
        // search.
        air = std::make_unique<AirDeviceLinks>(std::move(fake), GmhLink::StreamOpener{}, Ktv02Link::StreamOpener{},
                                               [this] { return entries; });
        DevicePoller::Devices devices;
        devices.bus = &bus;
        devices.air = air.get();
        poller = std::make_unique<DevicePoller>(view, devices, [this] { return entries; });
        // The hooks call the poller, so they are set last. Radio status texts then land in
        // view.status, and a stop request shows in view.stops.
        air->Radio.setHooks({[this](DeviceStatus s) { poller->showStatus(s); }, [this] { view.stopPolling(); }});
    }
    void servePort(int number, const QString &path, const QString &name)
    {
        // For port 8 this gives "8=path" and an entry that leads to COM8. The search needs both:
        // the entry to find the port, the variable to open it.
        qputenv("PELODP_COM_PORTS", QStringLiteral("%1=%2").arg(number).arg(path).toLocal8Bit());
        entries = {{name, QStringLiteral("COM%1").arg(number)}};
    }
};

} // namespace

TEST(GmhProtocol, FramesOfThePublicProtocol)
{
    // Address 1 goes out complemented as FE. Code 0 fits in one block of two bytes and a check
    // byte; code 202 (0xCA) needs a second block, which starts with its complement 35.
    EXPECT_EQ(GmhProtocol::request(1, 0), hex("FE 00 3D"));
    EXPECT_EQ(GmhProtocol::request(1, 202), hex("FE F2 ED 35 00 47"));

    struct Case {
        const char *frame;
        bool isError;
        int errorCode;
        double number;
        int decimals;
    };
    // In the first frame the value bytes are 71 00 and F7 80. The complement of F7 is 08, so the
    // low half is 0x0880 = 2176. The complement of 71 is 8E, whose upper five bits are 17, and 17
    // - 15 = 2 decimals give 21.76.
    const Case values[] = {
        {"FE 05 26 71 00 48 F7 80 09", false, 0, 21.76, 2},
        {"FE 05 26 72 FF 84 00 FC 05", false, 0, -0.04, 2},
        {"FE 05 26 79 00 E0 D8 94 08", false, 0, 1013.2, 1},
        {"FE 05 26 7A FF 2C 00 E7 44", false, 0, -2.5, 1},
        {"FE 0D 1E 70 F6 91 DF ED 0B", true, GmhProtocol::NoSensor, 0, 0},
    };
    for (const Case &c : values) {
        SCOPED_TRACE(c.frame);
        const QByteArray f = hex(c.frame);
        // Each block of three bytes ends in its own check byte, which is why the value bytes below
        // come from places 3, 4, 6 and 7.
        for (qsizetype i = 0; i < f.size(); i += 3)
            EXPECT_TRUE(GmhProtocol::blockValid(f, i));
        const auto b = [&f](int i) { return static_cast<quint8>(f.at(i)); };
        const GmhProtocol::Value v = GmhProtocol::decode32(b(3), b(4), b(6), b(7));
        EXPECT_EQ(v.isError, c.isError);
        EXPECT_EQ(v.errorCode, c.errorCode);
        EXPECT_DOUBLE_EQ(v.number, c.number);
        // The simulator's replies are the same frames.
        EXPECT_EQ(
            c.isError ? GmhProtocol::errorReply(1, c.errorCode) : GmhProtocol::valueReply(1, c.number, c.decimals), f);
    }
    const QByteArray code176 = hex("FE F5 F8 4F 00 67 BF 30 E3");
    // BF 30 becomes 0x4030: the top two bits give one decimal, the rest is 48, and (48 - 2048) /
    // 10 = -200.0. FF 01 has the raw value 1, which serves as the unit code.
    EXPECT_DOUBLE_EQ(GmhProtocol::decode16(0xBF, 0x30).number, -200.0);
    EXPECT_EQ(GmhProtocol::longCodeReply(1, 202, 1), hex("FE F5 F8 35 00 47 FF 01 2F"));
    EXPECT_EQ(GmhProtocol::decode16(0xFF, 0x01).raw, 1);
    EXPECT_TRUE(GmhProtocol::blockValid(code176, 6));
    EXPECT_FALSE(GmhProtocol::blockValid(hex("FE 05 26 79 00 E0 D8 94 09"), 6));
}

// A value fills both outputs, an error code goes into integer alone, and a bad or missing reply
// leaves both as they were, which the starting values 7 and 5 make visible.
TEST(GmhLink, TransmitReturnsValuesAndRefusesErrorsAndBadFrames)
{
    struct Case {
        const char *name;
        int code;
        QByteArray reply;
        int status;
        double value;
        int integer;
    };
    // The 16-bit error codes begin at 0x3FE0. One below, 0x3FDF = 16351 is still a number: 16351 -
    // 2048 = 14303. The reply from another address carries a correct check byte, so it is the
    // address that gets it refused.
    const Case cases[] = {
        {"value, split into single bytes", 0, hex("FE 05 26 79 00 E0 D8 94 08"), GmhLink::Ok, 1013.2, 1013},
        {"unit code", 202, hex("FE F5 F8 35 00 47 FF 01 2F"), GmhLink::Ok, -2047, 1},
        {"no sensor is an error", 0, hex("FE 0D 1E 70 F6 91 DF ED 0B"), GmhLink::DeviceError, 7, 16365},
        {"a decimal point 15 places off gives no reading", 0, hex("FE 05 26 FF 31 BF 00 00 FF"), GmhLink::BadReply, 7,
         5},
        {"16-bit error code", 202, GmhProtocol::longCodeReply(1, 202, 0x3FE0), GmhLink::DeviceError, 7, 0x3FE0},
        {"16-bit value below the error codes", 176, GmhProtocol::longCodeReply(1, 176, 0x3FDF), GmhLink::Ok, 14303,
         0x3FDF},
        {"bad check byte", 0, hex("FE 05 26 79 00 E0 D8 94 09"), GmhLink::BadReply, 7, 5},
        {"another address", 0, hex("FD 05") + QByteArray(1, char(GmhProtocol::crc(0xFD, 0x05))), GmhLink::BadReply, 7,
         5},
        {"short reply", 0, hex("FE 05 26 79 00"), GmhLink::Timeout, 7, 5},
        {"noise", 0, QByteArray(4096, '\x5A'), GmhLink::BadReply, 7, 5},
        {"no reply", 0, {}, GmhLink::Timeout, 7, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TricklePort *port = nullptr;
        GmhLink link([&port, &c](int, int) {
            auto stream = std::make_unique<TricklePort>();
            stream->reply = c.reply;
            port = stream.get();
            return stream;
        });
        ASSERT_EQ(link.GMH_OpenCom(3), GmhLink::Ok);
        qint16 priority = 0;
        double value = 7;
        qint32 integer = 5;
        EXPECT_EQ(link.GMH_Transmit(1, c.code, priority, value, integer), c.status);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(integer, c.integer);
        EXPECT_EQ(port->sent, GmhProtocol::request(1, c.code));
    }
    GmhLink closed;
    qint16 p;
    double v;
    qint32 i;
    EXPECT_EQ(closed.GMH_Transmit(1, 0, p, v, i), GmhLink::NotOpen);
}

// A GMH read whose unit request fails still has its value, marked as a read without a unit: the
// polling shows nothing in that tick, the air run takes the value.
TEST(GmhLink, AReadWhoseUnitRequestFailsIsMarked)
{
    // The two runs differ in the answer to code 202 alone: unit code 1 in the first, error code
    // 0x3FE0 in the second. The value has to be the same in both.
    for (const bool unitAnswers : {true, false}) {
        SCOPED_TRACE(unitAnswers ? "unit answered" : "unit refused");
        const QByteArray valueReply = hex("FE 05 26 79 00 E0 D8 94 08"); // 1013.2
        const QByteArray unitReply =
            unitAnswers ? hex("FE F5 F8 35 00 47 FF 01 2F") : GmhProtocol::longCodeReply(1, 202, 0x3FE0);
        AirDeviceLinks air(
            std::make_unique<FakeRadioLibrary>(),
            [&](int, int) {
                // Answers each request with its own reply.
                class RequestPort final : public ByteStream {
                public:
                    // Keyed by the exact request bytes; an unknown request gets an empty reply,
                    // which is silence to the link. A local class cannot capture the test's
                    // variables, so the map is filled from outside.
                    QMap<QByteArray, QByteArray> replies;
                    QByteArray incoming;
                    bool isOpen() const override { return true; }
                    bool write(const QByteArray &data) override
                    {
                        incoming += replies.value(data);
                        return true;
                    }
                    QByteArray read(int) override { return std::exchange(incoming, {}); }
                    void discardInput() override { incoming.clear(); }
                    bool failed() const override { return false; }
                    void close() override {}
                };
                auto port = std::make_unique<RequestPort>();
                port->replies = {{GmhProtocol::request(1, 0), valueReply}, {GmhProtocol::request(1, 202), unitReply}};
                return port;
            },
            Ktv02Link::StreamOpener{}, [] { return QMap<QString, QString>(); });
        ASSERT_TRUE(air.openGmh(3));
        const std::optional<GmhReading> reading = air.readGmh();
        ASSERT_TRUE(reading.has_value());
        EXPECT_DOUBLE_EQ(reading->mbar, 1013.2);
        EXPECT_EQ(reading->unitAnswered, unitAnswers);
    }
}

// Takes the instrument through being found, read, reporting an error, found again and falling
// silent. Each step starts from the state the one before left, so their order matters.
TEST(GmhOnPty, FoundByTheSearchReadAndLostWithoutShowingAnErrorCode)
{
    GmhSimulator sim;
    StreamPtyServer server(sim);
    ASSERT_TRUE(server.plugIn());
    AirFixture f;
    f.servePort(8, server.slavePath(), SerialNameSpace::FtdiConverter);
    DeviceLink.TransferModeUsb = true;
    f.view.status[StatusLabel::LuftSonde] = QStringLiteral("suche ...");
    // The simulator's thread may not run for a while on a loaded machine; a reply ends the wait.
    f.air->Gmh.setReplyDeadlineMs(10000);

    f.poller->tick(); // no probe answers on the bus: the GMH instrument is tried
    ASSERT_TRUE(DeviceLink.AirSerialDeviceConnected);
    EXPECT_TRUE(DeviceLink.DeviceConnected);
    EXPECT_EQ(f.view.status.value(StatusLabel::LuftSonde), QStringLiteral("verbunden "));

    f.poller->tick();
    EXPECT_EQ(f.view.heading, QStringLiteral("Aktueller Messwert Luftdruck:"));
    EXPECT_EQ(f.view.main, QStringLiteral("1013,2 mbar"));
    EXPECT_EQ(f.view.floating, QStringLiteral("1013,2 mbar"));

    sim.setErrorCode(GmhProtocol::NoSensor);
    f.poller->tick();
    EXPECT_EQ(f.view.main, QStringLiteral("-,- mbar"));
    EXPECT_FALSE(DeviceLink.AirSerialDeviceConnected);
    EXPECT_FALSE(DeviceLink.DeviceConnected);
    EXPECT_TRUE(f.view.errors.isEmpty());

    // The next search finds it again on the port that the failed read kept open, with no word of a
    // port that cannot be opened: the probe bus, tried there first, does not find it locked.
    sim.setErrorCode(0);
    f.poller->tick();
    EXPECT_TRUE(DeviceLink.AirSerialDeviceConnected);
    EXPECT_TRUE(f.view.errors.isEmpty()) << f.view.errors.join(QLatin1Char('\n')).toStdString();

    // A silent instrument is not taken for one, and its port is let go.
    sim.setSilent(true);
    f.air->Gmh.setReplyDeadlineMs(GmhLink::ReplyDeadlineMs);
    EXPECT_FALSE(f.air->openGmh(8));
    EXPECT_FALSE(f.air->Gmh.isOpen());
}

// A whole block is nine bytes: the header 55 AA 01 05 and five characters of text. Eight bytes
// give no reading, although "012." could pass for 12.
TEST(Ktv02, BlocksGiveReadingsOnlyWhenWhole)
{
    struct Case {
        const char *name;
        QByteArray block;
        std::optional<double> reading;
    };
    // Header and text are joined at run time because a hex escape takes in the hex digits that
    // follow it: in one literal, \x05 would swallow the 012 behind it.
    const Case cases[] = {
        {"value", QByteArray("\x55\xAA\x01\x05", 4) + "012.3", 12.3},
        {"eight bytes", QByteArray("\x55\xAA\x01\x05", 4) + "012.", std::nullopt},
        {"no number", QByteArray("\x55\xAA\x01\x05", 4) + "ab.cd", std::nullopt},
        {"value with spaces", QByteArray("\x55\xAA\x01\x05", 4) + " 45.6", 45.6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ktv02Link::readingOfBlock(c.block), c.reading);
    }
    EXPECT_EQ(Ktv02Link::parseValueText(QStringLiteral("0012.3")), 12.3);
}

TEST(Ktv02OnPty, StartedByTheSearchReadEveryTickAndLostWithItsPort)
{
    Ktv02Simulator sim;
    StreamPtyServer server(sim, 20);
    ASSERT_TRUE(server.plugIn());
    AirFixture f;
    f.servePort(9, server.slavePath(), SerialNameSpace::SiliconLabsConverter);
    DeviceLink.TransferModeUsb = true;
    DeviceLink.AirDeviceKTV02 = true;
    sim.setPressure(45.6);

    f.poller->tick();
    ASSERT_TRUE(DeviceLink.AirSerialDeviceConnected);
    EXPECT_TRUE(waitUntil([&] { return sim.started(); }));
    EXPECT_EQ(f.view.interval, 500);
    // The doubled 55 and the missing 05 spoil the header; the link has to get past the 20000 bytes
    // and pick up at the next whole block. The reading then arrives without a tick in between.
    server.inject(QByteArray("\x55\x55\xAA\x01", 4) + QByteArray(20000, 'x')); // noise and a broken block
    ASSERT_TRUE(waitUntil([] { return LiveValues.AirSerialReading == QStringLiteral("45,6"); }));
    f.poller->tick();
    EXPECT_EQ(f.view.main, QStringLiteral("46 mbar"));
    EXPECT_EQ(f.view.heading, QStringLiteral("Aktueller Messwert Luftdruck:"));

    // The port and its entry both go, so the tick can neither read on nor find the converter
    // again.
    server.unplug();
    f.entries.clear(); // the bridge left the name space
    f.poller->tick();
    EXPECT_FALSE(DeviceLink.AirSerialDeviceConnected);
    EXPECT_FALSE(DeviceLink.DeviceConnected);
    EXPECT_FALSE(f.air->Ktv02.active());
}

TEST(RadioLink, TextHelpersAndTheSearchReply)
{
    // Pairs of hex digits become characters: 30 is 0, 31 is 1, 32 is 2, 2E is the point, 33 is 3.
    // The first pair that is no hex number ends the text, so 30zz31 keeps just the 0.
    EXPECT_EQ(RadioLink::HexToStr(QStringLiteral("3031322E33")), QStringLiteral("012.3"));
    EXPECT_EQ(RadioLink::HexToStr(QStringLiteral("30zz31")), QStringLiteral("0"));
    EXPECT_EQ(RadioLink::HexToStr(QString()), QString());
    try {
        RadioLink::HexToStr(QStringLiteral("303"));
        ADD_FAILURE() << "odd length accepted";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "HexToStr input length must be an even number");
    }
    EXPECT_EQ(RadioLink::Utf8BufToStr(nullptr), QString());
    char full[RadioLibrary::BufferBytes];
    std::fill(std::begin(full), std::end(full), 'a');
    EXPECT_EQ(RadioLink::Utf8BufToStr(full).size(), RadioLibrary::BufferBytes); // no terminator: no overrun
    // The literal is split because the c of "ck" is a hex digit and would be drawn into the escape
    // \xbc.
    EXPECT_EQ(RadioLink::Utf8BufToStr("Dr\xc3\xbc"
                                      "ck"),
              QStringLiteral("Drück"));

    // The devices of the search are the program-wide record of a found radio device, so both
    // can be seen from one file.
    static_assert(std::is_same_v<decltype(RadioLink::KTV03Devices)::value_type, TDataStructure>);
    // The lines are parted at the carriage return, so the line feed stays at the front of the next
    // name. Without a line end, as in the second call, even the D of the fourth field is not
    // taken.
    const TDataStructure d = RadioLink::parseSearchItem(QStringLiteral("A;B;C;D\r\nKTV03;603412;00:80:25;-61\r\n"));
    EXPECT_EQ(QStringList({d.Field1, d.Field2, d.Field3, d.Field4}), QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(d.SynName, QStringLiteral("\nKTV03"));
    EXPECT_EQ(d.SynSerial, QStringLiteral("603412"));
    EXPECT_EQ(d.SynAdress, QStringLiteral("00:80:25"));
    EXPECT_EQ(d.sysSignal, QStringLiteral("-61"));
    const TDataStructure noLineEnd = RadioLink::parseSearchItem(QStringLiteral("A;B;C;D"));
    EXPECT_TRUE(noLineEnd.Field4.isEmpty());
    EXPECT_TRUE(noLineEnd.SynAdress.isEmpty());
}

// A failed search leaves the connection pending but without an address, and stops the polling
// once. A library that cannot start leaves nothing pending and is shut down again.
TEST(RadioLink, StartMessageOutcomes)
{
    struct Case {
        const char *name;
        int init, search;
        bool pending;
        QString address;
        QString airStatus;
        int stops;
    };
    const Case cases[] = {
        {"found", 0, 0, true, "00:80:25:4A:17:C2", "suche KTV03... ", 0},
        {"search fails", 0, 5, true, "", "nicht gefunden ", 1},
        {"library cannot start", -1, 0, false, "", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DebugLog::clear();
        AirFixture f;
        f.radio->initResult = c.init;
        f.radio->searchResult = c.search;
        f.air->Radio.WMStartup();
        EXPECT_EQ(DeviceLink.KTV03ConnectPending, c.pending);
        EXPECT_EQ(DeviceLink.KTV03Address, c.address);
        EXPECT_EQ(f.view.status.value(StatusLabel::LuftSonde), c.airStatus);
        EXPECT_EQ(f.view.stops, c.stops);
        EXPECT_EQ(f.radio->deInitCalls, c.init != 0 ? 1 : 0);
        if (c.init != 0)
            EXPECT_EQ(DebugLog::lines(), QStringList{"KTV03 NICHT VERBUNDEN---- DEINITIALISIERUNG"});
        else
            EXPECT_EQ(DebugLog::lines().last(), QStringLiteral("SN KTV03:...........") + DeviceLink.KTV03Serial);
    }
}

// The cases build on one another: the replies without a usable value expect 14 mbar because the
// second case left it on the display.
TEST(RadioLink, ReadingsOfTheConnectedDevice)
{
    AirFixture f;
    // Has to come before the tick: its search supplies the address to which the tick connects.
    f.air->Radio.WMStartup();
    DeviceLink.AirDeviceKTV03 = true;
    f.poller->tick(); // connects
    ASSERT_TRUE(DeviceLink.KTV03Connected);
    EXPECT_EQ(f.radio->connectedAddress, QStringLiteral("00:80:25:4A:17:C2"));
    EXPECT_EQ(f.view.interval, 1000);

    struct Case {
        const char *name;
        QString reply;
        QString main;
    };
    // Halves go to the even neighbour, so 12.5 shows 12 where rounding up would show 13. The
    // section call counts from zero and keeps 25 fields.
    const Case cases[] = {
        {"ties go to even, down", FakeRadioLibrary::dataReplyWith(QStringLiteral("12.5")), "12 mbar"},
        {"ties go to even, up", FakeRadioLibrary::dataReplyWith(QStringLiteral("13.5")), "14 mbar"},
        {"25 fields show nothing", FakeRadioLibrary::dataReplyWith(QStringLiteral("99")).section(';', 0, 24),
         "14 mbar"},
        {"empty reply", QString(), "14 mbar"},
        {"a value that is no number", FakeRadioLibrary::dataReplyWith(QStringLiteral("n/a")), "14 mbar"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.radio->dataReply = c.reply;
        f.radio->dataResult = c.reply.isEmpty() ? 3 : 0;
        // Cleared so that its return proves that this tick took the reading path, even when the
        // value stays the same.
        f.view.heading.clear();
        f.poller->tick();
        EXPECT_EQ(f.view.main, c.main);
        EXPECT_EQ(f.view.heading, QStringLiteral("Aktueller Messwert Luftdruck:"));
        EXPECT_TRUE(DeviceLink.KTV03Connected);
    }
    // An unreadable value every tick raises no box at all.
    EXPECT_TRUE(f.view.errors.isEmpty());
}

// With a null library the start leaves nothing pending, so the ticks have nothing to connect to
// although the KTV03 flag is set.
TEST(RadioLink, WithoutALibraryTheProgramRunsWithoutTheRadioDevice)
{
    ScriptedMessages messages;
    RecordingPollerView view;
    // AirFixture would bring a fake library, so the test does without it and makes the reset
    // itself.
    DeviceLink.reset();
    DeviceLink.AirDeviceKTV03 = true;
    AirDeviceLinks air(nullptr, GmhLink::StreamOpener{}, Ktv02Link::StreamOpener{},
                       [] { return QMap<QString, QString>{}; });
    air.Radio.WMStartup();
    EXPECT_FALSE(DeviceLink.KTV03ConnectPending);
    DevicePoller::Devices devices;
    KellerBus bus;
    devices.bus = &bus;
    devices.air = &air;
    DevicePoller poller(view, devices, [] { return QMap<QString, QString>{}; });
    for (int i = 0; i < 5; ++i)
        poller.tick();
    EXPECT_FALSE(DeviceLink.KTV03Connected);
    EXPECT_TRUE(view.errors.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}
