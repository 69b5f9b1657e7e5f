#include "instruments/SerialPortStream.h"

#include <QDeadlineTimer>

SerialPortStream::SerialPortStream() = default;

SerialPortStream::~SerialPortStream()
{
    close();
}

std::unique_ptr<ByteStream> SerialPortStream::opened(const QString &devicePath, int baudRate, ModemLines lines)
{
    auto stream = std::make_unique<SerialPortStream>();
    if (!stream->open(devicePath, baudRate, 0, lines))
        return nullptr;
    return stream;
}

bool SerialPortStream::open(const QString &devicePath, int baudRate, int parity, ModemLines lines)
{
    close();
    m_failed = false;
    m_port.setPortName(devicePath);
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity};
    // A pseudo-terminal accepts every setting and refuses the modem lines; neither is a failed open.
    m_port.setBaudRate(baudRate);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(parity >= 0 && parity <= 2 ? parities[parity] : QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (lines == ModemLines::Off) {
        m_port.setDataTerminalReady(false);
        m_port.setRequestToSend(false);
    }
    m_port.clearError();
    m_port.clear();
    return true;
}

void SerialPortStream::checkError()
{
    const QSerialPort::SerialPortError error = m_port.error();
    if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError) {
        m_failed = true;
        m_port.close();
    }
}

bool SerialPortStream::write(const QByteArray &data)
{
    if (!m_port.isOpen())
        return false;
    if (m_port.write(data) != data.size()) {
        checkError();
        return false;
    }
    // Half-duplex bus: the request must be on the wire before the reply is awaited.
    const QDeadlineTimer deadline(1000);
    while (m_port.bytesToWrite() > 0) {
        const qint64 leftMs = deadline.remainingTime();
        if (leftMs <= 0 || !m_port.waitForBytesWritten(static_cast<int>(leftMs)))
            break;
    }
    checkError();
    return m_port.isOpen() && m_port.bytesToWrite() == 0;
}

QByteArray SerialPortStream::read(int timeoutMs)
{
    if (!m_port.isOpen())
        return {};
    // Qt waits without end on a negative time.
    if (m_port.bytesAvailable() == 0 && !m_port.waitForReadyRead(qMax(0, timeoutMs))) {
        checkError();
        return {};
    }
    QByteArray data = m_port.readAll();
    checkError();
    return data;
}

void SerialPortStream::discardInput()
{
    if (!m_port.isOpen())
        return;
    m_port.readAll();
    m_port.clear(QSerialPort::Input);
    m_port.clearError();
}

void SerialPortStream::close()
{
    if (m_port.isOpen())
        m_port.close();
}
