// The KELLER bus: every reply a converter may deliver, checked against its request, and the
// values the calls take out of it. The input is a series of exchanges; each names the call, may
// let the driver put the right CRC on the reply (so the decoding behind the CRC is reached) and
// gives the bytes the converter answers, possibly with the echo of the request first.
#include "FuzzSupport.h"
#include "ScriptedQuietClock.h"

#include "instruments/ByteStream.h"
#include "instruments/KellerBus.h"
#include "instruments/KellerProtocol.h"

#include <deque>

namespace {

// A converter in memory: answers each request with the next scripted reply; once the script is
// used up it has gone away, so no call waits for a deadline.
class ScriptedConverter final : public ByteStream {
public:
    std::deque<QByteArray> replies;
    bool echo = false;

    bool isOpen() const override { return m_open; }
    bool write(const QByteArray &data) override
    {
        if (data.size() == 1) {
            // The echo test at opening: a converter without echo answers with a stray byte here,
            // so the test ends at once instead of after its wait.
            m_pending += echo ? data : QByteArray(1, '\0');
            return true;
        }
        if (replies.empty()) {
            m_open = false;
            return false;
        }
        m_pending += (echo ? data : QByteArray()) + replies.front();
        replies.pop_front();
        return true;
    }
    QByteArray read(int) override
    {
        if (m_pending.isEmpty()) {
            m_open = false;
            return {};
        }
        return std::exchange(m_pending, {});
    }
    void discardInput() override { m_pending.clear(); }
    bool failed() const override { return !m_open; }
    void close() override { m_open = false; }

private:
    QByteArray m_pending;
    bool m_open = true;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);

    // The parser on its own, for every function and address.
    const QByteArray raw = takeBytes(input, 64);
    const quint8 functions[] = {KellerProtocol::Initialise,        KellerProtocol::ReadCoefficient,
                                KellerProtocol::ReadSerialNumber,  KellerProtocol::ReadChannel,
                                KellerProtocol::ReadConfiguration, 0xFF};
    for (const quint8 function : functions) {
        for (quint8 address : {quint8(0), quint8(1), quint8(250)}) {
            const KellerProtocol::Reply reply = KellerProtocol::parseReply(raw, address, function);
            if (reply.outcome == KellerProtocol::Reply::Ok && reply.data.size() >= 4) {
                (void)KellerProtocol::floatFromBytes(reply.data);
                (void)KellerProtocol::int32FromBytes(reply.data);
            }
        }
    }

    // The calls of the bus over a converter that answers from the input.
    const bool echo = input.ConsumeBool();
    std::deque<QByteArray> replies;
    std::deque<int> calls;
    while (input.remaining_bytes() > 0 && replies.size() < 16) {
        const int call = input.ConsumeIntegralInRange(0, 5);
        const bool withCrc = input.ConsumeBool();
        QByteArray reply = takeBytes(input, 24);
        if (withCrc)
            reply = KellerProtocol::withCrc(reply);
        calls.push_back(call);
        replies.push_back(reply);
    }
    ScriptedConverter *converter = nullptr;
    // The quiet time after each reply passes on the tests' clock, not in real time.
    ScriptedQuietClock quiet;
    KellerBus bus([&](int, int, int) {
        auto stream = std::make_unique<ScriptedConverter>();
        stream->echo = echo;
        stream->replies = replies;
        converter = stream.get();
        return stream;
    });
    bus.setQuietClock(quiet.clock());
    if (bus.OpenComExt(1, 0, 9600, 0) != KellerBus::Ok)
        return 0;
    for (const int call : calls) {
        const int address = 1 + call % 2;
        quint8 a, b, c, d, e, f;
        quint8 configuration[5];
        float value = 0;
        qint32 serial = 0;
        switch (call) {
        case 0:
            bus.F48(address, a, b, c, d, e, f);
            break;
        case 1:
            bus.F30(address, 64, value);
            break;
        case 2:
            bus.F100(address, 0, configuration);
            break;
        case 3:
            bus.F73(address, 1, value, a);
            break;
        case 4:
            bus.F69(address, serial);
            break;
        default:
            (void)bus.readPressureAndTemperature(address);
            break;
        }
        if (!bus.isOpen())
            break;
    }
    return 0;
}
