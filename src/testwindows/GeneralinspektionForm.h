#pragma once

#include "testwindows/RunTestWindow.h"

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
class TGeneralinspektionForm : public TRunTestWindow {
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

    // Float taring.
    void TimerTarierungTimer();
    void ButtonTarierungMessenClick();
    void ComboDichteChange();
    void ButtonTarierungSpeichernundProtokollClick();
    FloatTaring &taring() const { return *m_taring; }

    void resetControlsForNewTest() override;

    // Runs a handler of the standards logic on the window's controls.
    void runLogic(const std::function<void(GeneralinspektionLogic &)> &handler);

protected:
    bool performOwn(const RunAction &action) override;
    void makeSingleProtocol(const RecordFieldSource &fields) override;
    void makeProbeProtocols(const RecordFieldSource &fields) override;

private:
    void buildObjectPage(int object);
    void buildRunPage();
    void buildMultiRunPage();
    void buildEndPage();
    void buildMultiEndPage();
    void buildTaringPage();
    void bindLogic(int object);

    bool checkObject(int page);
    void resetStepsForStart(bool multi);
    void startSingle();
    void startMulti(int probes);
    void startEngine();
    void requestBoxValue();

    void startTaring();
    void showTaringState();
    // Stores the client, the report number and the Tarierung row and exports the protocol; false
    // when the save stopped before the row (the window stays open).
    bool saveTaring();

    std::unique_ptr<FloatTaring> m_taring;
};

template <class W> W *TGeneralinspektionForm::objectControl(const char *name, int object) const
{
    return pageControl<W>(name, object);
}

extern TGeneralinspektionForm *GeneralinspektionForm;
