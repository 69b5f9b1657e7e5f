#include "DosingSimulator.h"

QByteArray DosingSimulator::receive(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.append(bytes);
    QByteArray answer;
    for (const char c : bytes) {
        if (c != '|') {
            if (m_command.size() < 64)
                m_command.append(c);
            continue;
        }
        handle(m_command, answer);
        m_command.clear();
    }
    return answer;
}

void DosingSimulator::handle(const QByteArray &command, QByteArray &answer)
{
    if (command.startsWith("CF")) {
        if (m_calibration == Calibration::Accept)
            answer += "CF=OK";
        else if (m_calibration == Calibration::Refuse)
            answer += "CF=NO";
    } else if (command == "QQ") {
        if (!m_serialSilent) {
            answer += "QQ=" + m_serial.toLatin1();
            m_streaming = true;
        }
    } else if (command == "RA") {
        m_filling = true;
    } else if (command == "RZ") {
        m_filling = false;
    } else if (command == "NL") {
        m_volumeMl = 0;
    } else if (command == "QZ") {
        m_streaming = false;
        m_filling = false;
    }
}

QByteArray DosingSimulator::periodic()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_streaming)
        return {};
    if (m_filling) {
        m_volumeMl += 45.0;
        m_pressure += 1.5;
    }
    return "#" + QByteArray::number(m_pressure, 'f', 1) + '|' + QByteArray::number(m_volumeMl, 'f', 1) + '$';
}

void DosingSimulator::setCalibration(Calibration mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calibration = mode;
}

void DosingSimulator::setSerialSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serialSilent = silent;
}

void DosingSimulator::setSerialNumber(const QString &serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serial = serial;
}

void DosingSimulator::setPressure(double mbar)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pressure = mbar;
}

void DosingSimulator::setVolumeMl(double ml)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_volumeMl = ml;
}

bool DosingSimulator::streaming() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_streaming;
}

bool DosingSimulator::filling() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_filling;
}

double DosingSimulator::volumeMl() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_volumeMl;
}

QByteArray DosingSimulator::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

void DosingSimulator::clearReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}
