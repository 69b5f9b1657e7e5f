#include "airtest/MuffenSerieLaden.h"

#include "airtest/LuftErgebnis.h"
#include "common/AirRun.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "reports/LuftReport.h"
#include "reports/MuffenReport.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString Selection = QStringLiteral("MuffenAuswahlenForm.");

bool failed(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

namespace MuffenSerie {

std::optional<RunView> loadJoint(const QSqlDatabase &db, const QSqlDatabase &series, const QString &key,
                                 const QString &nummer, double tolerance, RunChartSink &chart, QString *error,
                                 const SeriesProgress &progress)
{
    if (nummer.trimmed().isEmpty())
        return std::nullopt;
    QSqlQuery query(db);
    if (!query.prepare(
            QStringLiteral("SELECT * FROM \"MuffenPrüfung\" WHERE \"RohrprüfungsNummer\" = ? AND MuffeNr = ?"))) {
        failed(query, error);
        return std::nullopt;
    }
    query.addBindValue(key);
    query.addBindValue(nummer);
    if (!query.exec()) {
        failed(query, error);
        return std::nullopt;
    }
    if (!query.next()) {
        if (error)
            *error = QStringLiteral("Die Muffe %1 ist nicht gespeichert.").arg(nummer);
        return std::nullopt;
    }
    // The joint is checked and read as its protocol page reads it.
    const std::optional<MuffenJoint> joint = ParseMuffenRow(MuffenRowOf(query.record()), error);
    if (!joint)
        return std::nullopt;
    ApplyMuffenJoint(*joint);
    TProbeRun &probe = TestRun.Probes[1];

    // The joint's result in the air window, its verdict and values in the selection window too.
    RunView view = LuftErgebnis::ansicht();
    view[Selection + QStringLiteral("LabelPrüfergebnis")] = view.take(QStringLiteral("LabelPrüfergebnis"));
    for (const char *control :
         {"EditStartdruck", "EditEnddruck", "EditBeruhigungszeitIST", "EditPrüfzeitIST", "EditDruckabfallIST"})
        view[Selection + QString::fromUtf8(control)] = view.value(QString::fromUtf8(control));
    view[Selection + QStringLiteral("EditFließrichtung")].text = joint->row.flowDirection;

    // The curve is read as the joint protocol reads it: in one pass into a bounded curve, the
    // progress told meanwhile. It and the marks lie on the day of the series' rows (today without
    // rows), times before the recording start on the day after. A series that cannot be read
    // leaves the curve empty; the joint's values and marks are shown all the same.
    chart.clearChart(0);
    const QTime recordingStart = TextForms::parseTime(TestRun.RecordingStartTime);
    QDate day;
    if (const std::optional<QList<ChartPoint>> curve =
            ReadMuffenCurve(probe.CurrentMeasurementTable, recordingStart, series, day, progress)) {
        QList<QPair<QDateTime, double>> points;
        points.reserve(curve->size());
        for (const ChartPoint &point : *curve)
            points.append({QDateTime::fromMSecsSinceEpoch(qint64(point.x())), point.y()});
        chart.appendPoints(0, ChartRole::Curve, points);
    }
    auto moment = [&](const QTime &at) { return QDateTime(at < recordingStart ? day.addDays(1) : day, at); };
    auto mark = [&](ChartRole role, ChartMarkRole caption, const QString &time, const QString &mbar) {
        const QTime at = TextForms::parseTime(time);
        if (at.isValid())
            chart.appendMark(0, role, moment(at), TextForms::numberOr(mbar, 0.0),
                             LuftMarkCaption(caption) + QStringLiteral("\r\n") + time);
    };
    mark(ChartRole::RecordingStart, ChartMarkRole::RecordingStart, TestRun.RecordingStartTime,
         probe.RecordingStartMbar);
    mark(ChartRole::SettlingStart, ChartMarkRole::SettlingStart, AirRun.SettlingStartTime, AirRun.SettlingStartMbar);
    mark(ChartRole::TestStart, ChartMarkRole::TestStart, AirRun.TestStartTime, probe.TestStartMbar);
    if (TestRun.Steps.TestAborted)
        mark(ChartRole::Abort, ChartMarkRole::Abort, AirRun.TestEndTime, probe.TestEndMbar);
    else
        mark(ChartRole::TestEnd, ChartMarkRole::TestEnd, AirRun.TestEndTime, probe.TestEndMbar);
    const double line = TextForms::numberOr(probe.TestStartMbar, 0.0) - tolerance;
    for (const QString &time : {AirRun.TestStartTime, AirRun.TestEndTime}) {
        const QTime at = TextForms::parseTime(time);
        if (at.isValid())
            chart.appendPoint(0, ChartRole::LimitLine, moment(at), line);
    }
    return view;
}

} // namespace MuffenSerie
