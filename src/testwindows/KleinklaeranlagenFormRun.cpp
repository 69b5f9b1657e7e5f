// Start of a measurement, the run and the end buttons of the small-plant window.
#include "testwindows/KleinklaeranlagenForm.h"

#include "common/ArchiveState.h"
#include "common/BoxLogger.h"
#include "common/DebugLog.h"
#include "common/DeviceLink.h"
#include "common/Dimensioning.h"
#include "common/ProbeInfo.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "instruments/DeviceLinkServices.h"
#include "instruments/DeviceStatusModel.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/LoggerDatenEinlesenForm.h"
#include "instruments/MessenOderLesenFORM.h"
#include "instruments/Sonden_Form.h"
#include "platform/Messages.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ProgressDialog.h"
#include "standards/KleinklaeranlageStandards.h"
#include "testrun/ChartModel.h"
#include "testrun/DialogSaveProgress.h"
#include "testrun/RunEngine.h"
#include "testrun/TestRecordWriter.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/KKAWasserzulaufForm.h"
#include "testwindows/RunAdapters.h"
#include "testwindows/RunSounds.h"
#include "testwindows/RunViewApplier.h"
#include "testwindows/WasserzugabeFORM.h"
#include "testwindows/WasserzugabeMehrSondenFORM.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

// ---------------------------------------------------------------------------------------------
// WEITER of the chamber pages

bool TKleinklaeranlagenForm::checkChamber(int page)
{
    auto combo = [this, page](const char *name) { return chamberControl<QComboBox>(name, page); };
    auto edit = [this, page](const char *name) { return chamberControl<QLineEdit>(name, page); };
    const int standard = ComboPrüfnorm->currentIndex();
    const int material = combo("ComboMaterialSchacht")->currentIndex();
    const bool dimension = standard != 0 || material != 0;
    if (dimension) {
        runLogic([page](KleinklaeranlageLogic &l) { l.berechnenWerte(page); });
        const QString surface = edit("EditPrüfoberfläche")->text();
        const std::optional<double> value = TextForms::parseNumber(surface);
        if (!value) {
            MessageDlg(TextForms::invalidNumberMessage(surface), MsgDlgType::Error, mbOK);
            return false;
        }
        if (!(*value > 0)) {
            MessageDlg(QStringLiteral("Die Prüfoberfläche beträgt 0m².\r\nZum Messen wird hier ein Wert benötigt"),
                       MsgDlgType::Warning, mbOK);
            return false;
        }
    }
    if (combo("ComboMaterialSchacht")->isEnabled() && combo("ComboMaterialSchacht")->currentText().isEmpty()) {
        MessageDlg(QStringLiteral("Bitte Schachtmaterial auswählen!"), MsgDlgType::Warning, mbOK);
        return false;
    }
    if (combo("ComboVorfüllzeit")->currentIndex() < 0 && (page != 1 || combo("ComboVorfüllzeit")->isEnabled())) {
        MessageDlg(QStringLiteral("Bitte Vorfüllzeit auswählen!"), MsgDlgType::Warning, mbOK);
        return false;
    }
    if (combo("ComboForm")->isEnabled() && combo("ComboForm")->currentIndex() < 0) {
        MessageDlg(QStringLiteral("Bitte SchachtForm auswählen!"), MsgDlgType::Warning, mbOK);
        return false;
    }
    if (combo("ComboKonus")->currentIndex() < 0)
        setItemIndex(combo("ComboKonus"), 1);
    if (page == 1 && combo("ComboKonus")->currentIndex() == 0 &&
        (edit("EditKonusOben")->text().isEmpty() || edit("EditKonusUnten")->text().isEmpty() ||
         edit("EditKonusHöhe")->text().isEmpty())) {
        ShowMessage(QStringLiteral("Sie haben \"mit\" Konus gewählt. Bitte ergänzen Sie entsprechend korrekte Werte."));
        return false;
    }
    if (page > 1) {
        if (dimension)
            runLogic([page](KleinklaeranlageLogic &l) { l.berechnenWerte(page); });
        if (page == 4)
            setTextColour(findChild<QLabel *>(QStringLiteral("LabelMesswertAnzeige")), Qt::black);
    }
    return true;
}

void TKleinklaeranlagenForm::weiter(int page)
{
    if (!checkChamber(page))
        return;
    redrawOnSmallTablet();
    if (page == 1 && archiveMode()) {
        showStoredRunPage();
        return;
    }
    if (showNextObjectPage(page))
        return;
    if (page == 1)
        startSingle();
    else
        startMulti(page);
}

void TKleinklaeranlagenForm::resetStepsForStart()
{
    auto &steps = TestRun.Steps;
    steps.StepRecordStart = true;
    steps.StepAwaitSettle = steps.StepSettleStart = steps.StepTestStart = steps.StepTestEnd = false;
    steps.TestAborted = false;
    steps.StepSettling = steps.StepTesting = false;
    TestRun.Probes[1].TestStartedMarker = false;
}

void TKleinklaeranlagenForm::startSingle()
{
    resetStepsForStart();
    TestRun.Probes[1].StartVolume = 0;
    for (const char *panel : {"PanelStartdruck", "PanelEnddruck", "PanelDruckabfall", "PanelPrüfergebnis"})
        findChild<QLabel *>(QString::fromUtf8(panel))->clear();
    m_charts.first()->clear();

    if (!DeviceLink.ProbesConnected && !DeviceLink.BoxConnected) {
        ShowMessage(NoProbe);
        return;
    }
    deviceStatus().switchPolling(false);
    calibrationNotice(1);
    if (readLoggerInstead(QStringLiteral("KKA"), [] { return TextForms::formatFixed(AllowedLossRate, 2); }))
        return;
    startRun();
    showPage(QStringLiteral("SheetMessung"));
}

void TKleinklaeranlagenForm::startMulti(int probes)
{
    resetStepsForStart();
    clearProbeRuns();
    if (!DeviceLink.ProbesConnected) {
        ShowMessage(NoProbe);
        return;
    }
    calibrationNotice(probes);
    startRun();
    showPage(QStringLiteral("SheetMessung2"));
}

void TKleinklaeranlagenForm::startRun()
{
    RunInputs inputs = pageRunInputs();
    inputs.Concrete = chamberControl<QComboBox>("ComboMaterialSchacht", 1)->currentIndex() == 1;
    startEngine(inputs);
}

bool TKleinklaeranlagenForm::performOwn(const RunAction &action)
{
    if (action.kind != RunActionKind::InflowDialog)
        return false;
    KKAWasserzulaufForm->LabelMessungStatus->setText(action.text);
    KKAWasserzulaufForm->verdict = [this](bool passed) { handle(m_engine->applyInflowVerdict(passed)); };
    ShowModal(KKAWasserzulaufForm);
    KKAWasserzulaufForm->verdict = {};
    return true;
}
