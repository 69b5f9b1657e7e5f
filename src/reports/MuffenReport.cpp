#include "reports/MuffenReport.h"

#include "testrun/MuffenSerie.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "platform/Clock.h"
#include "reports/LuftReport.h"
#include "reports/ReportRenderer.h"
#include "reports/StoredRecordCheck.h"
#include "testrun/ChartCurve.h"
#include "testrun/ChartModel.h"
#include "testrun/RecordFieldSource.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {

const QString MuffenReportName = QStringLiteral("MuffenReport");

void put(ReportTemplate &report, const char *memo, const QString &text)
{
    report.setPlainText(QString::fromLatin1(memo), text);
}

// Rows read between two reports of the progress: a few milliseconds of reading.
constexpr qint64 ProgressRows = 2000;
// Joint rows read or checked between two reports of the progress: a few milliseconds, even when
// each holds long texts.
constexpr qsizetype ProgressJointRows = 50;

// Tells `progress` after every ProgressJointRows rows.
void tellJointRows(qsizetype rows, const std::function<void()> &progress)
{
    if (rows % ProgressJointRows == 0 && progress)
        progress();
}

// The columns of a joint row, each with the member that holds its text.
const std::pair<const char *, QString MuffenRow::*> RowColumns[] = {
    {"MuffeNr", &MuffenRow::muffeNr},
    {"Meterzahl", &MuffenRow::meterzahl},
    {"Vorbereitungszeit", &MuffenRow::vorbereitungszeit},
    {"MbarVorbereitung", &MuffenRow::mbarVorbereitung},
    {"StartBeruhigungszeit", &MuffenRow::startBeruhigungszeit},
    {"StartMbarBeruhigung", &MuffenRow::startMbarBeruhigung},
    {"StartPrüfzeit", &MuffenRow::startPruefzeit},
    {"StartMbar", &MuffenRow::startMbar},
    {"EndPrüfzeit", &MuffenRow::endPruefzeit},
    {"EndMbar", &MuffenRow::endMbar},
    {"PrüfungBestanden", &MuffenRow::pruefungBestanden},
    {"PrüfungAbgebrochen", &MuffenRow::pruefungAbgebrochen},
    {"Druckverlust", &MuffenRow::druckverlust},
    {"Beruhigungszeit_IST", &MuffenRow::beruhigungszeitIst},
    {"Prüfzeit_IST", &MuffenRow::pruefzeitIst},
    {"Fließrichtung", &MuffenRow::flowDirection},
    {"MessTableName", &MuffenRow::messTableName},
    {"MuffenBezeichnung", &MuffenRow::muffenBezeichnung},
};

// Every value of the row that cannot be used, each named with its joint.
QStringList jointRefusals(const MuffenRow &row)
{
    QSqlRecord record;
    for (const auto &[column, member] : RowColumns) {
        QSqlField field(QString::fromUtf8(column), QMetaType(QMetaType::QString));
        field.setValue(row.*member);
        record.append(field);
    }
    // A joint's row indexes no list.
    QStringList refusals =
        storedValueRefusals(StoredRecord(record), jointStoredFields(), [](const QString &) { return 0; });
    const QString joint = QStringLiteral("Muffe %1: ").arg(TextForms::quotedStart(row.muffeNr));
    for (QString &refusal : refusals)
        refusal.prepend(joint);
    return refusals;
}

// The joint a row stands for, once jointRefusals() has found nothing in it.
MuffenJoint checkedJoint(const MuffenRow &row)
{
    MuffenJoint joint;
    joint.row = row;
    joint.recordingStart = TextForms::parseTime(row.vorbereitungszeit);
    joint.settlingStart = TextForms::parseTime(row.startBeruhigungszeit);
    joint.testStart = TextForms::parseTime(row.startPruefzeit);
    joint.testEnd = TextForms::parseTime(row.endPruefzeit);
    joint.testDuration = TextForms::secondsToDayFraction(TextForms::parseStoredDuration(row.pruefzeitIst).value_or(0));
    joint.recordingStartMbar = TextForms::numberOr(row.mbarVorbereitung, 0.0);
    joint.settlingStartMbar = TextForms::numberOr(row.startMbarBeruhigung, 0.0);
    joint.testStartMbar = TextForms::numberOr(row.startMbar, 0.0);
    joint.testEndMbar = TextForms::numberOr(row.endMbar, 0.0);
    joint.pressureLoss = TextForms::numberOr(row.druckverlust, 0.0);
    joint.passed = row.pruefungBestanden.trimmed() == QStringLiteral("-1");
    joint.aborted = row.pruefungAbgebrochen.trimmed() == QStringLiteral("-1");
    return joint;
}

// The moments of a joint on its test day; a time earlier than its recording start lies after
// midnight.
class JointDay {
public:
    JointDay(const QTime &recordingStart, const QDate &day)
        : m_day(day)
        , m_recordingStart(recordingStart)
    {
    }
    // A row nearly always shares its hour with the row before, and local time moves its offset on
    // the hour: each day and hour is converted to local time once, as a conversion costs more than
    // reading a row.
    double at(const QTime &time)
    {
        const bool nextDay = time < m_recordingStart;
        if (nextDay != m_hourNextDay || time.hour() != m_hour) {
            m_hourNextDay = nextDay;
            m_hour = time.hour();
            const QDateTime hour(m_day, QTime(m_hour, 0));
            m_hourMs = double((nextDay ? hour.addDays(1) : hour).toMSecsSinceEpoch());
        }
        return m_hourMs + double(time.msecsSinceStartOfDay() - m_hour * 3600000);
    }
    // The point of a row of the series; nothing for a row without time or reading.
    std::optional<ChartPoint> point(const MeasurementSeries::Row &row)
    {
        const QTime time = TextForms::parseTime(row.Uhrzeit);
        const std::optional<double> mbar = TextForms::parseNumber(row.Messwert);
        if (!time.isValid() || !mbar)
            return std::nullopt;
        return ChartPoint(at(time), *mbar);
    }

private:
    QDate m_day;
    QTime m_recordingStart;
    bool m_hourNextDay = false;
    int m_hour = -1;
    double m_hourMs = 0.0;
};

// The chart of a joint around `curve`.
ChartData jointChart(const MuffenJoint &joint, QList<ChartPoint> curve, std::optional<double> allowedDrop,
                     const QDate &day, const ChartAxisRule &pressureAxis)
{
    JointDay moments(joint.recordingStart, day);
    ChartData data;
    data.pressureAxis = pressureAxis;
    data.curve = std::move(curve);
    auto mark = [&](ChartMarkRole role, const QTime &time, double mbar, const QString &timeText) {
        data.marks.append({role, ChartPoint(moments.at(time), mbar), LuftMarkCaption(role), timeText});
    };
    const MuffenRow &row = joint.row;
    mark(ChartMarkRole::RecordingStart, joint.recordingStart, joint.recordingStartMbar, row.vorbereitungszeit);
    mark(ChartMarkRole::SettlingStart, joint.settlingStart, joint.settlingStartMbar, row.startBeruhigungszeit);
    mark(ChartMarkRole::TestStart, joint.testStart, joint.testStartMbar, row.startPruefzeit);
    mark(joint.aborted ? ChartMarkRole::Abort : ChartMarkRole::TestEnd, joint.testEnd, joint.testEndMbar,
         row.endPruefzeit);

    const double recordingStart = moments.at(joint.recordingStart);
    const double testEnd = moments.at(joint.testEnd);
    const double durationMs = TextForms::dayFractionToSeconds(joint.testDuration) * 1000.0;
    const double widenedTop = joint.testStartMbar + 10.0;
    data.rangePoints = {ChartPoint(testEnd + 1.05 * (recordingStart - testEnd), widenedTop),
                        ChartPoint(testEnd - 0.1 * durationMs, widenedTop)};
    if (allowedDrop) {
        const double lowest = joint.testStartMbar - *allowedDrop;
        data.limitLine = {ChartPoint(moments.at(joint.testStart), lowest), ChartPoint(testEnd, lowest)};
    }
    return data;
}

} // namespace

QString MuffenSeriesKey(const RecordFieldSource &fields)
{
    return MuffenSerie::key(fields.text(QStringLiteral("EditPrüfnummer")),
                            fields.date(QStringLiteral("EditPrüfdatum")));
}

MuffenRow MuffenRowOf(const QSqlRecord &record)
{
    MuffenRow row;
    for (const auto &[column, member] : RowColumns)
        row.*member = record.value(QString::fromUtf8(column)).toString();
    // Whatever was stored, the pages print one of two words: a series of any length keeps no more.
    row.flowDirection = MuffenFlowDirection(row.flowDirection);
    return row;
}

std::optional<QList<MuffenRow>> ReadMuffenRows(const QSqlDatabase &db, const QString &seriesKey, QString *error,
                                               const std::function<void()> &progress)
{
    QStringList columns;
    for (const auto &[column, member] : RowColumns)
        columns << QString::fromUtf8(column);
    // A direction prints "In" for "0" alone: two characters tell it, and no more of a long text is
    // read.
    columns.replace(columns.indexOf(QStringLiteral("Fließrichtung")),
                    QStringLiteral("substr(Fließrichtung, 1, 2) AS Fließrichtung"));
    QSqlQuery query(db);
    // Each row is read once: a query that may go back would keep every row read.
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM MuffenPrüfung WHERE RohrprüfungsNummer = :Key ORDER BY MuffenID")
                      .arg(columns.join(QStringLiteral(", "))));
    query.bindValue(QStringLiteral(":Key"), seriesKey);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QList<MuffenRow> rows;
    while (query.next()) {
        rows.append(MuffenRowOf(query.record()));
        tellJointRows(rows.size(), progress);
    }
    auto number = [](const MuffenRow &row) { return TextForms::parseComboIndex(row.muffeNr); };
    // A joint numbered 1 begins a series; an older series under the same key ends there.
    for (qsizetype i = rows.size() - 1; i > 0; --i)
        if (number(rows.at(i)) == 1) {
            rows.remove(0, i);
            break;
        }
    std::stable_sort(rows.begin(), rows.end(),
                     [&number](const MuffenRow &a, const MuffenRow &b) { return number(a) < number(b); });
    return rows;
}

std::optional<MuffenJoint> ParseMuffenRow(const MuffenRow &row, QString *error)
{
    const QStringList refused = jointRefusals(row);
    if (!refused.isEmpty()) {
        if (error)
            *error = storedValueRefusalMessage(refused);
        return std::nullopt;
    }
    return checkedJoint(row);
}

void ApplyMuffenJoint(const MuffenJoint &joint)
{
    const MuffenRow &row = joint.row;
    TProbeRun &probe = TestRun.Probes[1];
    probe.CurrentMeasurementTable = row.messTableName;
    probe.TestStartMbar = row.startMbar;
    probe.TestEndMbar = row.endMbar;
    probe.RecordingStartMbar = row.mbarVorbereitung;
    probe.TestPassed = joint.passed;
    TestRun.RecordingStartTime = row.vorbereitungszeit;
    TestRun.SettlingTimeActual = row.beruhigungszeitIst;
    TestRun.TestDurationActual = joint.testDuration;
    TestRun.Steps.TestAborted = joint.aborted;
    AirRun.TestStartTime = row.startPruefzeit;
    AirRun.TestEndTime = row.endPruefzeit;
    AirRun.SettlingStartTime = row.startBeruhigungszeit;
    AirRun.SettlingStartMbar = row.startMbarBeruhigung;
    AirRun.PressureLoss = joint.pressureLoss;
}

QString MuffenFlowDirection(const QString &stored)
{
    return stored == QStringLiteral("0") ? QStringLiteral("In") : QStringLiteral("Gegen");
}

MuffenEndPage MuffenEndPageFor(const MuffenJoint &joint)
{
    MuffenEndPage page;
    page.EditStartdruck = joint.row.startMbar;
    page.EditEnddruck = joint.row.endMbar;
    page.EditBeruhigungszeitIST = joint.row.beruhigungszeitIst;
    page.EditPrüfzeitIST = TextForms::formatTime(
        QTime::fromMSecsSinceStartOfDay(0).addSecs(int(TextForms::dayFractionToSeconds(joint.testDuration))));
    page.EditDruckabfallIST = TextForms::formatShortest(joint.pressureLoss);
    if (joint.aborted) {
        page.LabelPrüfergebnis = QStringLiteral("durch Anwender abgebrochen");
        page.PanelPrüfergebnis = QStringLiteral("abgebrochen");
    } else if (joint.passed) {
        page.LabelPrüfergebnis = QStringLiteral("Prüfung bestanden");
        page.PanelPrüfergebnis = QStringLiteral("bestanden");
    } else {
        page.LabelPrüfergebnis = QStringLiteral("Prüfung nicht bestanden");
        page.PanelPrüfergebnis = QStringLiteral("nicht bestanden");
    }
    page.EditMuffeBezeichnung = joint.row.muffenBezeichnung;
    page.EditFließrichtung = joint.row.flowDirection;
    return page;
}

void FillMuffenReportCommon(ReportTemplate &report, const RecordFieldSource &fields, const TCompany &company)
{
    const LuftReportRun run = LuftReportRun::fromSharedState();
    FillAirReportCommon(report, fields, run, company);
    put(report, "Memo53", run.packerWithCore ? QStringLiteral("Ja") : QStringLiteral("Nein"));
    put(report, "Memo113", fields.text(QStringLiteral("ComboPrüfnorm")));
}

void FillMuffenJointMemos(ReportTemplate &report, const MuffenJoint &joint)
{
    LuftReportRun run;
    run.testStartMbar = joint.row.startMbar;
    run.testEndMbar = joint.row.endMbar;
    run.settlingTimeActual = joint.row.beruhigungszeitIst;
    run.testDurationActual = joint.testDuration;
    run.testAborted = joint.aborted;
    run.testPassed = joint.passed;
    FillAirRunValues(report, run);
    put(report, "Memo26", joint.row.muffenBezeichnung);
    put(report, "Memo56", joint.row.flowDirection);
    put(report, "Memo58", joint.row.meterzahl);
    // A long position as the capture field takes it still fits its cell; a longer one the version
    // before stored is cut there.
    if (ReportObject *memo = report.object(QStringLiteral("Memo58")))
        ReportRenderer::fitToFrame(*memo, 5.0);
    FillLuftLoss(report, joint.pressureLoss);
}

std::optional<QList<ChartPoint>> ReadMuffenCurve(const QString &table, const QTime &recordingStart,
                                                 const QSqlDatabase &seriesDb, QDate &day,
                                                 const SeriesProgress &progress, QString *error)
{
    // A day not given is the first row's; a series without a readable date lies on today.
    auto settleDay = [&day](const QString &datum) {
        if (!day.isValid())
            day = TextForms::parseDate(datum);
        if (!day.isValid())
            day = Date();
    };
    const QString owner = QStringLiteral("der Muffe");
    // A name the series helper refuses reaches no statement: its series is as lost as one whose
    // table is gone.
    if (!MeasurementSeries::isValidTableName(table)) {
        settleDay(QString());
        if (error)
            *error = MeasurementSeries::lostSeriesText(table, owner);
        return std::nullopt;
    }
    MeasurementSeries::RowReader reader(seriesDb, table, false);
    MeasurementSeries::Row row;
    std::optional<JointDay> moments;
    ChartCurve curve;
    qint64 done = 0;
    while (reader.next(row)) {
        if (!moments) {
            settleDay(row.Datum);
            moments.emplace(recordingStart, day);
        }
        if (const std::optional<ChartPoint> point = moments->point(row))
            curve.append(*point);
        if (++done % ProgressRows == 0 && progress)
            progress(done, reader.count());
    }
    settleDay(QString());
    if (!reader.error().isEmpty()) {
        const QString lost = MeasurementSeries::lostSeriesText(table, owner, reader.error());
        if (error)
            *error = lost;
        return std::nullopt;
    }
    return curve.points();
}

std::optional<ChartData> ReadMuffenChart(const MuffenJoint &joint, const QSqlDatabase &seriesDb,
                                         std::optional<double> allowedDrop, const QDate &day,
                                         const ChartAxisRule &pressureAxis, const SeriesProgress &progress,
                                         QString *error)
{
    QDate curveDay = day;
    std::optional<QList<ChartPoint>> curve =
        ReadMuffenCurve(joint.row.messTableName, joint.recordingStart, seriesDb, curveDay, progress, error);
    if (!curve)
        return std::nullopt;
    return jointChart(joint, std::move(*curve), allowedDrop, curveDay, pressureAxis);
}

ProtocolPdfRequest MuffenReportPdfRequest(const RecordFieldSource &fields, const QString &protocolFolder)
{
    ProtocolPdfRequest request;
    request.protocolFolder = protocolFolder;
    request.nameParts << fields.text(QStringLiteral("EditPrüfnummer")) << LuftTestDate(fields)
                      << fields.text(QStringLiteral("ComboPrüfnorm"))
                      << fields.text(QStringLiteral("EditBetreiberBezeichnung"));
    return request;
}

MuffenDocument BuildMuffenDocument(const MuffenBuild &build)
{
    MuffenDocument document;
    const RecordFieldSource &fields = *build.fields;
    const std::optional<QList<MuffenRow>> rows =
        ReadMuffenRows(build.mainDb, MuffenSeriesKey(fields), &document.error, build.jointProgress);
    if (!rows)
        return document;
    const std::optional<double> allowedDrop =
        TextForms::parseNumber(fields.text(QStringLiteral("EditToleranzZulässig")));
    QDate day = fields.date(QStringLiteral("EditPrüfdatum"));
    if (!day.isValid())
        day = TextForms::parseDate(fields.text(QStringLiteral("EditPrüfdatum")));

    // Every joint is checked before any page is made, and every unusable value is told at once.
    QStringList refused;
    QList<MuffenJoint> joints;
    qsizetype checked = 0;
    for (const MuffenRow &row : *rows) {
        refused += jointRefusals(row);
        if (refused.isEmpty())
            joints.append(checkedJoint(row));
        tellJointRows(++checked, build.jointProgress);
    }
    if (!refused.isEmpty()) {
        document.error = storedValueRefusalMessage(refused);
        return document;
    }

    if (joints.isEmpty())
        return document;

    // What the pages share is written once; each joint's page is a copy of it.
    std::optional<ReportTemplate> common = ReportTemplates::fresh(MuffenReportName, &document.error);
    if (!common)
        return document;
    FillMuffenReportCommon(*common, fields, build.company);

    for (const MuffenJoint &joint : joints) {
        const MuffenRow &row = joint.row;
        ApplyMuffenJoint(joint);
        if (build.showJoint)
            build.showJoint(MuffenEndPageFor(joint));

        ReportTemplate page = *common;
        FillMuffenJointMemos(page, joint);

        // A joint whose series is lost still has its values: its page is printed without chart.
        QString seriesError;
        const std::optional<ChartData> chart =
            ReadMuffenChart(joint, build.seriesDb, allowedDrop, day, build.pressureAxis, build.progress, &seriesError);
        if (!chart)
            document.notes.append(
                QStringLiteral("Das Diagramm der Muffe %1 kann nicht erstellt werden: ").arg(row.muffeNr) +
                seriesError);
        if (build.chart)
            build.chart->setData(chart.value_or(ChartData{}));
        if (build.placePictures)
            build.placePictures(page, chart);

        if (!document.report)
            document.report = std::move(page);
        else
            for (ReportPage &prepared : page.pages()) {
                prepared.name += QStringLiteral("_%1").arg(document.joints + 1);
                document.report->pages().append(prepared);
            }
        ++document.joints;
        // A series of short joints is told per joint: their rows alone would seldom reach a report.
        if (build.jointProgress)
            build.jointProgress();
    }
    return document;
}
