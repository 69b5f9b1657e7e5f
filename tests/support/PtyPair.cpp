#include "PtyPair.h"

#include "RawPty.h"

#include <poll.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    openRawPty(m_master, m_slave, m_slavePath);
}

PtyPair::~PtyPair()
{
    closePty(m_master, m_slave);
}

bool PtyPair::write(const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(m_master, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray PtyPair::read(int timeoutMs)
{
    QByteArray result;
    pollfd fd{m_master, POLLIN, 0};
    while (::poll(&fd, 1, timeoutMs) > 0) {
        char buffer[512];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.append(buffer, n);
        timeoutMs = 20; // drain what follows directly
    }
    return result;
}
