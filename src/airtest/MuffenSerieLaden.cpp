#include "airtest/MuffenSerieLaden.h"

#include "airtest/LuftErgebnis.h"
#include "common/AirRun.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/MeasurementSeries.h"
#include "platform/Clock.h"
#include "reports/LuftReport.h"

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
                                 const QString &nummer, double tolerance, RunChartSink &chart, QString *error)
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
    auto value = [&](const char *column) { return query.value(QString::fromUtf8(column)).toString(); };

    TProbeRun &probe = TestRun.Probes[1];
    probe.CurrentMeasurementTable = value("MessTableName");
    TestRun.RecordingStartTime = value("Vorbereitungszeit");
    AirRun.TestStartTime = value("StartPrüfzeit");
    AirRun.TestEndTime = value("EndPrüfzeit");
    probe.TestStartMbar = value("StartMbar");
    probe.TestEndMbar = value("EndMbar");
    probe.RecordingStartMbar = value("MbarVorbereitung");
    TestRun.SettlingTimeActual = value("Beruhigungszeit_IST");
    const QString testTime = value("Prüfzeit_IST");
    TestRun.TestDurationActual = TextForms::secondsToDayFraction(TextForms::parseStoredDuration(testTime).value_or(0));
    AirRun.SettlingStartTime = value("StartBeruhigungszeit");
    AirRun.SettlingStartMbar = value("StartMbarBeruhigung");
    AirRun.PressureLoss = TextForms::numberOr(value("Druckverlust"), 0.0);
    probe.TestPassed = value("PrüfungBestanden").trimmed() == QStringLiteral("-1");
    TestRun.Steps.TestAborted = value("PrüfungAbgebrochen").trimmed() == QStringLiteral("-1");

    // The joint's result in the air window, its verdict and values in the selection window too.
    RunView view = LuftErgebnis::ansicht();
    view[Selection + QStringLiteral("LabelPrüfergebnis")] = view.take(QStringLiteral("LabelPrüfergebnis"));
    for (const char *control :
         {"EditStartdruck", "EditEnddruck", "EditBeruhigungszeitIST", "EditPrüfzeitIST", "EditDruckabfallIST"})
        view[Selection + QString::fromUtf8(control)] = view.value(QString::fromUtf8(control));
    view[Selection + QStringLiteral("EditFließrichtung")].text =
        value("Fließrichtung").trimmed() == QStringLiteral("0") ? QStringLiteral("In") : QStringLiteral("Gegen");

    // The curve and marks are drawn on the day of the series' rows.
    chart.clearChart(0);
    QString seriesError;
    const QList<MeasurementSeries::Row> rows =
        MeasurementSeries::readRows(series, probe.CurrentMeasurementTable, &seriesError);
    QDate day = rows.isEmpty() ? Date() : TextForms::parseDate(rows.first().Datum);
    if (!day.isValid())
        day = Date();
    for (const MeasurementSeries::Row &row : rows) {
        const QTime time = TextForms::parseTime(row.Uhrzeit);
        const std::optional<double> mbar = TextForms::parseNumber(row.Messwert);
        if (time.isValid() && mbar)
            chart.appendPoint(0, ChartRole::Curve, QDateTime(day, time), *mbar);
    }
    auto mark = [&](ChartRole role, ChartMarkRole caption, const QString &time, const QString &mbar) {
        const QTime at = TextForms::parseTime(time);
        if (at.isValid())
            chart.appendMark(0, role, QDateTime(day, at), TextForms::numberOr(mbar, 0.0),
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
            chart.appendPoint(0, ChartRole::LimitLine, QDateTime(day, at), line);
    }
    return view;
}

} // namespace MuffenSerie
