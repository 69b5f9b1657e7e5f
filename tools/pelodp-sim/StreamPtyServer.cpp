#include "StreamPtyServer.h"

#include <chrono>
#include <poll.h>
#include <unistd.h>

StreamPtyServer::StreamPtyServer(StreamDevice &device, int periodMs)
    : m_device(device)
    , m_periodMs(periodMs)
{
}

StreamPtyServer::~StreamPtyServer()
{
    m_pty.unplug();
}

void StreamPtyServer::writeAll(const QByteArray &data)
{
    const int master = m_pty.master();
    qsizetype done = 0;
    int stalls = 0;
    while (master >= 0 && done < data.size() && stalls < 100) {
        const ssize_t n = ::write(master, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EAGAIN) {
            // Nobody reads the other end: after a while the rest is lost, as on a real line.
            pollfd p{master, POLLOUT, 0};
            ::poll(&p, 1, 20);
            ++stalls;
            continue;
        }
        if (n <= 0)
            return;
        done += n;
    }
}

void StreamPtyServer::inject(const QByteArray &bytes)
{
    // Written by the server's thread: the caller is often the reader of the other end.
    std::lock_guard<std::mutex> lock(m_injectMutex);
    m_injected.append(bytes);
}

void StreamPtyServer::serve()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point next = Clock::now() + std::chrono::milliseconds(m_periodMs.load());
    while (!m_pty.stopping()) {
        pollfd p{m_pty.master(), POLLIN, 0};
        if (::poll(&p, 1, 5) > 0 && (p.revents & POLLIN)) {
            char buffer[512];
            const ssize_t n = ::read(m_pty.master(), buffer, sizeof buffer);
            if (n > 0) {
                const QByteArray answer = m_device.receive(QByteArray(buffer, n));
                if (!answer.isEmpty())
                    writeAll(answer);
            }
        }
        QByteArray injected;
        {
            std::lock_guard<std::mutex> lock(m_injectMutex);
            injected.swap(m_injected);
        }
        if (!injected.isEmpty())
            writeAll(injected);
        if (Clock::now() >= next) {
            next = Clock::now() + std::chrono::milliseconds(m_periodMs.load());
            const QByteArray data = m_device.periodic();
            if (!data.isEmpty())
                writeAll(data);
        }
    }
}
