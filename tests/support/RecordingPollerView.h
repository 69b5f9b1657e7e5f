#pragma once

#include "instruments/PolledDevices.h"
#include "instruments/PollerView.h"

#include <QMap>
#include <QSet>
#include <QStringList>

// The polling tick's view without windows: it keeps what was written, for the tests to look at.
class RecordingPollerView final : public PollerView {
public:
    QMap<StatusLabel, QString> status;
    QMap<StatusLabel, StatusColour> colour;
    QString heading, main, floating;
    QMap<int, QString> serials;
    QMap<int, bool> probeBoxes;
    QSet<int> checkedProbes; // the probe boxes the user ticked
    bool boxTransferEnabled = false;
    int interval = 0;
    int stops = 0;
    QStringList errors;

    void setStatus(StatusLabel label, const QString &text, StatusColour c) override
    {
        status[label] = text;
        colour[label] = c;
    }
    QString statusText(StatusLabel label) const override { return status.value(label); }
    bool statusIsRed(StatusLabel label) const override { return colour.value(label) == StatusColour::Red; }
    void setHeading(const QString &text) override { heading = text; }
    void setMainDisplay(const QString &text) override { main = text; }
    QString mainDisplay() const override { return main; }
    void setFloatingDisplay(const QString &text) override { floating = text; }
    bool probeBoxChecked(int probe) const override { return checkedProbes.contains(probe); }
    void setProbeBoxVisible(int probe, bool visible) override { probeBoxes[probe] = visible; }
    void setDeviceSerialNumber(int group, const QString &serial) override { serials[group] = serial; }
    void setCatalogueEntry(int, const std::optional<CatalogueEntry> &) override {}
    int fixedConverterPort() const override { return 0; }
    void setBoxTransferEnabled(bool enabled) override { boxTransferEnabled = enabled; }
    void setPollingInterval(int ms) override { interval = ms; }
    void stopPolling() override { ++stops; }
    void reportError(const QString &text) override { errors.append(text); }
};

// The forwarding of live values, recorded.
class RecordingForwarder final : public ValueForwarder {
public:
    QStringList sent;
    void forward(const QString &valueText) override { sent.append(valueText); }
};
