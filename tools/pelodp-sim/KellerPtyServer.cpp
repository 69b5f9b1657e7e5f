#include "KellerPtyServer.h"

#include "instruments/KellerProtocol.h"

#include <QDeadlineTimer>
#include <QThread>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int FrameGapMs = 3;

// Length of the request that `pending` starts with, from its function byte; 0 when unknown.
int requestLength(const QByteArray &pending)
{
    if (pending.size() < 2)
        return 0;
    switch (static_cast<quint8>(pending.at(1))) {
    case KellerProtocol::Initialise:
    case KellerProtocol::ReadSerialNumber:
        return 4;
    case KellerProtocol::ReadCoefficient:
    case KellerProtocol::ReadChannel:
    case KellerProtocol::ReadConfiguration:
        return 5;
    default:
        return 0;
    }
}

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

class KellerPtyServer::SettledStream final : public ByteStream {
public:
    SettledStream(KellerPtyServer &server, std::unique_ptr<ByteStream> stream, int settleMs)
        : m_server(server)
        , m_stream(std::move(stream))
        , m_settleMs(settleMs)
    {
    }
    bool isOpen() const override { return m_stream->isOpen(); }
    bool write(const QByteArray &data) override
    {
        const bool written = m_stream->write(data);
        if (written)
            m_server.m_written += data.size();
        return written;
    }
    QByteArray read(int timeoutMs) override
    {
        QDeadlineTimer settle(m_settleMs);
        while (m_server.pluggedIn() && m_server.m_handled < m_server.m_written && !settle.hasExpired())
            QThread::msleep(1);
        return m_stream->read(timeoutMs);
    }
    void discardInput() override { m_stream->discardInput(); }
    bool failed() const override { return m_stream->failed(); }
    void close() override { m_stream->close(); }

private:
    KellerPtyServer &m_server;
    std::unique_ptr<ByteStream> m_stream;
    int m_settleMs;
};

std::unique_ptr<ByteStream> KellerPtyServer::settled(std::unique_ptr<ByteStream> stream, int settleMs)
{
    return std::make_unique<SettledStream>(*this, std::move(stream), settleMs);
}

KellerPtyServer::KellerPtyServer(KellerSimulator &simulator)
    : m_simulator(simulator)
{
}

KellerPtyServer::~KellerPtyServer()
{
    m_pty.unplug();
}

void KellerPtyServer::answer(const QByteArray &request)
{
    const auto lineTime = [this](qsizetype bytes) {
        const int baud = m_lineBaud;
        if (baud > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(bytes * 10 * 1000000 / baud));
    };
    lineTime(request.size());
    if (m_simulator.echo())
        writeAll(m_pty.master(), request);
    const QByteArray reply = m_simulator.respond(request);
    if (reply.isEmpty())
        return;
    if (m_answerDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_answerDelayMs.load()));
    lineTime(reply.size());
    writeAll(m_pty.master(), reply);
    ++m_served;
}

void KellerPtyServer::serve()
{
    QByteArray pending;
    while (!m_pty.stopping()) {
        // A frame whose function is known is complete at its length; anything else (the echo test
        // byte, garbage) ends at the gap after it.
        const int length = requestLength(pending);
        if (length > 0 && pending.size() >= length) {
            const QByteArray request = pending.left(length);
            pending.remove(0, length);
            answer(request);
            m_handled += request.size();
            continue;
        }
        pollfd p{m_pty.master(), POLLIN, 0};
        const int ready = ::poll(&p, 1, pending.isEmpty() ? 20 : FrameGapMs);
        if (ready > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(m_pty.master(), buffer, sizeof buffer);
            if (n > 0) {
                pending.append(buffer, n);
                continue;
            }
        }
        if (pending.isEmpty())
            continue;
        const QByteArray request = pending;
        pending.clear();
        answer(request);
        m_handled += request.size();
    }
}
