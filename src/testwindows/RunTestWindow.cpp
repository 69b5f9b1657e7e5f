#include "testwindows/RunTestWindow.h"

#include "common/ArchiveState.h"
#include "common/BoxLogger.h"
#include "common/DebugLog.h"
#include "common/DeviceLink.h"
#include "common/Dimensioning.h"
#include "common/ProbeInfo.h"
#include "common/TestRun.h"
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
#include "testrun/ChartModel.h"
#include "testrun/DialogSaveProgress.h"
#include "testrun/LiveChartView.h"
#include "testrun/RunEngine.h"
#include "testrun/TestRecordWriter.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/RunAdapters.h"
#include "testwindows/RunViewApplier.h"
#include "testwindows/WasserzugabeFORM.h"
#include "testwindows/WasserzugabeMehrSondenFORM.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace RunWindowText;

std::function<RunProbeReader *()> TRunTestWindow::probeReaderOverride;

namespace RunWindowText {

QFont bold(QFont font, int pointSize)
{
    font.setBold(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

QString numbered(const char *name, int n)
{
    return QString::fromUtf8(name) + QString::number(n);
}

} // namespace RunWindowText

TRunTestWindow::TRunTestWindow(const Design &design, RunKind runKind, RecordKind recordKind, QWidget *parent)
    : TTestWindowBase(design, parent)
    , m_runKind(runKind)
    , m_recordKind(recordKind)
{
    m_alarmTimer = new QTimer(this);
    m_alarmTimer->setObjectName(QStringLiteral("Timer_ZuHoherDruck"));
    m_alarmTimer->setInterval(1000);
    connect(m_alarmTimer, &QTimer::timeout, this, [this] {
        if (m_engine)
            handle(m_engine->alarmTick());
    });
    connect(TimerMessen, &QTimer::timeout, this, &TRunTestWindow::TimerMessenTimer);
}

void TRunTestWindow::TimerMessenTimer()
{
    if (m_engine)
        handle(m_engine->tick());
}

TRunTestWindow::~TRunTestWindow() = default;

void TRunTestWindow::clearForNewTest()
{
    TimerMessen->stop();
    m_alarmTimer->stop();
    m_engine.reset();
    resetControlsForNewTest();
}

void TRunTestWindow::afterShow()
{
    m_ending = false;
    EditAuftragsnummer->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Pages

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

void TRunTestWindow::buildRunPage()
{
    RunPageDesign design;
    design.guardPanel = runPolicy(m_runKind).singleGuardPanel;
    design.valueText = QStringLiteral("-,- mbar");
    design.statusText = RunPreparationStatus;
    design.panels = {{QStringLiteral("Beruhigungszeit:"), QStringLiteral("PanelBeruhigungszeit"), {}, {}},
                     {QStringLiteral("Prüfzeit:"), QStringLiteral("PanelPrüfzeit"), {}, {}},
                     {QStringLiteral("Startdruck (mbar):"), QStringLiteral("PanelStartdruck"), {}, {}},
                     {QStringLiteral("Enddruck (mbar):"), QStringLiteral("PanelEnddruck"), {}, {}},
                     {QStringLiteral("Wasserverlust (l):"), QStringLiteral("PanelDruckabfall"), {}, {}},
                     {QStringLiteral("zul. Wasserverlust (l):"), QStringLiteral("PanelDruckabfallSOLL"), {}, {}},
                     {QStringLiteral("Prüfergebnis:"), QStringLiteral("PanelPrüfergebnis"), {}, {}}};
    design.goCaption = QStringLiteral("Starten");
    buildRunPage(design);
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
    m_designStatus = design.statusText;
    m_designValue = design.valueText;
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
    layout->setRowStretch(1, 1); // the chart takes the height left

    addRunButtons(QStringLiteral("SheetMessung"), QString(), design.goCaption, design.buttonsEnabled);
}

void TRunTestWindow::addRunButtons(const QString &pageName, const QString &suffix, const QString &goCaption,
                                   bool enabled)
{
    QGridLayout *layout = nullptr;
    QWidget *bar = addButtonBar(pageName, &layout);
    QPushButton *abort = pageButton(bar, layout, QStringLiteral("ButtonMessungAbbrechen") + suffix,
                                    QStringLiteral("Abbrechen"), 0, 0, Qt::AlignLeft);
    QPushButton *go =
        pageButton(bar, layout, QStringLiteral("ButtonMessungGO") + suffix, goCaption, 0, 1, Qt::AlignRight);
    abort->setEnabled(enabled);
    go->setEnabled(enabled);
    connect(go, &QPushButton::clicked, this, [this] { ButtonMessungGOClick(); });
    connect(abort, &QPushButton::clicked, this, [this] { ButtonMessungAbbrechenClick(); });
}

void TRunTestWindow::buildMultiRunPage()
{
    MultiRunPageDesign design;
    design.probeCaption = QStringLiteral("Sonde %1");
    design.chartName = QStringLiteral("ChartSonde%1");
    design.times = {{QStringLiteral("Beruhigungszeit:"), QStringLiteral("PanelBeruhigungszeit2"), {}, {}},
                    {QStringLiteral("Prüfzeit:"), QStringLiteral("PanelPrüfzeit2"), {}, {}}};
    design.goCaption = QStringLiteral("Starten");
    buildMultiRunPage(design);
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
        auto *block = named<QFrame>(grid, numbered("PanelSonde", probe));
        block->setFrameShape(QFrame::StyledPanel);
        auto *blockLayout = new QGridLayout(block);
        auto *caption = new QLabel(design.probeCaption.arg(probe), block);
        caption->setFont(bold(caption->font(), 11));
        blockLayout->addWidget(caption, 0, 0);
        auto *value = named<QLabel>(block, numbered("LabelMesswertAnzeigeSonde", probe));
        value->setFont(bold(value->font(), 16));
        blockLayout->addWidget(value, 0, 1);
        auto *guard = named<QLabel>(block, numbered("PanelDruckwächter", probe));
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
        // Two rows of charts fit a notebook screen of 768 pixels; they grow with a higher one.
        chartView->setMinimumHeight(180);
        blockLayout->addWidget(chartView, 1, 0, 1, 3);
        blockLayout->setColumnStretch(1, 1);
        blockLayout->setRowStretch(1, 1);
        layout->addWidget(block, 1 + (probe - 1) / 2, (probe - 1) % 2);
    }
    layout->setRowStretch(1, 1);
    layout->setRowStretch(2, 1);
    addRunButtons(QStringLiteral("SheetMessung2"), QStringLiteral("2"), design.goCaption, design.buttonsEnabled);
}

void TRunTestWindow::buildEndBlock(QWidget *grid, QGridLayout *layout, int probe, int firstRow)
{
    auto name = [probe](const char *single, const char *perProbe) {
        return probe == 0 ? QString::fromUtf8(single) : QString::fromUtf8(perProbe) + QString::number(probe);
    };
    const int W = 1257;
    const int q = TestWindowLayout::R(W / 4.0);
    const int half = TestWindowLayout::R(W / 2.0);
    const QString suffix = probe == 0 ? QString() : QStringLiteral("Sonde%1").arg(probe);
    TPlacedPanel times(grid, layout, QStringLiteral("PanelZeitenDrücke") + suffix,
                       probe == 0 ? QStringLiteral("ZEITEN UND DRÜCKE")
                                  : QStringLiteral("Prüfdaten nach Messung Sonde %1").arg(probe),
                       firstRow, 0);
    auto above = [](TPlacedPanel &panel, const QString &caption, const QString &field, int left, int top, int width) {
        panel.captionAbove(caption, field, left, top);
        return panel.field<QLineEdit>(field, left, top + 20, width);
    };
    above(times, QStringLiteral("Startdruck (mbar)"), name("EditStartdruck", "EditStartdruck"), 25, 40, q - 50);
    above(times, QStringLiteral("Enddruck (mbar)"), name("EditEnddruck", "EditEnddruck"), q + 25, 40, q - 50);
    above(times, QStringLiteral("Beruhigungszeit"), name("EditBeruhigungszeitIST", "EditBeruhigungszeit"), 25, 92,
          q - 50);
    above(times, QStringLiteral("Prüfzeit"), name("EditPrüfzeitIST", "EditPrüfzeit"), q + 25, 92, q - 50);
    times.fit();

    TPlacedPanel result(grid, layout, QStringLiteral("PanelErgebnis") + suffix, QStringLiteral("ERGEBNIS"), firstRow,
                        1);
    QLabel *caption = result.captionAt(QStringLiteral("Prüfergebnis:"), 25, 44,
                                       name("LabelPrüfergebnisTitel", "LabelPrüfergebnisTitelSonde"));
    caption->setFont(bold(caption->font(), 12));
    caption->adjustSize();
    auto *verdict = result.field<QLabel>(name("LabelPrüfergebnis", "LabelPrüfergebnisSonde"), caption->width() + 50, 40,
                                         TestWindowLayout::R(W / 2.0 - 180), 30);
    verdict->setFont(bold(verdict->font(), 14));
    above(result, QStringLiteral("Wasserverlust (l)"), name("EditWasserverlustIST", "EditWasserverlustIST"), 25, 80,
          TestWindowLayout::R(W / 2.0 - 50));
    result.fit();

    TPlacedPanel remarks(grid, layout, QStringLiteral("PanelBemerkungen") + suffix, QStringLiteral("BEMERKUNGEN"),
                         firstRow + 1, 0, 2);
    for (QLineEdit *edit : {above(remarks, QStringLiteral("Abschließende Bemerkung"),
                                  name("EditBemerkung", "EditAbschließendeBemerkung"), 25, 40, half - 40),
                            above(remarks, QStringLiteral("Anwesende Personen"),
                                  name("EditAnwesendePersonen", "EditAnwesendePersonen"), half + 25, 40, half - 50)}) {
        substituteTyped(edit);
        touchField(edit);
    }
    remarks.fit();

    TPlacedPanel photos(grid, layout, QStringLiteral("PanelFotos") + suffix, QString(), firstRow + 2, 0, 2);
    addPhotoSlots(photos.frame(), probe, 10);
}

void TRunTestWindow::buildEndPage()
{
    QGridLayout *layout = nullptr;
    QWidget *grid = addPage(QStringLiteral("SheetEndeDerPrüfung"), QStringLiteral("GridPanel8"), &layout);
    auto *title = named<QLabel>(grid, QStringLiteral("LabelEndeTitel"));
    title->setText(QStringLiteral("ENDE DER PRÜFUNG"));
    title->setFont(bold(title->font(), 14));
    layout->addWidget(title, 0, 0, 1, 2);
    buildEndBlock(grid, layout, 0, 1);
    layout->setRowStretch(4, 1);
    const auto [protocol, done] = addEndButtons(false);
    connect(protocol, &QPushButton::clicked, this, [this] { ButtonProtokollErzeugenClick(); });
    connect(done, &QPushButton::clicked, this, [this] { ButtonPrüfungFertigClick(); });
}

std::pair<QPushButton *, QPushButton *> TRunTestWindow::addEndButtons(bool multiProbe)
{
    QGridLayout *layout = nullptr;
    QWidget *bar = addButtonBar(
        multiProbe ? QStringLiteral("SheetEndeDerPrüfungMehrSonden") : QStringLiteral("SheetEndeDerPrüfung"), &layout);
    if (multiProbe)
        return {pageButton(bar, layout, QStringLiteral("ButtonProtokollErzeugenMehrSonden"),
                           QStringLiteral("Protokoll erzeugen"), 0, 0, Qt::AlignLeft),
                pageButton(bar, layout, QStringLiteral("ButtonFertigMehrSonden"), QStringLiteral("Fertig"), 0, 1,
                           Qt::AlignRight)};
    return {
        pageButton(bar, layout, QStringLiteral("ButtonProtokollErzeugen"), QStringLiteral("PROTOKOLL ERZEUGEN"), 0, 0,
                   Qt::AlignLeft),
        pageButton(bar, layout, QStringLiteral("ButtonPrüfungFertig"), QStringLiteral("FERTIG"), 0, 1, Qt::AlignRight)};
}

void TRunTestWindow::buildMultiEndPage()
{
    buildMultiEndPage(
        [this](QWidget *block, QGridLayout *layout, int probe) { buildEndBlock(block, layout, probe, 0); });
}

void TRunTestWindow::buildMultiEndPage(const EndBlockBuilder &buildBlock)
{
    QGridLayout *layout = nullptr;
    QWidget *grid = addPage(QStringLiteral("SheetEndeDerPrüfungMehrSonden"), QStringLiteral("GridPanel9"), &layout);
    for (int probe = 1; probe <= 4; ++probe) {
        auto *block = named<QWidget>(grid, numbered("GridSonde", probe));
        auto *blockLayout = new QGridLayout(block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        blockLayout->setSpacing(4);
        buildBlock(block, blockLayout, probe);
        layout->addWidget(block, probe - 1, 0, 1, 2);
    }
    layout->setRowStretch(4, 1);
    const auto [protocol, done] = addEndButtons(true);
    connect(protocol, &QPushButton::clicked, this, [this] { ButtonProtokollErzeugenMehrSondenClick(); });
    connect(done, &QPushButton::clicked, this, [this] { ButtonFertigMehrSondenClick(); });
}

void TRunTestWindow::clearEndPages()
{
    for (int probe = 0; probe <= 4; ++probe)
        photos(probe)->clearAll();
    for (const char *edit : {"EditBemerkung", "EditAnwesendePersonen"})
        findChild<QLineEdit *>(QString::fromUtf8(edit))->clear();
    for (int probe = 1; probe <= 4; ++probe) {
        findChild<QLineEdit *>(numbered("EditAnwesendePersonen", probe))->clear();
        findChild<QLineEdit *>(numbered("EditAbschließendeBemerkung", probe))->clear();
    }
}

// ---------------------------------------------------------------------------------------------
// The run

void TRunTestWindow::showStoredRunPage()
{
    findChild<QLabel *>(QStringLiteral("LabelMesswertAnzeige"))->clear();
    auto *go = findChild<QPushButton *>(QStringLiteral("ButtonMessungGO"));
    go->setText(QStringLiteral("Weiter"));
    go->setEnabled(true);
    findChild<QPushButton *>(QStringLiteral("ButtonMessungAbbrechen"))->setEnabled(false);
    showPage(QStringLiteral("SheetMessung"));
}

RunProbeReader *TRunTestWindow::probeReader()
{
    if (RunProbeReader *reader = probeReaderOverride ? probeReaderOverride() : nullptr)
        return reader;
    if (!m_probes)
        m_probes = std::make_unique<KellerRunProbes>(DeviceLinkServices ? &DeviceLinkServices->Bus : nullptr);
    return m_probes.get();
}

const QString TRunTestWindow::NoProbe =
    QStringLiteral("Keine Sonde angeschlossen! Messung kann nicht gestartet werden.");

bool TRunTestWindow::readLoggerInstead(const QString &kind, const std::function<QString()> &allowedLoss,
                                       const std::function<void()> &beforeImport)
{
    if (!DeviceLink.BoxConnected)
        return false;
    ShowModal(MessenOderLesenFORM);
    if (TestRun.LiveMeasurementChosen)
        return false;
    if (beforeImport)
        beforeImport();
    BoxLogger.LoggerTestKind = kind;
    LoggerDatenEinlesenForm->PanelDruckabfallSOLL->setText(allowedLoss());
    ShowModal(LoggerDatenEinlesenForm);
    showPage(QStringLiteral("SheetEndeDerPrüfung"));
    return true;
}

QString TRunTestWindow::loggerTestSurface() const
{
    const auto *surface = findChild<QLineEdit *>(QStringLiteral("EditPrüfoberfläche"));
    return surface ? surface->text() : QString();
}

void TRunTestWindow::showLoggerResult(const QList<LoggerEvaluation::ControlText> &controls)
{
    for (const LoggerEvaluation::ControlText &control : controls) {
        QWidget *target = findChild<QWidget *>(control.name);
        if (auto *edit = qobject_cast<QLineEdit *>(target)) {
            edit->setText(control.text);
        } else if (auto *label = qobject_cast<QLabel *>(target)) {
            label->setText(control.text);
        } else {
            // A control the window lacks would otherwise lose the result without a trace.
            DebugLog::add(QStringLiteral("Logger-Auswertung ohne Feld.........: ") + objectName() + QLatin1Char('.') +
                          control.name);
            continue;
        }
        if (control.colour.isValid())
            setTextColour(target, control.colour);
    }
}

void TRunTestWindow::calibrationNotice(int probe)
{
    if (!ProbeInfo.CalibrationExpired[probe])
        return;
    MessageDlg(QStringLiteral("Die Werkskalibrierung der Sonde mit der Seriennummer\r\n") +
                   QString::number(DeviceLink.ProbeSerialNumber[probe]) + QStringLiteral("\r\nist fällig"),
               MsgDlgType::Warning, mbOK);
}

QPushButton *TRunTestWindow::addObjectPageButtons(QWidget *parent, QGridLayout *layout, int page, int row,
                                                  int nextColumn, bool loud)
{
    static const char *const backButtons[] = {"ButtonZurückZumSheet1", "ButtonZurückZumObjekt1",
                                              "ButtonZurückZumObjekt2", "ButtonZurückZumObjekt3"};
    static const char *const nextButtons[] = {"ButtonWeiterZurSchacht2OderMessung",
                                              "ButtonWeiterZurSchacht3OderMessung",
                                              "ButtonWeiterZurSchacht4OderMessung", "ButtonWeiterZurMessung2"};
    QPushButton *back = pageButton(parent, layout, QString::fromUtf8(backButtons[page - 1]),
                                   loud ? QStringLiteral("ZURÜCK") : QStringLiteral("zurück"), row, 0, Qt::AlignLeft);
    QPushButton *next =
        pageButton(parent, layout, QString::fromUtf8(nextButtons[page - 1]),
                   loud ? QStringLiteral("WEITER") : QStringLiteral("Weiter"), row, nextColumn, Qt::AlignRight);
    connect(back, &QPushButton::clicked, this, [this, page] {
        static const char *const previous[] = {"SheetStammdaten", "SheetObjekt", "SheetObjekt2Sonden",
                                               "SheetObjekt3Sonden"};
        showPage(QString::fromUtf8(previous[page - 1]));
    });
    return next;
}

RunInputs TRunTestWindow::pageRunInputs() const
{
    RunInputs inputs;
    for (int n = 1; n <= 4; ++n)
        inputs.TestSurface[n] = pageControl<QLineEdit>("EditPrüfoberfläche", n)->text();
    inputs.PlannedSettlingTime = findChild<QLabel *>(QStringLiteral("PanelBeruhigungszeit"))->text();
    inputs.PlannedTestTime = findChild<QLabel *>(QStringLiteral("PanelPrüfzeit"))->text();
    inputs.AllowedLossRate = AllowedLossRate;
    return inputs;
}

bool TRunTestWindow::showNextObjectPage(int page)
{
    if (DeviceLink.ProbeCount <= page)
        return false;
    calibrationNotice(page);
    static const char *const next[] = {"SheetObjekt2Sonden", "SheetObjekt3Sonden", "SheetObjekt4Sonden"};
    showPage(QString::fromUtf8(next[page - 1]));
    return true;
}

void TRunTestWindow::clearProbeRuns()
{
    for (int n = 1; n <= 4; ++n) {
        TestRun.Probes[n].StartVolume = 0;
        TestRun.Probes[n].WaterLoss = 0;
        m_charts.at(n)->clear();
    }
}

void TRunTestWindow::startEngine(const RunInputs &inputs)
{
    // The engine of a run before holds its probe reader and chart sink: it ends before they go.
    m_engine.reset();
    m_probes.reset(); // every run reads through a fresh probe reader
    RunProbeReader *reader = probeReader();
    m_sink = std::make_unique<ChartModelRunSink>(m_charts);
    m_engine = std::make_unique<RunEngine>(m_runKind, *reader, *m_sink, Databases.SQLConnectionMessungen.database());
    // Until the run has values of its own the pages show what their design shows: a run that a
    // lost device ended left its status and its last live values there.
    findChild<QLabel *>(QStringLiteral("LabelMessungStatus"))->setText(m_designStatus);
    auto *value = findChild<QLabel *>(QStringLiteral("LabelMesswertAnzeige"));
    value->setText(m_designValue);
    setTextColour(value, Qt::black);
    for (int probe = 1; probe <= 4; ++probe) {
        if (auto *probeValue = findChild<QLabel *>(numbered("LabelMesswertAnzeigeSonde", probe))) {
            probeValue->clear();
            setTextColour(probeValue, Qt::black);
        }
    }
    handle(m_engine->start(inputs));
}

void TRunTestWindow::ButtonMessungGOClick()
{
    if (!m_engine || archiveMode()) {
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

bool TRunTestWindow::masterPageComplete()
{
    if (ComboPrüfer->currentText().isEmpty()) {
        MessageDlg(QStringLiteral("Bitte geben Sie einen Prüfer an!"), MsgDlgType::Warning, mbOK);
        return false;
    }
    if (ComboPrüfnorm->currentIndex() < 0) {
        MessageDlg(QStringLiteral("Bitte zu prüfende Norm auswählen!"), MsgDlgType::Warning, mbOK);
        return false;
    }
    return true;
}

void TRunTestWindow::enterObjectPages(QWidget *firstField)
{
    if (!archiveMode())
        EditBetreiberBezeichnungChange();
    if (auto *value = findChild<QLabel *>(QStringLiteral("LabelMesswertAnzeige")))
        setTextColour(value, Qt::black);
    LabelNorm->setText(QStringLiteral("Norm: ") + ComboPrüfnorm->currentText());
    showPage(QStringLiteral("SheetObjekt"));
    firstField->setFocus();
}

void TRunTestWindow::handle(const RunOutcome &outcome)
{
    // A run that ended by itself (its end, a lost device) leaves no question about aborting it.
    if (m_engine && !m_engine->running())
        m_abortQuestion.withdraw();
    applyView(outcome.view);
    for (const RunAction &action : outcome.actions)
        perform(action);
}

void TRunTestWindow::applyView(const RunView &view)
{
    applyRunView(this, view, &m_missingRunControls);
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
        const int answer = m_abortQuestion.ask(action.text, MsgDlgType::Confirmation, mbYesNoCancel);
        if (answer == mrNone)
            break; // withdrawn: the run has ended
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
    case RunActionKind::ClearCharts:
        break; // the engine empties them through the chart sink
    case RunActionKind::BoxRequest:
        if (DeviceLinkServices && DeviceLinkServices->Box)
            DeviceLinkServices->Box->sendValueRequest();
        break;
    case RunActionKind::DosingCommand:
        if (DeviceLinkServices && DeviceLinkServices->ComPort1)
            DeviceLinkServices->ComPort1->send(action.text.toLatin1());
        break;
    case RunActionKind::DebugLine:
        DebugLog::setLabel(action.text);
        break;
    case RunActionKind::EnableWaterAddition:
        if (QLineEdit *field = WasserzugabeMehrSondenFORM->field(action.probe))
            field->setEnabled(true);
        break;
    case RunActionKind::InflowDialog:
    case RunActionKind::OpenDialog:
        break; // asked for only by the runs of the small-plant and the air window
    default:
        break; // performed by the shared handler
    }
}

// ---------------------------------------------------------------------------------------------
// Storing

WindowFieldSource TRunTestWindow::fieldSource()
{
    WindowFieldSource fields(this);
    fields.addDialog(QStringLiteral("WasserzugabeFORM"), WasserzugabeFORM);
    fields.addDialog(QStringLiteral("WasserzugabeMehrSondenFORM"), WasserzugabeMehrSondenFORM);
    fields.addDialog(QStringLiteral("Sonden_Form"), Sonden_Form);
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
        findChild<QWidget *>(numbered("GridSonde", n))->setVisible(true);
}

ProtocolPictures TRunTestWindow::protocolPictures(int probe) const
{
    const int source = archiveMode() ? 0 : probe;
    ProtocolPictures pictures;
    if (const ChartModel *model = m_charts.value(source))
        pictures.chart = model->data();
    pictures.probeChart = source > 0;
    if (const TPhotoSlots *slotSet = photos(source))
        pictures.photos = slotSet->protocolPhotos();
    return pictures;
}

void TRunTestWindow::ButtonProtokollErzeugenClick()
{
    if (!storeOnce(true))
        return;
    makeSingleProtocol(fieldSource());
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
    makeProbeProtocols(fieldSource());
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
