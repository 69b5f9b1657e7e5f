#pragma once

#include "BoxSimulator.h"
#include "RecordingPollerView.h"
#include "ScriptedMessages.h"
#include "TempHome.h"
#include "instruments/BoxReceiver.h"
#include "instruments/BoxTelnetLink.h"
#include "instruments/PolledDevices.h"

#include <QMap>
#include <QSqlDatabase>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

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
    // The main database with the stored test records.
    QSqlDatabase records() const;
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
    QString m_recordConnection;
};
