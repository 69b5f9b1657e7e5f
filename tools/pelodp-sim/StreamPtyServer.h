#pragma once

#include "RawPty.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>

// A device that talks over a byte stream: it answers what the program sends and may send on its
// own at a steady pace. The server calls it from its thread; the device guards its own state.
class StreamDevice {
public:
    virtual ~StreamDevice() = default;
    // Bytes from the program, as they came (a command may be split or joined); returns the answer.
    virtual QByteArray receive(const QByteArray &bytes) = 0;
    // What the device sends on its own, every periodMs; empty for nothing.
    virtual QByteArray periodic() { return {}; }
};

// Serves a StreamDevice on a pseudo-terminal in a thread of its own, so the program opens the slave
// path like a USB serial port.
class StreamPtyServer {
public:
    explicit StreamPtyServer(StreamDevice &device, int periodMs = 200);
    ~StreamPtyServer();
    StreamPtyServer(const StreamPtyServer &) = delete;
    StreamPtyServer &operator=(const StreamPtyServer &) = delete;

    // Opens a new pseudo-terminal and serves it; false when none can be had.
    bool plugIn() { return m_pty.plugIn(); }
    // Closes the pseudo-terminal as a pulled USB cable would.
    void unplug() { m_pty.unplug(); }
    bool pluggedIn() const { return m_pty.pluggedIn(); }
    QString slavePath() const { return m_pty.slavePath(); }

    // Puts raw bytes on the line (noise, a broken packet) from the server's thread.
    void inject(const QByteArray &bytes);
    void setPeriodMs(int ms) { m_periodMs = ms; }

private:
    void serve();
    void writeAll(const QByteArray &data);

    StreamDevice &m_device;
    std::atomic<int> m_periodMs;
    std::mutex m_injectMutex;
    QByteArray m_injected;
    ServedPty m_pty{[this] { serve(); }}; // last: its thread ends before the members it uses
};
