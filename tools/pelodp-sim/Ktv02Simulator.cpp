#include "Ktv02Simulator.h"

QByteArray Ktv02Simulator::receive(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received = (m_received + bytes).right(16);
    if (m_received.contains(QByteArray("\x55\xAA\x01", 3)))
        m_started = true;
    return {};
}

QByteArray Ktv02Simulator::valueText(double mbar)
{
    QByteArray text = QByteArray::number(mbar, 'f', 1);
    while (text.size() < 5)
        text.prepend('0');
    return text.left(5);
}

QByteArray Ktv02Simulator::periodic()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started)
        return {};
    return QByteArray("\x55\xAA\x01\x05", 4) + valueText(m_pressure);
}

void Ktv02Simulator::setPressure(double mbar)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pressure = mbar;
}

bool Ktv02Simulator::started() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}
