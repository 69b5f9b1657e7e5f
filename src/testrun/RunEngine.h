#pragma once

#include "testrun/RunOutcome.h"
#include "testrun/RunPolicy.h"
#include "testrun/RunPorts.h"

#include <QDateTime>
#include <QSqlDatabase>

// The one-second run of a water, small-plant or separator test, for one pressure source (a probe
// at bus address 1, the measuring box or, for water, the dosing device) or for two to four probes.
//
// The window calls start() when the measuring page opens, tick() from its one-second run timer,
// alarmTick() from its alarm timer and the button functions from its buttons; after each it
// applies the returned view (every control the run drives, by name) and performs the actions in
// order. The engine reads and writes the program-wide records TestRun, LiveValues and DeviceLink,
// reads the probes through the probe reader, draws through the chart sink and writes every
// series row through MeasurementSeries into `series`, each row on disk before the call returns.
//
// A run decides at its start whether it runs one source or several probes, and which probes take
// part; a change of the device link during the run does not change that.
//
// A tick in which the source delivers no reading (a failed probe read, the box or the dosing
// device lost by its link) is skipped: the live label shows "-,- mbar", no row is written and no
// step that takes a reading runs, while the countdowns go on with the time. A source that has not
// delivered for SilenceLimitMs ends the run without a verdict, keeping the rows written so far. An
// error inside a step (a series row that cannot be written) stops the run and is reported once.
//
// The actual settling and test times are counted in the run's own ticks, one second each, as the
// countdowns count them: a test that ran its full time shows its full time whatever the jitter of
// the timer.
class RunEngine {
public:
    enum class AbortAnswer { Yes, No, Cancel };

    static constexpr quint32 SilenceLimitMs = 10000;
    static inline const QString NoReading = QStringLiteral("-,- mbar");

    RunEngine(RunKind kind, RunProbeReader &probes, RunChartSink &charts, QSqlDatabase series);

    // Resets the run values of TestRun (the allowed losses and photos stay) and prepares the
    // first tick: recording starts with it. Switches the polling timer off and the run timer on.
    RunOutcome start(const RunInputs &inputs);
    RunOutcome tick();
    RunOutcome alarmTick();

    // The run button of the measuring page (ButtonMessungGO or ButtonMessungGO2).
    RunOutcome pressRunButton();
    // The abort button: closes the window before the test phase, asks afterwards.
    RunOutcome pressAbortButton();
    RunOutcome answerAbort(AbortAnswer answer);
    // The verdict chosen in the inflow dialog of a small-plant run.
    RunOutcome applyInflowVerdict(bool passed);

    bool running() const { return m_running; }
    bool multiProbe() const { return m_multi; }
    bool alarmOn() const { return m_alarm; }
    const RunView &view() const { return m_view; }

    // Names of the controls on the measuring page of a single-source or multi-probe run.
    QString runButton() const;
    QString abortButton() const;
    QString settlingPanel() const;
    QString testPanel() const;

private:
    struct Failure {
        QString text;
    };
    enum class Source { Probe, Box, Dosing };

    void singleTick();
    void multiTick();
    // The steps the flags ask for, in their order; true when the tick ended or aborted the run.
    bool runSteps();

    // A tick without a delivered reading of the probes in `missing`.
    void missedReading(const QList<int> &missing);

    // Single source.
    bool readSingleProbe();
    void singleLiveDisplay();
    void singleRecordingStart();
    void singleSettlingStart();
    // Counts a phase's panel down by a second; true when it had run out already.
    bool countDown(bool settling);
    void settlingRanOut();
    void testRanOut();
    void singleTestStart();
    void singleTestEnd();
    void singleAbort();
    void singleVerdict();
    void showVerdict(bool passed);

    // Several probes.
    // Reads every present probe; the slots that did not answer.
    QList<int> pollProbes();
    void multiLiveDisplay();
    void multiRecordingStart();
    void multiSettlingStart();
    void multiTestStart();
    void multiTestEnd();
    void multiAbort();
    void fillMultiEndPage(bool aborted);

    // Shared pieces.
    void writeRow(int slot);
    void createSeries(int slot);
    void stopRun();
    void stopDosingDevice();
    bool sourceAnswering() const;
    void deviceFailure();
    QString liveLabel(int slot) const;
    void setAlarm(bool on);
    void setText(const QString &control, const QString &text);
    void setColour(const QString &control, RunColour colour);
    void setEnabled(const QString &control, bool enabled);
    void setVisible(const QString &control, bool visible);
    void setCaption(const QString &control, const QString &text, bool enabled);
    void act(RunActionKind kind, const QString &text = QString(), bool on = false, int probe = 0);
    void mark(int chart, ChartRole role, const QDateTime &at, double mbar, const QString &time);
    // The moment of the end or abort, and each probe's values at it with their mark.
    void takeEndValues(ChartRole mark);
    std::optional<double> allowedDrop(double allowedLoss, double p, double area) const;
    void rangeAfterEnd(int chart, double p);
    void separatorRange(int chart, double p);
    void separatorAxisAfterEnd(double p);
    void limitLineAfterAbort(int chart, int slot);
    QString lossText(int slot) const;
    QString settlingActual() const;
    qint64 testSeconds() const;
    double reading(int slot) const;
    double surface(int slot) const;
    QList<int> presentSlots() const;
    RunOutcome outcome();

    RunKind m_kind;
    const RunPolicy &m_policy;
    RunProbeReader &m_probes;
    RunChartSink &m_charts;
    QSqlDatabase m_series;
    RunInputs m_inputs;
    RunView m_view;
    QList<RunAction> m_actions;

    bool m_running = false;
    bool m_multi = false;
    Source m_source = Source::Probe;
    OneBased<bool, 4> m_present;
    bool m_alarm = false;
    bool m_refillPromptShown = false;
    bool m_inflowPending = false;
    bool m_settlingHappened = false;
    qint64 m_settlingLeft = 0; // seconds
    qint64 m_testLeft = 0;
    qint64 m_plannedTest = 0;
    OneBased<std::optional<double>, 4> m_drop;     // allowed drop; none without a test surface
    OneBased<std::optional<double>, 4> m_smoothed; // each probe's smoothed reading, unrounded
    QDateTime m_now;
    QDateTime m_recordingStart;
    quint32 m_lastDelivery = 0; // tick count of the last tick with every reading delivered
    qint64 m_ticks = 0;         // ticks of this run so far
    std::optional<qint64> m_settlingStartTick, m_testStartTick, m_testEndTick;
};
