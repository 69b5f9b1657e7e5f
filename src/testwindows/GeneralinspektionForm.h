#pragma once

#include "testrun/RunOutcome.h"
#include "testwindows/TestWindowBase.h"

#include <QSet>
#include <functional>
#include <memory>

class ChartModel;
class ChartModelRunSink;
class FloatTaring;
class GeneralinspektionLogic;
class KellerRunProbes;
class QGridLayout;
class QLineEdit;
class RunEngine;
class RunProbeReader;
class WindowFieldSource;

// The separator test window: master data, one object page per probe, the run of one probe or of
// two to four, the end pages that store the test, and the float taring.
class TGeneralinspektionForm : public TTestWindowBase {
    Q_OBJECT
public:
    explicit TGeneralinspektionForm(QWidget *parent = nullptr);
    ~TGeneralinspektionForm() override;

    QLineEdit *EditBetreiberAnscprechpartner = nullptr;
    QTimer *TimerTarierung = nullptr;

    // The control of an object page: object 1 the plain name, 2..4 the name with the number.
    template <class W> W *objectControl(const char *name, int object) const;

    // Master page and navigation.
    void ButtonWeiterZurSeite2Click();
    void ButtonZurückZumSheet1Click();

    // WEITER of the object pages: the checks, then the next object page or the start.
    void ButtonWeiterZurSchacht2OderMessungClick() { weiter(1); }
    void ButtonWeiterZurSchacht3OderMessungClick() { weiter(2); }
    void ButtonWeiterZurSchacht4OderMessungClick() { weiter(3); }
    void ButtonWeiterZurMessung2Click() { weiter(4); }
    void weiter(int page);
    void ButtonObjektdateneingebenClick();

    // The run.
    void TimerMessenTimer();
    void ButtonMessungGOClick();
    void ButtonMessungAbbrechenClick();

    // End pages.
    void ButtonProtokollErzeugenClick();
    void ButtonPrüfungFertigClick();
    void ButtonProtokollErzeugenMehrSondenClick();
    void ButtonFertigMehrSondenClick();

    // Float taring.
    void TimerTarierungTimer();
    void ButtonTarierungMessenClick();
    void ComboDichteChange();
    void ButtonTarierungSpeichernundProtokollClick();
    FloatTaring &taring() const { return *m_taring; }

    // The launcher's reset of the window's controls for a new test.
    void resetControlsForNewTest();

    // Runs a handler of the standards logic on the window's controls.
    void runLogic(const std::function<void(GeneralinspektionLogic &)> &handler);

    RunEngine *engine() const { return m_engine.get(); }
    ChartModel *chart(int n) const { return m_charts.value(n); }
    const QSet<QString> &missingRunControls() const { return m_missingRunControls; }

    // Replaces the probes the run and the taring read (tests); empty: the device link's KELLER bus.
    static std::function<RunProbeReader *()> probeReaderOverride;

protected:
    void afterShow() override;

private:
    void buildObjectPage(int object);
    void buildRunPage();
    void buildMultiRunPage();
    void addRunButtons(QWidget *grid, QGridLayout *layout, const QString &suffix, int row);
    void buildEndPage();
    void buildMultiEndPage();
    void buildTaringPage();
    void bindLogic(int object);

    bool checkObject(int page);
    void calibrationNotice(int probe);
    void resetStepsForStart(bool multi);
    void startSingle();
    void startMulti(int probes);
    void startEngine();
    void handle(const RunOutcome &outcome);
    void perform(const RunAction &action);
    RunProbeReader *probeReader();
    void requestBoxValue();

    void startTaring();
    void showTaringState();
    QString taringPdfPath() const;
    void saveTaring();

    bool storeNew();
    bool askAndUpdate();
    bool storeOnce(bool askInArchiveMode);
    WindowFieldSource fieldSource();
    void showAllProbeResults();

    std::unique_ptr<KellerRunProbes> m_probes;
    std::unique_ptr<ChartModelRunSink> m_sink;
    std::unique_ptr<RunEngine> m_engine;
    std::unique_ptr<FloatTaring> m_taring;
    QList<ChartModel *> m_charts;
    QTimer *m_alarmTimer = nullptr;
    QSet<QString> m_missingRunControls;
    bool m_ending = false; // an end button is at work: a second press does nothing
};

template <class W> W *TGeneralinspektionForm::objectControl(const char *name, int object) const
{
    const QString base = QString::fromUtf8(name);
    return findChild<W *>(object == 1 ? base : base + QString::number(object));
}

extern TGeneralinspektionForm *GeneralinspektionForm;
