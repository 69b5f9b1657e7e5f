#include "testwindows/RunTestWindow.h"

#include "app/DebugLog.h"
#include "app/EinstellungenForm.h"
#include "app/HauptSeite.h"
#include "common/ArchiveState.h"
#include "common/DeviceLink.h"
#include "common/ProbeInfo.h"
#include "common/TestRun.h"
#include "data/Databases.h"
#include "instruments/DeviceLinkServices.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/Sonden_Form.h"
#include "platform/Messages.h"
#include "platform/dialogs/ProgressDialog.h"
#include "reports/ChartModel.h"
#include "testrun/DialogSaveProgress.h"
#include "testrun/RunEngine.h"
#include "testrun/TestRecordWriter.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/RunAdapters.h"
#include "testwindows/RunSounds.h"
#include "testwindows/RunViewWidgets.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

std::function<RunProbeReader *()> TRunTestWindow::probeReaderOverride;

TRunTestWindow::TRunTestWindow(const Design &design, RunKind runKind, RecordKind recordKind, QWidget *parent)
    : TTestWindowBase(design, parent)
    , m_runKind(runKind)
    , m_recordKind(recordKind)
{
    m_alarmTimer = new QTimer(this);
    m_alarmTimer->setObjectName(QStringLiteral("Timer_ZuHoherDruck"));
    m_alarmTimer->setInterval(1000); // the alarm blinks once a second
    connect(m_alarmTimer, &QTimer::timeout, this, [this] {
        if (m_engine)
            handle(m_engine->alarmTick());
    });
    connect(TimerMessen, &QTimer::timeout, this, &TRunTestWindow::TimerMessenTimer);
}

TRunTestWindow::~TRunTestWindow() = default;

void TRunTestWindow::afterShow()
{
    m_ending = false;
}

void TRunTestWindow::calibrationNotice(int probe)
{
    if (!ProbeInfo.CalibrationExpired[probe])
        return;
    MessageDlg(QStringLiteral("Die Werkskalibrierung der Sonde mit der Seriennummer\r\n") +
                   QString::number(DeviceLink.ProbeSerialNumber[probe]) + QStringLiteral("\r\nist fällig"),
               MsgDlgType::Warning, mbOK);
}

void TRunTestWindow::reshowOnSmallTablet()
{
    QScreen *s = screen();
    if (!s || s->size() != QSize(1280, 800))
        return;
    m_reshowing = true;
    setWindowState(Qt::WindowMinimized);
    QApplication::setActiveWindow(this);
    setWindowState(Qt::WindowMaximized);
    m_reshowing = false;
}

RunProbeReader *TRunTestWindow::probeReader()
{
    if (RunProbeReader *reader = probeReaderOverride ? probeReaderOverride() : nullptr)
        return reader;
    if (!m_probes)
        m_probes = std::make_unique<KellerRunProbes>(DeviceLinkServices ? &DeviceLinkServices->Bus : nullptr);
    return m_probes.get();
}

void TRunTestWindow::startEngine(const RunInputs &inputs)
{
    RunProbeReader *reader = probeReader();
    m_sink = std::make_unique<ChartModelRunSink>(m_charts);
    m_engine = std::make_unique<RunEngine>(m_runKind, *reader, *m_sink, Databases.SQLConnectionMessungen.database());
    handle(m_engine->start(inputs));
}

// ---------------------------------------------------------------------------------------------
// The run

void TRunTestWindow::TimerMessenTimer()
{
    if (m_engine)
        handle(m_engine->tick());
}

void TRunTestWindow::ButtonMessungGOClick()
{
    if (!m_engine || archiveMode()) {
        // A stored test shows its end page; nothing is measured.
        showPage(QStringLiteral("SheetEndeDerPrüfung"));
        return;
    }
    handle(m_engine->pressRunButton());
}

void TRunTestWindow::ButtonMessungAbbrechenClick()
{
    if (m_engine)
        handle(m_engine->pressAbortButton());
}

void TRunTestWindow::handle(const RunOutcome &outcome)
{
    applyRunView(this, outcome.view, m_missingRunControls);
    for (const RunAction &action : outcome.actions)
        perform(action);
}

void TRunTestWindow::perform(const RunAction &action)
{
    if (performOwn(action))
        return;
    switch (action.kind) {
    case RunActionKind::Message:
    case RunActionKind::RefillPrompt:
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
    case RunActionKind::BoxRequest:
        if (DeviceLinkServices && DeviceLinkServices->Box)
            DeviceLinkServices->Box->sendValueRequest();
        break;
    case RunActionKind::ForwardReading:
        if (DruckanzeigeForm)
            DruckanzeigeForm->LabelMbarAnzeige->setText(action.text + QStringLiteral(" mbar"));
        if (DeviceLinkServices && DeviceLinkServices->Bluetooth)
            DeviceLinkServices->Bluetooth->forward(action.text);
        break;
    case RunActionKind::DebugLine:
        DebugLog::add(action.text);
        break;
    case RunActionKind::ClearCharts:   // the engine empties them through the chart sink
    case RunActionKind::DosingCommand: // only the water run drives the dosing device
    case RunActionKind::InflowDialog:  // a window that asks for the inflow does so itself
    case RunActionKind::EnableWaterAddition:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// End buttons

WindowFieldSource TRunTestWindow::fieldSource()
{
    WindowFieldSource fields(this);
    fields.addDialog(QStringLiteral("Sonden_Form"), Sonden_Form);
    fields.addDialog(QStringLiteral("EinstellungenForm"), EinstellungenForm);
    return fields;
}

bool TRunTestWindow::storeNew()
{
    TJvProgressDialog dialog(this);
    DialogSaveProgress progress(&dialog);
    const SaveResult result =
        TestRecordWriter::saveNewTest(m_recordKind, fieldSource(), progress, Databases.SQLConnection1.database());
    return result.outcome != SaveOutcome::Stopped;
}

bool TRunTestWindow::askAndUpdate()
{
    if (MessageDlg(QStringLiteral("Geänderte Daten speichern?"), MsgDlgType::Confirmation, mbYesNo) != mrYes)
        return true;
    TJvProgressDialog dialog(this);
    DialogSaveProgress progress(&dialog);
    const SaveResult result =
        TestRecordWriter::updateStoredTest(m_recordKind, fieldSource(), progress, Databases.SQLConnection1.database());
    return result.outcome != SaveOutcome::Stopped;
}

bool TRunTestWindow::storeOnce(bool askInArchiveMode)
{
    if (m_ending)
        return false;
    m_ending = true;
    const bool stored = archiveMode() ? (!askInArchiveMode || askAndUpdate()) : storeNew();
    if (!stored)
        m_ending = false; // the window stays open on its end page; the user may try again
    return stored;
}

void TRunTestWindow::showAllProbeResults()
{
    for (int n = 1; n <= 4; ++n)
        findChild<QWidget *>(QStringLiteral("GridSonde%1").arg(n))->setVisible(true);
}

void TRunTestWindow::ButtonProtokollErzeugenClick()
{
    if (!storeOnce(true))
        return;
    if (!archiveMode())
        ReportState.ReportForNewRecord = true;
    makeSingleProtocol(fieldSource());
    ReportState.ReportForNewRecord = false;
    closeWindow();
}

void TRunTestWindow::ButtonPrüfungFertigClick()
{
    if (!storeOnce(true))
        return;
    closeWindow();
    TestRun.Steps.TestAborted = false;
}

void TRunTestWindow::ButtonProtokollErzeugenMehrSondenClick()
{
    if (!storeOnce(false))
        return;
    if (!archiveMode()) {
        for (int n = 1; n <= 4; ++n)
            ReportState.ReportForProbe[n] = false;
        ReportState.ReportForNewRecord = true;
    }
    makeProbeProtocols(fieldSource());
    ReportState.ReportForNewRecord = false;
    showAllProbeResults();
    closeWindow();
}

void TRunTestWindow::ButtonFertigMehrSondenClick()
{
    if (!storeOnce(false))
        return;
    showAllProbeResults();
    closeWindow();
}
