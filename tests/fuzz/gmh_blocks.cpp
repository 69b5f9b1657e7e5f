// The GMH air-pressure instrument: every reply to the value and unit requests, block by block,
// and the value decoders on their own. A flag lets the driver put valid checksums on the blocks,
// so the decoding behind them is reached.
#include "FuzzSupport.h"
#include "ScriptedPort.h"

#include "instruments/GmhLink.h"
#include "instruments/GmhProtocol.h"

namespace {

// Puts the right checksum on every whole block of `bytes`.
QByteArray withChecksums(QByteArray bytes)
{
    for (qsizetype at = 0; at + 2 < bytes.size(); at += 3)
        bytes[at + 2] = static_cast<char>(GmhProtocol::crc(quint8(bytes[at]), quint8(bytes[at + 1])));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const quint8 a = input.ConsumeIntegral<quint8>(), b = input.ConsumeIntegral<quint8>();
    const quint8 c = input.ConsumeIntegral<quint8>(), d = input.ConsumeIntegral<quint8>();
    (void)GmhProtocol::decode16(a, b);
    (void)GmhProtocol::decode32(a, b, c, d);

    auto replies = std::make_shared<std::deque<QByteArray>>();
    std::deque<std::pair<int, int>> calls; // address, code
    while (input.remaining_bytes() > 0 && calls.size() < 8) {
        const int address = input.ConsumeIntegralInRange(0, 255);
        const int code = input.ConsumeBool() ? GmhProtocol::ReadValue : GmhProtocol::ReadUnit;
        const bool checksums = input.ConsumeBool();
        QByteArray reply = takeBytes(input, 18);
        replies->push_back(checksums ? withChecksums(reply) : reply);
        calls.emplace_back(address, code);
    }
    GmhLink link([replies](int, int) { return std::make_unique<ScriptedPort>(replies); });
    link.setReplyDeadlineMs(1000);
    for (const auto &[address, code] : calls) {
        if (link.GMH_OpenCom(1) != GmhLink::Ok)
            break;
        qint16 priority = 0;
        double value = 0;
        qint32 integer = 0;
        link.GMH_Transmit(address, code, priority, value, integer);
        QString unit;
        if (code == GmhProtocol::ReadUnit)
            link.GMH_GetUnit(integer, unit);
    }
    return 0;
}
