#include "airtest/LuftRecordWriter.h"

#include "common/AirRun.h"
#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/DatabaseError.h"
#include "data/DatabaseSchema.h"
#include "testrun/RecordFieldSource.h"
#include "testrun/RecordSaveSteps.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <functional>

using DatabaseSchema::quoteIdentifier;
using namespace RecordSaveSteps;

namespace {

const QString Table = QStringLiteral("RohrPrufung");
const QString KeyColumn = QStringLiteral("RohrID");
const QString SaveCaption = QStringLiteral("Daten speichern ...");

using Value = std::function<QString(const RecordFieldSource &)>;

struct Column {
    QString column;
    QString field; // the control it reads; empty for a run value
    Value value;
    StoredForm form = StoredForm::Text;
};

Column text(const char *column, const char *field)
{
    const QString name = QString::fromUtf8(field);
    return {QString::fromUtf8(column), name, [name](const RecordFieldSource &f) { return f.text(name); }};
}

Column index(const char *column, const char *field)
{
    const QString name = QString::fromUtf8(field);
    return {QString::fromUtf8(column), name,
            [name](const RecordFieldSource &f) { return TextForms::comboIndexText(f.itemIndex(name)); },
            StoredForm::Index};
}

Column date(const char *column, const char *field)
{
    const QString name = QString::fromUtf8(field);
    return {QString::fromUtf8(column), name,
            [name](const RecordFieldSource &f) { return TextForms::formatDate(f.date(name)); }, StoredForm::Date};
}

Column run(const char *column, std::function<QString()> value)
{
    return {QString::fromUtf8(column), QString(), [value](const RecordFieldSource &) { return value(); },
            StoredForm::Unchanged};
}

const QList<Column> &commonColumns()
{
    static const QList<Column> columns = {
        text("Prufnummer", "EditPrüfnummer"),
        date("PrufDatum", "EditPrüfdatum"),
        text("Auftragsnummer", "EditAuftragsnummer"),
        text("Auftragsart", "EditAuftragsArt"),
        date("Auftragsdatum", "EditAuftragsDatum"),
        text("Prufer", "ComboPrüfer"),
        index("Prufnorm", "ComboPrüfnorm"),
        text("AuftragsortBezeichnung", "EditStandortBezeichnung"),
        text("AuftragsortStrasse", "EditStandortStrasse"),
        text("AuftragsortPLZ", "EditStandortPLZ"),
        text("AuftragsortOrt", "EditStandortOrt"),
        text("AuftragsortAnsprechpartner", "EditStandortAnsprechpartner"),
        text("AuftragsortTel", "EditStandortTelefon"),
        text("AuftragsortEmail", "EditStandortEmail"),
        run("KundeID", [] { return CustomerLookup.KundeLookupId; }),
        text("Objektart", "EditObjektart"),
        text("Haltungsbezeichnung", "EditHaltungsbezeichnung"),
        text("Anfangsbezeichnung", "EditAnfangsbezeichnung"),
        text("Endbezeichnung", "EditEndbezeichnung"),
        index("Kanalart", "ComboKanalart"),
        text("Lage", "EditLage"),
        index("Grundwasser", "ComboGrundwasser"),
        text("Baujahr", "EditBaujahr"),
        text("Lufttemperatur", "EditLufttemperatur"),
        text("Luftdruck", "EditLuftdruck"),
        text("Sonstiges2", "EditSonstiges"),
        text("Nennweite", "EditNennweite"),
        text("Lange", "EditLänge"),
        text("Material", "ComboMaterial"),
        text("PrufdruckSOLL", "EditPrüfdruckSOLL"),
        text("DruckabfallSOLL", "EditToleranzZulässig"),
        text("BeruhigungszeitSOLL", "EditBeruhigungszeitSOLL"),
        text("PrufzeitSOLL", "EditPrüfzeitSOLL"),
        text("Bild1Text", "EditBemerkungFoto1"),
        text("Bild2Text", "EditBemerkungFoto2"),
        text("Bild3Text", "EditBemerkungFoto3"),
        text("Bild4Text", "EditBemerkungFoto4"),
    };
    return columns;
}

const QList<Column> &runColumns()
{
    static const QList<Column> columns = {
        run("Messdateiname", [] { return TestRun.Probes[1].CurrentMeasurementTable; }),
        run("MessungStartZeit", [] { return AirRun.TestStartTime; }),
        run("MessungEndZeit", [] { return AirRun.TestEndTime; }),
        run("PrufungBestanden", [] { return TextForms::boolText(TestRun.Probes[1].TestPassed); }),
        text("Bemerkungen", "EditBemerkung"),
        run("MbarSonde1Start", [] { return TestRun.Probes[1].TestStartMbar; }),
        run("MbarSonde1End", [] { return TestRun.Probes[1].TestEndMbar; }),
        run("Druckverlust", [] { return TextForms::formatShortest(AirRun.PressureLoss); }),
        run("MessungVorbereitungsZeit", [] { return TestRun.RecordingStartTime; }),
        run("VorbereitungMbar", [] { return TestRun.Probes[1].RecordingStartMbar; }),
        run("Beruhigungszeit", [] { return TestRun.SettlingTimeActual; }),
        run("PrufungAbgebrochen", [] { return TextForms::boolText(TestRun.Steps.TestAborted); }),
        run("PrufzeitIST", [] { return TextForms::dayFractionToTime(std::fabs(TestRun.TestDurationActual)); }),
        run("BeruhigungSTARTZeit", [] { return AirRun.SettlingStartTime; }),
        run("BeruhigungStartDatum", [] { return AirRun.SettlingStartDate; }),
        run("BeruhigungStartMbar", [] { return AirRun.SettlingStartMbar; }),
        text("AnwesendePersonen", "EditAnwesendePersonen"),
    };
    return columns;
}

// The air device that took the test, kept by a run and by a joint series alike: a protocol issued
// again names it.
const QList<Column> &deviceColumns()
{
    static const QList<Column> columns = {
        text("SondeHersteller", "HauptForm.SondeLuftHersteller"),
        text("SondeTYP", "HauptForm.SondeLuftTYP"),
        text("SondeKalibriertBis", "HauptForm.SondeLuftKalibriert"),
    };
    return columns;
}

const QList<Column> &jointColumns()
{
    static const QList<Column> columns = {
        text("Bemerkungen", "EditBemerkung"),
        text("AnwesendePersonen", "EditAnwesendePersonen"),
        run("PackerMitKern", [] { return TextForms::boolText(MuffenpackerWithCore); }),
    };
    return columns;
}

// The test kind closes a run's row.
const QList<Column> &kindColumns()
{
    static const QList<Column> columns = {index("Prufungsart_Luft", "Combo_ArtderPruefung")};
    return columns;
}

const QStringList &updateColumns()
{
    static const QStringList columns = {
        "Auftragsnummer",
        "Auftragsdatum",
        "Auftragsart",
        "Prufer",
        "AuftragsortBezeichnung",
        "AuftragsortStrasse",
        "AuftragsortPLZ",
        "AuftragsortOrt",
        "AuftragsortAnsprechpartner",
        "AuftragsortTel",
        "AuftragsortEmail",
        "KundeID",
        "Objektart",
        "Haltungsbezeichnung",
        "Anfangsbezeichnung",
        "Endbezeichnung",
        "Lage",
        "Kanalart",
        "Grundwasser",
        "Baujahr",
        "Lufttemperatur",
        "Luftdruck",
        "Sonstiges2",
        "Bild1Text",
        "Bild2Text",
        "Bild3Text",
        "Bild4Text",
    };
    return columns;
}

QList<Column> columnsOf(bool jointSeries)
{
    if (jointSeries)
        return commonColumns() + jointColumns() + deviceColumns();
    return commonColumns() + runColumns() + deviceColumns() + kindColumns();
}

const QStringList &clientFields()
{
    static const QStringList fields = {
        "EditBetreiberBezeichnung",      "EditBetreiberStrasse", "EditBetreiberPLZ",  "EditBetreiberOrt",
        "EditBetreiberAnscprechpartner", "EditBetreiberTelefon", "EditBetreiberEmail"};
    return fields;
}

ClientValues readClient(const RecordFieldSource &f)
{
    const QStringList &n = clientFields();
    return {f.text(n[0]), f.text(n[1]), f.text(n[2]), f.text(n[3]), f.text(n[4]), f.text(n[5]), f.text(n[6])};
}

QStringList fieldsOf(const QList<Column> &columns)
{
    QStringList names;
    for (const Column &column : columns)
        if (!column.field.isEmpty() && !names.contains(column.field))
            names.append(column.field);
    return names;
}

} // namespace

namespace LuftRecordWriter {

QStringList rowColumns(bool jointSeries)
{
    QStringList names;
    for (const Column &column : columnsOf(jointSeries))
        names.append(column.column);
    return names;
}

QStringList fieldNames()
{
    QStringList names = clientFields();
    for (const QString &name : fieldsOf(columnsOf(false) + columnsOf(true)))
        if (!names.contains(name))
            names.append(name);
    return names;
}

QList<RecordColumn> controlColumns()
{
    QList<RecordColumn> result;
    for (const Column &column : columnsOf(false) + columnsOf(true)) {
        const bool known = std::any_of(result.cbegin(), result.cend(),
                                       [&column](const RecordColumn &c) { return c.column == column.column; });
        if (!column.field.isEmpty() && !known) {
            RecordColumn put;
            put.column = column.column;
            put.field = column.field;
            put.form = column.form;
            result.append(put);
        }
    }
    return result;
}

SaveResult saveNewTest(const RecordFieldSource &fields, SaveProgress &progress, QSqlDatabase db)
{
    SaveResult result;
    const bool joint = MuffenpruefungActive;
    const QList<Column> columns = columnsOf(joint);
    if (!allFieldsPresent(fields, clientFields() + fieldsOf(columns)))
        return result;
    const std::optional<double> reportNumber = TextForms::parseNumber(AppSettings.ReportNumber);
    if (!reportNumber) {
        showError(TextForms::invalidNumberMessage(AppSettings.ReportNumber));
        return result;
    }

    // An aborted test is stored and reported as not passed, also when it was aborted after its end.
    if (TestRun.Steps.TestAborted)
        TestRun.Probes[1].TestPassed = false;

    ProgressShown shown(progress, SaveCaption);
    progress.setPosition(20);
    const PhotoBytes photos = readPhotos(AirRun.PhotoFiles);
    const ClientValues client = readClient(fields);
    const QString lookupIdBefore = CustomerLookup.KundeLookupId;
    if (!db.transaction()) {
        showError(notSaved(databaseErrorText(db.lastError())));
        return result;
    }
    QString error;
    QString key;
    bool written = saveClientOfNewTest(db, client, &error);
    if (written) {
        progress.setPosition(30);
        QStringList names, marks;
        QVariantList values;
        for (const Column &column : columns) {
            names.append(quoteIdentifier(column.column));
            marks.append(QStringLiteral("?"));
            values.append(column.value(fields));
        }
        QSqlQuery query(db);
        written = execute(
            query,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(quoteIdentifier(Table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values, &error);
        if (written)
            key = query.lastInsertId().toString();
    }
    if (written) {
        progress.setPosition(60);
        written = storePhotos(db, Table, KeyColumn, key, photos, {70, 80, 90, 100}, progress, &error);
    }
    if (written && !db.commit()) {
        written = false;
        error = databaseErrorText(db.lastError());
    }
    if (!written) {
        rollBack(db, lookupIdBefore);
        result.outcome = SaveOutcome::RecordsNotStored;
        showError(notSaved(error));
        return result;
    }
    result.outcome = SaveOutcome::Stored;
    result.recordKeys.append(key);
    writeSettings(TextForms::formatShortest(*reportNumber + 1), client);
    return result;
}

SaveResult updateStoredTest(const RecordFieldSource &fields, SaveProgress &progress, QSqlDatabase db)
{
    QList<Column> columns;
    for (const QString &name : updateColumns())
        for (const Column &column : commonColumns())
            if (column.column == name)
                columns.append(column);
    if (!allFieldsPresent(fields, clientFields() + fieldsOf(columns)))
        return {};

    InPlaceUpdate update;
    update.table = Table;
    update.keyColumn = KeyColumn;
    update.progressCaption = SaveCaption;
    update.saveClient = [&](QString *error) { return saveClientOfReopenedTest(db, readClient(fields), error); };
    update.columns = updateColumns();
    update.values = [&] {
        QVariantList values;
        for (const Column &column : columns)
            values.append(column.value(fields));
        return values;
    };
    return updateInPlace(update, AirRun.PhotoFiles, progress, db);
}

} // namespace LuftRecordWriter
