#pragma once

#include "StreamPtyServer.h"

#include <QByteArray>
#include <mutex>

// The air test case: sends "#pressure$" (mbar) on every period from the moment the port is served.
// "AG|AD<set point>|" starts filling towards a pressure that follows the set point, "AA|"/"AB|"
// raise/lower the set point by one, "AE|" ends the filling. Everything received is kept.
class AirCaseSimulator final : public StreamDevice {
public:
    QByteArray receive(const QByteArray &bytes) override;
    QByteArray periodic() override;

    void setPressure(double mbar);
    double pressure() const;
    int setpoint() const;
    QByteArray received() const;

private:
    mutable std::mutex m_mutex;
    double m_pressure = 0.0;
    int m_setpoint = 0;
    bool m_filling = false;
    QByteArray m_line;
    QByteArray m_received;
};
