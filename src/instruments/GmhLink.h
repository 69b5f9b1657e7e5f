#pragma once

#include "instruments/ByteStream.h"

#include <QString>
#include <functional>
#include <memory>

// The GMH air-pressure instrument behind its serial interface adapter, with the calls of the maker's
// library. GMH_Transmit returns 0 on success and a negative value on error; a device error code
// (no sensor, range exceeded, ...) is an error too, so it never reaches the display as a reading.
class GmhLink {
public:
    enum Status : int {
        Ok = 0,
        NotOpen = -1,
        WriteFailed = -2,
        Timeout = -4,
        BadReply = -5,
        DeviceError = -6, // the device answered an error code (in the integer output)
    };

    using StreamOpener = std::function<std::unique_ptr<ByteStream>(int port, int baudRate)>;

    // The default opener opens the serial name space's path of "COMn".
    explicit GmhLink(StreamOpener opener = {});
    ~GmhLink();

    int GMH_OpenCom(int port);
    // Code 0: `value` is the measured value; code 202: `integer` is the display unit code; for a
    // device error `integer` is its error code. Outputs keep their values on any other failure.
    int GMH_Transmit(int address, int code, qint16 &priority, double &value, qint32 &integer);
    int GMH_GetUnit(int unitCode, QString &text);
    int GMH_CloseCom();
    bool isOpen() const;

    // Time the device is given for a whole reply.
    static constexpr int ReplyDeadlineMs = 300;
    // A reply ends the wait once complete, so a longer deadline only costs time where nothing
    // answers (a simulator on a loaded machine needs more than the device's time).
    void setReplyDeadlineMs(int ms) { m_replyDeadlineMs = ms; }

private:
    StreamOpener m_opener;
    int m_replyDeadlineMs = ReplyDeadlineMs;
    std::unique_ptr<ByteStream> m_stream;
};
