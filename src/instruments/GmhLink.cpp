#include "instruments/GmhLink.h"

#include "instruments/GmhProtocol.h"
#include "instruments/SerialPortStream.h"
#include "platform/SerialNameSpace.h"

#include <QElapsedTimer>
#include <cmath>

namespace {

std::unique_ptr<ByteStream> openSerialPort(int port, int baudRate)
{
    return SerialPortStream::opened(SerialNameSpace::portPath(port), baudRate);
}

quint8 at(const QByteArray &data, qsizetype i)
{
    return static_cast<quint8>(data.at(i));
}

} // namespace

GmhLink::GmhLink(StreamOpener opener)
    : m_opener(opener ? std::move(opener) : StreamOpener(openSerialPort))
{
}

GmhLink::~GmhLink()
{
    GMH_CloseCom();
}

int GmhLink::GMH_OpenCom(int port)
{
    GMH_CloseCom();
    m_stream = m_opener(port, GmhProtocol::BaudRate);
    return isOpen() ? Ok : NotOpen;
}

int GmhLink::GMH_CloseCom()
{
    if (m_stream)
        m_stream->close();
    m_stream.reset();
    return Ok;
}

bool GmhLink::isOpen() const
{
    return m_stream && m_stream->isOpen() && !m_stream->failed();
}

int GmhLink::GMH_Transmit(int address, int code, qint16 &priority, double &value, qint32 &integer)
{
    if (!isOpen())
        return NotOpen;
    m_stream->discardInput();
    if (!m_stream->write(GmhProtocol::request(address, code)))
        return WriteFailed;

    // The header says how many blocks follow; read until they are all there or the deadline passes.
    QByteArray reply;
    qsizetype expected = 3;
    QElapsedTimer elapsed;
    elapsed.start();
    while (reply.size() < expected) {
        const qint64 left = m_replyDeadlineMs - elapsed.elapsed();
        if (left <= 0 || !isOpen())
            return isOpen() ? Timeout : NotOpen;
        reply.append(m_stream->read(static_cast<int>(left)));
        if (expected == 3 && reply.size() >= 3) {
            if (!GmhProtocol::blockValid(reply, 0) || at(reply, 0) != static_cast<quint8>(~address & 0xFF))
                return BadReply;
            expected = 3 + 3 * ((at(reply, 1) & 6) / 2);
        }
    }
    for (qsizetype i = 3; i < expected; i += 3) {
        if (!GmhProtocol::blockValid(reply, i))
            return BadReply;
    }

    GmhProtocol::Value decoded;
    if (code <= 15) {
        if (expected != 9)
            return BadReply;
        decoded = GmhProtocol::decode32(at(reply, 3), at(reply, 4), at(reply, 6), at(reply, 7));
    } else {
        if (expected != 9 || at(reply, 3) != static_cast<quint8>(~code & 0xFF))
            return BadReply;
        decoded = GmhProtocol::decode16(at(reply, 6), at(reply, 7));
    }
    if (decoded.isError) {
        integer = decoded.errorCode;
        return DeviceError;
    }
    // The decimal point may stand 15 places off the display, which makes numbers that no
    // reading has and the integer output cannot hold: such a reply is broken.
    if (code <= 15 && !(std::abs(decoded.number) < 2147483648.0))
        return BadReply;
    priority = 0;
    value = decoded.number;
    integer = code <= 15 ? static_cast<qint32>(decoded.number) : decoded.raw;
    return Ok;
}

int GmhLink::GMH_GetUnit(int unitCode, QString &text)
{
    // The program takes every value as mbar and shows no unit text, so the code is only named.
    text = QStringLiteral("Einheit %1").arg(unitCode);
    return Ok;
}
