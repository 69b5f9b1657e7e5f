// A stored test record and its measurement series as a copied, restored or hand-edited database
// may hold them: the check of the stored values and the rebuild of the chart read them back.
//
// The input is text. The first line names the kind of test (0 water, 1 small plant, 2 separator,
// 3 air pressure, 4 air vacuum, 5 a joint of a joint series, 6 a taring); each following line is
// "column=value" of the record (of a joint: of its row of MuffenPrüfung), up to an empty line;
// every line after it is a row of the series, "Messwert;Uhrzeit;Datum;Temperatur".
// The series table is named by the record's own series column (Messdaten_TableName, for air
// Messdateiname), as the archive finds it; a name of another form leaves the series missing.
#include "FuzzSupport.h"

#include "common/TextForms.h"
#include "data/MeasurementSeries.h"
#include "reports/MuffenReport.h"
#include "reports/StoredRecord.h"
#include "reports/StoredRecordCheck.h"
#include "reports/StoredRunChart.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>
#include <cmath>

namespace {

constexpr int MaxRows = 2000;
constexpr int MaxColumns = 200;

// The series database: a new empty one in memory for every input.
QSqlDatabase freshSeriesDatabase()
{
    static const QString name = QStringLiteral("fuzz-series");
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.close();
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
        fuzzFinding("in-memory database", db.databaseName());
    return db;
}

QList<StoredField> fieldsOf(StoredRunKind kind)
{
    switch (kind) {
    case StoredRunKind::Water:
        return waterStoredFields();
    case StoredRunKind::SmallPlant:
        return smallPlantStoredFields();
    case StoredRunKind::Separator:
        return separatorStoredFields();
    case StoredRunKind::AirPressure:
    case StoredRunKind::AirVacuum:
        return airStoredFields();
    }
    return {};
}

bool finite(const ChartPoint &point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// A joint row is checked and read as its protocol page and the joint selection read it.
void checkJoint(const QSqlRecord &record)
{
    QString error;
    const std::optional<MuffenJoint> joint = ParseMuffenRow(MuffenRowOf(record), &error);
    if (!joint) {
        if (error.isEmpty())
            fuzzFinding("a joint refused without a reason");
        return;
    }
    for (const QTime &time : {joint->recordingStart, joint->settlingStart, joint->testStart, joint->testEnd})
        if (!time.isValid())
            fuzzFinding("an accepted joint without one of its times");
    for (const double value : {joint->recordingStartMbar, joint->settlingStartMbar, joint->testStartMbar,
                               joint->testEndMbar, joint->pressureLoss})
        if (!(std::fabs(value) <= StoredField::MaxMagnitude))
            fuzzFinding("an accepted joint pressure past its field");
    // At most a day past the span of its test, which is under a day.
    if (!(joint->testDuration >= 0.0 && joint->testDuration <= 2.0))
        fuzzFinding("an accepted joint test time of more than two days");
    (void)MuffenEndPageFor(*joint);
}

// A taring row is checked as its re-issue checks it; a row let through prints its readings
// with their units as stored, each a number within its field or the unit alone.
void checkTaring(const QSqlRecord &record)
{
    const StoredRecord stored(record);
    const QList<StoredField> fields = taringStoredFields();
    const QStringList refusals = storedValueRefusals(stored, fields, [](const QString &) { return 0; });
    if (!refusals.isEmpty()) {
        if (storedValueRefusalMessage(refusals).isEmpty())
            fuzzFinding("taring refusals without a message", refusals.join(QLatin1Char('|')));
        return;
    }
    for (const StoredField &field : fields) {
        if (field.unit.isEmpty())
            continue;
        QString value = stored.text(field.column).trimmed();
        if (value.endsWith(field.unit))
            value.chop(field.unit.size());
        if (value.trimmed().isEmpty())
            continue;
        const std::optional<double> number = TextForms::parseWrittenNumber(value);
        if (!number || !(std::fabs(*number) <= StoredField::MaxMagnitude))
            fuzzFinding("an accepted taring reading past its field", field.column);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)).split(QLatin1Char('\n'));
    if (lines.isEmpty())
        return 0;
    bool kindOk = false;
    const int kindNumber = lines.first().trimmed().toInt(&kindOk);
    constexpr int JointKind = 5;
    constexpr int TaringKind = 6;
    if (!kindOk || kindNumber < 0 || kindNumber > TaringKind)
        return 0;

    QSqlRecord record;
    qsizetype at = 1;
    for (; at < lines.size() && !lines.at(at).isEmpty() && record.count() < MaxColumns; ++at) {
        const QString &line = lines.at(at);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString column = line.left(equals);
        if (record.contains(column))
            continue;
        QSqlField field(column, QMetaType(QMetaType::QString));
        field.setValue(line.mid(equals + 1));
        record.append(field);
    }

    if (kindNumber == JointKind) {
        checkJoint(record);
        return 0;
    }
    if (kindNumber == TaringKind) {
        checkTaring(record);
        return 0;
    }
    const auto kind = static_cast<StoredRunKind>(kindNumber);
    const bool air = kind == StoredRunKind::AirPressure || kind == StoredRunKind::AirVacuum;

    QSqlDatabase series = freshSeriesDatabase();
    const QString table =
        record.value(air ? QStringLiteral("Messdateiname") : QStringLiteral("Messdaten_TableName")).toString();
    if (MeasurementSeries::isValidTableName(table) && MeasurementSeries::createTable(series, table, !air)) {
        MeasurementSeries::RowWriter writer(series, table, !air);
        series.transaction();
        int rows = 0;
        for (++at; at < lines.size() && rows < MaxRows; ++at, ++rows) {
            const QStringList values = lines.at(at).split(QLatin1Char(';'));
            writer.append({values.value(0), values.value(1), values.value(2), values.value(3)});
        }
        series.commit();
    }

    // The check of the stored values, for lists of a few sizes.
    const StoredRecord stored(record);
    for (const int standards : {0, 1, 7}) {
        const QStringList refusals =
            storedValueRefusals(stored, fieldsOf(kind), [standards](const QString &) { return standards; });
        if (!refusals.isEmpty() && storedValueRefusalMessage(refusals).isEmpty())
            fuzzFinding("refusals without a message", refusals.join(QLatin1Char('|')));
    }

    // The chart rebuilt from the record and its series.
    // The loaders hand over a drop computed from checked values: any finite one.
    double drop = record.value(QStringLiteral("ToleranzMbar")).toString().toDouble();
    if (!std::isfinite(drop))
        drop = 0.0;
    QString error;
    const ArchiveUse use = lines.size() % 2 ? ArchiveUse::Reopen : ArchiveUse::Reissue;
    const std::optional<ChartData> chart = RebuildRunChart(kind, use, record, series, drop, &error);
    if (!chart && error.isEmpty())
        fuzzFinding("a chart refused without a reason");
    if (chart) {
        for (const ChartPoint &point : chart->curve) {
            if (!finite(point))
                fuzzFinding("a curve point that is not finite");
        }
        for (const ChartMark &mark : chart->marks) {
            if (!finite(mark.point))
                fuzzFinding("a mark that is not finite", mark.caption);
        }
        (void)chart->ranges();
    }
    return 0;
}
