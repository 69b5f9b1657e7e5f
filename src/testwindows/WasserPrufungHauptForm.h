#pragma once

#include "standards/WasserPruefnorm.h"
#include "testwindows/RunTestWindow.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
struct WasserReportWindowState;
class WindowFieldSource;

// The water test window: master data, up to four object pages (pipes, free-level container and
// shafts; one object page per probe in a multi-probe shaft test), the run of one source or of
// two to four probes, and the end pages that store the test and build its protocol.
class TWasserPrufungHauptForm : public TRunTestWindow {
    Q_OBJECT
public:
    explicit TWasserPrufungHauptForm(QWidget *parent = nullptr);
    ~TWasserPrufungHauptForm() override;

    QLineEdit *EditBetreiberAnsprechpartner = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *ButtonQVLTFuellen = nullptr;
    QPushButton *ButtonQVLTReset = nullptr;

    // The control of an object page: page 1 the plain name, 2..4 the name with the number.
    template <class W> W *objectControl(const char *name, int page) const;

    // Master page and navigation.
    void ButtonWeiterZurSeite2Click();
    void ButtonZurückZumSheet1Click();
    void Button_ZusatlicherSchachtClick();

    // WEITER of the object pages.
    void ButtonWeiterZurSchacht2OderMessungClick();
    void ButtonWeiterZurSchacht3OderMessungClick() { weiterMehrSonden(2); }
    void ButtonWeiterZurSchacht4OderMessungClick() { weiterMehrSonden(3); }
    void ButtonWeiterZurMessung2Click() { weiterMehrSonden(4); }

    // The dosing device's buttons.
    void ButtonQVLTFuellenMouseDown();
    void ButtonQVLTFuellenMouseUp();
    void ButtonQVLTResetClick();

    // The pre-fill dialog's start: resets the device counter, shows the measuring page and
    // starts the run.
    void startAfterPrefill();

    void resetControlsForNewTest() override;

    // Runs the recomputation of object page `page` (1..4) on the window's controls.
    void BerechnenWerte(int page);
    // The handlers of the standard and of the shape, cone and adjusting-ring choices of object
    // page `page`, as a choice of the user runs them (the archive runs them after putting a
    // stored choice in place).
    void ComboPrüfnormChange();
    void ComboPruefdruckChange();
    void ComboFormChange(int page);
    void ComboKonusChange(int page);
    void ComboAusgleichringeChange(int page);
    // Key release in page 1's shaft height: normal colour again, and the fill-height copy.
    void EditSchachthöheKeyUp();
    // The additional shafts and areas stored under the test number in EditPrüfnummer, summed
    // for the recomputation of object page 1.
    void ZusatzSchaechteLaden();
    // Runs a handler of the standards logic on the window's controls.
    void runLogic(const std::function<void(FormState &)> &handler);

    TWasserPruefnorm Pruefnorm;

    WasserReportWindowState reportWindowState() const;
    WindowFieldSource fieldSource() override;

protected:
    void afterShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void makeSingleProtocol(const RecordFieldSource &fields) override;
    void makeProbeProtocols(const RecordFieldSource &fields) override;

private:
    void buildHeaderButtons();
    void buildObjectPage(int page);
    void buildPipeBlocks(QWidget *grid, class QGridLayout *layout, int &row);
    void bindLogic(int page);
    // The summary of additional shafts reads this window's test number; false without it.
    bool zusammenfassungVerbinden();

    bool checkPage1();
    bool checkFurtherPage(int page);
    void calibrationNotice(int probe);
    void screenRule();
    void prepareRun(bool multi);
    void startSingle();
    void weiterMehrSonden(int page);
    RunInputs runInputs(bool singleSource) const;
};

template <class W> W *TWasserPrufungHauptForm::objectControl(const char *name, int page) const
{
    return pageControl<W>(name, page);
}

extern TWasserPrufungHauptForm *WasserPrufungHauptForm;
