#pragma once

#include "instruments/ByteStream.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

// The KELLER probe bus behind a USB converter, with the calls and return codes of the maker's
// communication library:
//   0 OK (the output parameters are valid; on any other code they keep their previous values)
//   1, 2, 3, 32 the exception code the device answered (an exception frame whose code would
//               read as OK or broadcast gives -5: an exception reply never passes as success)
//   100 broadcast (address 0: nothing is awaited)
//  -1 general error or port not open   -2 write failed   -3 receive error
//  -4 timeout or reply too short       -5 bad CRC, wrong address or wrong function
//
// Every call is one exchange on the calling thread and lasts at most the reply deadline. Echoing
// converters are detected when the port opens; with echo on, the request must come back first.
// A reply shorter than its call needs is refused before any byte of it is read.
class KellerBus {
public:
    enum Status : int {
        Ok = 0,
        Broadcast = 100,
        GeneralError = -1,
        WriteFailed = -2,
        ReceiveError = -3,
        Timeout = -4,
        BadReply = -5,
    };

    // Opens the stream of port number `port` (as "COMn") at the given baud rate and parity;
    // nullptr when the port cannot be opened.
    using StreamOpener = std::function<std::unique_ptr<ByteStream>(int port, int baudRate, int parity)>;

    // The default opener opens the serial name space's path of "COMn".
    explicit KellerBus(StreamOpener opener = {});
    ~KellerBus();
    KellerBus(const KellerBus &) = delete;
    KellerBus &operator=(const KellerBus &) = delete;

    // `timeoutMs` is the time the devices are given to answer; converter and USB latency come on top.
    int OpenComExt(int port, int timeoutMs, int baudRate, int parity);
    int F48(int address, quint8 &deviceClass, quint8 &group, quint8 &year, quint8 &week, quint8 &buffer, quint8 &state);
    int F30(int address, int coefficient, float &value);
    int F100(int address, int index, quint8 (&bytes)[5]);
    int F73(int address, int channel, float &value, quint8 &state);
    // The documented serial number read; kept for diagnosis.
    int F69(int address, qint32 &serialNumber);
    void CloseComPort();

    bool isOpen() const;
    bool echoOn() const { return m_echo; }
    // Why the last OpenComExt failed: the device path and the system's reason.
    QString openError() const { return m_openError; }

    // Pressure (channel 1, bar) and temperature (channel 3, °C) of the probe at `address`, as a
    // run reads them: status is that of the pressure read; a failed temperature read leaves
    // `temperature` empty.
    struct Reading {
        int status = GeneralError;
        float pressureBar = 0;
        bool hasTemperature = false;
        float temperature = 0;
    };
    Reading readPressureAndTemperature(int address);

    // Wraps each stream the bus opens (tests put a stream in between that knows the simulator).
    void setStreamWrapper(std::function<std::unique_ptr<ByteStream>(std::unique_ptr<ByteStream>)> wrap)
    {
        m_wrap = std::move(wrap);
    }

    // The monotonic clock and the pause behind the quiet time after a reply; tests put in their own.
    struct QuietClock {
        std::function<qint64()> nowNs;
        std::function<void(qint64 microseconds)> sleepUs;
    };
    void setQuietClock(QuietClock clock) { m_quietClock = std::move(clock); }

    // Called between two exchanges of a longer sequence (the discovery), so the caller can keep its
    // user interface alive; empty by default.
    void setBetweenExchanges(std::function<void()> hook) { m_betweenExchanges = std::move(hook); }
    void betweenExchanges() const;

    // Time allowed on top of the devices' answer time for echo, converter and USB latency.
    static constexpr int LatencyAllowanceMs = 50;
    // How long the echo test waits for the test byte.
    static constexpr int EchoTestMs = 250;
    // A device needs at least 0.5 ms after its reply before it takes the next request.
    static constexpr qint64 QuietAfterReplyNs = 600000;

private:
    // Sends the request and fills `data` with the reply's data bytes, at least `dataLength` of
    // them; returns a status.
    int exchange(quint8 address, quint8 function, const QByteArray &parameters, QByteArray &data, int dataLength);
    void detectEcho();
    void keepQuietAfterReply();

    StreamOpener m_opener;
    std::function<std::unique_ptr<ByteStream>(std::unique_ptr<ByteStream>)> m_wrap;
    std::unique_ptr<ByteStream> m_stream;
    int m_timeoutMs = 100;
    bool m_echo = false;
    std::function<void()> m_betweenExchanges;
    QString m_openError;
    QuietClock m_quietClock;
    std::optional<qint64> m_replyAtNs;
};
