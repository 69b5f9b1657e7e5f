#include "instruments/KellerProtocol.h"
#include "ScriptedQuietClock.h"
#include "instruments/ByteStream.h"
#include "instruments/KellerBus.h"

#include <QElapsedTimer>
#include <QThread>
#include <deque>
#include <gtest/gtest.h>

using namespace KellerProtocol;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A converter in memory: answers each request with the bytes a test gives for it.
class ScriptedStream final : public ByteStream {
public:
    std::function<QByteArray(const QByteArray &)> answer;
    bool echo = false;
    bool failOnRead = false;
    QList<QByteArray> written;
    QList<qint64> writtenAtNs;
    QElapsedTimer clock;

    bool isOpen() const override { return m_open; }
    bool write(const QByteArray &data) override
    {
        written.append(data);
        if (!clock.isValid())
            clock.start();
        writtenAtNs.append(clock.nsecsElapsed());
        if (echo)
            m_pending += data;
        if (answer && data.size() > 1)
            m_pending += answer(data);
        return true;
    }
    QByteArray read(int timeoutMs) override
    {
        if (failOnRead) {
            m_failed = true;
            m_open = false;
            return {};
        }
        if (m_pending.isEmpty()) {
            QThread::msleep(static_cast<unsigned long>(timeoutMs));
            return {};
        }
        // Bytes trickle in as over a slow line: a reply may arrive in pieces.
        const QByteArray piece = m_pending.left(3);
        m_pending.remove(0, 3);
        return piece;
    }
    void discardInput() override { m_pending.clear(); }
    bool failed() const override { return m_failed; }
    void close() override { m_open = false; }

private:
    QByteArray m_pending;
    bool m_open = true;
    bool m_failed = false;
};

struct BusOnScript {
    ScriptedStream *stream = nullptr;
    KellerBus bus{[this](int, int, int) {
        auto s = std::make_unique<ScriptedStream>();
        stream = s.get();
        return s;
    }};
    explicit BusOnScript(bool echo = false, std::function<QByteArray(const QByteArray &)> answer = {})
    {
        bus.OpenComExt(5, 20, 9600, 0);
        stream->echo = echo;
        stream->answer = std::move(answer);
    }
};

} // namespace

TEST(KellerProtocol, CrcAndRequestFramesMatchTheDocumentedFrames)
{
    EXPECT_EQ(crc16("123456789"), 0x4B37);
    const struct {
        quint8 address, function;
        int parameter; // -1: none
        const char *frame;
    } cases[] = {
        {250, 48, -1, "FA 30 04 43"},  {1, 48, -1, "01 30 34 00"},    {2, 48, -1, "02 30 C4 00"},
        {3, 48, -1, "03 30 54 01"},    {4, 48, -1, "04 30 64 03"},    {1, 30, 81, "01 1E 51 5C E8"},
        {2, 30, 81, "02 1E 51 5C 18"}, {3, 30, 81, "03 1E 51 9C 49"}, {4, 30, 81, "04 1E 51 5D F8"},
        {1, 100, 1, "01 64 01 00 CB"}, {2, 100, 1, "02 64 01 00 3B"}, {3, 100, 1, "03 64 01 C0 6A"},
        {4, 100, 1, "04 64 01 01 DB"}, {1, 73, 1, "01 49 01 50 D6"},  {1, 73, 3, "01 49 03 91 57"},
        {1, 73, 4, "01 49 04 53 16"},  {2, 73, 1, "02 49 01 50 26"},  {3, 73, 1, "03 49 01 90 77"},
        {4, 73, 1, "04 49 01 51 C6"},  {1, 69, -1, "01 45 D3 C1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame);
        const QByteArray parameters = c.parameter < 0 ? QByteArray() : QByteArray(1, static_cast<char>(c.parameter));
        EXPECT_EQ(request(c.address, c.function, parameters).toHex(' ').toUpper(), QByteArray(c.frame));
    }
}

TEST(KellerBus, DecodesTheDocumentedReplies)
{
    QByteArray reply;
    BusOnScript s(false, [&reply](const QByteArray &) { return reply; });

    reply = hex("01 30 05 14 0A 14 0A 00 EE C4");
    quint8 cls = 0, group = 0, year = 0, week = 0, buffer = 0, state = 9;
    ASSERT_EQ(s.bus.F48(1, cls, group, year, week, buffer, state), 0);
    EXPECT_EQ(std::vector<int>({cls, group, year, week, buffer, state}), std::vector<int>({5, 20, 10, 20, 10, 0}));

    const struct {
        int address, channel;
        const char *frame;
        float value;
        int state;
    } channels[] = {
        {1, 1, "01 49 3F 80 00 00 00 5C 38", 1.0f, 0},    {1, 1, "01 49 41 29 02 DE 00 AA C9", 10.5632f, 0},
        {1, 1, "01 49 3C 4C CC CD 00 A3 D7", 0.0125f, 0}, {1, 3, "01 49 41 AC 00 00 00 C6 18", 21.5f, 0},
        {1, 1, "01 49 3F 80 00 00 02 9D B9", 1.0f, 2}, // an error bit of P1 does not fail the call
    };
    for (const auto &c : channels) {
        SCOPED_TRACE(c.frame);
        reply = hex(c.frame);
        float value = 0;
        quint8 st = 0xFF;
        ASSERT_EQ(s.bus.F73(c.address, c.channel, value, st), 0);
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(st, c.state);
    }

    const struct {
        int address;
        const char *frame;
        float bar;
    } coefficients[] = {{1, "01 1E 41 20 00 00 3E BC", 10.0f}, {2, "02 1E 40 40 00 00 EF BD", 3.0f}};
    for (const auto &c : coefficients) {
        SCOPED_TRACE(c.frame);
        reply = hex(c.frame);
        float value = 0;
        ASSERT_EQ(s.bus.F30(c.address, 81, value), 0);
        EXPECT_FLOAT_EQ(value, c.bar);
    }

    reply = hex("01 64 00 01 E2 40 00 EE 93");
    quint8 bytes[5] = {};
    ASSERT_EQ(s.bus.F100(1, 1, bytes), 0);
    EXPECT_EQ(int32FromBytes(QByteArray(reinterpret_cast<const char *>(bytes), 4)), 123456);
    reply = hex("01 64 80 00 00 01 00 AA 03");
    ASSERT_EQ(s.bus.F100(1, 1, bytes), 0);
    EXPECT_LT(int32FromBytes(QByteArray(reinterpret_cast<const char *>(bytes), 4)), 0);

    reply = hex("01 45 00 01 E2 40 95 D4");
    qint32 serial = 0;
    ASSERT_EQ(s.bus.F69(1, serial), 0);
    EXPECT_EQ(serial, 123456);
}

TEST(KellerBus, RefusesBadRepliesWithTheLibraryCodesAndKeepsTheOutputs)
{
    const struct {
        const char *what;
        const char *reply;
        int status;
    } cases[] = {
        {"exception not initialised", "01 C9 20 88 77", 32},
        {"wrong CRC", "01 49 3F 80 00 00 00 5C 39", KellerBus::BadReply},
        {"wrong address", "02 49 3F 80 00 00 00 5C 38", KellerBus::BadReply},
        {"wrong function", "01 4A 3F 80 00 00 00 5C 38", KellerBus::BadReply},
        {"garbage", "FF FF FF FF FF FF FF FF FF", KellerBus::BadReply},
        {"short", "01 49 3F 80", KellerBus::Timeout},
        {"truncated", "01 49 3F 80 00 00 00", KellerBus::Timeout},
        {"nothing", "", KellerBus::Timeout},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BusOnScript s(false, [&c](const QByteArray &) { return hex(c.reply); });
        float value = 7.0f;
        quint8 state = 7;
        EXPECT_EQ(s.bus.F73(1, 1, value, state), c.status);
        EXPECT_EQ(value, 7.0f);
        EXPECT_EQ(state, 7);
    }
    BusOnScript exception(false, [](const QByteArray &) { return hex("01 E4 02 C1 EA"); });
    quint8 bytes[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(exception.bus.F100(1, 1, bytes), 2);
    EXPECT_EQ(bytes[0], 1);
}

// A probe or a noisy bus may answer any call with an exception frame whose code is 0: the call
// fails, and the outputs keep their values.
TEST(KellerBus, AnExceptionWithCodeZeroIsAFailedCall)
{
    QByteArray reply;
    BusOnScript s(false, [&reply](const QByteArray &) { return reply; });
    quint8 out[6] = {7, 7, 7, 7, 7, 7};
    float value = 7.0f;
    qint32 serial = 7;
    const struct {
        const char *frame;
        std::function<int()> call;
    } cases[] = {
        {"01 B0 00 C0 55", [&] { return s.bus.F48(1, out[0], out[1], out[2], out[3], out[4], out[5]); }},
        {"01 9E 00 60 48", [&] { return s.bus.F30(1, 81, value); }},
        {"01 C9 00 50 76", [&] { return s.bus.F73(1, 1, value, out[0]); }},
        {"01 C5 00 50 73", [&] { return s.bus.F69(1, serial); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame);
        reply = hex(c.frame);
        ASSERT_EQ(parseReply(reply, 1, static_cast<quint8>(reply.at(1)) & 0x7F).outcome, Reply::Exception)
            << "a well-formed exception frame";
        EXPECT_EQ(c.call(), KellerBus::BadReply);
    }
    EXPECT_EQ(std::vector<int>(std::begin(out), std::end(out)), std::vector<int>(6, 7));
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(serial, 7);
}

TEST(KellerBus, WithEchoTheRequestMustComeBackBeforeTheReply)
{
    // Detected when the port opens: the test byte came back.
    {
        BusOnScript detect;
        EXPECT_FALSE(detect.bus.echoOn());
    }
    KellerBus bus([](int, int, int) {
        auto s = std::make_unique<ScriptedStream>();
        s->echo = true;
        s->answer = [](const QByteArray &request) {
            return request.size() > 1 ? hex("01 49 3F 80 00 00 00 5C 38") : QByteArray();
        };
        return s;
    });
    ASSERT_EQ(bus.OpenComExt(5, 20, 9600, 0), 0);
    EXPECT_TRUE(bus.echoOn());
    float value = 0;
    quint8 state = 0;
    EXPECT_EQ(bus.F73(1, 1, value, state), 0);
    EXPECT_FLOAT_EQ(value, 1.0f);

    // Only the echo and no device answer: a timeout, never the echo taken for a reply.
    KellerBus silent([](int, int, int) {
        auto s = std::make_unique<ScriptedStream>();
        s->echo = true;
        return s;
    });
    silent.OpenComExt(5, 20, 9600, 0);
    EXPECT_EQ(silent.F73(1, 1, value, state), KellerBus::Timeout);
}

TEST(KellerBus, PortStatesGiveTheirCodes)
{
    KellerBus closed([](int, int, int) { return std::unique_ptr<ByteStream>(); });
    float value = 0;
    quint8 state = 0;
    EXPECT_EQ(closed.OpenComExt(5, 100, 9600, 0), KellerBus::GeneralError);
    EXPECT_EQ(closed.F73(1, 1, value, state), KellerBus::GeneralError);

    BusOnScript broadcast;
    EXPECT_EQ(broadcast.bus.F73(0, 1, value, state), KellerBus::Broadcast);

    // A read error: the port is closed at once and further calls fail without touching it.
    BusOnScript vanished;
    vanished.stream->failOnRead = true;
    EXPECT_EQ(vanished.bus.F73(1, 1, value, state), KellerBus::ReceiveError);
    EXPECT_FALSE(vanished.bus.isOpen());
    EXPECT_EQ(vanished.bus.F73(1, 1, value, state), KellerBus::GeneralError);
}

TEST(KellerBus, LeavesTheDeviceHalfAMillisecondAfterItsReply)
{
    BusOnScript s(false, [](const QByteArray &) { return hex("01 49 3F 80 00 00 00 5C 38"); });
    s.stream->writtenAtNs.clear();
    s.stream->written.clear();
    float value = 0;
    quint8 state = 0;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(s.bus.F73(1, 1, value, state), 0);
    for (int i = 1; i < s.stream->writtenAtNs.size(); ++i)
        EXPECT_GE(s.stream->writtenAtNs[i] - s.stream->writtenAtNs[i - 1], 500000);
}

// The bus reads the time since the reply once: a reading that lies past the quiet time, even by a
// hair, or a clock that moves on between two readings never makes the pause negative (an endless
// sleep once cast).
TEST(KellerBus, TheQuietTimeAfterAReplyNeverTurnsIntoAnEndlessPause)
{
    constexpr qint64 Quiet = KellerBus::QuietAfterReplyNs;
    const struct {
        const char *what;
        std::deque<qint64> readings; // after the reply at 0
        QList<qint64> sleptUs;
    } cases[] = {
        {"over by 1 us", {Quiet + 1000}, {}},
        {"over by 2 us", {Quiet + 2000}, {}},
        {"over by 1 s", {Quiet + 1000000000}, {}},
        {"1 us left, over by 2 us a moment later", {Quiet - 1000, Quiet + 2000}, {1}},
        {"1 us left, over by 1 s a moment later", {Quiet - 1000, Quiet + 1000000000}, {1}},
        {"100 us after the reply", {100000}, {(Quiet - 100000) / 1000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BusOnScript s(false, [](const QByteArray &) { return hex("01 49 3F 80 00 00 00 5C 38"); });
        ScriptedQuietClock quiet;
        s.bus.setQuietClock(quiet.clock());
        float value = 0;
        quint8 state = 0;
        ASSERT_EQ(s.bus.F73(1, 1, value, state), 0); // the reply at 0
        quiet.readings = c.readings;
        ASSERT_EQ(s.bus.F73(1, 1, value, state), 0);
        EXPECT_EQ(quiet.sleptUs, c.sleptUs);
    }
}
