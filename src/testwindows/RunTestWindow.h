#pragma once

#include "testrun/RecordColumns.h"
#include "testrun/RunOutcome.h"
#include "testrun/RunPolicy.h"
#include "testwindows/TestWindowBase.h"

#include <QSet>
#include <functional>
#include <memory>

class ChartModel;
class QGridLayout;
class QLabel;
class ChartModelRunSink;
class KellerRunProbes;
class RecordFieldSource;
class RunEngine;
class RunProbeReader;
class WindowFieldSource;

// A test window whose object pages start a run of the shared run engine and whose end pages store
// the test (small plant, separator): the run buttons and timers, what the engine asks the window
// to do, the calibration notice, and the end buttons that store once and build the protocols.
class TRunTestWindow : public TTestWindowBase {
    Q_OBJECT
public:
    ~TRunTestWindow() override;

    // The run.
    void TimerMessenTimer();
    void ButtonMessungGOClick();
    void ButtonMessungAbbrechenClick();

    // End pages.
    void ButtonProtokollErzeugenClick();
    void ButtonPrüfungFertigClick();
    void ButtonProtokollErzeugenMehrSondenClick();
    void ButtonFertigMehrSondenClick();

    RunEngine *engine() const { return m_engine.get(); }
    ChartModel *chart(int n) const { return m_charts.value(n); }
    // Controls a run wanted to drive that the window lacks (should stay empty).
    const QSet<QString> &missingRunControls() const { return m_missingRunControls; }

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
        QString guardPanel; // "Panel20"
        QString guardText;
        QString valueText; // the live value before the first reading
        QString statusText;
        QList<ValuePanel> panels;
        QString goCaption;
    };
    void buildRunPage(const RunPageDesign &design);
    // The multi-probe run page SheetMessung2: the time panels and one block per probe with its
    // live value, guard and chart 1..4.
    struct MultiRunPageDesign {
        QString probeCaption; // "Sonde %1"
        QString chartName;    // "Chart%1", numbered by `chartNumber`
        int chartNumberOffset = 0;
        bool guardShowsProbe = false; // the guard starts as "n OK"
        QList<ValuePanel> times;
        QString goCaption;
    };
    void buildMultiRunPage(const MultiRunPageDesign &design);

    void afterShow() override;

    // The notice of a probe whose factory calibration is due (information only).
    void calibrationNotice(int probe);
    // On 1280 × 800 tablets a page is only drawn completely after the window was shown anew.
    void reshowOnSmallTablet();
    // Starts a run with what the window holds.
    void startEngine(const RunInputs &inputs);
    RunProbeReader *probeReader();
    void handle(const RunOutcome &outcome);

    // The window's fields for the record writer and the protocols.
    virtual WindowFieldSource fieldSource();
    // What only this window does for an action of the run; false: the shared handling applies.
    virtual bool performOwn(const RunAction &action) { return false; }
    virtual void makeSingleProtocol(const RecordFieldSource &fields) = 0;
    virtual void makeProbeProtocols(const RecordFieldSource &fields) = 0;

    QList<ChartModel *> m_charts;
    QTimer *m_alarmTimer = nullptr;

private:
    void addRunButtons(QWidget *grid, QGridLayout *layout, const QString &suffix, const QString &goCaption, int row);
    void perform(const RunAction &action);
    // Stores the test: a new record, or in archive mode an update after the question. False when
    // the save stopped and the window must stay open.
    bool storeNew();
    bool askAndUpdate();
    // The store step of an end button, run once: a second press while a button is at work does
    // nothing, so a test is never stored twice; a save that stopped lets the user press again.
    bool storeOnce(bool askInArchiveMode);
    void showAllProbeResults();

    RunKind m_runKind;
    RecordKind m_recordKind;
    std::unique_ptr<KellerRunProbes> m_probes;
    std::unique_ptr<ChartModelRunSink> m_sink;
    std::unique_ptr<RunEngine> m_engine;
    QSet<QString> m_missingRunControls;
    bool m_ending = false; // an end button is at work: a second press does nothing
};
