#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <thread>

// Opens a pseudo-terminal whose slave passes bytes unchanged (raw, no echo) and whose master does
// not block; false when none can be had (master and slave are then -1).
bool openRawPty(int &master, int &slave, QString &slavePath);
// Closes both ends that are open and sets them to -1.
void closePty(int &master, int &slave);

// A raw pseudo-terminal served by a thread of its own: a simulator's program opens the slave path
// like the port of a USB converter, the thread runs `serve` on the master end until stopping().
class ServedPty {
public:
    explicit ServedPty(std::function<void()> serve);
    ~ServedPty();
    ServedPty(const ServedPty &) = delete;
    ServedPty &operator=(const ServedPty &) = delete;

    // Opens a new pseudo-terminal and starts serving it; false when none can be had.
    bool plugIn();
    // Stops the thread and closes the pseudo-terminal, as a pulled converter would vanish.
    void unplug();
    bool pluggedIn() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    // For the serving thread: the master end, and whether to end.
    int master() const { return m_master; }
    bool stopping() const { return m_stop; }

private:
    std::function<void()> m_serve;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};
