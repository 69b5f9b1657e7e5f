#include "instruments/TelnetFilter.h"

namespace {

constexpr unsigned char IAC = 0xFF;
constexpr unsigned char DONT = 0xFE;
constexpr unsigned char DO = 0xFD;
constexpr unsigned char WONT = 0xFC;
constexpr unsigned char WILL = 0xFB;
constexpr unsigned char SB = 0xFA;
constexpr unsigned char SE = 0xF0;

void refuse(QByteArray &reply, unsigned char verb, unsigned char option)
{
    if (verb != DO && verb != WILL)
        return;
    reply.append(char(IAC));
    reply.append(char(verb == DO ? WONT : DONT));
    reply.append(char(option));
}

} // namespace

TelnetFilter::Result TelnetFilter::filter(const QByteArray &chunk)
{
    Result result;
    // Between commands a chunk is all payload, as every read of a long log is: it is taken whole.
    if (m_state == State::Data && !chunk.contains(char(IAC))) {
        result.data = chunk;
        return result;
    }
    result.data.reserve(chunk.size());
    for (const char c : chunk) {
        const auto byte = static_cast<unsigned char>(c);
        switch (m_state) {
        case State::Data:
            if (byte == IAC)
                m_state = State::Command;
            else
                result.data.append(c);
            break;
        case State::Command:
            if (byte == IAC) {
                result.data.append(c);
                m_state = State::Data;
            } else if (byte >= WILL) {
                m_verb = byte;
                m_state = State::Option;
            } else if (byte == SB) {
                m_state = State::SubNegotiation;
            } else {
                m_state = State::Data; // a two-byte command (or a stray SE): nothing to do
            }
            break;
        case State::Option:
            refuse(result.reply, m_verb, byte);
            m_state = State::Data;
            break;
        case State::SubNegotiation:
            if (byte == IAC)
                m_state = State::SubNegotiationCommand;
            break;
        case State::SubNegotiationCommand:
            // IAC SE ends it; IAC IAC is a data byte inside it, dropped with the rest.
            m_state = byte == SE ? State::Data : State::SubNegotiation;
            break;
        }
    }
    return result;
}

QByteArray TelnetFilter::escape(const QByteArray &data)
{
    if (!data.contains(char(IAC)))
        return data;
    QByteArray out;
    out.reserve(data.size() + 8);
    for (const char c : data) {
        out.append(c);
        if (static_cast<unsigned char>(c) == IAC)
            out.append(c);
    }
    return out;
}
