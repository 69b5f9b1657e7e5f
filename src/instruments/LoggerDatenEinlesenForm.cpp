#include "instruments/LoggerDatenEinlesenForm.h"

#include "common/BoxLogger.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "data/MeasurementSeries.h"
#include "instruments/DeviceLinkServices.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/NamedWidgets.h"
#include "testrun/ChartModel.h"
#include "testrun/LiveChartView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

TLoggerDatenEinlesenForm *LoggerDatenEinlesenForm = nullptr;

using namespace LoggerEvaluation;

namespace {

const QString WaitText = QStringLiteral("Status: Synchronisiert ... BITTE WARTEN ...");
const QString NotConnectedText = QStringLiteral("Status: Keine Verbindung zur PeloBOX");
const QString BrokenText = QStringLiteral("Status: Übertragung abgebrochen");
const QString NoFileText = QStringLiteral("Keine Loggerdatei ausgewählt");
const QColor Green(0x00, 0x80, 0x00);
const QColor Red(0xFF, 0x00, 0x00);
const QColor Black(0x00, 0x00, 0x00);
// The date of each list entry's row, so that durations are measured on date and time.
constexpr int RowDateRole = Qt::UserRole + 1;
// How long the curve may lag behind the rows during a transfer.
constexpr int PointsBatchMs = 250;

void setColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QLabel *panel(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *label = named<QLabel>(parent, name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(110);
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    return label;
}

} // namespace

TLoggerDatenEinlesenForm::TLoggerDatenEinlesenForm(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("LoggerDatenEinlesenForm"));
    setWindowTitle(QStringLiteral("PeloBOX Logger Daten einlesen"));
    Box = [] { return DeviceLinkServices ? DeviceLinkServices->BoxReceive.get() : nullptr; };
    MeasurementDatabase = [] { return Databases.SQLConnectionMessungen.database(); };

    auto *layout = new QHBoxLayout(this);

    auto *files = new QVBoxLayout;
    layout->addLayout(files);
    Label5 = named<QLabel>(this, QStringLiteral("Label5"));
    Label5->setText(QStringLiteral("Synchronisation mit PeloBOX ..."));
    Label5->setWordWrap(true);
    files->addWidget(Label5);
    files->addWidget(new QLabel(QStringLiteral("Logger Daten:"), this));
    ListBoxDateinamen = named<QListWidget>(this, QStringLiteral("ListBoxDateinamen"));
    files->addWidget(ListBoxDateinamen, 1);
    const auto button = [this, files](const QString &name, const QString &caption) {
        auto *b = named<QPushButton>(this, name);
        b->setText(caption);
        files->addWidget(b);
        return b;
    };
    ButtonRefreshList = button(QStringLiteral("ButtonRefreshList"), QStringLiteral("Liste aktualisieren"));
    ButtonDatenLesen = button(QStringLiteral("ButtonDatenLesen"), QStringLiteral("Daten lesen"));
    ButtonAbbrechen = button(QStringLiteral("ButtonAbbrechen"), QStringLiteral("Weiter"));

    auto *evaluation = new QVBoxLayout;
    layout->addLayout(evaluation, 1);
    auto *grid = new QGridLayout;
    evaluation->addLayout(grid);
    const auto list = [this](const QString &name) {
        auto *combo = named<QComboBox>(this, name);
        combo->setMinimumWidth(200);
        return combo;
    };
    ComboStartBeruhigung = list(QStringLiteral("ComboStartBeruhigung"));
    ComboStartPrufung = list(QStringLiteral("ComboStartPrufung"));
    ComboEndePrufung = list(QStringLiteral("ComboEndePrufung"));
    PanelBeruhigungszeit = panel(this, QStringLiteral("PanelBeruhigungszeit"), QStringLiteral("00:00:00"));
    PanelPrüfzeit = panel(this, QStringLiteral("PanelPrüfzeit"), QStringLiteral("00:00:00"));
    PanelStartdruck = panel(this, QStringLiteral("PanelStartdruck"));
    PanelEnddruck = panel(this, QStringLiteral("PanelEnddruck"));
    PanelDruckabfall = panel(this, QStringLiteral("PanelDruckabfall"));
    PanelDruckabfallSOLL = panel(this, QStringLiteral("PanelDruckabfallSOLL"));
    PanelPrüfergebnis = panel(this, QStringLiteral("PanelPrüfergebnis"));
    QFont bold = PanelPrüfergebnis->font();
    bold.setBold(true);
    PanelPrüfergebnis->setFont(bold);
    const std::pair<QString, QWidget *> rows[] = {
        {QStringLiteral("Start Beruhigung:"), ComboStartBeruhigung},
        {QStringLiteral("Start Prüfung:"), ComboStartPrufung},
        {QStringLiteral("Ende Prüfung:"), ComboEndePrufung},
        {QStringLiteral("Beruhigungszeit"), PanelBeruhigungszeit},
        {QStringLiteral("Prüfzeit"), PanelPrüfzeit},
        {QStringLiteral("Startdruck (mbar):"), PanelStartdruck},
        {QStringLiteral("Enddruck (mbar):"), PanelEnddruck},
        {QStringLiteral("Wasserverlust (l):"), PanelDruckabfall},
        {QStringLiteral("zul. Wasserverlust (l):"), PanelDruckabfallSOLL},
        {QStringLiteral("Prüfergebnis:"), PanelPrüfergebnis},
    };
    int row = 0;
    for (const auto &[caption, field] : rows) {
        // Lists in the first column pair, results in the second.
        const int column = row < 3 ? 0 : 2;
        const int line = row < 3 ? row : row - 3;
        grid->addWidget(new QLabel(caption, this), line, column);
        grid->addWidget(field, line, column + 1);
        ++row;
    }

    m_chart = new ChartModel(this);
    m_pointsTimer.setSingleShot(true);
    m_pointsTimer.setInterval(PointsBatchMs);
    connect(&m_pointsTimer, &QTimer::timeout, this, &TLoggerDatenEinlesenForm::drawPendingPoints);
    Chart1 = new LiveChartView(m_chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setMinimumSize(640, 320);
    evaluation->addWidget(Chart1, 1);

    connect(ButtonRefreshList, &QPushButton::clicked, this, &TLoggerDatenEinlesenForm::ButtonRefreshListClick);
    connect(ButtonDatenLesen, &QPushButton::clicked, this, &TLoggerDatenEinlesenForm::ButtonDatenLesenClick);
    connect(ButtonAbbrechen, &QPushButton::clicked, this, &TLoggerDatenEinlesenForm::ButtonAbbrechenClick);
    connect(ComboStartBeruhigung, &QComboBox::activated, this, &TLoggerDatenEinlesenForm::ComboStartBeruhigungChange);
    connect(ComboStartPrufung, &QComboBox::activated, this, &TLoggerDatenEinlesenForm::ComboStartPrufungChange);
    connect(ComboEndePrufung, &QComboBox::activated, this, &TLoggerDatenEinlesenForm::ComboEndePrufungChange);
}

TLoggerDatenEinlesenForm::~TLoggerDatenEinlesenForm() = default;

int TLoggerDatenEinlesenForm::showForTest(const QString &kind, const QString &allowedLossText)
{
    BoxLogger.LoggerTestKind = kind;
    PanelDruckabfallSOLL->setText(allowedLossText);
    return ShowModal(this);
}

void TLoggerDatenEinlesenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TLoggerDatenEinlesenForm::FormShow()
{
    requestDirectory(false);
}

void TLoggerDatenEinlesenForm::ButtonRefreshListClick()
{
    requestDirectory(true);
}

void TLoggerDatenEinlesenForm::requestDirectory(bool green)
{
    ListBoxDateinamen->clear();
    setStatus(WaitText, green ? Green : Label5->palette().color(QPalette::WindowText));
    BoxReceiver *box = Box ? Box() : nullptr;
    if (!box || !box->requestDirectory(*this))
        setStatus(NotConnectedText, Red);
}

void TLoggerDatenEinlesenForm::ButtonDatenLesenClick()
{
    QListWidgetItem *file = ListBoxDateinamen->currentItem();
    if (!file || !file->isSelected()) {
        ShowMessage(NoFileText);
        return;
    }
    m_pointsTimer.stop();
    m_pendingPoints.clear();
    m_chart->clear();
    for (QComboBox *list : {ComboStartBeruhigung, ComboStartPrufung, ComboEndePrufung})
        list->clear();
    m_rowsRead = false;
    m_lastRowDate = {};
    m_lastRowTime = {};
    m_recordingDate = {};
    setTransferRunning(true);
    setStatus(WaitText, Green);
    BoxReceiver *box = Box ? Box() : nullptr;
    if (!box || !box->requestLog(file->text(), *this)) {
        setTransferRunning(false);
        setStatus(NotConnectedText, Red);
    }
}

void TLoggerDatenEinlesenForm::ButtonAbbrechenClick()
{
    close();
}

void TLoggerDatenEinlesenForm::setStatus(const QString &text, const QColor &colour)
{
    Label5->setText(text);
    setColour(Label5, colour);
}

void TLoggerDatenEinlesenForm::setTransferRunning(bool running)
{
    for (QWidget *control : std::initializer_list<QWidget *>{ButtonDatenLesen, ButtonAbbrechen, ComboStartBeruhigung,
                                                             ComboStartPrufung, ComboEndePrufung})
        control->setEnabled(!running);
}

void TLoggerDatenEinlesenForm::addFileName(const QString &name)
{
    ListBoxDateinamen->addItem(name);
}

void TLoggerDatenEinlesenForm::showSynchronised()
{
    setStatus(BoxReceiver::SynchronisedText, Black);
}

void TLoggerDatenEinlesenForm::addRow(const QString &settlingEntry, const QString &testEntry)
{
    // A row whose date cannot be read continues the day of the row before it.
    const QTime time = TextForms::parseTime(BoxLogger.RowTime);
    QDate date = TextForms::parseDate(BoxLogger.RowDate);
    if (!date.isValid()) {
        date = m_lastRowDate;
        if (date.isValid() && time.isValid() && m_lastRowTime.isValid() && time < m_lastRowTime)
            date = date.addDays(1);
    }
    m_lastRowDate = date;
    if (time.isValid())
        m_lastRowTime = time;
    if (!m_recordingDate.isValid())
        m_recordingDate = date;
    ComboStartBeruhigung->addItem(settlingEntry);
    ComboStartPrufung->addItem(testEntry);
    ComboEndePrufung->addItem(testEntry);
    for (QComboBox *list : {ComboStartBeruhigung, ComboStartPrufung, ComboEndePrufung})
        list->setItemData(list->count() - 1, date, RowDateRole);
}

void TLoggerDatenEinlesenForm::addCurvePoint(const QTime &time, double mbar)
{
    m_pendingPoints.append({QDateTime(m_lastRowDate.isValid() ? m_lastRowDate : Date(), time), mbar});
    if (!m_pointsTimer.isActive())
        m_pointsTimer.start();
}

void TLoggerDatenEinlesenForm::drawPendingPoints()
{
    m_pointsTimer.stop();
    m_chart->appendPoints(std::exchange(m_pendingPoints, {}));
}

void TLoggerDatenEinlesenForm::dataTransferComplete()
{
    drawPendingPoints();
    setTransferRunning(false);
    m_collectErrors = true;
    m_collectedError.clear();
    setItemIndex(ComboStartBeruhigung, 0);
    ComboStartBeruhigungChange();
    setItemIndex(ComboStartPrufung, 0);
    ComboStartPrufungChange();
    setItemIndex(ComboEndePrufung, ComboEndePrufung->count() - 1);
    ComboEndePrufungChange();
    m_collectErrors = false;
    if (!m_collectedError.isEmpty())
        MessageDlg(m_collectedError, MsgDlgType::Error, mbOK);
}

void TLoggerDatenEinlesenForm::transferBroken()
{
    drawPendingPoints();
    // The rows that came are not the whole log: no evaluation runs on them, a new read may start.
    setStatus(BrokenText, Red);
    ButtonDatenLesen->setEnabled(true);
    ButtonAbbrechen->setEnabled(true);
}

void TLoggerDatenEinlesenForm::readPick(QComboBox *list, QString &time, QString &mbar, QDate &date)
{
    const QStringList fields = BoxReceiver::splitFields(list->currentText());
    if (!fields.isEmpty())
        time = fields.at(0);
    if (fields.size() > 1)
        mbar = fields.at(1);
    date = list->currentData(RowDateRole).toDate();
}

void TLoggerDatenEinlesenForm::ComboStartBeruhigungChange()
{
    readPick(ComboStartBeruhigung, TestRun.SettlingStartTime, TestRun.Probes[1].SettlingStartMbar, m_settlingDate);
    runEvaluation(true);
}

void TLoggerDatenEinlesenForm::ComboStartPrufungChange()
{
    readPick(ComboStartPrufung, TestRun.TestStartTime, TestRun.Probes[1].TestStartMbar, m_testStartDate);
    runEvaluation(false);
}

void TLoggerDatenEinlesenForm::ComboEndePrufungChange()
{
    readPick(ComboEndePrufung, TestRun.TestEndTime, TestRun.Probes[1].TestEndMbar, m_testEndDate);
    runEvaluation(false);
}

void TLoggerDatenEinlesenForm::runEvaluation(bool fromSettlingList)
{
    const std::optional<Kind> kind = kindFromText(BoxLogger.LoggerTestKind);
    if (!kind || (fromSettlingList && *kind == Kind::GI))
        return;
    switch (*kind) {
    case Kind::Wasser:
        WasserPrufungLesen();
        break;
    case Kind::KKA:
        KKAPrufungLesen();
        break;
    case Kind::GI:
        GIPrufungLesen();
        break;
    }
}

void TLoggerDatenEinlesenForm::WasserPrufungLesen()
{
    evaluate(Kind::Wasser);
}

void TLoggerDatenEinlesenForm::KKAPrufungLesen()
{
    evaluate(Kind::KKA);
}

void TLoggerDatenEinlesenForm::GIPrufungLesen()
{
    evaluate(Kind::GI);
}

const QList<LogRow> &TLoggerDatenEinlesenForm::storedRows()
{
    // The table does not change between two picks; it is read again after the next transfer.
    const QString &table = TestRun.Probes[1].CurrentMeasurementTable;
    if (!m_rowsRead || m_rowsTable != table) {
        m_rows.clear();
        for (const MeasurementSeries::Row &row : MeasurementSeries::readRows(MeasurementDatabase(), table))
            m_rows.append({row.Uhrzeit, row.Messwert, row.Datum});
        m_rowsTable = table;
        m_rowsRead = true;
    }
    return m_rows;
}

void TLoggerDatenEinlesenForm::evaluate(Kind kind)
{
    ++m_evaluations;
    Input in;
    in.kind = kind;
    in.rows = storedRows();
    in.recordingStart = {TestRun.RecordingStartTime, TestRun.Probes[1].RecordingStartMbar, m_recordingDate};
    in.settlingStart = {TestRun.SettlingStartTime, TestRun.Probes[1].SettlingStartMbar, m_settlingDate};
    in.testStart = {TestRun.TestStartTime, TestRun.Probes[1].TestStartMbar, m_testStartDate};
    in.testEnd = {TestRun.TestEndTime, TestRun.Probes[1].TestEndMbar, m_testEndDate};
    if (TestSurface)
        in.testSurface = TestSurface(kind);
    in.allowedLoss = TestRun.Probes[1].AllowedLoss;
    in.plannedTestTime = TestRun.PlannedTestTime;

    const Result result = LoggerEvaluation::evaluate(in);
    if (result.disableSettlingList)
        ComboStartBeruhigung->setEnabled(false);
    if (result.chart) {
        ChartData chart = *result.chart;
        chart.pressureAxis = m_chart->data().pressureAxis;
        chart.pressureDecimals = m_chart->data().pressureDecimals;
        m_chart->setData(chart);
    }
    for (const ControlText &control : result.importWindow) {
        auto *label = findChild<QLabel *>(control.name);
        if (!label)
            continue;
        label->setText(control.text);
        if (control.colour.isValid())
            setColour(label, control.colour);
    }
    emit testWindowResult(kind, result.testWindow);
    result.applyTo(TestRun);
    if (!result.error.isEmpty())
        report(result.error);
}

void TLoggerDatenEinlesenForm::report(const QString &error)
{
    if (m_collectErrors) {
        if (m_collectedError.isEmpty())
            m_collectedError = error;
        return;
    }
    MessageDlg(error, MsgDlgType::Error, mbOK);
}
