// The serial air-pressure instrument KTV02: the byte stream it sends, in reads of any size, cut
// into blocks and read as values, and the value text on its own.
#include "FuzzSupport.h"

#include "common/LiveValues.h"
#include "instruments/ByteStream.h"
#include "instruments/Ktv02Link.h"

#include <deque>

namespace {

// The instrument's line: each read hands over the next piece of the input.
class Trickle final : public ByteStream {
public:
    explicit Trickle(std::deque<QByteArray> pieces)
        : m_pieces(std::move(pieces))
    {
    }
    bool isOpen() const override { return true; }
    bool write(const QByteArray &) override { return true; }
    QByteArray read(int) override
    {
        if (m_pieces.empty())
            return {};
        QByteArray piece = m_pieces.front();
        m_pieces.pop_front();
        return piece;
    }
    void discardInput() override {}
    bool failed() const override { return false; }
    void close() override {}

private:
    std::deque<QByteArray> m_pieces;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    (void)Ktv02Link::parseValueText(takeText(input, 16));
    (void)Ktv02Link::readingOfBlock(takeBytes(input, 12));

    std::deque<QByteArray> pieces;
    while (input.remaining_bytes() > 0 && pieces.size() < 64) {
        // A block starts with 55 AA: the driver may put it there so whole blocks are common.
        QByteArray piece = input.ConsumeBool() ? QByteArray("\x55\xAA", 2) : QByteArray();
        piece += takeBytes(input, 32);
        pieces.push_back(piece);
    }
    Ktv02Link link([&](const QString &, int) { return std::make_unique<Trickle>(pieces); });
    if (!link.start(QStringLiteral("COM1")))
        return 0;
    for (int turn = 0; turn < 3; ++turn)
        link.pump();
    LiveValues.AirSerialReading.clear();
    return 0;
}
