#pragma once

#include "airtest/LuftRunKoffer.h"
#include "testrun/RunOutcome.h"
#include "testrun/RunPorts.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <optional>

class AirDevices;

// What the air window holds that a run reads, taken when the run starts.
struct LuftRunInputs {
    double TestPressure = 0.0; // AirRun.TestPressure, mbar; negative for the vacuum standards
    QString PlannedSettling;   // EditBeruhigungszeitSOLL, "mm:ss"
    QString PlannedTest;       // EditPrüfzeitSOLL, "mm:ss"
    QString Tolerance;         // EditToleranzZulässig: allowed drop (vacuum: allowed rise), mbar
    int StandardIndex = 0;     // ComboPrüfnorm
    bool JointSeries = false;  // MuffenpruefungActive
};

// The one-second run of the air window: a pipe or shaft run with the GMH instrument, the serial
// KTV02 device, the radio KTV03 device or the air test case, or one joint of a joint series
// (GMH or KTV02 only).
//
// The window calls start() when its measuring page opens, tick() from its one-second timer and
// the button functions from its buttons; after each it applies the returned view (controls by
// name; the joint summary's controls carry "MuffeZusammenfassungForm." in front) and performs the
// actions in order. The engine reads and writes AirRun, AirRunFinished, TestRun (slot 1 and the
// step flags) and LiveValues; it reads the GMH and KTV03 devices through `devices`, draws through
// the chart sink (chart 0) and writes every series row into `series`, each row on disk before
// the call returns. Commands to the air test case go through `airCase`.
//
// The actual settling and test times are counted in the run's own one-second ticks, as the
// countdowns count them, so a test that ran its full time shows it whatever the timer's jitter
// (and a run across midnight comes out right). An error inside a tick (a series row that cannot
// be written) stops the run and is reported once; a reading that is not a number counts as 0 and
// is reported once until a good reading returns.
class LuftRunEngine {
public:
    enum class AbortAnswer { Yes, No, Cancel };

    LuftRunEngine(AirDevices &devices, RunChartSink &charts, QSqlDatabase series, LuftKoffer &airCase);

    // The measuring page opens (outside archive mode): a pipe or shaft run starts its timer, a
    // joint series opens the joint capture with joint 1.
    RunOutcome start(const LuftRunInputs &inputs);
    // "Muffe erfassen": the next joint's run begins from its recording start.
    RunOutcome startJoint();
    RunOutcome tick();

    // ButtonMessungGO, ButtonMessungAbbrechen and the answer to the abort question.
    RunOutcome pressRunButton();
    RunOutcome pressAbortButton();
    RunOutcome answerAbort(AbortAnswer answer);

    // Page-2 WEITER with the air test case: the filling to the set point of the test pressure.
    // False when the set point of the settings is out of range (the user was told; nothing sent).
    bool fillAirCase(double testPressure, RunOutcome &outcome);
    // Button_DruckHoch and ButtonDruck_Runter.
    RunOutcome raiseSetpoint();
    RunOutcome lowerSetpoint();

    // "Nächste Muffe" after the joint was stored: the run values of the next joint start empty.
    RunOutcome prepareNextJoint();

    bool running() const { return m_running; }
    // The test has reached its end (its test time ran out), or was aborted.
    bool testEnded() const { return m_testEndTick.has_value(); }
    const RunView &view() const { return m_view; }

    static bool isVacuumStandard(int standardIndex) { return standardIndex == 8 || standardIndex == 9; }

    static inline const QString SummaryForm = QStringLiteral("MuffeZusammenfassungForm");
    static inline const QString CaptureForm = QStringLiteral("MuffenErfassenForm");
    static inline const QString ResultPage = QStringLiteral("SheetSeite4");
    // The result rows of the result page (GridPanel4 rows 0 and 1); hidden for a joint series.
    static inline const QString ResultRows = QStringLiteral("GridPanel4");

private:
    struct Failure {
        QString text;
    };

    bool vacuum() const { return !m_inputs.JointSeries && isVacuumStandard(m_inputs.StandardIndex); }
    bool readDevice();
    double deviceText(const QString &text);
    void applyGuard();
    void runSteps();
    void recordingStart();
    void settlingStart();
    void settlingCountdown();
    void testStart();
    void testCountdown();
    void testEnd();
    void abort();
    void resetFlags();
    void clearResultPanels();
    void takeEnd();
    void fillResults(const QString &prefix);
    void showResultPageOfSeries();
    void writeRow();
    void stopRun();
    void deviceFailure();
    bool mayStart() const;
    double tolerance() const;
    // The pressure fell by at most the allowed drop (vacuum: rose by at most the allowed rise).
    bool withinTolerance(double loss) const;
    qint64 settlingSeconds() const;
    qint64 testSeconds() const;
    void setText(const QString &control, const QString &text);
    void setColour(const QString &control, RunColour colour);
    void setCaption(const QString &control, const QString &text, bool enabled);
    void act(RunActionKind kind, const QString &text = QString(), bool on = false);
    // An event mark at the tick's reading, or at the given moment and reading, captioned with `time`.
    void mark(ChartRole role, const QString &time);
    void markAt(ChartRole role, const QString &time, const QDateTime &at, double mbar);
    RunOutcome outcome();

    AirDevices &m_devices;
    RunChartSink &m_charts;
    QSqlDatabase m_series;
    LuftKoffer &m_airCase;
    LuftRunInputs m_inputs;
    RunView m_view;
    QList<RunAction> m_actions;

    bool m_running = false;
    bool m_badReadingTold = false;
    bool m_refusalTold = false;
    double m_p = 0.0;
    QString m_text;
    qint64 m_settlingLeft = 0;
    qint64 m_testLeft = 0;
    QDateTime m_now;
    QDateTime m_recordingStart;
    qint64 m_ticks = 0; // ticks of the run so far
    std::optional<qint64> m_settlingStartTick, m_testStartTick, m_testEndTick;
    QDateTime m_testEndAt; // the moment and reading of the test end
    double m_testEndMbar = 0.0;
    bool m_settlingRanOut = false; // the settling countdown reached its end (not cut short)
};
