#pragma once

#include "instruments/PollerView.h"

#include <QObject>
#include <QString>
#include <array>

// What the device link shows of its devices, for the windows to observe: the status label texts
// of the main window and of the four test windows, the main display of the live value, the probe
// boxes and the dosing device's buttons, the pressure of the water prefill, and the switching of
// the main window's polling timer. The device link and the test windows write it; each window
// connects the parts it shows when it is made and takes their current state then, so none of
// the writers knows any window.
class DeviceStatusModel : public QObject {
    Q_OBJECT
public:
    explicit DeviceStatusModel(QObject *parent = nullptr);

    // Back to the state of a program just started (tests); emits nothing.
    void reset();

    // A status label: its text, and its colour unless `colour` is Kept.
    void setStatus(StatusLabel label, const QString &text, StatusColour colour);
    QString statusText(StatusLabel label) const;
    // The colour last set (Kept when none was set yet: the window's own colour).
    StatusColour statusColour(StatusLabel label) const;
    bool statusIsRed(StatusLabel label) const { return statusColour(label) == StatusColour::Red; }

    // The heading above the live value and the live value of the main display.
    void setHeading(const QString &text);
    void setMainDisplay(const QString &text);
    QString mainDisplay() const { return m_mainDisplay; }

    // The probe boxes 1..4: the main window reports the user's choice, the device link shows or
    // hides a box.
    void setProbeBoxChecked(int probe, bool checked);
    bool probeBoxChecked(int probe) const;
    void setProbeBoxVisible(int probe, bool visible);

    // The dosing device's fill and reset buttons, shown once the device is connected.
    void setDosingButtonsVisible(bool visible);
    // The pressure the dosing device reports while the water prefill fills.
    void setPrefillPressure(const QString &text);

    // The polling timer of the main window.
    void switchPolling(bool on);
    void setPollingInterval(int milliseconds);

signals:
    void statusChanged(StatusLabel label, const QString &text, StatusColour colour);
    void headingChanged(const QString &text);
    void mainDisplayChanged(const QString &text);
    void probeBoxVisibilityChanged(int probe, bool visible);
    void dosingButtonsVisibilityChanged(bool visible);
    void prefillPressureChanged(const QString &text);
    void pollingSwitched(bool on);
    void pollingIntervalChanged(int milliseconds);

private:
    struct Status {
        QString text;
        StatusColour colour = StatusColour::Kept;
    };
    std::array<Status, StatusLabelCount> m_status;
    QString m_mainDisplay;
    std::array<bool, 4> m_probeChecked{};
};

// The program's one model.
DeviceStatusModel &deviceStatus();
