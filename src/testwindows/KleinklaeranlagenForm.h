#pragma once

#include "testwindows/RunTestWindow.h"

#include <functional>

class KleinklaeranlageLogic;
class QGridLayout;
class QLineEdit;
class RecordFieldSource;

// The small-plant test window: master data, one page per chamber (one chamber per probe), the
// run of one probe or of two to four, and the end pages that store the test.
class TKleinklaeranlagenForm : public TRunTestWindow {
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

    void resetControlsForNewTest() override;

    // Runs a handler of the standards logic on the window's controls.
    void runLogic(const std::function<void(KleinklaeranlageLogic &)> &handler);

    // The single protocol, built from the window's fields (with the probe and water-addition
    // windows added by their instance names), the settings' company and the window's pictures;
    // tests replace it.
    using ProtocolBuilder = std::function<void(const RecordFieldSource &window, const ProtocolCompany &company,
                                               const ProtocolPictures &pictures)>;
    static ProtocolBuilder buildProtocol;

protected:
    bool performOwn(const RunAction &action) override;
    void makeSingleProtocol(const RecordFieldSource &fields) override;
    void makeProbeProtocols(const RecordFieldSource &fields) override;

private:
    void buildChamberPage(int chamber);
    void bindLogic(int chamber);

    bool checkChamber(int page);
    void resetStepsForStart();
    void startSingle();
    void startMulti(int probes);
    void startRun();
};

template <class W> W *TKleinklaeranlagenForm::chamberControl(const char *name, int chamber) const
{
    return pageControl<W>(name, chamber);
}

extern TKleinklaeranlagenForm *KleinklaeranlagenForm;
