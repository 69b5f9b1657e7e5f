#include "testrun/TestRecordWriter.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/DatabaseError.h"
#include "data/DatabaseSchema.h"
#include "data/SettingsFile.h"
#include "platform/Messages.h"
#include "testrun/RecordFieldSource.h"
#include "testrun/RecordSaveSteps.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <array>

using DatabaseSchema::quoteIdentifier;
using namespace RecordSaveSteps;

namespace {

QVariant runValue(RunValue value, int probe)
{
    const TProbeRun &p = TestRun.Probes[probe];
    switch (value) {
    case RunValue::None:
        break;
    case RunValue::KundeLookupId:
        return CustomerLookup.KundeLookupId;
    case RunValue::RecordingStartTime:
        return TestRun.RecordingStartTime;
    case RunValue::SettlingStartTime:
        return TestRun.SettlingStartTime;
    case RunValue::TestStartTime:
        return TestRun.TestStartTime;
    case RunValue::TestEndTime:
        return TestRun.TestEndTime;
    case RunValue::SettlingTimeActual:
        return TestRun.SettlingTimeActual;
    case RunValue::TestAborted:
        return TestRun.Steps.TestAborted;
    case RunValue::RecordingStartMbar:
        return p.RecordingStartMbar;
    case RunValue::SettlingStartMbar:
        return p.SettlingStartMbar;
    case RunValue::TestStartMbar:
        return p.TestStartMbar;
    case RunValue::TestEndMbar:
        return p.TestEndMbar;
    case RunValue::TestStartTemperature:
        return p.TestStartTemperature;
    case RunValue::TestEndTemperature:
        return p.TestEndTemperature;
    case RunValue::TestPassed:
        return p.TestPassed;
    case RunValue::WaterLoss:
        return p.WaterLoss;
    case RunValue::AllowedLoss:
        return p.AllowedLoss;
    case RunValue::AllowedDropMbar:
        return p.AllowedDropMbar;
    case RunValue::MeasurementTable:
        return p.CurrentMeasurementTable;
    case RunValue::PressureDrop: {
        // A test aborted before its test phase has no start reading: no drop, stored empty.
        if (!TextForms::parseNumber(p.TestStartMbar) || !TextForms::parseNumber(p.TestEndMbar))
            return {};
        // As the readings read on paper (109,98 - 109,86 is 0,12), not with the binary rest of
        // their difference; nothing computes further with the stored drop.
        return TextForms::readingDifference(p.TestStartMbar, p.TestEndMbar);
    }
    case RunValue::GpsHorizontal:
        return LiveValues.GpsHorizontal;
    case RunValue::GpsVertical:
        return LiveValues.GpsVertical;
    }
    return {};
}

QString formatted(const QVariant &value, StoredForm form)
{
    if (!value.isValid())
        return QString();
    switch (form) {
    case StoredForm::Flag:
        return TextForms::boolText(value.toBool());
    case StoredForm::Fixed2:
        return TextForms::formatFixed(value.toDouble(), 2);
    case StoredForm::Fixed3:
        return TextForms::formatFixed(value.toDouble(), 3);
    case StoredForm::Number:
        return TextForms::formatShortest(value.toDouble());
    case StoredForm::Text:
    case StoredForm::Index:
    case StoredForm::Date:
    case StoredForm::Unchanged:
        break;
    }
    return value.toString();
}

// One row to write: probe 0 is the single-probe row (it reads probe 1's run values).
struct RowShape {
    int probe = 0;
    bool perProbe() const { return probe > 0; }
    int runProbe() const { return perProbe() ? probe : 1; }
};

QString fieldName(const RecordColumn &column, RowShape row)
{
    return row.perProbe() ? column.fieldForProbe(row.probe) : column.field;
}

QString storedValue(const RecordColumn &column, RowShape row, const RecordFieldSource &fields)
{
    const StoredForm form = row.perProbe() ? column.formInProbeRows() : column.form;
    if (column.run != RunValue::None)
        return formatted(runValue(column.run, row.runProbe()), form);
    const QString name = fieldName(column, row);
    switch (form) {
    case StoredForm::Index:
        return TextForms::comboIndexText(fields.itemIndex(name));
    case StoredForm::Date:
        return TextForms::formatDate(fields.date(name));
    default:
        break;
    }
    QString text = fields.text(name);
    if (row.perProbe() && column.naming == ProbeNaming::Numbered)
        text += QLatin1Char('-') + QString::number(row.probe);
    return text;
}

QList<const RecordColumn *> rowColumns(const RecordTable &table, RowShape row)
{
    return row.perProbe() ? table.perProbeColumns() : table.singleProbeColumns();
}

QStringList rowFieldNames(const RecordTable &table, RowShape row)
{
    QStringList names;
    for (const RecordColumn *column : rowColumns(table, row)) {
        const QString name = fieldName(*column, row);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QStringList clientFieldNames(const RecordClientFields &client)
{
    return {client.name, client.street, client.postcode, client.town, client.contact, client.phone, client.email};
}

ClientValues readClient(const RecordClientFields &client, const RecordFieldSource &fields)
{
    return {fields.text(client.name), fields.text(client.street),  fields.text(client.postcode),
            fields.text(client.town), fields.text(client.contact), fields.text(client.phone),
            fields.text(client.email)};
}

bool lookUpTester(const QSqlDatabase &db, const QString &name, QString *error)
{
    QSqlQuery query(db);
    if (!execute(query, QStringLiteral("SELECT PruferID, Typ FROM Prufer WHERE Name = ?"), {name}, error))
        return false;
    TesterLookup.TesterId.clear();
    TesterLookup.TesterType.clear();
    if (query.next()) {
        TesterLookup.TesterId = query.value(0).toString();
        TesterLookup.TesterType = query.value(1).toString();
    }
    return true;
}

bool insertRow(const QSqlDatabase &db, const RecordTable &table, RowShape row, const RecordFieldSource &fields,
               QString *key, QString *error)
{
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (const RecordColumn *column : rowColumns(table, row)) {
        columns.append(quoteIdentifier(column->column));
        marks.append(QStringLiteral("?"));
        values.append(storedValue(*column, row, fields));
    }
    QSqlQuery query(db);
    const QString statement =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoteIdentifier(table.table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!execute(query, statement, values, error))
        return false;
    *key = query.lastInsertId().toString();
    return true;
}

// The rows of a new save: one for a single probe (also when no probe was counted, as with the
// dosing device alone, or when the run measured probe 1 alone), else one per present probe.
QList<RowShape> rowsOfSave()
{
    if (DeviceLink.ProbeCount < 2 || TestRun.SingleProbeRun)
        return {RowShape{0}};
    QList<RowShape> rows;
    for (int probe = 1; probe <= 4; ++probe) {
        if (DeviceLink.ProbePresent[probe])
            rows.append(RowShape{probe});
    }
    return rows;
}

const TPhotoFiles &photosOf(RowShape row)
{
    return row.perProbe() ? TestRun.Probes[row.probe].ProbePhotoFiles : TestRun.TestPhotoFiles;
}

} // namespace

namespace TestRecordWriter {

SaveResult saveNewTest(RecordKind kind, const RecordFieldSource &fields, SaveProgress &progress, QSqlDatabase db)
{
    const RecordTable &table = recordTable(kind);
    const QList<RowShape> rows = rowsOfSave();
    SaveResult result;

    const ProbeWindowFields &probe = probeWindowFields(1);
    QStringList needed = {TesterField, probe.maker, probe.type, probe.calibratedUntil};
    needed += clientFieldNames(table.client);
    for (RowShape row : rows)
        needed += rowFieldNames(table, row);
    if (!allFieldsPresent(fields, needed))
        return result;

    const std::optional<double> reportNumber = TextForms::parseNumber(AppSettings.ReportNumber);
    if (!reportNumber) {
        showError(TextForms::invalidNumberMessage(AppSettings.ReportNumber));
        return result;
    }
    const QString nextNumber = TextForms::formatShortest(*reportNumber + 1);

    ProgressShown shown(progress);
    ProbeInfo.ProbeMaker[1] = fields.text(probe.maker);
    ProbeInfo.ProbeType[1] = fields.text(probe.type);
    ProbeInfo.ProbeCalibratedUntil[1] = fields.text(probe.calibratedUntil);

    QString error;
    // On a full disk this look-up is often the first statement to fail; the user is to learn
    // that the test was not stored, not just read SQLite's words.
    if (!lookUpTester(db, fields.text(TesterField), &error)) {
        showError(notSaved(error));
        return result;
    }

    QList<PhotoBytes> photos;
    for (RowShape row : rows)
        photos.append(readPhotos(photosOf(row)));

    const ClientValues client = readClient(table.client, fields);
    const QString lookupIdBefore = CustomerLookup.KundeLookupId;
    if (!db.transaction()) {
        showError(notSaved(databaseErrorText(db.lastError())));
        return result;
    }
    if (!saveClientOfNewTest(db, client, &error)) {
        rollBack(db, lookupIdBefore);
        showError(error);
        return result;
    }
    progress.setPosition(25);

    bool written = true;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QString key;
        written = insertRow(db, table, rows[i], fields, &key, &error);
        if (!written)
            break;
        progress.setPosition(50);
        written = storePhotos(db, table.table, table.keyColumn, key, photos[i], {70, 80, 90, 100}, progress, &error);
        if (!written)
            break;
        result.recordKeys.append(key);
    }
    if (written && !db.commit()) {
        written = false;
        error = databaseErrorText(db.lastError());
    }
    if (written) {
        result.outcome = SaveOutcome::Stored;
    } else {
        rollBack(db, lookupIdBefore);
        result.recordKeys.clear();
        result.outcome = SaveOutcome::RecordsNotStored;
        ShowMessage(notSaved(error));
    }

    // The protocol of this test carries the number whether or not its records landed, so the
    // number is never handed out twice.
    writeSettings(nextNumber, client);
    return result;
}

namespace {

ClientValues clientOf(const QStringList &c)
{
    auto at = [&c](int i) { return i < c.size() ? c.at(i) : QString(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6)};
}

} // namespace

bool saveClientForNewTest(const QSqlDatabase &db, const QStringList &client, QString *error)
{
    return saveClientOfNewTest(db, clientOf(client), error);
}

bool lookUpTesterType(const QSqlDatabase &db, const QString &tester, QString *error)
{
    return lookUpTester(db, tester, error);
}

bool advanceReportNumber(const QStringList &client)
{
    const std::optional<double> reportNumber = TextForms::parseNumber(AppSettings.ReportNumber);
    if (!reportNumber) {
        showError(TextForms::invalidNumberMessage(AppSettings.ReportNumber));
        return false;
    }
    writeSettings(TextForms::formatShortest(*reportNumber + 1), clientOf(client));
    return true;
}

SaveResult updateStoredTest(RecordKind kind, const RecordFieldSource &fields, SaveProgress &progress, QSqlDatabase db)
{
    const RecordTable &table = recordTable(kind);
    QList<const RecordColumn *> columns;
    QStringList needed = clientFieldNames(table.client);
    for (const QString &name : table.updateColumns) {
        const RecordColumn *column = table.column(name);
        Q_ASSERT(column);
        columns.append(column);
        if (!column->field.isEmpty())
            needed.append(column->field);
    }
    if (!allFieldsPresent(fields, needed))
        return {};

    InPlaceUpdate update;
    update.table = table.table;
    update.keyColumn = table.keyColumn;
    update.saveClient = [&](QString *error) {
        return saveClientOfReopenedTest(db, readClient(table.client, fields), error);
    };
    for (const RecordColumn *column : columns)
        update.columns.append(column->column);
    update.values = [&] {
        QVariantList values;
        for (const RecordColumn *column : columns)
            values.append(storedValue(*column, RowShape{0}, fields));
        return values;
    };
    return updateInPlace(update, TestRun.TestPhotoFiles, progress, db);
}

} // namespace TestRecordWriter
