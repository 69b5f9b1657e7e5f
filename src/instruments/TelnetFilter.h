#pragma once

#include <QByteArray>

// The Telnet side of the box link. The box's server is close to plain TCP, but some firmware
// opens with a few option requests; this filter takes the protocol bytes out of the received
// stream and answers every request with a refusal, so the link stays in plain NVT mode.
//
// A command can be split across reads, so the filter keeps its state between calls:
//   FF FF            one data byte 0xFF
//   FF FB|FC|FD|FE x WILL/WONT/DO/DONT x: DO is answered WONT, WILL is answered DONT,
//                    WONT and DONT get no answer (they confirm the state we are in already)
//   FF FA ... FF F0  sub-negotiation, dropped whole
//   FF F1 .. FF F9   two-byte commands, dropped
// We never start a negotiation.
class TelnetFilter {
public:
    struct Result {
        QByteArray data;  // the payload bytes of the chunk
        QByteArray reply; // refusals to send back, in the order of the requests
    };

    Result filter(const QByteArray &chunk);
    // Back to the start state, for a new connection.
    void reset() { m_state = State::Data; }

    // Data for the wire: every 0xFF byte doubled.
    static QByteArray escape(const QByteArray &data);

private:
    enum class State { Data, Command, Option, SubNegotiation, SubNegotiationCommand };
    State m_state = State::Data;
    unsigned char m_verb = 0;
};
