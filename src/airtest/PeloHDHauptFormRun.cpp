// The run, the air test case controls and the end buttons of the air window.
#include "airtest/LuftRecordWriter.h"
#include "airtest/MuffeZusammenfassungForm.h"
#include "airtest/MuffenAuswahlenForm.h"
#include "airtest/MuffenErfassenForm.h"
#include "airtest/PeloHDHauptForm.h"
#include "common/AirRun.h"
#include "common/ArchiveState.h"
#include "common/DeviceLink.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "instruments/DeviceLinkServices.h"
#include "platform/Messages.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ProgressDialog.h"
#include "platform/dialogs/TouchKeyboard.h"
#include "reports/LuftReportOutput.h"
#include "testrun/ChartModel.h"
#include "testrun/DialogSaveProgress.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/RunAdapters.h"
#include "testwindows/RunViewApplier.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// The result block of the result page: hidden for a joint series, whose joints have their own.
const QString ResultBlock = QStringLiteral("PanelPrüfdatenNachMessung");

AirDevices &noAirDevices()
{
    static NullAirDevices none;
    return none;
}

} // namespace

void TPeloHDHauptForm::buildAirCaseControls()
{
    auto *bar = named<QWidget>(SheetSeite3, QStringLiteral("PanelLuftkoffer"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    Button_DruckHoch = named<QPushButton>(bar, QStringLiteral("Button_DruckHoch"));
    Button_DruckHoch->setText(QStringLiteral("+"));
    Button_DruckHoch->setToolTip(QStringLiteral("Befüll- und Enddruck erhöhen"));
    ButtonDruck_Runter = named<QPushButton>(bar, QStringLiteral("ButtonDruck_Runter"));
    ButtonDruck_Runter->setText(QStringLiteral("-"));
    ButtonDruck_Runter->setToolTip(QStringLiteral("Befüll- und Enddruck absenken"));
    LabelDAC = named<QLabel>(bar, QStringLiteral("LabelDAC"));
    for (QWidget *w : {static_cast<QWidget *>(Button_DruckHoch), static_cast<QWidget *>(ButtonDruck_Runter),
                       static_cast<QWidget *>(LabelDAC)}) {
        layout->addWidget(w);
        w->hide();
    }
    if (auto *top = SheetSeite3->findChild<QWidget *>(QStringLiteral("PanelMessungOben")))
        if (auto *grid = qobject_cast<QGridLayout *>(top->layout()))
            grid->addWidget(bar, 2, 0, 1, 3, Qt::AlignLeft);
    connect(Button_DruckHoch, &QPushButton::clicked, this, &TPeloHDHauptForm::Button_DruckHochClick);
    connect(ButtonDruck_Runter, &QPushButton::clicked, this, &TPeloHDHauptForm::ButtonDruck_RunterClick);
    connect(TimerMessen, &QTimer::timeout, this, &TPeloHDHauptForm::TimerMessenTimer);
    // The guard panel as the run names it.
    if (auto *guard = SheetSeite3->findChild<QLabel *>(QStringLiteral("PanelDruckwächter"))) {
        guard->setObjectName(QStringLiteral("Panel17"));
        guard->setText(QStringLiteral("OK"));
        QPalette palette = guard->palette();
        palette.setColor(QPalette::Window, colourOf(RunColour::Lime));
        guard->setPalette(palette);
    }
}

QString TPeloHDHauptForm::jointKey() const
{
    return MuffenSerie::key(EditPrüfnummer->text(), EditPrüfdatum->date());
}

WindowFieldSource TPeloHDHauptForm::fieldSource()
{
    WindowFieldSource fields(this);
    if (m_airProbe) {
        fields.addText(QStringLiteral("HauptForm.SondeLuftHersteller"), (*m_airProbe)[0]);
        fields.addText(QStringLiteral("HauptForm.SondeLuftTYP"), (*m_airProbe)[1]);
        fields.addText(QStringLiteral("HauptForm.SondeLuftKalibriert"), (*m_airProbe)[2]);
    }
    return fields;
}

void TPeloHDHauptForm::setAirProbe(const QString &maker, const QString &type, const QString &calibratedUntil)
{
    m_airProbe = {maker, type, calibratedUntil};
}

void TPeloHDHauptForm::makeEngine()
{
    if (m_engine)
        return;
    AirDevices *devices = airDevicesOverride ? airDevicesOverride() : nullptr;
    if (!devices)
        devices = DeviceLinkServices && DeviceLinkServices->Air ? DeviceLinkServices->Air.get() : &noAirDevices();
    m_caseLine.reset();
    if (DeviceLinkServices && DeviceLinkServices->ComPort1)
        m_caseLine = std::make_unique<DosingAirCaseLine>(*DeviceLinkServices->ComPort1);
    m_koffer.setLine(m_caseLine.get());
    m_sink = std::make_unique<ChartModelRunSink>(QList<ChartModel *>{m_chart});
    m_engine =
        std::make_unique<LuftRunEngine>(*devices, *m_sink, Databases.SQLConnectionMessungen.database(), m_koffer);
}

LuftRunInputs TPeloHDHauptForm::runInputs() const
{
    LuftRunInputs inputs;
    inputs.TestPressure = AirRun.TestPressure;
    inputs.PlannedSettling = EditBeruhigungszeitSOLL->text();
    inputs.PlannedTest = EditPrüfzeitSOLL->text();
    inputs.Tolerance = EditToleranzZulässig->text();
    inputs.StandardIndex = ComboPrüfnorm->currentIndex();
    inputs.JointSeries = MuffenpruefungActive;
    return inputs;
}

void TPeloHDHauptForm::wireJointWindows()
{
    if (MuffenErfassenForm) {
        auto &hooks = MuffenErfassenForm->hooks;
        hooks.key = [this] { return jointKey(); };
        hooks.startJoint = [this] { handle(m_engine->startJoint()); };
        hooks.closeAirWindow = [this] { closeWindow(); };
        hooks.showResultPage = [this] { showSeriesResult(); };
        hooks.readingInBlack = [this] { setTextColour(LabelMesswertAnzeige, Qt::black); };
    }
    if (MuffeZusammenfassungForm) {
        auto &hooks = MuffeZusammenfassungForm->hooks;
        hooks.key = [this] { return jointKey(); };
        hooks.eingabe = [] { return MuffenErfassenForm ? MuffenErfassenForm->eingabe() : MuffenSerie::MuffeEingabe{}; };
        hooks.nextJoint = [this] { handle(m_engine->prepareNextJoint()); };
        hooks.endSeries = [this] { showSeriesResult(); };
    }
    if (MuffenAuswahlenForm) {
        auto &hooks = MuffenAuswahlenForm->hooks;
        hooks.key = [this] { return jointKey(); };
        hooks.tolerance = [this] { return TextForms::numberOr(EditToleranzZulässig->text(), 0.0); };
        hooks.chart = [this]() -> RunChartSink * {
            m_sink = std::make_unique<ChartModelRunSink>(QList<ChartModel *>{m_chart});
            return m_sink.get();
        };
        hooks.applyView = [this](const RunView &view) { applyRunView(this, view); };
    }
}

void TPeloHDHauptForm::SheetSeite3Show()
{
    TouchKeyboard1->hide();
    wireJointWindows();
    if (archiveMode()) {
        // A stored test measures nothing: whatever run the window held before, nothing here may
        // act on it, nor show its values over the stored test's.
        TimerMessen->stop();
        m_engine.reset();
        ButtonMessungAbbrechen->setEnabled(false);
        LabelMesswertAnzeige->clear();
        findChild<QLabel *>(QStringLiteral("PanelDruckabfallSOLL"))->setText(EditToleranzZulässig->text());
        ButtonMessungGO->setText(QStringLiteral("Weiter"));
        ButtonMessungGO->setEnabled(true);
        if (MuffenpruefungActive && MuffenAuswahlenForm) {
            MuffenAuswahlenForm->StringGridFüllen();
            ShowModal(MuffenAuswahlenForm);
        }
        return;
    }
    makeEngine();
    handle(m_engine->start(runInputs()));
}

void TPeloHDHauptForm::TimerMessenTimer()
{
    if (m_engine)
        handle(m_engine->tick());
}

void TPeloHDHauptForm::ButtonMessungGOClick()
{
    if (archiveMode() || !m_engine) {
        if (MuffenpruefungActive)
            showResultRows(false);
        zeigeSeite(SheetSeite4);
        return;
    }
    handle(m_engine->pressRunButton());
}

void TPeloHDHauptForm::ButtonMessungAbbrechenClick()
{
    if (m_engine)
        handle(m_engine->pressAbortButton());
    else
        closeWindow();
}

void TPeloHDHauptForm::Button_DruckHochClick()
{
    if (m_engine)
        handle(m_engine->raiseSetpoint());
}

void TPeloHDHauptForm::ButtonDruck_RunterClick()
{
    if (m_engine)
        handle(m_engine->lowerSetpoint());
}

void TPeloHDHauptForm::showResultRows(bool visible)
{
    if (QWidget *block = findChild<QWidget *>(ResultBlock))
        block->setVisible(visible);
}

void TPeloHDHauptForm::showSeriesResult()
{
    TimerMessen->stop();
    showResultRows(false);
    zeigeSeite(SheetSeite4);
}

void TPeloHDHauptForm::handle(const RunOutcome &outcome)
{
    // A run stopped by itself (a lost device, a series that cannot be written), or a test that
    // reached its end while the question stood open, leaves no question about aborting it: the test
    // ended with its verdict. A question asked after the end is the user's to answer.
    if (m_engine && (!m_engine->running() || (m_engine->testEnded() && !m_abortAskedAfterEnd)))
        m_abortQuestion.withdraw();
    RunView view = outcome.view;
    if (const auto rows = view.take(LuftRunEngine::ResultRows); rows.visible)
        showResultRows(*rows.visible);
    applyRunView(this, view);
    if (MuffeZusammenfassungForm)
        MuffeZusammenfassungForm->applyView(view);
    if (MuffenErfassenForm)
        applyRunView(MuffenErfassenForm, [&view] {
            RunView own;
            const QString prefix = LuftRunEngine::CaptureForm + QLatin1Char('.');
            for (auto it = view.cbegin(); it != view.cend(); ++it)
                if (it.key().startsWith(prefix))
                    own.insert(it.key().mid(prefix.size()), it.value());
            return own;
        }());
    for (const RunAction &action : outcome.actions)
        perform(action);
}

void TPeloHDHauptForm::perform(const RunAction &action)
{
    if (performSharedRunAction(action, TimerMessen))
        return;
    switch (action.kind) {
    case RunActionKind::AskAbort: {
        m_abortAskedAfterEnd = m_engine->testEnded();
        const int answer = m_abortQuestion.ask(action.text, MsgDlgType::Warning, mbYesNoCancel);
        if (answer == mrNone)
            break; // withdrawn: the run has stopped
        handle(m_engine->answerAbort(answer == mrYes  ? LuftRunEngine::AbortAnswer::Yes
                                     : answer == mrNo ? LuftRunEngine::AbortAnswer::No
                                                      : LuftRunEngine::AbortAnswer::Cancel));
        break;
    }
    case RunActionKind::ShowPage:
        if (action.text != QStringLiteral("SheetSeite3"))
            TimerMessen->stop();
        showPage(action.text);
        break;
    case RunActionKind::CloseWindow:
        closeWindow();
        break;
    case RunActionKind::OpenDialog:
        if (action.text == LuftRunEngine::CaptureForm && MuffenErfassenForm) {
            MuffenErfassenForm->StringGridFüllen();
            ShowModal(MuffenErfassenForm);
        } else if (action.text == LuftRunEngine::SummaryForm && MuffeZusammenfassungForm) {
            ShowModal(MuffeZusammenfassungForm);
            // The capture list shows the joint just stored, also when the series went to its result
            // page; the next joint is captured only when it did not.
            if (MuffenErfassenForm) {
                MuffenErfassenForm->StringGridFüllen();
                if (PageControl1->currentWidget() != SheetSeite4)
                    ShowModal(MuffenErfassenForm);
            }
        }
        break;
    default:
        break; // the rest is not part of an air run
    }
}

// ---------------------------------------------------------------------------------------------
// End buttons

bool TPeloHDHauptForm::storeTest()
{
    DialogSaveProgress progress(JvProgressDialog1);
    if (!archiveMode()) {
        if (m_recordStored)
            return true;
        const SaveResult result =
            LuftRecordWriter::saveNewTest(fieldSource(), progress, Databases.SQLConnection1.database());
        m_recordStored = result.outcome == SaveOutcome::Stored;
        return m_recordStored;
    }
    if (MessageDlg(QStringLiteral("Geänderte Daten speichern?"), MsgDlgType::Confirmation, mbYesNo) != mrYes)
        return true;
    return LuftRecordWriter::updateStoredTest(fieldSource(), progress, Databases.SQLConnection1.database()).outcome ==
           SaveOutcome::Stored;
}

void TPeloHDHauptForm::ButtonFertigClick()
{
    if (!storeTest())
        return; // the user was told; the test stays for another try
    TestRun.Steps.TestAborted = false;
    TestRun.Probes[1].TestPassed = false;
    MuffenpruefungActive = false;
    showResultRows(true);
    closeWindow();
}

void TPeloHDHauptForm::ButtonProtokollErzeugenClick()
{
    if (TestRun.Steps.TestAborted)
        TestRun.Probes[1].TestPassed = false;
    if (!storeTest())
        return;
    // The protocol shows the chart the technician saw and the photos of the slots.
    ProtocolPictures pictures;
    pictures.chart = m_chart->data();
    pictures.photos = m_fotos->protocolPhotos();
    ReportErstellenRohr(fieldSource(), ProtocolCompany::fromSettings(), pictures, m_chart);
    closeWindow();
}
