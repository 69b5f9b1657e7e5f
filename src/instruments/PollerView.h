#pragma once

#include "instruments/ProbeCatalogue.h"

#include <QList>
#include <QString>
#include <optional>

// The status labels the device link writes: the main window's three and the Label4 of the water,
// small-plant, separator and air windows.
enum class StatusLabel { Wasser, LuftSonde, PeloBoxFunk, WasserWindow, KKAWindow, GIWindow, LuftWindow };
constexpr int StatusLabelCount = 7;

// Green is RGB 0,128,0, red 255,0,0, bright green 0,255,0; Kept leaves the label's colour.
enum class StatusColour { Kept, Green, Red, BrightGreen };

// The connection events of the device link; each writes its texts into the labels it concerns.
enum class DeviceStatus {
    AirCase,
    AirDeviceConnected,
    NothingFound,
    DosingCalibrated,
    DosingCalibrationRefused,
    DosingConnected, // with the dosing device's serial number
    ProbeBusAnswers,
    ProbeSerialRead, // with probe 1's serial number
    RadioSearchStarted,
    RadioNotFound,
    RadioConnecting,
    RadioConnected,
    RadioConnectFailed,
    BoxConnected,
    BoxNotConnected,
    BoxLogging,
};

struct StatusWrite {
    StatusLabel label;
    QString text;
    StatusColour colour;
};

// What one event writes, in label order; `serial` fills the "SN#" texts.
QList<StatusWrite> statusWrites(DeviceStatus status, const QString &serial = {});

// The windows as the polling tick sees them: the main window's live display, probe boxes, status
// labels and timer, the probe information window, the fixed-port list and the box settings button.
class PollerView {
public:
    virtual ~PollerView() = default;

    virtual void setStatus(StatusLabel label, const QString &text, StatusColour colour) = 0;
    virtual QString statusText(StatusLabel label) const = 0;
    virtual bool statusIsRed(StatusLabel label) const = 0;

    // The heading above the live value, the main display and the floating display.
    virtual void setHeading(const QString &text) = 0;
    virtual void setMainDisplay(const QString &text) = 0;
    virtual QString mainDisplay() const = 0;
    virtual void setFloatingDisplay(const QString &text) = 0;

    // CheckSonde1..4.
    virtual bool probeBoxChecked(int probe) const = 0;
    virtual void setProbeBoxVisible(int probe, bool visible) = 0;

    // The probe information window: group 1..4 the water devices, 5 the air device. An empty
    // entry clears the group's catalogue fields.
    virtual void setDeviceSerialNumber(int group, const QString &serialNumber) = 0;
    virtual void setCatalogueEntry(int group, const std::optional<CatalogueEntry> &entry) = 0;

    // The item index of the fixed converter port (ComboZNR): n > 0 pins the converter to "COMn".
    virtual int fixedConverterPort() const = 0;
    // Button2 of the box settings window.
    virtual void setBoxTransferEnabled(bool enabled) = 0;

    virtual void setPollingInterval(int milliseconds) = 0;
    virtual void stopPolling() = 0;

    // A fault inside a tick or a device's receive handler that the user must hear of; the poller
    // asks once per spell of faults. Shown without waiting for the user, so the polling goes on
    // and finds the device again while the message stands.
    virtual void reportError(const QString &text) = 0;
};
