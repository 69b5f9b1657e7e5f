/*
 * Describes the tables as lists of column names and SQL types, and turns these lists into database
 * files and upgrades. Small helpers append column groups to a list, one function per larger table
 * puts them in order, and the results are kept in static lists built on first use. The template
 * writers create every table of a list in a temporary file, which then replaces the target. The
 * upgrade uses the same lists to create two tables and to add columns that an existing database
 * lacks, so a column's type is written down in one place only.
 */
#include "data/DatabaseSchema.h"

#include <QDebug>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <initializer_list>

namespace DatabaseSchema {

namespace {

const QString Text = QStringLiteral("TEXT");
const QString Key = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
// Used for Tarierung and Schaechte, the two tables that are also created at start-up.
const QString ProgramKey = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE");
const QString Blob = QStringLiteral("BLOB");

// Entries are "Name" (a text column) or "Name|TYPE".
void add(QList<Column> &columns, std::initializer_list<const char *> entries)
{
    for (const char *entry : entries) {
        // Decoded as UTF-8 because several column names contain umlauts or ß.
        const QString text = QString::fromUtf8(entry);
        // For "ToleranzMbar|VARCHAR(20)" the bar is at index 12, so left(12) is the name and
        // mid(13) the type.
        const qsizetype bar = text.indexOf(QLatin1Char('|'));
        if (bar < 0)
            columns.append({text, Text});
        else
            columns.append({text.left(bar), text.mid(bar + 1)});
    }
}

// Starts a table's list with its key; the helpers only append, so the key stays the first column.
QList<Column> keyed(const char *key, const QString &type = Key)
{
    return {{QString::fromUtf8(key), type}};
}

// Order, site and client at the head of every test record. The air record spells its standard
// column "Prufnorm".
void addOrderColumns(QList<Column> &columns, const char *standardColumn = "PrufNorm")
{
    add(columns, {"Prufnummer", "PrufDatum", "Auftragsnummer", "Auftragsart", "Auftragsdatum", "Prufer"});
    // Added by a call of its own so that the variable name keeps its place between Prufer and the
    // site columns.
    add(columns, {standardColumn});
    add(columns, {"AuftragsortBezeichnung", "AuftragsortStrasse", "AuftragsortPLZ", "AuftragsortOrt",
                  "AuftragsortAnsprechpartner", "AuftragsortTel", "AuftragsortEmail", "KundeID"});
}

// Shared by the water, KKA and GI records. The air record has its own names for start and end
// values and does not call this.
void addRunColumns(QList<Column> &columns)
{
    add(columns, {"Start_Prüfzeit", "Start_Mbar_Prufung", "Ende_Prüfzeit", "Ende_Mbar_Prufung", "Start_Temp_Prufung",
                  "End_Temp_Prufung"});
}

// Shared by the same three records as addRunColumns(). The three Sonde columns are also upgrade
// steps for these tables, so a type changed here changes what the upgrade adds.
void addClosingColumns(QList<Column> &columns)
{
    add(columns,
        {"Messdaten_TableName", "AbschliessendeBemerkung", "AnwesendePersonen", "GPS_Horizontal", "GPS_Vertical",
         "Beschreibung_Bild1", "Beschreibung_Bild2", "Beschreibung_Bild3", "Beschreibung_Bild4",
         "SondeHersteller|VARCHAR(50)", "SondeTYP|VARCHAR(20)", "SondeKalibriertBis|VARCHAR(50)"});
}

// Called last by each of the four records that hold pictures, which puts the BLOBs at the end of
// the row.
void addPictureColumns(QList<Column> &columns)
{
    add(columns, {"Bild1|BLOB", "Bild2|BLOB", "Bild3|BLOB", "Bild4|BLOB"});
}

// The order of the calls is the column order of a fresh table. Column names are data that must
// match the existing databases, so their mixed spellings have to stay as they are.
Table wasserPrufung()
{
    QList<Column> c = keyed("WasserID");
    addOrderColumns(c);
    add(c, {"Objektart",
            "Haltungsbezeichnung_Schachtbezeichnung",
            "Anfangsbezeichnung",
            "Endbezeichnung",
            "Lage",
            "Kanalart",
            "Grundwasser",
            "MaterialRohre",
            "MaterialSchacht",
            "Baujahr",
            "Lufttemperatur",
            "Luftdruck",
            "Sonstiges",
            "Vorfullzeit",
            "NennweiteRohreTyp1",
            "NennweiteRohreTyp2",
            "NennweiteRohreTyp3",
            "LangeRohreTyp1",
            "LangeRohreTyp2",
            "LangeRohreTyp3",
            "FallstrangTyp1",
            "FallstrangTyp2",
            "FallstrangTyp3",
            "FreispiegelbehalterJA",
            "FreispiegelBehalterDurchmesser",
            "SchachtForm",
            "SchachtDurchmesser",
            "SchachtBreite",
            "SchachtHohe",
            "SchachtEinstauhohe",
            "KonusJA",
            "KonusDurchmOben",
            "KonusDurchmUnten",
            "KonusHohe",
            "AusgleichringeJA",
            "AusgleichringeDurchmesser",
            "AusgleichringeHohe",
            "Start_Aufzeichnung",
            "Start_Mbar_Aufzeichnung",
            "Start_Beruhigungszeit",
            "Start_Mbar_Beruhigung"});
    addRunColumns(c);
    add(c, {"Beruhigungszeit_Gesamt", "Prufzeit_Gesamt", "PrufungAbgebrochen", "PrufungBestanden",
            "Wasserverlust_Gemessen", "WasserZugabeTatsächlich", "Druckabfall", "ToleranzMbar|VARCHAR(20)"});
    addClosingColumns(c);
    // These five are upgrade steps too. ALTER TABLE appends, so in an upgraded database they stand
    // behind the pictures, while a fresh one has them before; code must not rely on column
    // positions.
    add(c, {"Gewaehlter_Pruefdruck|INTEGER", "Sonder_Benetzte_Flaeche|VARCHAR(20)",
            "Sonder_Zul_Wasserverlust|VARCHAR(20)", "Sonder_Oberflaeche|VARCHAR(20)", "Sonder_Pruefzeit|VARCHAR(20)"});
    addPictureColumns(c);
    return {QStringLiteral("WasserPrufung"), c};
}

// Close to the water record but with its own middle part, and with Wasserverlust_Soll next to the
// measured loss. The four upgrade steps for this table are covered by ToleranzMbar here and the
// Sonde columns from addClosingColumns().
Table kkaPrufung()
{
    QList<Column> c = keyed("KKAID");
    addOrderColumns(c);
    add(c, {"Objektart",
            "Hersteller",
            "Typ",
            "Baujahr",
            "Vorfullzeit",
            "Sonstiges",
            "MaterialSchacht",
            "SchachtForm",
            "SchachtDurchmesser",
            "SchachtBreite",
            "SchachtHohe",
            "SchachtEinstauhohe",
            "KonusJA",
            "KonusDurchmOben",
            "KonusDurchmUnten",
            "KonusHohe",
            "ZuleitungMaterial",
            "ZuleitungLange",
            "ZuleitungNennweite",
            "Start_Aufzeichnung",
            "Start_Mbar_Aufzeichnung",
            "Start_Beruhigungszeit",
            "Start_Mbar_Beruhigung"});
    addRunColumns(c);
    add(c, {"Beruhigungszeit_Gesamt", "Prufzeit_Gesamt", "PrufungAbgebrochen", "PrufungBestanden", "Wasserverlust_Soll",
            "Wasserverlust_Gemessen", "WasserZugabeTatsächlich", "Druckabfall", "ToleranzMbar|VARCHAR(20)"});
    addClosingColumns(c);
    addPictureColumns(c);
    return {QStringLiteral("KKAPrufung"), c};
}

// Spells many names with umlauts where the water and KKA records do not: "Vorfüllzeit" here is
// "Vorfullzeit" there. SQLite treats these as different names, so a query text cannot be carried
// over unchanged.
Table giPrufung()
{
    QList<Column> c = keyed("GIID");
    addOrderColumns(c);
    add(c, {"Objektart",
            "Hersteller",
            "Prüfzeichen",
            "Einbaustelle",
            "Komponenten",
            "Werkstoffe",
            "Baujahr",
            "Sonstiges",
            "Vorfüllzeit",
            "MitNachfüllen",
            "VisuelleBegutachtung",
            "FormEinstieg1",
            "DurchmesserEinstieg1",
            "BreiteEinstieg1",
            "FormEinstieg2",
            "DurchmesserEinstieg2",
            "BreiteEinstieg2",
            "FormEinstieg3",
            "DurchmesserEinstieg3",
            "BreiteEinstieg3",
            "BehälterDurchmesser",
            "Behälterhöhe",
            "DeckenplatteHöhe",
            "DeckenplatteDurchmesser",
            "SchachtringHöhe",
            "KonusDurchmesserOben",
            "KonusHöhe",
            "DeckelHöhe",
            "Start_Aufzeichnung",
            "Mbar_Aufzeichnung"});
    addRunColumns(c);
    add(c, {"Prufzeit_Gesamt", "PrufungAbgebrochen", "PrufungBestanden", "Wasserverlust_Soll", "Wasserverlust_Ist",
            "Druckabfall", "ToleranzMbar|VARCHAR(20)"});
    addClosingColumns(c);
    // The water and KKA records have the three Beruhigung names as TEXT further up; here they are
    // VARCHAR(50) and come late. All five of these columns are also upgrade steps.
    add(c, {"Beruhigungszeit_Gesamt|VARCHAR(50)", "Start_Mbar_Beruhigung|VARCHAR(50)",
            "Start_Beruhigungszeit|VARCHAR(50)", "HoeheZulauf4040|VARCHAR(50)", "DurchmZulauf4040|VARCHAR(50)"});
    addPictureColumns(c);
    return {QStringLiteral("GIPrufung"), c};
}

// Takes only the order and picture groups from the helpers. The run, closing and Sonde columns are
// listed in place because their names or their selection differ from those of the other records.
Table rohrPrufung()
{
    QList<Column> c = keyed("RohrID");
    addOrderColumns(c, "Prufnorm");
    add(c, {"Objektart",
            "Haltungsbezeichnung",
            "Anfangsbezeichnung",
            "Endbezeichnung",
            "Kanalart",
            "Lage",
            "Grundwasser",
            "Baujahr",
            "Lufttemperatur",
            "Luftdruck",
            "Sonstiges2",
            "Nennweite",
            "Lange",
            "Material",
            "PrufdruckSOLL",
            "DruckabfallSOLL",
            "BeruhigungszeitSOLL",
            "PrufzeitSOLL",
            "Bild1Text",
            "Bild2Text",
            "Bild3Text",
            "Bild4Text"});
    // A single run; a joint series writes only Bemerkungen, AnwesendePersonen and PackerMitKern of these.
    add(c, {"Messdateiname",
            "MessungStartZeit",
            "MessungEndZeit",
            "PrufungBestanden",
            "Bemerkungen",
            "MbarSonde1Start",
            "MbarSonde1End",
            "Druckverlust",
            "MessungVorbereitungsZeit",
            "VorbereitungMbar",
            "Beruhigungszeit",
            "PrufungAbgebrochen",
            "PrufzeitIST",
            "BeruhigungSTARTZeit",
            "BeruhigungStartDatum",
            "BeruhigungStartMbar",
            "AnwesendePersonen",
            "SondeHersteller|VARCHAR(50)",
            "SondeTYP|VARCHAR(20)",
            "SondeKalibriertBis|VARCHAR(50)",
            "Prufungsart_Luft|INTEGER",
            "PackerMitKern",
            "ToleranzMbar|VARCHAR(20)"});
    addPictureColumns(c);
    return {QStringLiteral("RohrPrufung"), c};
}

// Holds one joint per row and has no order or picture columns of its own; RohrprüfungsNummer and
// MuffeNr are plain text columns without a foreign key or a UNIQUE rule.
Table muffenPrufung()
{
    QList<Column> c = keyed("MuffenID");
    add(c, {"RohrprüfungsNummer", "MuffeNr", "Meterzahl", "Vorbereitungszeit", "MbarVorbereitung",
            "StartBeruhigungszeit", "StartMbarBeruhigung", "StartPrüfzeit", "StartMbar", "EndPrüfzeit", "EndMbar",
            "PrüfungBestanden", "PrüfungAbgebrochen", "Druckverlust", "Beruhigungszeit_IST", "Prüfzeit_IST",
            "Fließrichtung", "MessTableName", "MuffenBezeichnung|VARCHAR(255)"});
    // The name is written with "ü" and must match the upgrade step letter for letter, since
    // mainTable() compares exactly.
    return {QStringLiteral("MuffenPrüfung"), c};
}

// For tables without shared column groups. They get the ordinary key and keep createdAtStart at
// false, so the upgrade does not create them when they are missing.
Table simpleTable(const char *name, const char *key, std::initializer_list<const char *> entries)
{
    QList<Column> c = keyed(key);
    add(c, entries);
    return {QString::fromUtf8(name), c};
}

// Repeats the order columns instead of calling addOrderColumns(), because here they have VARCHAR
// types, KundeID is INTEGER and there is no column for the standard. SQLite does not enforce the
// VARCHAR lengths.
Table tarierung()
{
    QList<Column> c = keyed("TarierungID", ProgramKey);
    add(c, {"Prufnummer|VARCHAR(30)",
            "PrufDatum|VARCHAR(30)",
            "Auftragsnummer|VARCHAR(30)",
            "Auftragsart|VARCHAR(50)",
            "Auftragsdatum|VARCHAR(30)",
            "Prufer|VARCHAR(150)",
            "AuftragsortBezeichnung|VARCHAR(200)",
            "AuftragsortStrasse|VARCHAR(200)",
            "AuftragsortPLZ|VARCHAR(7)",
            "AuftragsortOrt|VARCHAR(200)",
            "AuftragsortAnsprechpartner|VARCHAR(200)",
            "AuftragsortTel|VARCHAR(100)",
            "AuftragsortEmail|VARCHAR(200)",
            "KundeID|INTEGER",
            "Bezeichnung|VARCHAR(200)",
            "Komponenten|VARCHAR(200)",
            "Hersteller|VARCHAR(200)",
            "Werkstoffe|VARCHAR(200)",
            "Dichteklasse|VARCHAR(200)",
            "Pruefzeichen|VARCHAR(200)",
            "Baujahr|VARCHAR(20)",
            "Einbaustelle|VARCHAR(200)",
            "Sichtpruefung|VARCHAR(255)",
            "Sonstiges|VARCHAR(200)",
            "Dichte_Schwimmer|VARCHAR(30)",
            "Gewicht_Schwimmer|VARCHAR(30)",
            "Dichte_Leichtflussigkeit|VARCHAR(150)",
            "Durchm_Prufzylinder|VARCHAR(20)",
            "Ergebnis|VARCHAR(150)",
            "SondeTYP|VARCHAR(200)",
            "SondeKalibriertBis|VARCHAR(30)",
            "Sensor_Temperatur|VARCHAR(10)",
            "Volumen_Schwimmer|VARCHAR(30)"});
    // The third value sets createdAtStart, which makes upgradeMainDatabase() create this table
    // when an existing database lacks it.
    return {QStringLiteral("Tarierung"), c, true};
}

// Form, Konus and Ring are INTEGER, while the dimensions and areas are kept as text. Like
// Tarierung, the table is marked for creation at every start.
Table schaechte()
{
    QList<Column> c = keyed("Schacht_ID", ProgramKey);
    add(c, {"Protokoll_Nr|VARCHAR(50)", "Bezeichnung|VARCHAR(150)", "Art|VARCHAR(50)", "Form|INTEGER",
            "Durch_Unten|VARCHAR(50)", "Breite_Unten|VARCHAR(50)", "Hoehe_Unten|VARCHAR(50)", "Einstau|VARCHAR(50)",
            "Konus|INTEGER", "Durch_Kon_Oben|VARCHAR(50)", "Durch_Kon_Unten|VARCHAR(50)", "Hoehe_Kon|VARCHAR(50)",
            "Ring|INTEGER", "Durch_Aus|VARCHAR(50)", "Hoehe_Aus|VARCHAR(50)", "benetzteflaeche|VARCHAR(50)",
            "messflaeche|VARCHAR(50)"});
    return {QStringLiteral("Schaechte"), c, true};
}

QList<Table> buildMainTables()
{
    Table firmendaten =
        simpleTable("Firmendaten", "FirmenID", {"Firma", "Strasse", "PLZ", "Ort", "Telefon", "Logo|BLOB"});
    Table einstellungen = simpleTable("Einstellungen", "EinstellungenID", {"System|INTEGER"});
    // No UNIQUE on Kunde.Name or Prufer.Name: the record writers look clients up by name and
    // the tester list shows every row.
    return {wasserPrufung(),
            kkaPrufung(),
            giPrufung(),
            rohrPrufung(),
            muffenPrufung(),
            simpleTable("Muffenpacker", "PackerID", {"Dimension", "Außendimension"}),
            simpleTable("Kunde", "KundeID", {"Name", "Strasse", "PLZ", "Ort", "Ansprechpartner", "Telefon", "email"}),
            simpleTable("Prufer", "PruferID", {"Name", "Typ"}),
            firmendaten,
            einstellungen,
            tarierung(),
            schaechte()};
}

// Each pair must also exist in buildMainTables(), because the upgrade takes the type from there
// through pointers it does not check. SQLite's ADD COLUMN refuses PRIMARY KEY and UNIQUE columns,
// so only plain types such as VARCHAR(20) or INTEGER can be listed. A new column therefore needs
// two entries: one in its table and one here.
QList<UpgradeStep> buildUpgradeSteps()
{
    QList<UpgradeStep> steps;
    auto addSteps = [&steps](const char *table, std::initializer_list<const char *> columns) {
        for (const char *column : columns)
            steps.append({QString::fromUtf8(table), QString::fromUtf8(column)});
    };
    addSteps("KKAPrufung", {"ToleranzMbar", "SondeHersteller", "SondeTYP", "SondeKalibriertBis"});
    addSteps("RohrPrufung", {"ToleranzMbar"});
    addSteps("WasserPrufung",
             {"ToleranzMbar", "SondeHersteller", "SondeTYP", "SondeKalibriertBis", "Gewaehlter_Pruefdruck",
              "Sonder_Benetzte_Flaeche", "Sonder_Zul_Wasserverlust", "Sonder_Oberflaeche", "Sonder_Pruefzeit"});
    addSteps("GIPrufung", {"Beruhigungszeit_Gesamt", "Start_Mbar_Beruhigung", "Start_Beruhigungszeit", "ToleranzMbar",
                           "SondeHersteller", "SondeTYP", "SondeKalibriertBis", "HoeheZulauf4040", "DurchmZulauf4040"});
    // A second group for RohrPrufung; a table may appear more than once, since each step is
    // checked by itself.
    addSteps("RohrPrufung", {"SondeHersteller", "SondeTYP", "SondeKalibriertBis", "Prufungsart_Luft"});
    addSteps("MuffenPrüfung", {"MuffenBezeichnung"});
    return steps;
}

bool exec(QSqlQuery &query, const QString &statement, QString *error)
{
    if (query.exec(statement))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

// Builds a database file next to `path` and moves it into place only when complete, so the
// build never leaves a half-written template behind.
template <typename Fill> bool writeDatabaseFile(const QString &path, QString *error, Fill fill)
{
    // Placing the temporary file in the target's directory keeps the final rename within one file
    // system.
    const QString temporary = path + QStringLiteral(".part");
    // A file left by an interrupted run would already contain tables, and CREATE TABLE without IF
    // NOT EXISTS would fail on them.
    QFile::remove(temporary);
    // A fresh UUID keeps the name from clashing with another open connection, which addDatabase()
    // would replace.
    const QString connectionName = QStringLiteral("template-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // The surrounding block ends the life of `db` and `query` before removeDatabase(), which
        // needs all users of the connection to be gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(temporary);
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // The journal mode has to be set before the transaction starts, as SQLite cannot
            // switch to or from WAL inside one. The chain stops at the first failure, so commit()
            // is reached only when fill() succeeded.
            ok = exec(query, QStringLiteral("PRAGMA journal_mode=DELETE"), error) && db.transaction() &&
                 fill(query, error) && db.commit();
            if (!ok)
                db.rollback();
            // Releases the statement before the connection is closed.
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (ok) {
        // QFile::rename() does not overwrite, so an existing target has to go first. This happens
        // only after a successful build; a failed one leaves the old file in place.
        QFile::remove(path);
        ok = QFile::rename(temporary, path);
        if (!ok && error)
            *error = QStringLiteral("cannot move %1 to %2").arg(temporary, path);
    }
    // Also covers a rename that failed, so no ".part" file is meant to remain after an error.
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

// Stops at the first table that fails and leaves the undoing to the rollback in
// writeDatabaseFile().
bool createTables(QSqlQuery &query, const QList<Table> &tables, QString *error)
{
    for (const Table &table : tables) {
        if (!exec(query, createStatement(table, false), error))
            return false;
    }
    return true;
}

} // namespace

// Ignores case, as SQLite does for column names, so "prufnorm" finds "PrufNorm". The pointer leads
// into this table's own list and is valid only while that list exists unchanged; null means no
// such column.
const Column *Table::column(const QString &columnName) const
{
    for (const Column &c : columns) {
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const QList<Table> &mainTables()
{
    static const QList<Table> tables = buildMainTables();
    return tables;
}

// Sonden gets no generated key, and SondeSN is plain TEXT without UNIQUE, so the schema itself
// permits duplicate serial numbers.
const QList<Table> &catalogueTables()
{
    // The maker delivers the catalogue with enciphered texts; the program only reads these columns.
    static const QList<Table> tables = {{QStringLiteral("Sonden"),
                                         {{QStringLiteral("SondeSN"), Text},
                                          {QStringLiteral("Hersteller"), Text},
                                          {QStringLiteral("Typ"), Text},
                                          {QStringLiteral("KalibriertAm"), Text},
                                          {QStringLiteral("KalibrierungBis"), Text}}}};
    return tables;
}

const QList<UpgradeStep> &upgradeSteps()
{
    static const QList<UpgradeStep> steps = buildUpgradeSteps();
    return steps;
}

// Compares names exactly, unlike Table::column(): "muffenpacker" gives null although
// "Muffenpacker" exists. The pointer leads into the static list and stays valid for the rest of
// the run.
const Table *mainTable(const QString &name)
{
    for (const Table &table : mainTables()) {
        if (table.name == name)
            return &table;
    }
    return nullptr;
}

// Doubles inner quotes, so a"b becomes "a""b". Quoting also lets names with umlauts or reserved
// words pass unchanged.
QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Muffenpacker, for example, gives CREATE TABLE "Muffenpacker" ("PackerID" INTEGER PRIMARY KEY
// AUTOINCREMENT, "Dimension" TEXT, "Außendimension" TEXT). The types go in unquoted, because they
// are SQL text.
QString createStatement(const Table &table, bool ifNotExists)
{
    QStringList definitions;
    for (const Column &column : table.columns)
        definitions.append(quoteIdentifier(column.name) + QLatin1Char(' ') + column.type);
    // The three values are passed to one arg() call, which replaces the markers in a single pass,
    // so a percent sign inside a name would not be taken for a marker.
    return QStringLiteral("CREATE TABLE %1%2 (%3)")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), quoteIdentifier(table.name),
             definitions.join(QStringLiteral(", ")));
}

bool writeMainTemplate(const QString &path, QString *error)
{
    return writeDatabaseFile(path, error, [](QSqlQuery &query, QString *err) {
        // The tables and both rows are written in one transaction, so the template has all of them
        // or is not produced. The ids are given as 1 because storeCompany() and
        // storeTransferMode() address exactly that row. Logo is not listed and starts as NULL.
        if (!createTables(query, mainTables(), err))
            return false;
        // The single rows that the settings window and the start-up read and update.
        return exec(query,
                    QStringLiteral("INSERT INTO \"Firmendaten\" (\"FirmenID\", \"Firma\", \"Strasse\", \"PLZ\", "
                                   "\"Ort\", \"Telefon\") VALUES (1, '', '', '', '', '')"),
                    err) &&
               exec(query,
                    QStringLiteral("INSERT INTO \"Einstellungen\" (\"EinstellungenID\", \"System\") VALUES (1, 1)"),
                    err);
    });
}

bool writeCatalogueTemplate(const QString &path, QString *error)
{
    return writeDatabaseFile(
        path, error, [](QSqlQuery &query, QString *err) { return createTables(query, catalogueTables(), err); });
}

// Can run at every start, since each step first looks at what the database really contains. It
// opens no transaction of its own, so unless the caller holds one, finished steps survive an
// interruption and the next start goes on with the rest.
void upgradeMainDatabase(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    for (const Table &table : mainTables()) {
        // Only tables marked createdAtStart are created; IF NOT EXISTS leaves an existing one as
        // it is, even when its columns differ from the list. A failure is logged and the loop goes
        // on.
        if (table.createdAtStart && !query.exec(createStatement(table, true)))
            qWarning().noquote() << "cannot create table" << table.name << query.lastError().text();
    }
    for (const UpgradeStep &step : upgradeSteps()) {
        // Read anew for every step, so the record includes columns added by earlier steps. An
        // empty record means that the table is missing.
        const QSqlRecord existing = db.record(step.table);
        if (existing.isEmpty()) {
            qWarning().noquote() << "upgrade skipped, no table" << step.table;
            continue;
        }
        if (existing.indexOf(step.column) >= 0)
            continue;
        // Neither pointer is checked: every step must name a table and column known to
        // mainTables().
        const Column *column = mainTable(step.table)->column(step.column);
        const QString statement = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                      .arg(quoteIdentifier(step.table), quoteIdentifier(step.column), column->type);
        // Existing rows hold NULL in the new column, as no default is given. For a KKAPrufung
        // without ToleranzMbar the statement is ALTER TABLE "KKAPrufung" ADD COLUMN "ToleranzMbar"
        // VARCHAR(20).
        if (!query.exec(statement))
            qWarning().noquote() << "upgrade failed:" << statement << query.lastError().text();
    }
}

} // namespace DatabaseSchema
