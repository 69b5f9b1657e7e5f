/*
 * Writes records straight into the database for the archive tests and reads single columns back.
 * insertRecord is the base: it merges the caller's changes into a set of columns, builds the
 * INSERT from the merged map and returns the new key, which the reading helpers then take to find
 * the row. storeClient writes its statement itself, and jpeg supplies picture bytes for tests that
 * need a photo. Database access shares Databases.SQLConnection1, which has to be open with its
 * tables in place.
 */
#include "StoredWaterTest.h"

#include "data/Databases.h"

#include <QBuffer>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

// `columns` is taken by value, so the merge works on a copy and the caller's map stays as it was.
// `changes` is walked completely: a known key gets the new value, an unknown one becomes an extra
// column of the INSERT.
QString insertRecord(const QString &table, QMap<QString, QVariant> columns, const QMap<QString, QVariant> &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        columns.insert(it.key(), it.value());
    QStringList names;
    QStringList marks;
    // Names and marks are collected in the key order of the map. The loop that binds the values
    // walks the same unchanged map, so the nth value meets the nth name; changing the map between
    // the two loops would put values into the wrong columns.
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names << QLatin1Char('"') + it.key() + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    QSqlQuery query(Databases.SQLConnection1.database());
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns a QString. A failure is recorded with the database's message and the
    // function carries on.
    EXPECT_TRUE(query.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                  .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
        << query.lastError().text().toStdString();
    // as_const keeps the loop on const iterators, so the map is not detached for a mere read.
    for (const QVariant &value : std::as_const(columns))
        query.addBindValue(value);
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    // Has to be asked of the query that ran the INSERT, after exec().
    return query.lastInsertId().toString();
}

QString storeWaterTest(const QMap<QString, QVariant> &changes)
{
    // A record whose parts agree: the test runs 30:00 from 10:10:00 to 10:40:00, and the pressure
    // falls by 149,50 - 149,00 = 0,5. KundeID "1" is just a value here, as no client is stored
    // along with it; a test that needs the client stores one with storeClient and passes its key
    // in `changes` if it is not 1.
    QMap<QString, QVariant> columns = {
        {"Prufnummer", "DP-17"},
        {"PrufDatum", "03.05.2024"},
        {"Auftragsnummer", "A-4711"},
        {"Auftragsart", "Abnahme"},
        {"Auftragsdatum", "02.05.2024"},
        {"Prufer", "Max Prüfer"},
        {"PrufNorm", "2"},
        {"AuftragsortBezeichnung", "Hafen Nord"},
        {"AuftragsortStrasse", "Kaistraße 5"},
        {"AuftragsortPLZ", "20457"},
        {"AuftragsortOrt", "Hamburg"},
        {"AuftragsortAnsprechpartner", "Frau Kai"},
        {"AuftragsortTel", "040 1"},
        {"AuftragsortEmail", "kai@hafen.example"},
        {"KundeID", "1"},
        {"Objektart", "Schacht"},
        {"Haltungsbezeichnung_Schachtbezeichnung", "S 12"},
        {"Anfangsbezeichnung", ""},
        {"Endbezeichnung", ""},
        {"Lage", "Straße"},
        {"Kanalart", "0"},
        {"Grundwasser", "1"},
        {"MaterialRohre", ""},
        {"MaterialSchacht", "Beton"},
        {"Baujahr", "1999"},
        {"Lufttemperatur", "18"},
        {"Luftdruck", "1013"},
        {"Sonstiges", "keine"},
        {"Vorfullzeit", "1"},
        {"FallstrangTyp1", "0"},
        {"FallstrangTyp2", "0"},
        {"FallstrangTyp3", "0"},
        {"FreispiegelbehalterJA", "-1"},
        {"SchachtForm", "0"},
        {"SchachtDurchmesser", "1000"},
        {"SchachtHohe", "1500"},
        {"SchachtEinstauhohe", "1500"},
        {"KonusJA", "1"},
        {"AusgleichringeJA", "1"},
        {"Start_Aufzeichnung", "10:00:00"},
        {"Start_Mbar_Aufzeichnung", "150,20"},
        {"Start_Beruhigungszeit", "10:00:05"},
        {"Start_Mbar_Beruhigung", "150,10"},
        {"Start_Prüfzeit", "10:10:00"},
        {"Start_Mbar_Prufung", "149,50"},
        {"Ende_Prüfzeit", "10:40:00"},
        {"Ende_Mbar_Prufung", "149,00"},
        {"Start_Temp_Prufung", "12,5"},
        {"End_Temp_Prufung", "12,4"},
        {"Beruhigungszeit_Gesamt", "10:00"},
        {"Prufzeit_Gesamt", "30:00"},
        {"PrufungAbgebrochen", "0"},
        {"PrufungBestanden", "-1"},
        {"Wasserverlust_Gemessen", "0,123"},
        {"WasserZugabeTatsächlich", "0,12"},
        {"Druckabfall", "0,5"},
        {"ToleranzMbar", "9,99"},
        {"Messdaten_TableName", "03-05-2024_10:00:00"},
        {"AbschliessendeBemerkung", "dicht"},
        {"AnwesendePersonen", "Herr Hafen"},
        {"GPS_Horizontal", "53,54"},
        {"GPS_Vertical", "9,98"},
        {"Beschreibung_Bild1", "Zulauf"},
        {"Beschreibung_Bild2", ""},
        {"Beschreibung_Bild3", ""},
        {"Beschreibung_Bild4", ""},
        {"SondeHersteller", "KELLER"},
        {"SondeTYP", "PAA-36XW"},
        {"SondeKalibriertBis", "18.12.2026"},
    };
    return insertRecord(QStringLiteral("WasserPrufung"), columns, changes);
}

QString storeClient(const QString &name, const QString &street)
{
    QSqlQuery query(Databases.SQLConnection1.database());
    // Name and street vary; the other columns are fixed in the statement, so two clients stored
    // here differ in those two alone. The two marks are filled in the order of the calls below,
    // name first.
    query.prepare(QStringLiteral("INSERT INTO Kunde (Name, Strasse, PLZ, Ort, Ansprechpartner, Telefon, email) "
                                 "VALUES (?, ?, '20095', 'Hamburg', 'Herr Lot', '040 2', 'lot@example.org')"));
    query.addBindValue(name);
    query.addBindValue(street);
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    return query.lastInsertId().toString();
}

QString storedWaterColumn(const QString &key, const QString &column)
{
    QSqlQuery query(Databases.SQLConnection1.database());
    query.prepare(QStringLiteral("SELECT \"%1\" FROM WasserPrufung WHERE WasserID = ?").arg(column));
    query.addBindValue(key);
    // As in storedColumn, the marker stands for a failed query as well as for an unknown key.
    if (!query.exec() || !query.next())
        return QStringLiteral("<no row>");
    return query.value(0).toString();
}

QByteArray jpeg(const QColor &colour, QSize size)
{
    // 32-bit RGB without transparency, which JPEG could not hold anyway.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, since a buffer has no file name to take it from. JPEG is lossy,
    // so a test that decodes the bytes should compare colours with some tolerance.
    image.save(&buffer, "JPEG");
    return bytes;
}
