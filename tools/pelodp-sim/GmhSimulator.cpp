#include "GmhSimulator.h"

#include "instruments/GmhProtocol.h"

namespace {

constexpr int Address = 1;
const quint8 AddressByte = static_cast<quint8>(~Address & 0xFF);

} // namespace

QByteArray GmhSimulator::receive(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.append(bytes);
    QByteArray answer;
    while (m_pending.size() >= 3) {
        if (!GmhProtocol::blockValid(m_pending, 0) || static_cast<quint8>(m_pending.at(0)) != AddressByte) {
            m_pending.remove(0, 1); // out of step: look for the next block
            continue;
        }
        int code = static_cast<quint8>(m_pending.at(1)) >> 4;
        qsizetype length = 3;
        if (static_cast<quint8>(m_pending.at(1)) == 0xF2) {
            if (m_pending.size() < 6)
                break;
            if (!GmhProtocol::blockValid(m_pending, 3)) {
                m_pending.remove(0, 3);
                continue;
            }
            code = static_cast<quint8>(~m_pending.at(3));
            length = 6;
        }
        m_pending.remove(0, length);
        if (m_silent)
            continue;
        ++m_served;
        if (code == GmhProtocol::ReadValue)
            answer += m_errorCode ? GmhProtocol::errorReply(Address, m_errorCode)
                                  : GmhProtocol::valueReply(Address, m_pressure, 1);
        else if (code == GmhProtocol::ReadUnit)
            answer += GmhProtocol::longCodeReply(Address, code, UnitCode);
    }
    if (m_pending.size() > 64)
        m_pending.clear();
    return answer;
}

void GmhSimulator::setPressure(double mbar)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pressure = mbar;
}

void GmhSimulator::setErrorCode(int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_errorCode = code;
}

void GmhSimulator::setSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = silent;
}

int GmhSimulator::requestsServed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_served;
}
