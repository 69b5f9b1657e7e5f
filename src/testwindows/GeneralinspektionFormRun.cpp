// Start of a measurement, the run and the end buttons of the separator window.
#include "testwindows/GeneralinspektionForm.h"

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
#include "platform/dialogs/TouchKeyboard.h"
#include "reports/GIKKAProtocolOutput.h"
#include "standards/GeneralinspektionStandards.h"
#include "testrun/ChartModel.h"
#include "testrun/DialogSaveProgress.h"
#include "testrun/RunEngine.h"
#include "testrun/TestRecordWriter.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/GlaettungForm.h"
#include "testwindows/PopUpGIForm.h"
#include "testwindows/RunAdapters.h"
#include "testwindows/RunSounds.h"
#include "testwindows/RunViewApplier.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

// ---------------------------------------------------------------------------------------------
// WEITER of the object pages

bool TGeneralinspektionForm::checkObject(int page)
{
    // Recalculates the object page first, because the surface read next is taken from the
    // control's text as the calculation leaves it.
    runLogic([page](GeneralinspektionLogic &l) { l.berechnen(page); });
    const QString surface = objectControl<QLineEdit>("EditPrüfoberfläche", page)->text();
    const std::optional<double> value = TextForms::parseNumber(surface);
    // Text that doesn't parse as a number is reported with the entry quoted, separately from a
    // number that is out of range.
    if (!value) {
        MessageDlg(TextForms::invalidNumberMessage(surface), MsgDlgType::Error, mbOK);
        return false;
    }
    // Written as a negated comparison so that NaN is rejected along with zero and negative values;
    // an area of 0.01 passes.
    if (!(*value > 0)) {
        MessageDlg(page == 1
                       ? QStringLiteral("Überprüfen Sie Ihre Eingaben: Die Prüfoberfläche beträgt 0m².\r\n"
                                        "Zur Messung wird hier allerdings ein Wert benötigt")
                       : QStringLiteral("Die Prüfoberfläche beträgt 0m².\r\nZum Messen wird hier ein Wert benötigt"),
                   MsgDlgType::Warning, mbOK);
        return false;
    }
    // Prefill time and refilling are asked for on the first page alone, so this branch ends here
    // and never reaches the test time comparison below.
    if (page == 1) {
        // An index below zero means nothing has been selected in the combo box.
        if (objectControl<QComboBox>("ComboVorfüllzeit", 1)->currentIndex() < 0) {
            MessageDlg(QStringLiteral("Bitte Vorfüllzeit auswählen!"), MsgDlgType::Warning, mbOK);
            return false;
        }
        auto *refill = objectControl<QComboBox>("ComboMitNachfüllen", 1);
        if (refill->currentIndex() < 0) {
            MessageDlg(QStringLiteral("Bitte angeben ob \"mit\" oder \"ohne\" Nachfüllen!"), MsgDlgType::Warning, mbOK);
            refill->setFocus();
            return false;
        }
        setTextColour(findChild<QLabel *>(QStringLiteral("LabelMesswertAnzeige")), Qt::black);
        return true;
    }
    // Indexed directly by page: entries 0 and 1 are placeholders, since page 1 has already
    // returned, and page 4 uses the last entry. A further object page would need another entry
    // here.
    static const char *const sameTime[] = {"", "", "Prüfzeit muss identisch mit Prüfzeit Sonde 1 sein !!",
                                           "Prüfzeit muss identisch mit Prüfzeit Sonde 1 & 2 sein !!",
                                           "Prüfzeit muss identisch mit Prüfzeit Sonde 1, 2 & 3 sein !!"};
    const QString time = findChild<QLineEdit *>(GeneralinspektionStandards::testTimeName(page))->text();
    // The times are compared as text, so "15" and "15,0" count as different. Every later page is
    // compared with object 1's field, which makes that field the reference for the whole run.
    if (time != findChild<QLineEdit *>(QStringLiteral("EditPrüfzeit"))->text()) {
        MessageDlg(QString::fromUtf8(sameTime[page]), MsgDlgType::Warning, mbOK);
        return false;
    }
    return true;
}

// Continues from an object page, where page is also the number of probes entered so far. With two
// probes, page 1 passes its checks and showNextObjectPage(1) opens page 2; there
// showNextObjectPage(2) returns false and startMulti(2) runs. With one probe, page 1 leads
// straight to startSingle.
void TGeneralinspektionForm::weiter(int page)
{
    if (!checkObject(page))
        return;
    redrawOnSmallTablet();
    // In archive mode the stored run is shown and nothing is started, so the return must come
    // before the start button is prepared and the steps are reset.
    if (page == 1 && archiveMode()) {
        showStoredRunPage();
        return;
    }
    if (page == 1) {
        findChild<QPushButton *>(QStringLiteral("ButtonMessungAbbrechen"))->setEnabled(true);
        auto *go = findChild<QPushButton *>(QStringLiteral("ButtonMessungGO"));
        go->setText(QStringLiteral("Prüfung starten"));
        go->setEnabled(true);
        TouchKeyboard1->hide();
    }
    // True means another object page is now open and its own WEITER click will continue from
    // there; false means this was the last one.
    if (showNextObjectPage(page))
        return;
    if (page == 1)
        startSingle();
    else
        startMulti(page);
}

// Puts the shared run state back to "recording, test not yet started". TestRun outlives a single
// measurement, so flags left from an earlier or aborted run would otherwise carry over into the
// next one.
void TGeneralinspektionForm::resetStepsForStart(bool multi)
{
    auto &steps = TestRun.Steps;
    steps.StepRecordStart = true;
    steps.StepTestStart = steps.StepTestEnd = false;
    steps.TestAborted = false;
    steps.StepSettling = steps.StepTesting = false;
    steps.StepGIMultiTesting = false;
    TestRun.Probes[1].TestStartedMarker = false;
    TestRun.RecordingStartTime.clear();
    Q_UNUSED(multi);
}

void TGeneralinspektionForm::startSingle()
{
    resetStepsForStart(false);
    TestRun.Probes[1].StartVolume = 0;
    TestRun.Probes[1].WaterLoss = 0;
    // The labels are emptied before the two logic calls below, so that whatever those calls write
    // into them is kept.
    for (const char *panel :
         {"PanelStartdruck", "PanelEnddruck", "PanelDruckabfall", "PanelPrüfergebnis", "PanelDruckabfallSOLL"})
        findChild<QLabel *>(QString::fromUtf8(panel))->clear();
    m_charts.first()->clear();
    runLogic([](GeneralinspektionLogic &l) { l.ComboEinstieg1Change(); });
    runLogic([](GeneralinspektionLogic &l) { l.Berechnen1(); });
    if (GlaettungForm)
        ShowModal(GlaettungForm);

    // A single measurement can run on either a probe or the box, so it stops only when both are
    // missing. By then the steps, labels and chart have already been reset.
    if (!DeviceLink.ProbesConnected && !DeviceLink.BoxConnected) {
        ShowMessage(NoProbe);
        return;
    }
    deviceStatus().switchPolling(false);
    calibrationNotice(1);
    // The logger window judges the import against object 1's allowed loss, without refilling.
    if (readLoggerInstead(
            QStringLiteral("GI"),
            [this] { return findChild<QLabel *>(QStringLiteral("PanelDruckabfallSOLL"))->text(); },
            [this] {
                setItemIndex(objectControl<QComboBox>("ComboMitNachfüllen", 1), 1);
                runLogic([](GeneralinspektionLogic &l) { l.Berechnen1(); });
            }))
        return;
    startEngine();
    showPage(QStringLiteral("SheetMessung"));
}

void TGeneralinspektionForm::startMulti(int probes)
{
    resetStepsForStart(true);
    clearProbeRuns();
    if (probes == 4 && GlaettungForm)
        ShowModal(GlaettungForm);
    // Several probes need the probe connection itself; a connected box is not enough here, unlike
    // in startSingle.
    if (!DeviceLink.ProbesConnected) {
        ShowMessage(NoProbe);
        return;
    }
    calibrationNotice(probes);
    startEngine();
    showPage(QStringLiteral("SheetMessung2"));
}

void TGeneralinspektionForm::startEngine()
{
    RunInputs inputs = pageRunInputs();
    inputs.StandardIndex = ComboPrüfnorm->currentIndex();
    // Index 0 is "with refilling". An empty selection would also give false, but checkObject has
    // already refused it on page 1. Refilling and its volume come from object 1 for multi-probe
    // runs too.
    inputs.Refilling = objectControl<QComboBox>("ComboMitNachfüllen", 1)->currentIndex() == 0;
    inputs.RefillVolumeMl = objectControl<QLineEdit>("EditZulWasserverlustML", 1)->text();
    inputs.SmoothingLevel = GlaettungForm ? GlaettungForm->level() : 0;
    // The qualified name is required: this class's startEngine without parameters hides the base
    // overload that takes the inputs.
    TRunTestWindow::startEngine(inputs);
}

// ---------------------------------------------------------------------------------------------
// The run and the end buttons

bool TGeneralinspektionForm::performOwn(const RunAction &action)
{
    // Refill prompts are the only action handled here; false tells the caller that any other kind
    // was not dealt with.
    if (action.kind != RunActionKind::RefillPrompt)
        return false;
    if (PopUpGIForm)
        PopUpGIForm->prompt(action.text);
    // The prompt counts as handled even when the pop-up window does not exist.
    return true;
}

void TGeneralinspektionForm::requestBoxValue()
{
    // The box answers asynchronously; its reply updates the live reading.
    if (DeviceLinkServices && DeviceLinkServices->Box)
        DeviceLinkServices->Box->sendValueRequest();
}

void TGeneralinspektionForm::makeSingleProtocol(const RecordFieldSource &fields)
{
    ReportErstellenGIPrufung(fields, ProtocolCompany::fromSettings(), protocolPictures(0));
}

void TGeneralinspektionForm::makeProbeProtocols(const RecordFieldSource &fields)
{
    // Pictures are supplied through a callback taking the probe number, so each probe's protocol
    // can fetch its own set. The lambda captures this, so the window must exist whenever it is
    // called.
    ReportErstellenGIPrufungMehrSonden(fields, ProtocolCompany::fromSettings(),
                                       [this](int probe) { return protocolPictures(probe); });
}
