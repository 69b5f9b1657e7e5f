#pragma once

#include "testrun/RunOutcome.h"
#include "testwindows/TestWindowBase.h"

#include <QSet>
#include <functional>
#include <memory>

class ChartModel;
class ChartModelRunSink;
class KleinklaeranlageLogic;
class KellerRunProbes;
class QGridLayout;
class QLineEdit;
class RecordFieldSource;
class RunEngine;
class RunProbeReader;
class WindowFieldSource;

// The small-plant test window: master data, one page per chamber (one chamber per probe), the
// run of one probe or of two to four, and the end pages that store the test.
class TKleinklaeranlagenForm : public TTestWindowBase {
    Q_OBJECT
public:
    explicit TKleinklaeranlagenForm(QWidget *parent = nullptr);
    ~TKleinklaeranlagenForm() override;

    QLineEdit *EditBetreiberAnscprechpartner = nullptr;

    // The control of a chamber page: chamber 1 the plain name, 2..4 the name with the number.
    template <class W> W *chamberControl(const char *name, int chamber) const;

    // Master page and navigation.
    void ButtonWeiterZurSeite2Click();
    void ButtonZurückZumSheet1Click();

    // WEITER of the chamber pages: the checks, then the next chamber page or the start.
    void ButtonWeiterZurSchacht2OderMessungClick() { weiter(1); }
    void ButtonWeiterZurSchacht3OderMessungClick() { weiter(2); }
    void ButtonWeiterZurSchacht4OderMessungClick() { weiter(3); }
    void ButtonWeiterZurMessung2Click() { weiter(4); }
    void weiter(int page);

    // The run.
    void TimerMessenTimer();
    void ButtonMessungGOClick();
    void ButtonMessungAbbrechenClick();

    // End pages.
    void ButtonProtokollErzeugenClick();
    void ButtonPrüfungFertigClick();
    void ButtonProtokollErzeugenMehrSondenClick();
    void ButtonFertigMehrSondenClick();

    // The launcher's reset of the window's controls for a new test.
    void resetControlsForNewTest();

    // Runs a handler of the standards logic on the window's controls.
    void runLogic(const std::function<void(KleinklaeranlageLogic &)> &handler);

    RunEngine *engine() const { return m_engine.get(); }
    ChartModel *chart(int n) const { return m_charts.value(n); }
    // Controls a run wanted to drive that the window lacks (should stay empty).
    const QSet<QString> &missingRunControls() const { return m_missingRunControls; }

    // The single protocol and the protocols per probe, built from the window's fields (with the
    // settings, probe and water-addition windows added by their instance names). Empty while the
    // protocol builder of this window is not connected: the end buttons then store the test and
    // say so.
    using ProtocolBuilder = std::function<void(const RecordFieldSource &window)>;
    static ProtocolBuilder buildProtocol;
    static ProtocolBuilder buildProbeProtocols;
    // Replaces the probes the run reads (tests); empty: the device link's KELLER bus.
    static std::function<RunProbeReader *()> probeReaderOverride;

protected:
    void afterShow() override;

private:
    void buildChamberPage(int chamber);
    void buildRunPage();
    void buildMultiRunPage();
    void addRunButtons(QWidget *grid, QGridLayout *layout, const QString &suffix, int row);
    void buildEndPage();
    void buildMultiEndPage();
    void bindLogic(int chamber);

    bool checkChamber(int page);
    void calibrationNotice(int probe);
    void resetStepsForStart();
    void startSingle();
    void startMulti(int probes);
    void startEngine();
    void handle(const RunOutcome &outcome);
    void applyView(const RunView &view);
    void perform(const RunAction &action);

    // Stores the test: a new record, or in archive mode an update after the question. False when
    // the save stopped and the window must stay open.
    bool storeNew();
    bool askAndUpdate();
    // The store step of an end button, run once: a second press while a button is at work does
    // nothing, so a test is never stored twice; a save that stopped lets the user press again.
    bool storeOnce(bool askInArchiveMode);
    WindowFieldSource fieldSource();
    void showAllProbeResults();
    void reportProtocolMissing();

    std::unique_ptr<KellerRunProbes> m_probes;
    std::unique_ptr<ChartModelRunSink> m_sink;
    std::unique_ptr<RunEngine> m_engine;
    QList<ChartModel *> m_charts;
    class QTimer *m_alarmTimer = nullptr;
    QSet<QString> m_missingRunControls;
    bool m_ending = false; // an end button is at work: a second press does nothing
};

template <class W> W *TKleinklaeranlagenForm::chamberControl(const char *name, int chamber) const
{
    const QString base = QString::fromUtf8(name);
    return findChild<W *>(chamber == 1 ? base : base + QString::number(chamber));
}

extern TKleinklaeranlagenForm *KleinklaeranlagenForm;
