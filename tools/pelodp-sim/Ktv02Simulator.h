#pragma once

#include "StreamPtyServer.h"

#include <QByteArray>
#include <mutex>

// The serial air-pressure instrument KTV02: after the start bytes 55 AA 01 it sends a block
// 55 AA 01 05 and its pressure as five characters ("012.3", mbar) on every period.
class Ktv02Simulator final : public StreamDevice {
public:
    QByteArray receive(const QByteArray &bytes) override;
    QByteArray periodic() override;

    void setPressure(double mbar);
    bool started() const;
    // The five value characters of a block.
    static QByteArray valueText(double mbar);

private:
    mutable std::mutex m_mutex;
    double m_pressure = 12.3;
    bool m_started = false;
    QByteArray m_received;
};
