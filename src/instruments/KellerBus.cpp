#include "instruments/KellerBus.h"

#include "instruments/KellerProtocol.h"
#include "instruments/SerialPortStream.h"
#include "platform/SerialNameSpace.h"

#include <QDeadlineTimer>
#include <QThread>

using namespace KellerProtocol;

KellerBus::KellerBus(StreamOpener opener)
    : m_opener(std::move(opener))
    , m_quietClock{[] { return QDeadlineTimer::current().deadlineNSecs(); },
                   [](qint64 microseconds) { QThread::usleep(static_cast<unsigned long>(microseconds)); }}
{
    if (m_opener)
        return;
    m_opener = [this](int port, int baudRate, int parity) -> std::unique_ptr<ByteStream> {
        auto stream = std::make_unique<SerialPortStream>();
        const QString path = SerialNameSpace::portPath(port);
        if (!stream->open(path, baudRate, parity)) {
            m_openError = path + QStringLiteral(": ") + stream->errorString();
            return nullptr;
        }
        return stream;
    };
}

KellerBus::~KellerBus() = default;

bool KellerBus::isOpen() const
{
    return m_stream && m_stream->isOpen();
}

int KellerBus::OpenComExt(int port, int timeoutMs, int baudRate, int parity)
{
    CloseComPort();
    m_timeoutMs = timeoutMs > 0 ? timeoutMs : 100;
    m_openError = QStringLiteral("COM%1").arg(port);
    m_stream = m_opener(port, baudRate, parity);
    if (!isOpen()) {
        m_stream.reset();
        return GeneralError;
    }
    m_openError.clear();
    if (m_wrap)
        m_stream = m_wrap(std::move(m_stream));
    detectEcho();
    return Ok;
}

void KellerBus::detectEcho()
{
    // The devices ignore a frame of one byte; a converter with echo returns it at once.
    m_echo = false;
    m_stream->discardInput();
    if (!m_stream->write(QByteArrayLiteral("e")))
        return;
    const QDeadlineTimer deadline(EchoTestMs);
    QByteArray received;
    while (received.isEmpty() && m_stream->isOpen()) {
        const qint64 leftMs = deadline.remainingTime();
        if (leftMs <= 0)
            break;
        received += m_stream->read(static_cast<int>(leftMs));
    }
    m_echo = received.startsWith('e');
    m_stream->discardInput();
}

void KellerBus::CloseComPort()
{
    if (m_stream)
        m_stream->close();
    m_stream.reset();
    m_echo = false;
}

void KellerBus::betweenExchanges() const
{
    if (m_betweenExchanges)
        m_betweenExchanges();
}

void KellerBus::keepQuietAfterReply()
{
    if (!m_replyAtNs)
        return;
    // One reading only: a second one may lie past the quiet time, and the rest would turn negative.
    const qint64 leftNs = QuietAfterReplyNs - (m_quietClock.nowNs() - *m_replyAtNs);
    if (leftNs > 0)
        m_quietClock.sleepUs((leftNs + 999) / 1000);
}

int KellerBus::exchange(quint8 address, quint8 function, const QByteArray &parameters, QByteArray &data, int dataLength)
{
    if (!isOpen())
        return GeneralError;
    const QByteArray frame = request(address, function, parameters);
    keepQuietAfterReply();
    m_stream->discardInput();
    if (!m_stream->write(frame)) {
        if (m_stream->failed())
            CloseComPort();
        return WriteFailed;
    }
    if (address == 0)
        return Broadcast;

    const int echoLength = m_echo ? static_cast<int>(frame.size()) : 0;
    const QDeadlineTimer deadline(m_timeoutMs + LatencyAllowanceMs);
    QByteArray received;
    Reply reply;
    for (;;) {
        if (received.size() >= echoLength) {
            if (echoLength > 0 && !received.startsWith(frame))
                return ReceiveError;
            reply = parseReply(received.mid(echoLength), address, function);
            if (reply.outcome != Reply::Short) {
                m_replyAtNs = m_quietClock.nowNs();
                break;
            }
        }
        const qint64 leftMs = deadline.remainingTime();
        if (leftMs <= 0)
            return Timeout;
        received += m_stream->read(static_cast<int>(leftMs));
        if (m_stream->failed()) {
            // The converter or the peer went away: the port is closed so it cannot flood errors.
            CloseComPort();
            return ReceiveError;
        }
    }
    switch (reply.outcome) {
    case Reply::Ok:
        if (reply.data.size() < dataLength)
            return BadReply;
        data = reply.data;
        return Ok;
    case Reply::Exception:
        // A code of 0 would read as OK and 100 as a broadcast; neither may pass as a reply.
        return reply.exceptionCode == Ok || reply.exceptionCode == Broadcast ? BadReply : reply.exceptionCode;
    default:
        return BadReply;
    }
}

int KellerBus::F48(int address, quint8 &deviceClass, quint8 &group, quint8 &year, quint8 &week, quint8 &buffer,
                   quint8 &state)
{
    QByteArray data;
    const int status = exchange(static_cast<quint8>(address), Initialise, {}, data, 6);
    if (status != Ok)
        return status;
    const auto at = [&data](int i) { return static_cast<quint8>(data.at(i)); };
    deviceClass = at(0);
    group = at(1);
    year = at(2);
    week = at(3);
    buffer = at(4);
    state = at(5);
    return Ok;
}

int KellerBus::F30(int address, int coefficient, float &value)
{
    QByteArray data;
    const int status =
        exchange(static_cast<quint8>(address), ReadCoefficient, QByteArray(1, static_cast<char>(coefficient)), data, 4);
    if (status == Ok)
        value = floatFromBytes(data);
    return status;
}

int KellerBus::F100(int address, int index, quint8 (&bytes)[5])
{
    QByteArray data;
    const int status =
        exchange(static_cast<quint8>(address), ReadConfiguration, QByteArray(1, static_cast<char>(index)), data, 5);
    if (status == Ok) {
        for (int i = 0; i < 5; ++i)
            bytes[i] = static_cast<quint8>(data.at(i));
    }
    return status;
}

int KellerBus::F73(int address, int channel, float &value, quint8 &state)
{
    QByteArray data;
    const int status =
        exchange(static_cast<quint8>(address), ReadChannel, QByteArray(1, static_cast<char>(channel)), data, 5);
    if (status == Ok) {
        value = floatFromBytes(data);
        state = static_cast<quint8>(data.at(4));
    }
    return status;
}

int KellerBus::F69(int address, qint32 &serialNumber)
{
    QByteArray data;
    const int status = exchange(static_cast<quint8>(address), ReadSerialNumber, {}, data, 4);
    if (status == Ok)
        serialNumber = int32FromBytes(data);
    return status;
}

KellerBus::Reading KellerBus::readPressureAndTemperature(int address)
{
    Reading reading;
    quint8 state = 0;
    reading.status = F73(address, 1, reading.pressureBar, state);
    if (reading.status != Ok)
        return reading;
    reading.hasTemperature = F73(address, 3, reading.temperature, state) == Ok;
    return reading;
}
