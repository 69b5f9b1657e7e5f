#pragma once

#include "instruments/ByteStream.h"

#include <QSerialPort>
#include <QString>
#include <memory>

// A serial port (or pseudo-terminal) as a byte stream, 8 data bits and one stop bit.
// A read or resource error closes the port at once: a vanished USB converter otherwise reports
// errors in a tight loop and the port stays open.
class SerialPortStream final : public ByteStream {
public:
    SerialPortStream();
    ~SerialPortStream() override;

    // What the port does with the modem lines DTR and RTS: leave them as the system raised them on
    // opening, or drop both (devices that take a raised line for a signal of their own).
    enum class ModemLines { AsOpened, Off };

    // parity: 0 none, 1 odd, 2 even.
    bool open(const QString &devicePath, int baudRate, int parity, ModemLines lines = ModemLines::AsOpened);
    // A port opened on `devicePath` without parity; nothing when it cannot be opened.
    static std::unique_ptr<ByteStream> opened(const QString &devicePath, int baudRate,
                                              ModemLines lines = ModemLines::AsOpened);
    QString errorString() const { return m_port.errorString(); }

    bool isOpen() const override { return m_port.isOpen(); }
    bool write(const QByteArray &data) override;
    QByteArray read(int timeoutMs) override;
    void discardInput() override;
    bool failed() const override { return m_failed; }
    void close() override;

private:
    void checkError();

    QSerialPort m_port;
    bool m_failed = false;
};
