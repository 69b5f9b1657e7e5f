#pragma once

#include "airtest/LuftRunEngine.h"
#include "platform/Messages.h"
#include "standards/LuftPruefnorm.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/TestWindowBase.h"

#include <array>
#include <optional>

class AirDevices;
class ChartModel;
class ChartModelRunSink;
class DosingAirCaseLine;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TJvProgressDialog;

// The air and joint test window: master data, the object with its standard and planned times,
// the measurement page and the result page with the photos. It also carries the progress dialog
// shared with the main window.
class TPeloHDHauptForm : public TTestWindowBase {
    Q_OBJECT
public:
    explicit TPeloHDHauptForm(QWidget *parent = nullptr);
    ~TPeloHDHauptForm() override;

    TJvProgressDialog *JvProgressDialog1 = nullptr;
    QLineEdit *EditBetreiberAnscprechpartner = nullptr;
    QLabel *Label12 = nullptr; // "Norm: " and the standard, once the master page is left

    // The four pages.
    QWidget *TabSheet1 = nullptr;
    QWidget *SheetSeite2 = nullptr;
    QWidget *SheetSeite3 = nullptr;
    QWidget *SheetSeite4 = nullptr;
    void zeigeSeite(QWidget *seite);

    // Object page.
    QLineEdit *EditObjektart = nullptr;
    QLineEdit *EditNennweite = nullptr;
    QLineEdit *EditLänge = nullptr;
    QComboBox *ComboMaterial = nullptr;
    QComboBox *ComboKanalart = nullptr;
    QComboBox *ComboGrundwasser = nullptr;
    QComboBox *Combo_ArtderPruefung = nullptr;
    QLineEdit *EditPrüfdruckSOLL = nullptr;
    QLineEdit *EditToleranzZulässig = nullptr;
    QLineEdit *EditBeruhigungszeitSOLL = nullptr;
    QLineEdit *EditPrüfzeitSOLL = nullptr;
    QPushButton *Button2 = nullptr;                // ZURÜCK to the master page
    QPushButton *ButtonWeiterZurMessung = nullptr; // WEITER to the measurement page

    // Measurement page.
    QLabel *LabelMesswertAnzeige = nullptr;
    QLabel *LabelMessungStatus = nullptr;
    QPushButton *ButtonMessungGO = nullptr;
    QPushButton *ButtonMessungAbbrechen = nullptr;
    // The air test case's set-point buttons and label on the measurement page.
    QPushButton *Button_DruckHoch = nullptr;
    QPushButton *ButtonDruck_Runter = nullptr;
    QLabel *LabelDAC = nullptr;

    // Result page.
    QPushButton *ButtonProtokollErzeugen = nullptr;
    QPushButton *ButtonFertig = nullptr;

    // Handlers.
    void ButtonWeiterzurSeite2();
    void Button2Click();
    void ButtonWeiterZurMessungClick();
    void ButtonMessungAbbrechenClick();
    // The run (the window's TimerMessen ticks it once a second).
    void SheetSeite3Show();
    void TimerMessenTimer();
    void ButtonMessungGOClick();
    void Button_DruckHochClick();
    void ButtonDruck_RunterClick();
    void ButtonFertigClick();
    void ButtonProtokollErzeugenClick();
    // The air devices the run reads (tests put scripted ones in; default: the device link's).
    std::function<AirDevices *()> airDevicesOverride;
    LuftRunEngine *runEngine() const { return m_engine.get(); }
    // The key of the joints of this test.
    QString jointKey() const;
    WindowFieldSource fieldSource();
    void ComboPrüfnormChange();
    void Combo_ArtderPruefungChange();
    void Berechnen();

    // The launcher's reset of the window's controls for a new test.
    void resetControlsForNewTest();
    // The air probe of this test as the probe window showed it when the test began. Records and
    // protocols read it as "HauptForm.SondeLuftHersteller", "HauptForm.SondeLuftTYP" and
    // "HauptForm.SondeLuftKalibriert", where the main window once held it.
    void setAirProbe(const QString &maker, const QString &type, const QString &calibratedUntil);

    // The photo slots of the result page, and the contents of the chosen photos (read when chosen).
    TPhotoSlots *fotos() const { return m_fotos; }
    QByteArray fotoBytes(int slot) const;

    ChartModel *chart() const { return m_chart; }
    // Where the joint rule looks its packers up.
    TLuftPruefnorm norm;

    // The window's own placement rules on top of the shared ones (tests call it with chosen widths).
    void applyAirLayout(int w1, int w2, bool tablet);

protected:
    void afterShow() override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildObjectPage();
    void buildRunPage();
    void buildResultPage();
    void runLogic(const std::function<void(FormState &)> &handler);
    void beforeClose();
    void layoutNow();

    void buildAirCaseControls();
    void makeEngine();
    LuftRunInputs runInputs() const;
    void wireJointWindows();
    void handle(const RunOutcome &outcome);
    void perform(const RunAction &action);
    void showResultRows(bool visible);
    void showSeriesResult();
    // Stores the test (a new record, or the reopened one after asking); false keeps the window open.
    bool storeTest();

    TPhotoSlots *m_fotos = nullptr;
    ChartModel *m_chart = nullptr;
    // Set by the first launch: until then the fields are missing, as a field nobody filled is.
    std::optional<std::array<QString, 3>> m_airProbe;
    std::unique_ptr<ChartModelRunSink> m_sink;
    std::unique_ptr<DosingAirCaseLine> m_caseLine;
    LuftKoffer m_koffer;
    std::unique_ptr<LuftRunEngine> m_engine;
    // The abort question, open while the run goes on; it goes when the run stops by itself or the
    // test reaches its end.
    WithdrawableQuestion m_abortQuestion;
    bool m_abortAskedAfterEnd = false; // the open abort question came after the test's end
    bool m_recordStored = false;
};

extern TPeloHDHauptForm *PeloHDHauptForm;
