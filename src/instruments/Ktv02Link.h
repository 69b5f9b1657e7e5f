#pragma once

#include "instruments/ByteStream.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

// The serial air-pressure instrument KTV02 on its USB serial bridge (9600 baud, 8N1). Started with
// the three bytes 55 AA 01, it sends its readings on its own in blocks that begin with 55 AA; bytes
// 4 to 8 of a block are the value as text ("012.3", mbar). A timer reads the port; every good reading
// goes to LiveValues.AirSerialReading, anything else keeps the earlier reading.
class Ktv02Link {
public:
    using StreamOpener = std::function<std::unique_ptr<ByteStream>(const QString &portName, int baudRate)>;

    static constexpr int BaudRate = 9600;
    static constexpr int BlockBytes = 9;
    static constexpr int OpenAttempts = 3;

    explicit Ktv02Link(StreamOpener opener = {});
    ~Ktv02Link();

    // Opens the port ("COMn"), with a few attempts, and sends the start bytes; false when the port
    // could not be had.
    bool start(const QString &portName);
    bool active() const;
    void stop();
    // Reads what has arrived and takes the readings of every whole block; called by the timer.
    void pump();

    // nrComm1AfterReceive for one block: the value of bytes 4..8, or nothing.
    static std::optional<double> readingOfBlock(const QByteArray &block);
    // The value text of a block with its first "." as decimal point, read in the locale's form.
    static std::optional<double> parseValueText(const QString &text);

private:
    StreamOpener m_opener;
    std::unique_ptr<ByteStream> m_stream;
    QByteArray m_buffer;
    QTimer m_readTimer;
};
