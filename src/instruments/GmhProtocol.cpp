#include "instruments/GmhProtocol.h"

#include <cmath>

namespace GmhProtocol {

namespace {

constexpr quint32 ErrorBase = 0x07F5E100;

quint8 inv(int value)
{
    return static_cast<quint8>(~value & 0xFF);
}

QByteArray header(int address, quint8 h)
{
    return block(inv(address), h);
}

// The two blocks of a 32-bit form: `decimals` and the 27-bit field.
QByteArray value32Blocks(int decimals, quint32 field)
{
    const quint8 a = inv(((decimals + 15) << 3) | static_cast<int>((field >> 24) & 0x07));
    const quint8 b = static_cast<quint8>(field >> 16);
    const quint8 c = inv(static_cast<int>((field >> 8) & 0xFF));
    const quint8 d = static_cast<quint8>(field);
    return block(a, b) + block(c, d);
}

} // namespace

quint8 crc(quint8 b0, quint8 b1)
{
    quint16 w = static_cast<quint16>(b0 << 8 | b1);
    for (int i = 0; i < 16; ++i)
        w = (w & 0x8000) ? static_cast<quint16>((w << 1) ^ 0x0700) : static_cast<quint16>(w << 1);
    return inv(w >> 8);
}

QByteArray block(quint8 b0, quint8 b1)
{
    QByteArray data(3, '\0');
    data[0] = static_cast<char>(b0);
    data[1] = static_cast<char>(b1);
    data[2] = static_cast<char>(crc(b0, b1));
    return data;
}

bool blockValid(const QByteArray &data, qsizetype at)
{
    if (at + 3 > data.size())
        return false;
    const auto byte = [&data](qsizetype i) { return static_cast<quint8>(data.at(i)); };
    return crc(byte(at), byte(at + 1)) == byte(at + 2);
}

QByteArray request(int address, int code)
{
    if (code <= 15)
        return block(inv(address), static_cast<quint8>(code << 4));
    return block(inv(address), 0xF2) + block(inv(code), 0x00);
}

Value decode16(quint8 a, quint8 b)
{
    Value value;
    const quint16 u = static_cast<quint16>(inv(a) << 8 | b);
    value.raw = u;
    const int exponent = u >> 14;
    const int mantissa = u & 0x3FFF;
    if (mantissa >= 0x3FE0) {
        value.isError = true;
        value.errorCode = mantissa;
        return value;
    }
    value.number = (mantissa - 2048) / std::pow(10.0, exponent);
    return value;
}

Value decode32(quint8 a, quint8 b, quint8 c, quint8 d)
{
    Value value;
    const int decimals = (inv(a) >> 3) - 15;
    const quint32 full = (static_cast<quint32>(inv(a) << 8 | b) << 16) | static_cast<quint32>(inv(c) << 8 | d);
    quint32 field = full & 0x07FFFFFF;
    if (field >= ErrorBase) {
        value.isError = true;
        value.errorCode = static_cast<int>(field - ErrorBase);
        return value;
    }
    if (field & 0x04000000)
        field |= 0xF8000000; // negative in 27 bits
    const qint32 number = static_cast<qint32>(field + 0x02000000u);
    value.number = number / std::pow(10.0, decimals);
    return value;
}

QByteArray valueReply(int address, double value, int decimals)
{
    const qint64 scaled = std::llround(value * std::pow(10.0, decimals));
    const quint32 field = static_cast<quint32>(scaled - 0x02000000) & 0x07FFFFFF;
    return header(address, 0x05) + value32Blocks(decimals, field);
}

QByteArray errorReply(int address, int errorCode)
{
    return header(address, 0x0D) + value32Blocks(2, ErrorBase + static_cast<quint32>(errorCode));
}

QByteArray longCodeReply(int address, int code, quint16 raw)
{
    return header(address, 0xF5) + block(inv(code), 0x00) + block(inv(raw >> 8), static_cast<quint8>(raw));
}

} // namespace GmhProtocol
