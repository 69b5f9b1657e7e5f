#include "reports/MuffenReport.h"

#include "testrun/MuffenSerie.h"

#include "common/DebugLog.h"
#include "common/SharedState.h"
#include "common/TextForms.h"
#include "platform/Clock.h"
#include "reports/LuftReport.h"
#include "testrun/ChartCurve.h"
#include "testrun/ChartModel.h"
#include "testrun/RecordFieldSource.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {

const QString MuffenReportName = QStringLiteral("MuffenReport");

void put(ReportTemplate &report, const char *memo, const QString &text)
{
    report.setPlainText(QString::fromLatin1(memo), text);
}

// No reading or loss of a joint has more digits than this; a value past it is a damaged one.
constexpr double MaxMagnitude = 1e6;

// Rows read between two reports of the progress: a few milliseconds of reading.
constexpr qint64 ProgressRows = 2000;

QString failure(const MuffenRow &row, const QString &what, const QString &text)
{
    return QStringLiteral("Die Muffe %1 hat keine gültige Angabe für %2 (\"%3\").")
        .arg(row.muffeNr, what, TextForms::quotedStart(text));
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

std::optional<QList<MuffenRow>> ReadMuffenRows(const QSqlDatabase &db, const QString &seriesKey, QString *error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT MuffeNr, Meterzahl, Vorbereitungszeit, MbarVorbereitung, StartBeruhigungszeit, StartMbarBeruhigung, "
        "StartPrüfzeit, StartMbar, EndPrüfzeit, EndMbar, PrüfungBestanden, PrüfungAbgebrochen, Druckverlust, "
        "Beruhigungszeit_IST, Prüfzeit_IST, Fließrichtung, MessTableName, MuffenBezeichnung "
        "FROM MuffenPrüfung WHERE RohrprüfungsNummer = :Key ORDER BY MuffenID"));
    query.bindValue(QStringLiteral(":Key"), seriesKey);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QList<MuffenRow> rows;
    while (query.next()) {
        auto at = [&query](int i) { return query.value(i).toString(); };
        rows.append({at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10), at(11), at(12),
                     at(13), at(14), at(15), at(16), at(17)});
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
    MuffenJoint joint;
    joint.row = row;
    QString problem;
    auto time = [&](const QString &text, const char *what) {
        const QTime t = TextForms::parseTime(text);
        if (!t.isValid() && problem.isEmpty())
            problem = failure(row, QString::fromUtf8(what), text);
        return t;
    };
    auto number = [&](const QString &text, const char *what) {
        std::optional<double> n = TextForms::parseNumber(text);
        if (n && std::abs(*n) > MaxMagnitude)
            n.reset();
        if (!n && problem.isEmpty())
            problem = failure(row, QString::fromUtf8(what), text);
        return n.value_or(0.0);
    };
    joint.recordingStart = time(row.vorbereitungszeit, "den Beginn");
    joint.settlingStart = time(row.startBeruhigungszeit, "den Beginn der Beruhigung");
    joint.testStart = time(row.startPruefzeit, "den Start der Prüfung");
    joint.testEnd = time(row.endPruefzeit, "das Ende der Prüfung");
    const QTime duration = time(row.pruefzeitIst, "die Prüfzeit");
    joint.testDuration =
        TextForms::secondsToDayFraction(duration.isValid() ? duration.msecsSinceStartOfDay() / 1000 : 0);
    joint.recordingStartMbar = number(row.mbarVorbereitung, "den Druck bei Beginn");
    joint.settlingStartMbar = number(row.startMbarBeruhigung, "den Druck bei Beginn der Beruhigung");
    joint.testStartMbar = number(row.startMbar, "den Startdruck");
    joint.testEndMbar = number(row.endMbar, "den Enddruck");
    joint.pressureLoss = number(row.druckverlust, "den Druckverlust");
    joint.passed = TextForms::parseBoolText(row.pruefungBestanden);
    joint.aborted = TextForms::parseBoolText(row.pruefungAbgebrochen);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    return joint;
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
    return stored == QLatin1String("0") ? QStringLiteral("In") : QStringLiteral("Gegen");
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
    page.EditFließrichtung = MuffenFlowDirection(joint.row.fliessrichtung);
    return page;
}

void FillMuffenReport(ReportTemplate &report, const RecordFieldSource &fields, const MuffenJoint &joint,
                      const TCompany &company)
{
    LuftReportRun run = LuftReportRun::fromSharedState();
    run.testStartMbar = joint.row.startMbar;
    run.testEndMbar = joint.row.endMbar;
    run.settlingTimeActual = joint.row.beruhigungszeitIst;
    run.testDurationActual = joint.testDuration;
    run.pressureLoss = joint.pressureLoss;
    run.testAborted = joint.aborted;
    run.testPassed = joint.passed;
    FillAirReportCommon(report, fields, run, company);
    put(report, "Memo26", joint.row.muffenBezeichnung);
    put(report, "Memo56", MuffenFlowDirection(joint.row.fliessrichtung));
    put(report, "Memo58", joint.row.meterzahl);
    put(report, "Memo53", run.packerWithCore ? QStringLiteral("Ja") : QStringLiteral("Nein"));
    put(report, "Memo113", fields.text(QStringLiteral("ComboPrüfnorm")));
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
    const QString lost = QStringLiteral("Die Messreihe \"%1\" der Muffe fehlt oder ist nicht lesbar.").arg(table);
    // A name the series helper refuses reaches no statement: its series is as lost as one whose
    // table is gone.
    if (!MeasurementSeries::isValidTableName(table)) {
        settleDay(QString());
        if (error)
            *error = lost;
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
        // The database's own words are for the log.
        DebugLog::add(QStringLiteral("Messreihe %1: %2").arg(table, reader.error()));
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
    const std::optional<QList<MuffenRow>> rows = ReadMuffenRows(build.mainDb, MuffenSeriesKey(fields), &document.error);
    if (!rows)
        return document;
    const std::optional<double> allowedDrop =
        TextForms::parseNumber(fields.text(QStringLiteral("EditToleranzZulässig")));
    QDate day = fields.date(QStringLiteral("EditPrüfdatum"));
    if (!day.isValid())
        day = TextForms::parseDate(fields.text(QStringLiteral("EditPrüfdatum")));

    for (const MuffenRow &row : *rows) {
        const std::optional<MuffenJoint> joint = ParseMuffenRow(row, &document.error);
        if (!joint) {
            document.report.reset();
            return document;
        }
        ApplyMuffenJoint(*joint);
        if (build.showJoint)
            build.showJoint(MuffenEndPageFor(*joint));

        std::optional<ReportTemplate> page = ReportTemplates::fresh(MuffenReportName, &document.error);
        if (!page) {
            document.report.reset();
            return document;
        }
        FillMuffenReport(*page, fields, *joint, build.company);

        // A joint whose series is lost still has its values: its page is printed without chart.
        QString seriesError;
        const std::optional<ChartData> chart =
            ReadMuffenChart(*joint, build.seriesDb, allowedDrop, day, build.pressureAxis, build.progress, &seriesError);
        if (!chart)
            document.notes.append(
                QStringLiteral("Das Diagramm der Muffe %1 kann nicht erstellt werden: ").arg(row.muffeNr) +
                seriesError);
        if (build.chart)
            build.chart->setData(chart.value_or(ChartData{}));
        if (build.placePictures)
            build.placePictures(*page, chart);

        if (!document.report)
            document.report = std::move(page);
        else
            for (ReportPage &prepared : page->pages()) {
                prepared.name += QStringLiteral("_%1").arg(document.joints + 1);
                document.report->pages().append(prepared);
            }
        ++document.joints;
    }
    return document;
}
