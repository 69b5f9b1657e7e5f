#include "StreamPtyServer.h"

#include "RawPty.h"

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
    unplug();
}

bool StreamPtyServer::plugIn()
{
    unplug();
    if (!openRawPty(m_master, m_slave, m_slavePath))
        return false;
    m_stop = false;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void StreamPtyServer::unplug()
{
    if (m_thread.joinable()) {
        m_stop = true;
        m_thread.join();
    }
    std::lock_guard<std::mutex> lock(m_writeMutex);
    closePty(m_master, m_slave);
}

void StreamPtyServer::writeAll(const QByteArray &data)
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    qsizetype done = 0;
    int stalls = 0;
    while (m_master >= 0 && done < data.size() && stalls < 100) {
        const ssize_t n = ::write(m_master, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EAGAIN) {
            // Nobody reads the other end: after a while the rest is lost, as on a real line.
            pollfd p{m_master, POLLOUT, 0};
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
    while (!m_stop) {
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, 5) > 0 && (p.revents & POLLIN)) {
            char buffer[512];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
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
