#pragma once

#include "FakeClock.h"
#include "RecordingChart.h"
#include "ScriptedAirDevices.h"
#include "TempHome.h"
#include "airtest/LuftRunEngine.h"
#include "data/MeasurementSeries.h"

#include <memory>

// Commands to the air test case, as they reach the line.
class RecordingAirCaseLine final : public AirCaseLine {
public:
    QList<QByteArray> sent;
    bool send(const QByteArray &command) override
    {
        sent.append(command);
        return true;
    }
    void pause(int ms) override { sent.append("<pause " + QByteArray::number(ms) + '>'); }
};

// An air run with a fake clock, scripted devices, a recording chart and a measurement database
// in a temporary data folder. Each tick() moves the clock by the next
// spacing first (one second unless a test sets a jitter).
class LuftRunTest : public TempHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void useGmh(double mbar);
    void start(const LuftRunInputs &inputs);
    void tick(int count = 1);
    void press();
    void pressAbort();
    void answer(LuftRunEngine::AbortAnswer answer);
    void startJoint();
    void nextJoint();
    // Start (recording), "Beruhigung starten" at `pumped` mbar, settling run out, test started.
    void runToTestStart(const LuftRunInputs &inputs, double pumped);

    bool did(RunActionKind kind, const QString &text = QString()) const;
    int count(RunActionKind kind) const;
    QString text(const QString &control) const;
    std::optional<RunColour> colour(const QString &control) const;
    QList<MeasurementSeries::Row> rows() const;

    FakeClock clock{QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)), 1000000u};
    // The spacing of the ticks in ms, taken in turn: a timer's jitter.
    QList<qint64> tickSpacing{1000};
    ScriptedAirDevices devices;
    RecordingChart chart;
    RecordingAirCaseLine caseLine;
    LuftKoffer airCase{&caseLine};
    QSqlDatabase db;
    std::unique_ptr<LuftRunEngine> engine;
    RunView view;
    QList<RunAction> actions;

private:
    void take(const RunOutcome &outcome);

    qsizetype m_ticksTaken = 0;
};

// A pressure standard (100 mbar, allowed drop 15) with the given settling and test times.
LuftRunInputs pipeRun(const QString &settling = QStringLiteral("00:03"), const QString &test = QStringLiteral("00:05"));
