#pragma once

#include "platform/LocationSensor.h"

// A location sensor that is there or not, as the test says, and counts how it was switched.
class FakeSensor : public LocationSensor {
public:
    explicit FakeSensor(bool present)
        : m_present(present)
    {
    }
    bool switchOn() override
    {
        ++switchOns;
        m_active = m_present;
        return m_present;
    }
    void switchOff() override
    {
        ++switchOffs;
        m_active = false;
    }
    int switchOns = 0;
    int switchOffs = 0;

private:
    bool m_present;
};
