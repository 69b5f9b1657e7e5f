#pragma once

#include "instruments/PollerView.h"

#include <QMap>
#include <QStringList>

// The windows as the device link writes them, recorded.
class RecordingPollerView final : public PollerView {
public:
    QMap<StatusLabel, QString> status;
    QString heading, mainText, floatingText;
    bool boxTransferEnabled = false;
    int interval = 1000;
    bool polling = true;
    QStringList errors;

    void setStatus(StatusLabel label, const QString &text, StatusColour) override { status[label] = text; }
    QString statusText(StatusLabel label) const override { return status.value(label); }
    bool statusIsRed(StatusLabel) const override { return false; }
    void setHeading(const QString &text) override { heading = text; }
    void setMainDisplay(const QString &text) override { mainText = text; }
    QString mainDisplay() const override { return mainText; }
    void setFloatingDisplay(const QString &text) override { floatingText = text; }
    bool probeBoxChecked(int probe) const override { return probe == 1; }
    void setProbeBoxVisible(int, bool) override {}
    void setDeviceSerialNumber(int, const QString &) override {}
    void setCatalogueEntry(int, const std::optional<CatalogueEntry> &) override {}
    int fixedConverterPort() const override { return 0; }
    void setBoxTransferEnabled(bool enabled) override { boxTransferEnabled = enabled; }
    void setPollingInterval(int ms) override { interval = ms; }
    void stopPolling() override { polling = false; }
    void reportError(const QString &text) override { errors.append(text); }
};
