#pragma once

#include "FakeClock.h"
#include "RecordingChart.h"
#include "TempHome.h"
#include "common/OneBased.h"
#include "data/MeasurementSeries.h"
#include "testrun/RunEngine.h"

#include <QList>
#include <memory>

// Probes on a bus that answer what the test sets: a pressure in bar and a temperature per
// address; an unset pressure is a probe that does not answer.
class ScriptedProbes final : public RunProbeReader {
public:
    OneBased<std::optional<double>, 4> bar;
    OneBased<std::optional<double>, 4> celsius;
    QList<int> pressureReads; // addresses, in the order they were asked

    std::optional<double> read(int address, int channel) override;
};

// A run with a fake clock, scripted probes, a recording chart and a measurement database in a
// temporary data folder. Each tick() moves the clock by the next
// spacing first (one second unless a test sets a jitter).
class RunTest : public TempHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Device link of a run: one probe at address 1, the box, the dosing device, or the probes at
    // the given addresses.
    void useSingleProbe(double bar = 0.1);
    void useBox(const QString &reading);
    void useProbes(const QList<int> &addresses, double bar = 0.1);

    void start(RunKind kind, const RunInputs &inputs);
    void tick(int count = 1);
    void press();
    void pressAbort();
    void answer(RunEngine::AbortAnswer answer);

    // Whether the actions since the last clearActions() hold one of this kind (and text).
    bool did(RunActionKind kind, const QString &text = QString()) const;
    int count(RunActionKind kind) const;
    void clearActions() { actions.clear(); }
    QString text(const QString &control) const;
    std::optional<RunColour> colour(const QString &control) const;
    QList<MeasurementSeries::Row> rows(int slot = 1) const;
    QString timeAt(int tickNumber) const; // "hh:mm:ss" of the n-th tick after the start

    FakeClock clock{QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)), 1000000u};
    // The spacing of the ticks in ms, taken in turn: a timer's jitter.
    QList<qint64> tickSpacing{1000};
    ScriptedProbes probes;
    RecordingChart chart;
    QSqlDatabase db;
    std::unique_ptr<RunEngine> engine;
    RunView view;
    QList<RunAction> actions;

private:
    void take(const RunOutcome &outcome);

    qsizetype m_ticksTaken = 0;
};

// Inputs of a short run: settling and test time as given, object 1..4 with a test surface of 1 m².
RunInputs shortRun(const QString &settling, const QString &test);
