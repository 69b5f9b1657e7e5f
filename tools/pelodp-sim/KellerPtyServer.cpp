#include "KellerPtyServer.h"

#include "RawPty.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int FrameGapMs = 3;

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 50);
            continue;
        }
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

KellerPtyServer::KellerPtyServer(KellerSimulator &simulator)
    : m_simulator(simulator)
{
}

KellerPtyServer::~KellerPtyServer()
{
    unplug();
}

bool KellerPtyServer::plugIn()
{
    unplug();
    if (!openRawPty(m_master, m_slave, m_slavePath))
        return false;
    m_stop = false;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void KellerPtyServer::unplug()
{
    if (m_thread.joinable()) {
        m_stop = true;
        m_thread.join();
    }
    closePty(m_master, m_slave);
}

void KellerPtyServer::serve()
{
    QByteArray pending;
    while (!m_stop) {
        pollfd p{m_master, POLLIN, 0};
        const int ready = ::poll(&p, 1, pending.isEmpty() ? 20 : FrameGapMs);
        if (ready > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                pending.append(buffer, n);
                continue;
            }
        }
        if (pending.isEmpty())
            continue;
        // The gap after a frame: the converter echoes it, then a device may answer.
        const QByteArray request = pending;
        pending.clear();
        if (m_simulator.echo())
            writeAll(m_master, request);
        const QByteArray reply = m_simulator.respond(request);
        if (reply.isEmpty())
            continue;
        if (m_answerDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_answerDelayMs.load()));
        writeAll(m_master, reply);
        ++m_served;
    }
}
