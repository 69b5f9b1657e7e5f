#pragma once

#include "KellerSimulator.h"
#include "RawPty.h"
#include "instruments/ByteStream.h"

#include <QString>
#include <atomic>
#include <memory>

// Serves a KELLER bus simulator on a pseudo-terminal in a thread of its own, so a program opens
// its slave path like the port of a USB converter. Requests are framed by the gap after them:
// the bus sends a frame without gaps, and the devices answer only after it.
class KellerPtyServer {
public:
    explicit KellerPtyServer(KellerSimulator &simulator);
    ~KellerPtyServer();
    KellerPtyServer(const KellerPtyServer &) = delete;
    KellerPtyServer &operator=(const KellerPtyServer &) = delete;

    // Opens a new pseudo-terminal and serves it; false when none can be had.
    bool plugIn()
    {
        m_handled = 0;
        m_written = 0;
        return m_pty.plugIn();
    }
    // Closes the pseudo-terminal as a pulled converter would vanish.
    void unplug() { m_pty.unplug(); }
    bool pluggedIn() const { return m_pty.pluggedIn(); }
    QString slavePath() const { return m_pty.slavePath(); }

    // The devices' answer time.
    void setAnswerDelayMs(int ms) { m_answerDelayMs = ms; }
    // Lets each request and reply take the time it needs on a line of that baud rate (10 bits a
    // byte); 0, the default, passes them at once as a pseudo-terminal does.
    void setLineBaudRate(int baud) { m_lineBaud = baud; }
    // Requests answered so far.
    int requestsServed() const { return m_served; }
    // Puts a stream of the program to this server in between, whose reads first wait (up to
    // `settleMs`) until the devices have dealt with all it wrote: the program's reply deadlines then
    // hold however late a loaded machine runs the server's thread, and only a device that does
    // not answer lets them pass.
    std::unique_ptr<ByteStream> settled(std::unique_ptr<ByteStream> stream, int settleMs = 10000);

private:
    class SettledStream;

    void serve();
    void answer(const QByteArray &request);

    KellerSimulator &m_simulator;
    std::atomic<int> m_answerDelayMs{1};
    std::atomic<int> m_lineBaud{0};
    std::atomic<int> m_served{0};
    // Bytes the settled streams wrote, and bytes of requests dealt with (answered or not), on this
    // pseudo-terminal.
    std::atomic<qint64> m_written{0};
    std::atomic<qint64> m_handled{0};
    ServedPty m_pty{[this] { serve(); }}; // last: its thread ends before the members it uses
};
