#pragma once

#include "BoxSimulator.h"
#include "ScriptedMessages.h"
#include "TempHome.h"
#include "instruments/BoxReceiver.h"
#include "instruments/BoxTelnetLink.h"
#include "instruments/PolledDevices.h"
#include "instruments/PollerView.h"

#include <QMap>
#include <QSqlDatabase>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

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

class RecordingForwarder final : public ValueForwarder {
public:
    QStringList sent;
    void forward(const QString &valueText) override { sent.append(valueText); }
};

// The import window as a transfer writes it, recorded.
class RecordingImportView final : public LoggerImportView {
public:
    QStringList fileNames, settlingList, testList;
    int curvePoints = 0;
    bool synchronised = false, complete = false, broken = false;

    void addFileName(const QString &name) override { fileNames.append(name); }
    void showSynchronised() override { synchronised = true; }
    void addRow(const QString &settlingEntry, const QString &testEntry) override
    {
        settlingList.append(settlingEntry);
        testList.append(testEntry);
    }
    void addCurvePoint(const QTime &, double) override { ++curvePoints; }
    void dataTransferComplete() override { complete = true; }
    void transferBroken() override { broken = true; }
    bool ended() const { return complete || broken; }
};

// A simulated box on loopback, the program's link to it and the receive handler over a
// measurement database of the test's own.
class BoxRig {
public:
    explicit BoxRig(const QString &databasePath);
    ~BoxRig();

    bool connect();
    QSqlDatabase database() const;
    // Rows of a series table; -1 when it does not exist.
    int rowCount(const QString &table) const;
    QStringList seriesTables() const;

    BoxSimulator sim;
    BoxTelnetLink link;
    RecordingPollerView view;
    RecordingForwarder forwarder;
    bool pollingEnabled = true;
    bool runEnabled = false;
    std::unique_ptr<BoxReceiver> receiver;

private:
    QString m_connection;
};
