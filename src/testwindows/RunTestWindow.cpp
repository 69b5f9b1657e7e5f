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
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ProgressDialog.h"
#include "reports/ChartModel.h"
#include "reports/LiveChartView.h"
#include "testrun/DialogSaveProgress.h"
#include "testrun/RunEngine.h"
#include "testrun/TestRecordWriter.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/RunAdapters.h"
#include "testwindows/RunSounds.h"
#include "testwindows/RunViewApplier.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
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

namespace {

QFont bold(QFont font, int pointSize = 0)
{
    font.setBold(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

} // namespace

QLabel *TRunTestWindow::addValuePanel(QWidget *parent, QGridLayout *grid, int row, const ValuePanel &value)
{
    auto *caption = new QLabel(value.caption, parent);
    if (!value.captionName.isEmpty())
        caption->setObjectName(value.captionName);
    grid->addWidget(caption, row, 0);
    auto *panel = named<QLabel>(parent, value.name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumSize(150, 30);
    panel->setAutoFillBackground(true);
    panel->setFont(bold(panel->font(), 11));
    panel->setText(value.text);
    grid->addWidget(panel, row, 1);
    return panel;
}

void TRunTestWindow::buildRunPage(const RunPageDesign &design)
{
    QGridLayout *layout = nullptr;
    QWidget *grid = addPage(QStringLiteral("SheetMessung"), QStringLiteral("GridPanel6"), &layout);
    auto *top = named<QFrame>(grid, QStringLiteral("PanelMessungOben"));
    top->setFrameShape(QFrame::StyledPanel);
    auto *topLayout = new QGridLayout(top);
    auto *value = named<QLabel>(top, QStringLiteral("LabelMesswertAnzeige"));
    value->setFont(bold(value->font(), 28));
    value->setText(design.valueText);
    topLayout->addWidget(value, 0, 0, 2, 1);
    auto *status = named<QLabel>(top, QStringLiteral("LabelMessungStatus"));
    status->setWordWrap(true);
    status->setFont(bold(status->font(), 12));
    status->setText(design.statusText);
    topLayout->addWidget(status, 0, 1, 2, 1);
    topLayout->setColumnStretch(1, 1);
    auto *guardCaption = new QLabel(QStringLiteral("DRUCKWÄCHTER"), top);
    guardCaption->setFont(bold(guardCaption->font()));
    topLayout->addWidget(guardCaption, 0, 2, Qt::AlignCenter);
    auto *guard = named<QLabel>(top, design.guardPanel);
    guard->setAlignment(Qt::AlignCenter);
    guard->setMinimumSize(160, 36);
    guard->setAutoFillBackground(true);
    guard->setFont(bold(guard->font(), 12));
    guard->setText(design.guardText);
    topLayout->addWidget(guard, 1, 2);
    layout->addWidget(top, 0, 0, 1, 2);

    auto *model = new ChartModel(this);
    m_charts = {model};
    auto *chartView = new LiveChartView(model, grid);
    chartView->setObjectName(QStringLiteral("Chart1"));
    chartView->setMinimumHeight(380);
    layout->addWidget(chartView, 1, 0);
    auto *values = named<QFrame>(grid, QStringLiteral("PanelMesswerte"));
    values->setFrameShape(QFrame::StyledPanel);
    auto *valuesLayout = new QGridLayout(values);
    for (int i = 0; i < design.panels.size(); ++i)
        addValuePanel(values, valuesLayout, i, design.panels.at(i));
    valuesLayout->setRowStretch(int(design.panels.size()), 1);
    layout->addWidget(values, 1, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 1);
    addRunButtons(grid, layout, QString(), design.goCaption, 2);
}

void TRunTestWindow::buildMultiRunPage(const MultiRunPageDesign &design)
{
    QGridLayout *layout = nullptr;
    QWidget *grid = addPage(QStringLiteral("SheetMessung2"), QStringLiteral("GridPanel7"), &layout);
    auto *top = named<QFrame>(grid, QStringLiteral("PanelMessung2Oben"));
    top->setFrameShape(QFrame::StyledPanel);
    auto *topLayout = new QGridLayout(top);
    topLayout->setColumnStretch(0, 1);
    auto *times = new QGridLayout;
    for (int i = 0; i < design.times.size(); ++i)
        addValuePanel(top, times, i, design.times.at(i));
    topLayout->addLayout(times, 0, 1);
    layout->addWidget(top, 0, 0, 1, 2);
    for (int probe = 1; probe <= 4; ++probe) {
        auto *block = named<QFrame>(grid, QStringLiteral("PanelSonde%1").arg(probe));
        block->setFrameShape(QFrame::StyledPanel);
        auto *blockLayout = new QGridLayout(block);
        auto *caption = new QLabel(design.probeCaption.arg(probe), block);
        caption->setFont(bold(caption->font(), 11));
        blockLayout->addWidget(caption, 0, 0);
        auto *value = named<QLabel>(block, QStringLiteral("LabelMesswertAnzeigeSonde%1").arg(probe));
        value->setFont(bold(value->font(), 16));
        blockLayout->addWidget(value, 0, 1);
        auto *guard = named<QLabel>(block, QStringLiteral("PanelDruckwächter%1").arg(probe));
        guard->setAlignment(Qt::AlignCenter);
        guard->setMinimumSize(90, 28);
        guard->setAutoFillBackground(true);
        if (design.guardShowsProbe)
            guard->setText(QStringLiteral("%1 OK").arg(probe));
        blockLayout->addWidget(guard, 0, 2);
        auto *model = new ChartModel(this);
        m_charts.append(model);
        auto *chartView = new LiveChartView(model, block);
        chartView->setObjectName(design.chartName.arg(probe + design.chartNumberOffset));
        chartView->setMinimumHeight(240);
        blockLayout->addWidget(chartView, 1, 0, 1, 3);
        blockLayout->setColumnStretch(1, 1);
        layout->addWidget(block, 1 + (probe - 1) / 2, (probe - 1) % 2);
    }
    addRunButtons(grid, layout, QStringLiteral("2"), design.goCaption, 3);
}

void TRunTestWindow::addRunButtons(QWidget *grid, QGridLayout *layout, const QString &suffix, const QString &goCaption,
                                   int row)
{
    QPushButton *abort = pageButton(grid, layout, QStringLiteral("ButtonMessungAbbrechen") + suffix,
                                    QStringLiteral("Abbrechen"), row, 0, Qt::AlignLeft);
    QPushButton *go =
        pageButton(grid, layout, QStringLiteral("ButtonMessungGO") + suffix, goCaption, row, 1, Qt::AlignRight);
    layout->setRowStretch(row + 1, 1);
    connect(go, &QPushButton::clicked, this, &TRunTestWindow::ButtonMessungGOClick);
    connect(abort, &QPushButton::clicked, this, &TRunTestWindow::ButtonMessungAbbrechenClick);
}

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
    applyRunView(this, outcome.view, &m_missingRunControls);
    for (const RunAction &action : outcome.actions)
        perform(action);
}

void TRunTestWindow::perform(const RunAction &action)
{
    if (performOwn(action) || performSharedRunAction(action, TimerMessen))
        return;
    switch (action.kind) {
    case RunActionKind::RefillPrompt:
        ShowMessage(action.text);
        break;
    case RunActionKind::AskAbort: {
        const int answer = MessageDlg(action.text, MsgDlgType::Confirmation, mbYesNoCancel);
        handle(m_engine->answerAbort(answer == mrYes  ? RunEngine::AbortAnswer::Yes
                                     : answer == mrNo ? RunEngine::AbortAnswer::No
                                                      : RunEngine::AbortAnswer::Cancel));
        break;
    }
    case RunActionKind::ShowPage:
        showPage(action.text);
        break;
    case RunActionKind::CloseWindow:
        close();
        break;
    case RunActionKind::AlarmTimer:
        switchTimer(m_alarmTimer, action.on);
        break;
    case RunActionKind::BoxRequest:
        if (DeviceLinkServices && DeviceLinkServices->Box)
            DeviceLinkServices->Box->sendValueRequest();
        break;
    case RunActionKind::DebugLine:
        DebugLog::add(action.text);
        break;
    default:
        // Charts are emptied by the engine through the chart sink; the dosing device, the
        // inflow, the water addition and windows of their own belong to the windows that have them.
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
