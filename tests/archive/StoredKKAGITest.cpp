/*
 * Builds complete archive rows as column maps and writes them through insertRecord, so that a test
 * starts from a full stored record and varies just the columns it is about. The KKA and GI rows
 * begin with a shared set of columns, add their own and pass the result on together with the
 * caller's changes; the taring brings a full set of its own. One more helper reads a single column
 * back as text. Writing and reading both go through Databases.SQLConnection1, so that connection
 * must be open and hold the tables before the first call.
 */
#include "StoredKKAGITest.h"
#include "StoredWaterTest.h"

#include "data/Databases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Order, site and client, the run and its closing, as every kind stores them.
QMap<QString, QVariant> commonColumns()
{
    // Numbers are text with a decimal comma, and PrufungBestanden holds "-1", the text boolText
    // gives for true. Some values depend on each other: 10:10:00 to 10:40:00 is the 30:00 of
    // Prufzeit_Gesamt, and Messdaten_TableName joins the day and start of the recording. A test
    // that changes one of them has to change its partners as well to keep the record consistent.
    return {
        {"Prufnummer", "DP-17"},
        {"PrufDatum", "03.05.2024"},
        {"Auftragsnummer", "A-4711"},
        {"Auftragsart", "Abnahme"},
        {"Auftragsdatum", "02.05.2024"},
        {"Prufer", "Max Prüfer"},
        {"AuftragsortBezeichnung", "Hof Süd"},
        {"AuftragsortStrasse", "Feldweg 2"},
        {"AuftragsortPLZ", "24103"},
        {"AuftragsortOrt", "Kiel"},
        {"AuftragsortAnsprechpartner", "Frau Feld"},
        {"AuftragsortTel", "0431 1"},
        {"AuftragsortEmail", "feld@hof.example"},
        {"KundeID", "1"},
        {"Start_Aufzeichnung", "10:00:00"},
        {"Start_Beruhigungszeit", "10:00:05"},
        {"Start_Mbar_Beruhigung", "150,10"},
        {"Start_Prüfzeit", "10:10:00"},
        {"Ende_Prüfzeit", "10:40:00"},
        {"Start_Temp_Prufung", "12,5"},
        {"End_Temp_Prufung", "12,4"},
        {"Prufzeit_Gesamt", "30:00"},
        {"PrufungAbgebrochen", "0"},
        {"PrufungBestanden", "-1"},
        {"Messdaten_TableName", "03-05-2024_10:00:00"},
        {"AbschliessendeBemerkung", "dicht"},
        {"AnwesendePersonen", "Herr Hof"},
        {"GPS_Horizontal", "54,32"},
        {"GPS_Vertical", "10,13"},
        {"Beschreibung_Bild1", "Zulauf"},
        {"SondeHersteller", "KELLER"},
        {"SondeTYP", "PAA-36XW"},
        {"SondeKalibriertBis", "18.12.2026"},
    };
}

} // namespace

QString storeKKATest(const QMap<QString, QVariant> &changes)
{
    QMap<QString, QVariant> columns = commonColumns();
    // Inserting a map overwrites keys that are already there, so a column listed in both sets
    // would take the value given here. Druckabfall follows from the two test pressures: 149,50 -
    // 149,00 = 0,5. KonusJA "1" belongs to the "no cone" of the header, so it does not read like
    // the "-1" of a yes.
    columns.insert({
        {"PrufNorm", "1"},
        {"Objektart", "Kleinkläranlage"},
        {"Hersteller", "Klärtec"},
        {"Typ", "KT 8"},
        {"MaterialSchacht", "1"},
        {"Baujahr", "2001"},
        {"Sonstiges", "keine"},
        {"Vorfullzeit", "1"},
        {"SchachtForm", "0"},
        {"SchachtDurchmesser", "2000"},
        {"SchachtBreite", ""},
        {"SchachtHohe", "1500"},
        {"SchachtEinstauhohe", "1500"},
        {"KonusJA", "1"},
        {"ZuleitungMaterial", "KG"},
        {"ZuleitungLange", ""},
        {"ZuleitungNennweite", ""},
        {"Start_Mbar_Aufzeichnung", "150,20"},
        {"Start_Mbar_Prufung", "149,50"},
        {"Ende_Mbar_Prufung", "149,00"},
        {"Beruhigungszeit_Gesamt", "10:00"},
        {"Wasserverlust_Soll", "0,13"},
        {"Wasserverlust_Gemessen", "1,57"},
        {"WasserZugabeTatsächlich", "1,6"},
        {"Druckabfall", "0,5"},
        {"ToleranzMbar", "0,4"},
    });
    // The changes travel separately because insertRecord applies them last; that is what lets them
    // win over both column sets.
    return insertRecord(QStringLiteral("KKAPrufung"), columns, changes);
}

QString storeGITest(const QMap<QString, QVariant> &changes)
{
    QMap<QString, QVariant> columns = commonColumns();
    // FormEinstieg1 "0" is the round opening of 800 mm; "-1" in the other two says that no form is
    // chosen, which leaves the record with one opening. MitNachfüllen "1" is the "without
    // refilling" of the header. Druckabfall is again the difference of the pressures, 50,00 -
    // 49,50.
    columns.insert({
        {"PrufNorm", "0"},
        {"Objektart", "Abscheider"},
        {"Hersteller", "Sepa"},
        {"Prüfzeichen", "Z-54.1"},
        {"Einbaustelle", "Hof"},
        {"Komponenten", "Schlammfang"},
        {"Werkstoffe", "Beton"},
        {"Baujahr", "2003"},
        {"Sonstiges", "keine"},
        {"Vorfüllzeit", "1"},
        {"MitNachfüllen", "1"},
        {"VisuelleBegutachtung", "ohne Befund"},
        {"FormEinstieg1", "0"},
        {"DurchmesserEinstieg1", "800"},
        {"FormEinstieg2", "-1"},
        {"FormEinstieg3", "-1"},
        {"Mbar_Aufzeichnung", "50,30"},
        {"Start_Mbar_Prufung", "50,00"},
        {"Ende_Mbar_Prufung", "49,50"},
        {"Beruhigungszeit_Gesamt", "10:00"},
        {"Wasserverlust_Soll", "0,025"},
        {"Wasserverlust_Ist", "0,256"},
        {"Druckabfall", "0,5"},
        {"ToleranzMbar", "0,8"},
    });
    return insertRecord(QStringLiteral("GIPrufung"), columns, changes);
}

QString storedColumn(const QString &table, const QString &keyColumn, const QString &key, const QString &column)
{
    QSqlQuery query(Databases.SQLConnection1.database());
    // Names of tables and columns cannot be bound, so they are put into the text, and only the key
    // is a bound value. The column is quoted because some names hold umlauts, such as
    // "Start_Prüfzeit".
    query.prepare(QStringLiteral("SELECT \"%1\" FROM %2 WHERE %3 = ?").arg(column, table, keyColumn));
    query.addBindValue(key);
    // A result stands before its first row until next() is called. A failed query and a missing
    // row give the same marker, which a test can tell from a stored text; a stored NULL comes back
    // as an empty text instead.
    if (!query.exec() || !query.next())
        return QStringLiteral("<no row>");
    return query.value(0).toString();
}

QString storeTaring(const QMap<QString, QVariant> &changes)
{
    // Not based on commonColumns, since a taring has no run, pressures or series. Unlike the
    // tests, several values here carry their unit in the text. They agree with each other:
    // 5654,867 g at 0,800 g/ml is 7068,58 ml, rounded to the 7069 ml of Volumen_Schwimmer.
    const QMap<QString, QVariant> columns = {
        {"Prufnummer", "DP-17"},
        {"PrufDatum", "03.05.2021"},
        {"Auftragsnummer", "A-4711"},
        {"Auftragsart", "Wartung"},
        {"Auftragsdatum", "02.05.2021"},
        {"Prufer", "Max Prüfer"},
        {"AuftragsortBezeichnung", "Tankstelle Ost"},
        {"AuftragsortStrasse", "Ringstraße 9"},
        {"AuftragsortPLZ", "24103"},
        {"AuftragsortOrt", "Kiel"},
        {"AuftragsortTel", "0431 9"},
        {"KundeID", "1"},
        {"Bezeichnung", "Koaleszenz 3"},
        {"Komponenten", "Schwimmer"},
        {"Hersteller", "Sepa"},
        {"Werkstoffe", "PE"},
        {"Dichteklasse", "<0,85"},
        {"Pruefzeichen", "Z-54.6"},
        {"Baujahr", "2010"},
        {"Einbaustelle", "Hof"},
        {"Sichtpruefung", "sauber"},
        {"Sonstiges", "keine"},
        {"Dichte_Schwimmer", "0,800 g/ml"},
        {"Gewicht_Schwimmer", "5654,867 g"},
        {"Dichte_Leichtflussigkeit", "<0,85"},
        {"Durchm_Prufzylinder", "600"},
        {"Ergebnis", "Schwimmerdichte OK"},
        {"SondeTYP", "PAA-36XW"},
        {"SondeKalibriertBis", "18.12.2026"},
        {"Sensor_Temperatur", "12,3 °C"},
        {"Volumen_Schwimmer", "7069 ml"},
    };
    return insertRecord(QStringLiteral("Tarierung"), columns, changes);
}
