// Start of a measurement, the run and the end buttons of the separator window.
#include "testwindows/GeneralinspektionForm.h"

#include "app/DebugLog.h"
#include "app/EinstellungenForm.h"
#include "app/HauptSeite.h"
#include "common/ArchiveState.h"
#include "common/BoxLogger.h"
#include "common/DeviceLink.h"
#include "common/Dimensioning.h"
#include "common/ProbeInfo.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "instruments/DeviceLinkServices.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/LoggerDatenEinlesenForm.h"
#include "instruments/MessenOderLesenFORM.h"
#include "instruments/Sonden_Form.h"
#include "platform/Messages.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ProgressDialog.h"
#include "platform/dialogs/TouchKeyboard.h"
#include "reports/ChartModel.h"
#include "reports/GIKKAProtocolOutput.h"
#include "standards/GeneralinspektionStandards.h"
#include "testrun/DialogSaveProgress.h"
#include "testrun/RunEngine.h"
#include "testrun/TestRecordWriter.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/GlaettungForm.h"
#include "testwindows/PopUpGIForm.h"
#include "testwindows/RunAdapters.h"
#include "testwindows/RunViewWidgets.h"
#include "testwindows/RunSounds.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

const QString NoProbe = QStringLiteral("Keine Sonde angeschlossen! Messung kann nicht gestartet werden.");

} // namespace

// ---------------------------------------------------------------------------------------------
// WEITER of the object pages

bool TGeneralinspektionForm::checkObject(int page)
{
    runLogic([page](GeneralinspektionLogic &l) { l.berechnen(page); });
    const QString surface = objectControl<QLineEdit>("EditPrüfoberfläche", page)->text();
    const std::optional<double> value = TextForms::parseNumber(surface);
    if (!value) {
        MessageDlg(TextForms::invalidNumberMessage(surface), MsgDlgType::Error, mbOK);
        return false;
    }
    if (!(*value > 0)) {
        MessageDlg(page == 1
                       ? QStringLiteral("Überprüfen Sie Ihre Eingaben: Die Prüfoberfläche beträgt 0m².\r\n"
                                        "Zur Messung wird hier allerdings ein Wert benötigt")
                       : QStringLiteral("Die Prüfoberfläche beträgt 0m².\r\nZum Messen wird hier ein Wert benötigt"),
                   MsgDlgType::Warning, mbOK);
        return false;
    }
    if (page == 1) {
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
    static const char *const sameTime[] = {"", "", "Prüfzeit muss identisch mit Prüfzeit Sonde 1 sein !!",
                                           "Prüfzeit muss identisch mit Prüfzeit Sonde 1 & 2 sein !!",
                                           "Prüfzeit muss identisch mit Prüfzeit Sonde 1, 2 & 3 sein !!"};
    const QString time = findChild<QLineEdit *>(GeneralinspektionStandards::testTimeName(page))->text();
    if (time != findChild<QLineEdit *>(QStringLiteral("EditPrüfzeit"))->text()) {
        MessageDlg(QString::fromUtf8(sameTime[page]), MsgDlgType::Warning, mbOK);
        return false;
    }
    return true;
}

void TGeneralinspektionForm::calibrationNotice(int probe)
{
    if (!ProbeInfo.CalibrationExpired[probe])
        return;
    MessageDlg(QStringLiteral("Die Werkskalibrierung der Sonde mit der Seriennummer\r\n") +
                   QString::number(DeviceLink.ProbeSerialNumber[probe]) + QStringLiteral("\r\nist fällig"),
               MsgDlgType::Warning, mbOK);
}

void TGeneralinspektionForm::weiter(int page)
{
    if (!checkObject(page))
        return;
    if (QScreen *s = screen(); s && s->size() == QSize(1280, 800)) {
        // On these tablets the page is only drawn completely after the window was shown anew.
        m_reshowing = true;
        setWindowState(Qt::WindowMinimized);
        QApplication::setActiveWindow(this);
        setWindowState(Qt::WindowMaximized);
        m_reshowing = false;
    }
    auto *go = findChild<QPushButton *>(QStringLiteral("ButtonMessungGO"));
    auto *abort = findChild<QPushButton *>(QStringLiteral("ButtonMessungAbbrechen"));
    if (page == 1 && archiveMode()) {
        findChild<QLabel *>(QStringLiteral("LabelMesswertAnzeige"))->clear();
        go->setText(QStringLiteral("Weiter"));
        go->setEnabled(true);
        abort->setEnabled(false);
        showPage(QStringLiteral("SheetMessung"));
        return;
    }
    if (page == 1) {
        abort->setEnabled(true);
        go->setText(QStringLiteral("Prüfung starten"));
        go->setEnabled(true);
        TouchKeyboard1->hide();
    }
    if (DeviceLink.ProbeCount > page) {
        calibrationNotice(page);
        static const char *const next[] = {"SheetObjekt2Sonden", "SheetObjekt3Sonden", "SheetObjekt4Sonden"};
        showPage(QString::fromUtf8(next[page - 1]));
        return;
    }
    if (page == 1)
        startSingle();
    else
        startMulti(page);
}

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
    for (const char *panel :
         {"PanelStartdruck", "PanelEnddruck", "PanelDruckabfall", "PanelPrüfergebnis", "PanelDruckabfallSOLL"})
        findChild<QLabel *>(QString::fromUtf8(panel))->clear();
    m_charts.first()->clear();
    runLogic([](GeneralinspektionLogic &l) { l.ComboEinstieg1Change(); });
    runLogic([](GeneralinspektionLogic &l) { l.Berechnen1(); });
    if (GlaettungForm)
        ShowModal(GlaettungForm);

    if (!DeviceLink.ProbesConnected && !DeviceLink.BoxConnected) {
        ShowMessage(NoProbe);
        return;
    }
    if (HauptForm && HauptForm->TimerSonde1)
        HauptForm->TimerSonde1->stop();
    calibrationNotice(1);
    if (DeviceLink.BoxConnected) {
        ShowModal(MessenOderLesenFORM);
        if (!TestRun.LiveMeasurementChosen) {
            setItemIndex(objectControl<QComboBox>("ComboMitNachfüllen", 1), 1);
            runLogic([](GeneralinspektionLogic &l) { l.Berechnen1(); });
            // The logger window judges the import against object 1's allowed loss.
            LoggerDatenEinlesenForm->PanelDruckabfallSOLL->setText(
                findChild<QLabel *>(QStringLiteral("PanelDruckabfallSOLL"))->text());
            BoxLogger.LoggerTestKind = QStringLiteral("GI");
            ShowModal(LoggerDatenEinlesenForm);
            showPage(QStringLiteral("SheetEndeDerPrüfung"));
            return;
        }
    }
    startEngine();
    showPage(QStringLiteral("SheetMessung"));
}

void TGeneralinspektionForm::startMulti(int probes)
{
    resetStepsForStart(true);
    for (int n = 1; n <= 4; ++n) {
        TestRun.Probes[n].StartVolume = 0;
        TestRun.Probes[n].WaterLoss = 0;
        m_charts.at(n)->clear();
    }
    if (probes == 4 && GlaettungForm)
        ShowModal(GlaettungForm);
    if (!DeviceLink.ProbesConnected) {
        ShowMessage(NoProbe);
        return;
    }
    calibrationNotice(probes);
    startEngine();
    showPage(QStringLiteral("SheetMessung2"));
}

RunProbeReader *TGeneralinspektionForm::probeReader()
{
    if (RunProbeReader *reader = probeReaderOverride ? probeReaderOverride() : nullptr)
        return reader;
    if (!m_probes)
        m_probes = std::make_unique<KellerRunProbes>(DeviceLinkServices ? &DeviceLinkServices->Bus : nullptr);
    return m_probes.get();
}

void TGeneralinspektionForm::startEngine()
{
    RunProbeReader *reader = probeReader();
    m_sink = std::make_unique<ChartModelRunSink>(m_charts);
    m_engine =
        std::make_unique<RunEngine>(RunKind::Separator, *reader, *m_sink, Databases.SQLConnectionMessungen.database());
    RunInputs inputs;
    for (int n = 1; n <= 4; ++n)
        inputs.TestSurface[n] = objectControl<QLineEdit>("EditPrüfoberfläche", n)->text();
    inputs.PlannedSettlingTime = findChild<QLabel *>(QStringLiteral("PanelBeruhigungszeit"))->text();
    inputs.PlannedTestTime = findChild<QLabel *>(QStringLiteral("PanelPrüfzeit"))->text();
    inputs.AllowedLossRate = AllowedLossRate;
    inputs.StandardIndex = ComboPrüfnorm->currentIndex();
    inputs.Refilling = objectControl<QComboBox>("ComboMitNachfüllen", 1)->currentIndex() == 0;
    inputs.RefillVolumeMl = objectControl<QLineEdit>("EditZulWasserverlustML", 1)->text();
    inputs.SmoothingLevel = GlaettungForm ? GlaettungForm->level() : 0;
    handle(m_engine->start(inputs));
}

// ---------------------------------------------------------------------------------------------
// The run

void TGeneralinspektionForm::TimerMessenTimer()
{
    if (m_engine)
        handle(m_engine->tick());
}

void TGeneralinspektionForm::ButtonMessungGOClick()
{
    if (!m_engine || archiveMode()) {
        // A stored test shows its end page; nothing is measured.
        showPage(QStringLiteral("SheetEndeDerPrüfung"));
        return;
    }
    handle(m_engine->pressRunButton());
}

void TGeneralinspektionForm::ButtonMessungAbbrechenClick()
{
    if (m_engine)
        handle(m_engine->pressAbortButton());
}

void TGeneralinspektionForm::handle(const RunOutcome &outcome)
{
    applyRunView(this, outcome.view, m_missingRunControls);
    for (const RunAction &action : outcome.actions)
        perform(action);
}

void TGeneralinspektionForm::perform(const RunAction &action)
{
    switch (action.kind) {
    case RunActionKind::Message:
        ShowMessage(action.text);
        break;
    case RunActionKind::ErrorMessage:
        MessageDlg(action.text, MsgDlgType::Error, mbOK);
        break;
    case RunActionKind::AskAbort: {
        const int answer = MessageDlg(action.text, MsgDlgType::Confirmation, mbYesNoCancel);
        handle(m_engine->answerAbort(answer == mrYes  ? RunEngine::AbortAnswer::Yes
                                     : answer == mrNo ? RunEngine::AbortAnswer::No
                                                      : RunEngine::AbortAnswer::Cancel));
        break;
    }
    case RunActionKind::InflowDialog:
        break; // only the small-plant run asks for the inflow
    case RunActionKind::RefillPrompt:
        if (PopUpGIForm)
            PopUpGIForm->prompt(action.text);
        break;
    case RunActionKind::Sound:
        playRunSound(action.text);
        break;
    case RunActionKind::ShowPage:
        showPage(action.text);
        break;
    case RunActionKind::CloseWindow:
        close();
        break;
    case RunActionKind::RunTimer:
        switchTimer(TimerMessen, action.on);
        break;
    case RunActionKind::AlarmTimer:
        switchTimer(m_alarmTimer, action.on);
        break;
    case RunActionKind::PollingTimer:
        switchTimer(HauptForm ? HauptForm->TimerSonde1 : nullptr, action.on);
        break;
    case RunActionKind::ClearCharts:
        break; // the engine empties them through the chart sink
    case RunActionKind::BoxRequest:
        requestBoxValue();
        break;
    case RunActionKind::DosingCommand:
        break; // only the water run drives the dosing device
    case RunActionKind::ForwardReading:
        if (DruckanzeigeForm)
            DruckanzeigeForm->LabelMbarAnzeige->setText(action.text + QStringLiteral(" mbar"));
        if (DeviceLinkServices && DeviceLinkServices->Bluetooth)
            DeviceLinkServices->Bluetooth->forward(action.text);
        break;
    case RunActionKind::DebugLine:
        DebugLog::add(action.text);
        break;
    case RunActionKind::EnableWaterAddition:
        break; // the separator run has no water-addition dialog
    }
}

void TGeneralinspektionForm::requestBoxValue()
{
    // The box answers asynchronously; its reply updates the live reading.
    if (DeviceLinkServices && DeviceLinkServices->Box)
        DeviceLinkServices->Box->sendValueRequest();
}

// ---------------------------------------------------------------------------------------------
// End buttons

WindowFieldSource TGeneralinspektionForm::fieldSource()
{
    WindowFieldSource fields(this);
    fields.addDialog(QStringLiteral("Sonden_Form"), Sonden_Form);
    return fields;
}

bool TGeneralinspektionForm::storeNew()
{
    TJvProgressDialog dialog(this);
    DialogSaveProgress progress(&dialog);
    const SaveResult result = TestRecordWriter::saveNewTest(RecordKind::Separator, fieldSource(), progress,
                                                            Databases.SQLConnection1.database());
    return result.outcome != SaveOutcome::Stopped;
}

bool TGeneralinspektionForm::askAndUpdate()
{
    if (MessageDlg(QStringLiteral("Geänderte Daten speichern?"), MsgDlgType::Confirmation, mbYesNo) != mrYes)
        return true;
    TJvProgressDialog dialog(this);
    DialogSaveProgress progress(&dialog);
    const SaveResult result = TestRecordWriter::updateStoredTest(RecordKind::Separator, fieldSource(), progress,
                                                                 Databases.SQLConnection1.database());
    return result.outcome != SaveOutcome::Stopped;
}

bool TGeneralinspektionForm::storeOnce(bool askInArchiveMode)
{
    if (m_ending)
        return false;
    m_ending = true;
    const bool stored = archiveMode() ? (!askInArchiveMode || askAndUpdate()) : storeNew();
    if (!stored)
        m_ending = false; // the window stays open on its end page; the user may try again
    return stored;
}

void TGeneralinspektionForm::showAllProbeResults()
{
    for (int n = 1; n <= 4; ++n)
        findChild<QWidget *>(QStringLiteral("GridSonde%1").arg(n))->setVisible(true);
}

void TGeneralinspektionForm::ButtonProtokollErzeugenClick()
{
    if (!storeOnce(true))
        return;
    if (!archiveMode())
        ReportState.ReportForNewRecord = true;
    WindowFieldSource fields = fieldSource();
    fields.addDialog(QStringLiteral("EinstellungenForm"), EinstellungenForm);
    ReportErstellenGIPrufung(fields);
    ReportState.ReportForNewRecord = false;
    closeWindow();
}

void TGeneralinspektionForm::ButtonPrüfungFertigClick()
{
    if (!storeOnce(true))
        return;
    closeWindow();
    TestRun.Steps.TestAborted = false;
}

void TGeneralinspektionForm::ButtonProtokollErzeugenMehrSondenClick()
{
    if (!storeOnce(false))
        return;
    if (!archiveMode()) {
        for (int n = 1; n <= 4; ++n)
            ReportState.ReportForProbe[n] = false;
        ReportState.ReportForNewRecord = true;
    }
    WindowFieldSource fields = fieldSource();
    fields.addDialog(QStringLiteral("EinstellungenForm"), EinstellungenForm);
    ReportErstellenGIPrufungMehrSonden(fields);
    ReportState.ReportForNewRecord = false;
    showAllProbeResults();
    closeWindow();
}

void TGeneralinspektionForm::ButtonFertigMehrSondenClick()
{
    if (!storeOnce(false))
        return;
    showAllProbeResults();
    closeWindow();
}
