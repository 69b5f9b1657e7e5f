#pragma once

#include "instruments/PolledDevices.h"

#include <optional>

// Air devices that answer what the test sets: the GMH value (nothing: the device fails) and the
// radio device's value text (nothing: no reply).
class ScriptedAirDevices : public AirDevices {
public:
    std::optional<double> gmh;
    std::optional<QString> ktv03;

    void startRadioLink() override {}
    bool openGmh(int) override { return true; }
    std::optional<GmhReading> readGmh() override { return gmh; }
    void closeGmh() override {}
    bool startKtv02(const QString &) override { return true; }
    bool ktv02Present() override { return true; }
    void stopKtv02() override {}
    bool connectKtv03(const QString &) override { return true; }
    std::optional<QString> readKtv03() override { return ktv03; }
};
