#pragma once

#include "instruments/GmhLink.h"
#include "instruments/Ktv02Link.h"
#include "instruments/PolledDevices.h"
#include "instruments/RadioLink.h"

#include <QMap>
#include <functional>

// The three air-pressure devices as the polling tick reaches them: the GMH instrument, the serial
// instrument KTV02 and the radio instrument KTV03.
class AirDeviceLinks final : public AirDevices {
public:
    using NameSpace = std::function<QMap<QString, QString>()>;

    // `nameSpace` lists the serial ports as the serial name space does (the default).
    explicit AirDeviceLinks(std::unique_ptr<RadioLibrary> radio, GmhLink::StreamOpener gmhOpener = {},
                            Ktv02Link::StreamOpener ktv02Opener = {}, NameSpace nameSpace = {});

    // Item indexes of the fixed-port lists ComboKTV01 and ComboKTV02: n > 0 pins the device to "COMn".
    std::function<int()> fixedGmhPort;
    std::function<int()> fixedKtv02Port;

    void startRadioLink() override;
    bool openGmh(int portNumber) override;
    std::optional<GmhReading> readGmh() override;
    void closeGmh() override;
    bool startKtv02(const QString &portName) override;
    bool ktv02Present() override;
    void stopKtv02() override;
    bool connectKtv03(const QString &address) override;
    std::optional<QString> readKtv03() override;

    GmhLink Gmh;
    Ktv02Link Ktv02;
    RadioLink Radio;

private:
    NameSpace m_nameSpace;
};
