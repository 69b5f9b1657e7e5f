#include "testrun/MuffenSerie.h"

#include "common/AirRun.h"
#include "common/TestRun.h"
#include "common/TextForms.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace {

bool failed(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

namespace MuffenSerie {

QString key(const QString &testNumber, const QDate &testDate)
{
    return testNumber + testDate.toString(QStringLiteral("dd.MM.yyyy"));
}

bool storeJoint(const QSqlDatabase &db, const QString &key, const MuffeEingabe &joint, QString *error)
{
    const TProbeRun &probe = TestRun.Probes[1];
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral(
            "INSERT INTO \"MuffenPrüfung\" (\"RohrprüfungsNummer\", MuffeNr, Meterzahl, Vorbereitungszeit, "
            "MbarVorbereitung, StartBeruhigungszeit, StartMbarBeruhigung, \"StartPrüfzeit\", StartMbar, "
            "\"EndPrüfzeit\", EndMbar, \"PrüfungBestanden\", \"PrüfungAbgebrochen\", Druckverlust, "
            "Beruhigungszeit_IST, \"Prüfzeit_IST\", \"Fließrichtung\", MessTableName, MuffenBezeichnung) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return failed(query, error);
    const QVariantList values = {
        key,
        QString::number(AirRun.JointNumber),
        joint.meter,
        TestRun.RecordingStartTime,
        probe.RecordingStartMbar,
        AirRun.SettlingStartTime,
        AirRun.SettlingStartMbar,
        AirRun.TestStartTime,
        probe.TestStartMbar,
        AirRun.TestEndTime,
        probe.TestEndMbar,
        TextForms::boolText(probe.TestPassed),
        TextForms::boolText(TestRun.Steps.TestAborted),
        TextForms::formatShortest(AirRun.PressureLoss),
        TestRun.SettlingTimeActual,
        TextForms::dayFractionToTime(std::fabs(TestRun.TestDurationActual)),
        QString::number(joint.flowDirection),
        probe.CurrentMeasurementTable,
        joint.designation,
    };
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec() || failed(query, error);
}

std::optional<QList<MuffeZeile>> listJoints(const QSqlDatabase &db, const QString &key, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "SELECT MuffeNr, Meterzahl, Druckverlust FROM \"MuffenPrüfung\" WHERE \"RohrprüfungsNummer\" = ?"))) {
        failed(query, error);
        return std::nullopt;
    }
    query.addBindValue(key);
    if (!query.exec()) {
        failed(query, error);
        return std::nullopt;
    }
    QList<MuffeZeile> rows;
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    return rows;
}

} // namespace MuffenSerie
