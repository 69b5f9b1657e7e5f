#pragma once

#include <QByteArray>
#include <QtGlobal>

// The serial protocol of the GMH 3000 air-pressure instruments (4800 baud, 8N1). Everything travels
// in 3-byte blocks [b0][b1][crc]; the address is sent inverted. A request for codes 0..15 is one
// block [~addr][code << 4], for higher codes two blocks [~addr][F2] [~code][00]. A reply is a header
// block [~addr][h] and (h & 6) / 2 further blocks: code 0 answers a 32-bit value in two blocks, the
// long codes echo [~code][00] and carry a 16-bit value.
namespace GmhProtocol {

constexpr int BaudRate = 4800;
constexpr int ReadValue = 0;
constexpr int ReadUnit = 202;

// Device error codes in place of a value.
constexpr int RangeExceeded = 16352;
constexpr int RangeUndercut = 16353;
constexpr int NoSensor = 16365;

quint8 crc(quint8 b0, quint8 b1);
QByteArray block(quint8 b0, quint8 b1);
bool blockValid(const QByteArray &data, qsizetype at);
QByteArray request(int address, int code);

// A decoded value: either a number or the device's error code.
struct Value {
    bool isError = false;
    int errorCode = 0;
    double number = 0;
    quint16 raw = 0; // the 16-bit form as sent (a unit code is read so)
};
Value decode16(quint8 a, quint8 b);
Value decode32(quint8 a, quint8 b, quint8 c, quint8 d);

// Replies as a device sends them (for the simulator and the tests).
QByteArray valueReply(int address, double value, int decimals);
QByteArray errorReply(int address, int errorCode);
QByteArray longCodeReply(int address, int code, quint16 raw);

} // namespace GmhProtocol
