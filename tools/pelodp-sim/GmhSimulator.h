#pragma once

#include "StreamPtyServer.h"

#include <QByteArray>
#include <mutex>

// A GMH air-pressure instrument at address 1: answers the value read (code 0) with its pressure in
// mbar or with an error code, and the display unit read (code 202). Requests with a bad check byte
// get no answer, as on the device.
class GmhSimulator final : public StreamDevice {
public:
    QByteArray receive(const QByteArray &bytes) override;

    void setPressure(double mbar);
    // 0 for none, else a device error code (16365 no sensor, ...).
    void setErrorCode(int code);
    void setSilent(bool silent);
    int requestsServed() const;

    static constexpr int UnitCode = 50;

private:
    mutable std::mutex m_mutex;
    double m_pressure = 1013.2;
    int m_errorCode = 0;
    bool m_silent = false;
    int m_served = 0;
    QByteArray m_pending;
};
