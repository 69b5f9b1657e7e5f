#include "AirCaseSimulator.h"

QByteArray AirCaseSimulator::receive(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.append(bytes);
    for (const char c : bytes) {
        if (c != '|') {
            if (m_line.size() < 64)
                m_line.append(c);
            continue;
        }
        if (m_line.startsWith("AD") && m_line.size() > 2) {
            m_setpoint = m_line.mid(2).toInt();
            m_filling = m_setpoint > 0;
        } else if (m_line == "AA") {
            ++m_setpoint;
        } else if (m_line == "AB") {
            --m_setpoint;
        } else if (m_line == "AE") {
            m_filling = false;
        }
        m_line.clear();
    }
    return {};
}

QByteArray AirCaseSimulator::periodic()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_filling) {
        // The case's set points are about 10 % above the test pressure they stand for.
        const double target = m_setpoint / 1.1;
        m_pressure += (target - m_pressure) * 0.3;
    }
    return "#" + QByteArray::number(m_pressure, 'f', 1) + '$';
}

void AirCaseSimulator::setPressure(double mbar)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pressure = mbar;
}

double AirCaseSimulator::pressure() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pressure;
}

int AirCaseSimulator::setpoint() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_setpoint;
}

QByteArray AirCaseSimulator::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}
