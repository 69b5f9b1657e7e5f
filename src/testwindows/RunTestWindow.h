#pragma once

// The placed panels' templates of the frame use it.
#include <QLabel>

#include "testrun/RecordColumns.h"
#include "testrun/RunOutcome.h"
#include "testrun/RunPolicy.h"
#include "testwindows/TestWindowBase.h"

#include <QSet>
#include <functional>
#include <memory>

class ChartModel;
class ChartModelRunSink;
class KellerRunProbes;
class QGridLayout;
class RunEngine;
class RunProbeReader;
class WindowFieldSource;

// A test window whose measurement runs on the run engine: the two measuring pages, the two end
// pages, the engine's view and actions applied to the window, and the storing of the test.
class TRunTestWindow : public TTestWindowBase {
    Q_OBJECT
public:
    ~TRunTestWindow() override;

    RunEngine *engine() const { return m_engine.get(); }
    // One tick of the run timer.
    void TimerMessenTimer();
    // The run and abort buttons of both measuring pages; a stored test (archive mode) shows its
    // end page, nothing is measured.
    void ButtonMessungGOClick();
    void ButtonMessungAbbrechenClick();
    // The master page's checks (tester, then standard); false after the warning.
    bool masterPageComplete();
    // Leaves the master page for object page 1 with the client looked up and the standard shown
    // in the header; `firstField` gets the focus.
    void enterObjectPages(QWidget *firstField);
    // The end buttons.
    virtual void ButtonProtokollErzeugenClick() = 0;
    virtual void ButtonPrüfungFertigClick() = 0;
    virtual void ButtonProtokollErzeugenMehrSondenClick() = 0;
    virtual void ButtonFertigMehrSondenClick() = 0;
    ChartModel *chart(int n) const { return m_charts.value(n); }
    // Controls a run wanted to drive that the window lacks (should stay empty).
    const QSet<QString> &missingRunControls() const { return m_missingRunControls; }

    // Replaces the probes the run reads (tests); empty: the device link's KELLER bus.
    static std::function<RunProbeReader *()> probeReaderOverride;

protected:
    TRunTestWindow(const Design &design, RunKind runKind, RecordKind recordKind, QWidget *parent);

    void buildRunPage();
    void buildMultiRunPage();
    void buildEndPage();
    void buildMultiEndPage();

    // Starts the engine with the window's inputs; the charts of the run are emptied by it.
    void startEngine(const RunInputs &inputs);
    void handle(const RunOutcome &outcome);
    // A kind's own actions; false for the actions the frame performs itself.
    virtual bool performOwn(const RunAction &action)
    {
        Q_UNUSED(action);
        return false;
    }

    // The window with its dialogs, as the record writer and the protocol read it.
    virtual WindowFieldSource fieldSource();
    // The store step of an end button, run once: a second press while a button is at work does
    // nothing, so a test is never stored twice; a save that stopped lets the user press again.
    // In archive mode the stored record is updated after the question when `askInArchiveMode`.
    bool storeOnce(bool askInArchiveMode);
    void showAllProbeResults();
    // The end pages emptied for a new test: photos, remarks, persons present.
    void clearEndPages();

    void afterShow() override;

    QList<ChartModel *> m_charts; // 0 the single chart, 1..4 the probes'
    std::unique_ptr<RunEngine> m_engine;

private:
    void addRunButtons(QWidget *grid, QGridLayout *layout, const QString &suffix, int row);
    void buildEndBlock(QWidget *grid, QGridLayout *layout, int probe, int firstRow);
    void applyView(const RunView &view);
    void perform(const RunAction &action);
    bool storeNew();
    bool askAndUpdate();

    RunKind m_runKind;
    RecordKind m_recordKind;
    std::unique_ptr<KellerRunProbes> m_probes;
    std::unique_ptr<ChartModelRunSink> m_sink;
    class QTimer *m_alarmTimer = nullptr;
    QSet<QString> m_missingRunControls;
    bool m_ending = false; // an end button is at work: a second press does nothing
};

// Helpers of the test windows' pages.
namespace RunWindowText {
QFont bold(QFont font, int pointSize = 0);
QString numbered(const char *name, int n);
} // namespace RunWindowText
