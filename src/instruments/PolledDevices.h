#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The devices the polling tick reaches besides the KELLER bus. Each has its own link class; until
// a link is there, its null form below stands in: it finds nothing and sends nothing.

// The water-pressure dosing device on the converter's port.
class DosingDevice {
public:
    enum class Handshake { NoAnswer, Connected, CalibrationError };
    virtual ~DosingDevice() = default;
    // The connection hand-shake on port "COMn". On Connected the link has set
    // DeviceLink.QVLTConnected, QVLTSerialNumber and DeviceConnected, shown its status and looked it
    // up in the catalogue.
    virtual Handshake handshake(int portNumber) = 0;
};

// One read of the GMH instrument: its value in mbar, and whether the unit request that follows
// the value was answered (the display unit itself is not used). A plain value is a whole read.
struct GmhReading {
    GmhReading(double value, bool unitAnswered = true)
        : mbar(value)
        , unitAnswered(unitAnswered)
    {
    }
    double mbar;
    bool unitAnswered;
};

// The air pressure devices: the GMH instrument, the serial instrument KTV02 and the radio KTV03.
class AirDevices {
public:
    virtual ~AirDevices() = default;
    // The start message: initialises the radio device's link and searches for it (setting
    // DeviceLink.KTV03ConnectPending when the link started); the polling is enabled right after.
    virtual void startRadioLink() = 0;
    // GMH on port "COMn": true when it answers.
    virtual bool openGmh(int portNumber) = 0;
    // The GMH's current value; nothing when the value request fails.
    virtual std::optional<GmhReading> readGmh() = 0;
    virtual void closeGmh() = 0;
    // Starts the serial device on its port name ("COM6"); true when the port is active afterwards.
    virtual bool startKtv02(const QString &portName) = 0;
    // Whether the serial device's port is still there; its readings arrive in LiveValues.
    virtual bool ktv02Present() = 0;
    virtual void stopKtv02() = 0;
    // The radio device.
    virtual bool connectKtv03(const QString &address) = 0;
    // The value text of the radio device's last data reply; nothing without one.
    virtual std::optional<QString> readKtv03() = 0;
};

// The measuring box over Telnet.
class BoxLink {
public:
    virtual ~BoxLink() = default;
    // Starts a connection attempt to the box's access point; errors are the link's own business.
    virtual void connectToBox() = 0;
    virtual bool isConnected() const = 0;
    virtual void sendValueRequest() = 0;
};

// Forwarding of live values to a paired Bluetooth device.
class ValueForwarder {
public:
    virtual ~ValueForwarder() = default;
    virtual void forward(const QString &valueText) = 0;
};

class NullDosingDevice final : public DosingDevice {
public:
    Handshake handshake(int) override { return Handshake::NoAnswer; }
};

class NullAirDevices final : public AirDevices {
public:
    void startRadioLink() override {}
    bool openGmh(int) override { return false; }
    std::optional<GmhReading> readGmh() override { return std::nullopt; }
    void closeGmh() override {}
    bool startKtv02(const QString &) override { return false; }
    bool ktv02Present() override { return false; }
    void stopKtv02() override {}
    bool connectKtv03(const QString &) override { return false; }
    std::optional<QString> readKtv03() override { return std::nullopt; }
};

class NullBoxLink final : public BoxLink {
public:
    void connectToBox() override {}
    bool isConnected() const override { return false; }
    void sendValueRequest() override {}
};

class NullValueForwarder final : public ValueForwarder {
public:
    void forward(const QString &) override {}
};
