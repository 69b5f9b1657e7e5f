#pragma once

// The placed panels' templates of the frame use it.
#include <QLabel>

#include "instruments/LoggerEvaluation.h"
#include "platform/Messages.h"
#include "reports/ProtocolInputs.h"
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
class RecordFieldSource;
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
    // The window as a new test finds it, from the launcher or before the archive loads a stored
    // test into it: its controls as the launcher resets them, and no run, so that nothing of a
    // run before comes back through its buttons or timers.
    void clearForNewTest();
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
    // The end buttons: store once, then the protocols of `makeSingleProtocol` or
    // `makeProbeProtocols`, then close.
    virtual void ButtonProtokollErzeugenClick();
    virtual void ButtonPrüfungFertigClick();
    virtual void ButtonProtokollErzeugenMehrSondenClick();
    virtual void ButtonFertigMehrSondenClick();
    ChartModel *chart(int n) const { return m_charts.value(n); }
    // The pictures of a protocol at the end of a test: the run chart the technician saw and the
    // photo slots, of the whole run (probe 0) or of probe n. A test reopened from the archive has
    // only its single chart and photos, which then serve every protocol.
    ProtocolPictures protocolPictures(int probe) const;
    // The window with its dialogs, as the record writer and the protocol read it (and the archive
    // fills it from a stored record).
    virtual WindowFieldSource fieldSource();
    // Controls a run wanted to drive that the window lacks (should stay empty).
    const QSet<QString> &missingRunControls() const { return m_missingRunControls; }
    // What the logger import evaluates with (the test surface, empty when the window has none) and
    // the texts and colours its evaluation gives this window's controls.
    QString loggerTestSurface() const;
    void showLoggerResult(const QList<LoggerEvaluation::ControlText> &controls);

    // Replaces the probes the run reads (tests); empty: the device link's KELLER bus.
    static std::function<RunProbeReader *()> probeReaderOverride;

protected:
    TRunTestWindow(const Design &design, RunKind runKind, RecordKind recordKind, QWidget *parent);

    // A sunken value panel of a run page with its caption before it.
    struct ValuePanel {
        QString caption;
        QString name;
        QString text;
        QString captionName; // empty: the caption has no name
    };
    static QLabel *addValuePanel(QWidget *parent, QGridLayout *grid, int row, const ValuePanel &panel);

    // The single-probe run page SheetMessung: live value, status line, pressure guard, chart 0
    // and the value panels.
    struct RunPageDesign {
        QString guardPanel;
        QString guardText;
        QString valueText; // the live value before the first reading
        QString statusText;
        QList<ValuePanel> panels;
        QString goCaption;
        bool buttonsEnabled = false; // the run buttons before the run enables them
    };
    // The multi-probe run page SheetMessung2: the time panels and one block per probe with its
    // live value, guard and chart 1..4.
    struct MultiRunPageDesign {
        QString probeCaption; // "Sonde %1"
        QString chartName;    // "ChartSonde%1", numbered from 1 + `chartNumberOffset`
        int chartNumberOffset = 0;
        bool guardShowsProbe = false; // the guard starts as "n OK"
        QList<ValuePanel> times;
        QString goCaption;
        bool buttonsEnabled = false;
    };
    // The pages with the water windows' texts.
    void buildRunPage();
    void buildMultiRunPage();
    void buildRunPage(const RunPageDesign &design);
    void buildMultiRunPage(const MultiRunPageDesign &design);
    void buildEndPage();
    void buildMultiEndPage();
    // The multi-probe end page with the block of each probe 1..4 laid out by `buildBlock`.
    using EndBlockBuilder = std::function<void(QWidget *block, QGridLayout *layout, int probe)>;
    void buildMultiEndPage(const EndBlockBuilder &buildBlock);
    // The protocol and finish buttons of the single or the multi-probe end page in its button bar.
    std::pair<QPushButton *, QPushButton *> addEndButtons(bool multiProbe);

    // The control of an object page: page 1 the plain name, 2..4 the name with the number.
    template <class W> W *pageControl(const char *name, int page) const
    {
        const QString base = QString::fromUtf8(name);
        return findChild<W *>(page == 1 ? base : base + QString::number(page));
    }
    // The launcher's reset of the window's controls for a new test.
    virtual void resetControlsForNewTest() = 0;
    // The run inputs every kind reads from its pages: the test surfaces, the planned times and
    // the allowed loss rate.
    RunInputs pageRunInputs() const;
    // WEITER of object page `page` while more probes are connected: the next object page, after
    // the calibration notice of its probe; false when `page` is the last one.
    bool showNextObjectPage(int page);
    // The start values and charts of every probe emptied for a multi-probe run.
    void clearProbeRuns();
    // The back and forward buttons of object page `page` (1..4) in `row` of `layout`, forward in
    // `nextColumn`; back leads to the page before. `loud` gives them capital captions. Returns
    // the forward button for the window's own checks.
    QPushButton *addObjectPageButtons(QWidget *parent, QGridLayout *layout, int page, int row, int nextColumn,
                                      bool loud);
    // Starts the engine with the window's inputs; the charts of the run are emptied by it.
    void startEngine(const RunInputs &inputs);
    // The probes the run reads; the same reader until the next start.
    RunProbeReader *probeReader();
    void handle(const RunOutcome &outcome);
    // The notice of a probe whose factory calibration is due (information only).
    void calibrationNotice(int probe);
    // With the box connected, asks whether to measure live or to read the box's logger. For the
    // logger, `beforeImport` runs, the import window opens for `kind` judged against the allowed
    // loss `allowedLoss()` gives, and the end page follows: true then, and no run starts.
    bool readLoggerInstead(const QString &kind, const std::function<QString()> &allowedLoss,
                           const std::function<void()> &beforeImport = {});
    static const QString NoProbe;
    // A kind's own actions; false for the actions the frame performs itself.
    virtual bool performOwn(const RunAction &action)
    {
        Q_UNUSED(action);
        return false;
    }

    // The protocols an end button builds after storing; a window without them builds none.
    virtual void makeSingleProtocol(const RecordFieldSource &fields) { Q_UNUSED(fields); }
    virtual void makeProbeProtocols(const RecordFieldSource &fields) { Q_UNUSED(fields); }
    // The store step of an end button, run once: a second press while a button is at work does
    // nothing, so a test is never stored twice; a save that stopped lets the user press again.
    // In archive mode the stored record is updated after the question when `askInArchiveMode`.
    bool storeOnce(bool askInArchiveMode);
    void showAllProbeResults();
    // The end pages emptied for a new test: photos, remarks, persons present.
    void clearEndPages();
    // The single measuring page of a stored test: nothing is measured, its run button leads to the
    // end page, and its abort button stays off, however a run before in this window left it.
    void showStoredRunPage();

    void afterShow() override;

    QList<ChartModel *> m_charts; // 0 the single chart, 1..4 the probes'
    std::unique_ptr<RunEngine> m_engine;
    class QTimer *m_alarmTimer = nullptr;
    // The abort question, open while the run goes on; it goes when the run ends by itself.
    WithdrawableQuestion m_abortQuestion;

private:
    void addRunButtons(const QString &pageName, const QString &suffix, const QString &goCaption, bool enabled);
    void buildEndBlock(QWidget *grid, QGridLayout *layout, int probe, int firstRow);
    void applyView(const RunView &view);
    void perform(const RunAction &action);
    bool storeNew();
    bool askAndUpdate();

    RunKind m_runKind;
    RecordKind m_recordKind;
    std::unique_ptr<KellerRunProbes> m_probes;
    std::unique_ptr<ChartModelRunSink> m_sink;
    QSet<QString> m_missingRunControls;
    bool m_ending = false;                 // an end button is at work: a second press does nothing
    QString m_designStatus, m_designValue; // the status and live value before a run
};

// Helpers of the test windows' pages.
namespace RunWindowText {
QFont bold(QFont font, int pointSize = 0);
QString numbered(const char *name, int n);
} // namespace RunWindowText
