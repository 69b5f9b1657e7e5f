#include "instruments/KellerProtocol.h"

#include <cstring>

namespace KellerProtocol {

quint16 crc16(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
    }
    return crc;
}

QByteArray withCrc(const QByteArray &payload)
{
    const quint16 crc = crc16(payload);
    QByteArray frame = payload;
    frame.append(static_cast<char>(crc >> 8));
    frame.append(static_cast<char>(crc & 0xFF));
    return frame;
}

QByteArray request(quint8 address, quint8 function, const QByteArray &parameters)
{
    QByteArray payload;
    payload.append(static_cast<char>(address));
    payload.append(static_cast<char>(function));
    payload.append(parameters);
    return withCrc(payload);
}

int replyLength(quint8 function)
{
    switch (function) {
    case Initialise:
        return 10;
    case ReadCoefficient:
    case ReadSerialNumber:
        return 8;
    case ReadChannel:
    case ReadConfiguration:
        return 9;
    default:
        return 0;
    }
}

Reply parseReply(const QByteArray &received, quint8 address, quint8 function)
{
    Reply reply;
    if (received.size() < ExceptionReplyLength) {
        reply.outcome = Reply::Short;
        return reply;
    }
    const auto byteAt = [&received](int i) { return static_cast<quint8>(received.at(i)); };
    const bool exception = byteAt(1) == (function | 0x80);
    const int length = exception ? ExceptionReplyLength : replyLength(function);
    if (length == 0 || byteAt(0) != address || (!exception && byteAt(1) != function)) {
        reply.outcome = Reply::BadFrame;
        return reply;
    }
    if (received.size() < length) {
        reply.outcome = Reply::Short;
        return reply;
    }
    const QByteArray frame = received.left(length);
    const quint16 crc = static_cast<quint16>(byteAt(length - 2) << 8 | byteAt(length - 1));
    if (crc16(frame.left(length - 2)) != crc) {
        reply.outcome = Reply::BadFrame;
        return reply;
    }
    if (exception) {
        reply.outcome = Reply::Exception;
        reply.exceptionCode = byteAt(2);
        return reply;
    }
    reply.outcome = Reply::Ok;
    reply.data = frame.mid(2, length - 4);
    return reply;
}

float floatFromBytes(const QByteArray &bytes, int offset)
{
    const quint32 raw = static_cast<quint32>(int32FromBytes(bytes, offset));
    float value = 0;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

QByteArray bytesFromFloat(float value)
{
    quint32 raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((raw >> shift) & 0xFF));
    return bytes;
}

qint32 int32FromBytes(const QByteArray &bytes, int offset)
{
    quint32 raw = 0;
    for (int i = 0; i < 4; ++i)
        raw = raw << 8 | static_cast<quint8>(bytes.at(offset + i));
    return static_cast<qint32>(raw);
}

} // namespace KellerProtocol
