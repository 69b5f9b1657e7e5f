#include "instruments/Ktv02Link.h"

#include "common/LiveValues.h"
#include "common/TextForms.h"
#include "instruments/RadioLink.h"
#include "instruments/SerialPortStream.h"
#include "platform/SerialNameSpace.h"

#include <exception>

namespace {

constexpr int ReadIntervalMs = 50;
const QByteArray Sync("\x55\xAA", 2);

std::unique_ptr<ByteStream> openSerialPort(const QString &portName, int baudRate)
{
    return SerialPortStream::opened(SerialNameSpace::portPath(SerialNameSpace::portNumber(portName)), baudRate);
}

} // namespace

Ktv02Link::Ktv02Link(StreamOpener opener)
    : m_opener(opener ? std::move(opener) : StreamOpener(openSerialPort))
{
    m_readTimer.setInterval(ReadIntervalMs);
    QObject::connect(&m_readTimer, &QTimer::timeout, [this] { pump(); });
}

Ktv02Link::~Ktv02Link()
{
    stop();
}

bool Ktv02Link::start(const QString &portName)
{
    stop();
    // A port that cannot be opened is given up after a few tries: the next tick tries again.
    for (int attempt = 0; attempt < OpenAttempts && !active(); ++attempt)
        m_stream = m_opener(portName, BaudRate);
    if (!active()) {
        m_stream.reset();
        return false;
    }
    m_stream->discardInput();
    if (!m_stream->write(QByteArray("\x55\xAA\x01", 3))) {
        stop();
        return false;
    }
    m_readTimer.start();
    return true;
}

bool Ktv02Link::active() const
{
    return m_stream && m_stream->isOpen() && !m_stream->failed();
}

void Ktv02Link::stop()
{
    m_readTimer.stop();
    if (m_stream)
        m_stream->close();
    m_stream.reset();
    m_buffer.clear();
}

void Ktv02Link::pump()
{
    if (!active()) {
        m_readTimer.stop();
        return;
    }
    for (int reads = 0; reads < 32; ++reads) {
        const QByteArray chunk = m_stream->read(0);
        if (chunk.isEmpty())
            break;
        m_buffer.append(chunk);
        // Noise between blocks is skipped; memory stays bounded whatever the line carries.
        for (;;) {
            const qsizetype sync = m_buffer.indexOf(Sync);
            if (sync < 0) {
                m_buffer = m_buffer.right(1);
                break;
            }
            m_buffer.remove(0, sync);
            if (m_buffer.size() < BlockBytes)
                break;
            if (const std::optional<double> value = readingOfBlock(m_buffer.left(BlockBytes)))
                LiveValues.AirSerialReading = TextForms::formatShortest(*value);
            m_buffer.remove(0, BlockBytes);
        }
    }
}

std::optional<double> Ktv02Link::readingOfBlock(const QByteArray &block)
{
    if (block.size() < BlockBytes)
        return std::nullopt;
    try {
        return parseValueText(RadioLink::HexToStr(QString::fromLatin1(block.mid(4, 5).toHex())));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<double> Ktv02Link::parseValueText(const QString &text)
{
    return TextForms::parseNumber(TextForms::fromDeviceDecimals(text).trimmed());
}
