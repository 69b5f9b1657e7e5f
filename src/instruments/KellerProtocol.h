#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// Frames of the KELLER bus (Series 30/40 pressure transmitters).
//
// Request: [address][function][0..6 parameter bytes][CRC high][CRC low]
// Reply:   [address][function][data][CRC high][CRC low]
// Exception reply: [address][function | 0x80][code][CRC high][CRC low]
// The CRC is CRC-16/MODBUS over every byte before it, sent high byte first. Floats and integers
// travel most significant byte first.
namespace KellerProtocol {

enum Function : quint8 {
    Initialise = 48,
    ReadCoefficient = 30,
    ReadSerialNumber = 69,
    ReadChannel = 73,
    ReadConfiguration = 100,
};

// Exception codes a device answers with.
enum ExceptionCode : int {
    NotImplemented = 1,
    BadParameter = 2,
    BadData = 3,
    NotInitialised = 32,
};

quint16 crc16(const QByteArray &bytes);
// `payload` followed by its CRC, high byte first.
QByteArray withCrc(const QByteArray &payload);

QByteArray request(quint8 address, quint8 function, const QByteArray &parameters = {});

// Length of the OK reply of a function, CRC included; 0 for a function the program does not use.
int replyLength(quint8 function);
constexpr int ExceptionReplyLength = 5;

// A reply checked against its request.
struct Reply {
    enum Outcome { Ok, Exception, Short, BadFrame } outcome = BadFrame;
    QByteArray data; // Ok: the bytes between the function byte and the CRC
    int exceptionCode = 0;
};

// Checks the bytes received after `address`/`function` were asked: length, CRC, address and
// function. Bytes beyond the reply are ignored.
Reply parseReply(const QByteArray &received, quint8 address, quint8 function);

float floatFromBytes(const QByteArray &bytes, int offset = 0);
QByteArray bytesFromFloat(float value);
// Four bytes, most significant first, as a signed 32-bit integer.
qint32 int32FromBytes(const QByteArray &bytes, int offset = 0);

} // namespace KellerProtocol
