#pragma once

#include "StreamPtyServer.h"

#include <QByteArray>
#include <QString>
#include <mutex>

// The water-pressure dosing device QVLT01: answers the hand-shake ("CF...|" with three characters
// and "OK", "QQ|" with three characters and its serial number), then sends "#pressure|volume$"
// (mbar, ml) on every period. While filling ("RA|" until "RZ|") the volume and the pressure rise;
// "NL|" resets the volume. Everything received is kept for inspection.
class DosingSimulator final : public StreamDevice {
public:
    enum class Calibration { Accept, Refuse, Silent };

    QByteArray receive(const QByteArray &bytes) override;
    QByteArray periodic() override;

    void setCalibration(Calibration mode);
    // No answer to "QQ|" (the device is not there, or another device is on the port).
    void setSerialSilent(bool silent);
    void setSerialNumber(const QString &serial);
    void setPressure(double mbar);
    void setVolumeMl(double ml);
    // Packets may be sent before the hand-shake too (a device that was left running).
    bool streaming() const;
    bool filling() const;
    double volumeMl() const;
    QByteArray received() const;
    void clearReceived();

private:
    void handle(const QByteArray &command, QByteArray &answer);

    mutable std::mutex m_mutex;
    Calibration m_calibration = Calibration::Accept;
    bool m_serialSilent = false;
    QString m_serial = QStringLiteral("QV00001234");
    double m_pressure = 12.3;
    double m_volumeMl = 0;
    bool m_streaming = false;
    bool m_filling = false;
    QByteArray m_command;
    QByteArray m_received;
};
