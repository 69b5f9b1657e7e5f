#pragma once

#include "instruments/PollerView.h"

class DeviceStatusModel;

// The polling tick's view onto the real windows: the device status model, which the main window
// and the four test windows observe, and the device windows themselves: the floating display, the
// probe information window, the fixed-port window and the box settings window.
class MainWindowPollerView final : public PollerView {
public:
    explicit MainWindowPollerView(DeviceStatusModel &model);

    void setStatus(StatusLabel label, const QString &text, StatusColour colour) override;
    QString statusText(StatusLabel label) const override;
    bool statusIsRed(StatusLabel label) const override;
    void setHeading(const QString &text) override;
    void setMainDisplay(const QString &text) override;
    QString mainDisplay() const override;
    void setFloatingDisplay(const QString &text) override;
    bool probeBoxChecked(int probe) const override;
    void setProbeBoxVisible(int probe, bool visible) override;
    void setDeviceSerialNumber(int group, const QString &serialNumber) override;
    void setCatalogueEntry(int group, const std::optional<CatalogueEntry> &entry) override;
    int fixedConverterPort() const override;
    void setBoxTransferEnabled(bool enabled) override;
    void setPollingInterval(int milliseconds) override;
    void stopPolling() override;
    void reportError(const QString &text) override;

private:
    DeviceStatusModel &m_model;
};
