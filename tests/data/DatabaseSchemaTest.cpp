#include "DataTestFixture.h"

#include "data/DatabaseSchema.h"
#include "data/Databases.h"

#include <algorithm>

#include <QFile>
#include <QSqlQuery>
#include <QStringList>

namespace {

struct ExpectedTable {
    const char *name;
    const char *key;
    const char *columns; // every column but the key, blank-separated
};

// The columns the record writers, the archive and the windows use.
const ExpectedTable expectedTables[] = {
    {"WasserPrufung", "WasserID",
     "Prufnummer PrufDatum Auftragsnummer Auftragsart Auftragsdatum Prufer PrufNorm AuftragsortBezeichnung "
     "AuftragsortStrasse AuftragsortPLZ AuftragsortOrt AuftragsortAnsprechpartner AuftragsortTel AuftragsortEmail "
     "KundeID Objektart Haltungsbezeichnung_Schachtbezeichnung Anfangsbezeichnung Endbezeichnung Lage Kanalart "
     "Grundwasser MaterialRohre MaterialSchacht Baujahr Lufttemperatur Luftdruck Sonstiges Vorfullzeit "
     "NennweiteRohreTyp1 NennweiteRohreTyp2 NennweiteRohreTyp3 LangeRohreTyp1 LangeRohreTyp2 LangeRohreTyp3 "
     "FallstrangTyp1 FallstrangTyp2 FallstrangTyp3 FreispiegelbehalterJA FreispiegelBehalterDurchmesser SchachtForm "
     "SchachtDurchmesser SchachtBreite SchachtHohe SchachtEinstauhohe KonusJA KonusDurchmOben KonusDurchmUnten "
     "KonusHohe AusgleichringeJA AusgleichringeDurchmesser AusgleichringeHohe Start_Aufzeichnung "
     "Start_Mbar_Aufzeichnung Start_Beruhigungszeit Start_Mbar_Beruhigung Start_Prüfzeit Start_Mbar_Prufung "
     "Ende_Prüfzeit Ende_Mbar_Prufung Start_Temp_Prufung End_Temp_Prufung Beruhigungszeit_Gesamt Prufzeit_Gesamt "
     "PrufungAbgebrochen PrufungBestanden Wasserverlust_Gemessen WasserZugabeTatsächlich Druckabfall ToleranzMbar "
     "Messdaten_TableName AbschliessendeBemerkung AnwesendePersonen GPS_Horizontal GPS_Vertical Beschreibung_Bild1 "
     "Beschreibung_Bild2 Beschreibung_Bild3 Beschreibung_Bild4 SondeHersteller SondeTYP SondeKalibriertBis "
     "Gewaehlter_Pruefdruck Sonder_Benetzte_Flaeche Sonder_Zul_Wasserverlust Sonder_Oberflaeche Sonder_Pruefzeit "
     "Bild1 Bild2 Bild3 Bild4"},
    {"KKAPrufung", "KKAID",
     "Prufnummer PrufDatum Auftragsnummer Auftragsart Auftragsdatum Prufer PrufNorm AuftragsortBezeichnung "
     "AuftragsortStrasse AuftragsortPLZ AuftragsortOrt AuftragsortAnsprechpartner AuftragsortTel AuftragsortEmail "
     "KundeID Objektart Hersteller Typ Baujahr Vorfullzeit Sonstiges MaterialSchacht SchachtForm SchachtDurchmesser "
     "SchachtBreite SchachtHohe SchachtEinstauhohe KonusJA KonusDurchmOben KonusDurchmUnten KonusHohe "
     "ZuleitungMaterial ZuleitungLange ZuleitungNennweite Start_Aufzeichnung Start_Mbar_Aufzeichnung "
     "Start_Beruhigungszeit Start_Mbar_Beruhigung Start_Prüfzeit Start_Mbar_Prufung Ende_Prüfzeit Ende_Mbar_Prufung "
     "Start_Temp_Prufung End_Temp_Prufung Beruhigungszeit_Gesamt Prufzeit_Gesamt PrufungAbgebrochen "
     "PrufungBestanden Wasserverlust_Soll Wasserverlust_Gemessen WasserZugabeTatsächlich Druckabfall ToleranzMbar "
     "Messdaten_TableName AbschliessendeBemerkung AnwesendePersonen GPS_Horizontal GPS_Vertical Beschreibung_Bild1 "
     "Beschreibung_Bild2 Beschreibung_Bild3 Beschreibung_Bild4 SondeHersteller SondeTYP SondeKalibriertBis "
     "Bild1 Bild2 Bild3 Bild4"},
    {"GIPrufung", "GIID",
     "Prufnummer PrufDatum Auftragsnummer Auftragsart Auftragsdatum Prufer PrufNorm AuftragsortBezeichnung "
     "AuftragsortStrasse AuftragsortPLZ AuftragsortOrt AuftragsortAnsprechpartner AuftragsortTel AuftragsortEmail "
     "KundeID Objektart Hersteller Prüfzeichen Einbaustelle Komponenten Werkstoffe Baujahr Sonstiges Vorfüllzeit "
     "MitNachfüllen VisuelleBegutachtung FormEinstieg1 DurchmesserEinstieg1 BreiteEinstieg1 FormEinstieg2 "
     "DurchmesserEinstieg2 BreiteEinstieg2 FormEinstieg3 DurchmesserEinstieg3 BreiteEinstieg3 BehälterDurchmesser "
     "Behälterhöhe DeckenplatteHöhe DeckenplatteDurchmesser SchachtringHöhe KonusDurchmesserOben KonusHöhe "
     "DeckelHöhe Start_Aufzeichnung Mbar_Aufzeichnung Start_Prüfzeit Start_Mbar_Prufung Ende_Prüfzeit "
     "Ende_Mbar_Prufung Start_Temp_Prufung End_Temp_Prufung Prufzeit_Gesamt PrufungAbgebrochen PrufungBestanden "
     "Wasserverlust_Soll Wasserverlust_Ist Druckabfall ToleranzMbar Messdaten_TableName AbschliessendeBemerkung "
     "AnwesendePersonen GPS_Horizontal GPS_Vertical Beschreibung_Bild1 Beschreibung_Bild2 Beschreibung_Bild3 "
     "Beschreibung_Bild4 SondeHersteller SondeTYP SondeKalibriertBis Beruhigungszeit_Gesamt Start_Mbar_Beruhigung "
     "Start_Beruhigungszeit HoeheZulauf4040 DurchmZulauf4040 Bild1 Bild2 Bild3 Bild4"},
    {"RohrPrufung", "RohrID",
     "Prufnummer PrufDatum Auftragsnummer Auftragsart Auftragsdatum Prufer Prufnorm AuftragsortBezeichnung "
     "AuftragsortStrasse AuftragsortPLZ AuftragsortOrt AuftragsortAnsprechpartner AuftragsortTel AuftragsortEmail "
     "KundeID Objektart Haltungsbezeichnung Anfangsbezeichnung Endbezeichnung Kanalart Lage Grundwasser Baujahr "
     "Lufttemperatur Luftdruck Sonstiges2 Nennweite Lange Material PrufdruckSOLL DruckabfallSOLL "
     "BeruhigungszeitSOLL PrufzeitSOLL Bild1Text Bild2Text Bild3Text Bild4Text Messdateiname MessungStartZeit "
     "MessungEndZeit PrufungBestanden Bemerkungen MbarSonde1Start MbarSonde1End Druckverlust "
     "MessungVorbereitungsZeit VorbereitungMbar Beruhigungszeit PrufungAbgebrochen PrufzeitIST BeruhigungSTARTZeit "
     "BeruhigungStartDatum BeruhigungStartMbar AnwesendePersonen SondeHersteller SondeTYP SondeKalibriertBis "
     "Prufungsart_Luft PackerMitKern ToleranzMbar Bild1 Bild2 Bild3 Bild4"},
    {"MuffenPrüfung", nullptr,
     "RohrprüfungsNummer MuffeNr Meterzahl Vorbereitungszeit MbarVorbereitung StartBeruhigungszeit "
     "StartMbarBeruhigung StartPrüfzeit StartMbar EndPrüfzeit EndMbar PrüfungBestanden PrüfungAbgebrochen "
     "Druckverlust Beruhigungszeit_IST Prüfzeit_IST Fließrichtung MessTableName MuffenBezeichnung"},
    {"Muffenpacker", "PackerID", "Dimension Außendimension"},
    {"Kunde", "KundeID", "Name Strasse PLZ Ort Ansprechpartner Telefon email"},
    {"Prufer", "PruferID", "Name Typ"},
    {"Firmendaten", "FirmenID", "Firma Strasse PLZ Ort Telefon Logo"},
    {"Einstellungen", "EinstellungenID", "System"},
    {"Tarierung", "TarierungID",
     "Prufnummer PrufDatum Auftragsnummer Auftragsart Auftragsdatum Prufer AuftragsortBezeichnung "
     "AuftragsortStrasse AuftragsortPLZ AuftragsortOrt AuftragsortAnsprechpartner AuftragsortTel AuftragsortEmail "
     "KundeID Bezeichnung Komponenten Hersteller Werkstoffe Dichteklasse Pruefzeichen Baujahr Einbaustelle "
     "Sichtpruefung Sonstiges Dichte_Schwimmer Gewicht_Schwimmer Dichte_Leichtflussigkeit Durchm_Prufzylinder "
     "Ergebnis SondeTYP SondeKalibriertBis Sensor_Temperatur Volumen_Schwimmer"},
    {"Schaechte", "Schacht_ID",
     "Protokoll_Nr Bezeichnung Art Form Durch_Unten Breite_Unten Hoehe_Unten Einstau Konus Durch_Kon_Oben "
     "Durch_Kon_Unten Hoehe_Kon Ring Durch_Aus Hoehe_Aus benetzteflaeche messflaeche"},
};

struct ExpectedUpgrade {
    const char *table;
    const char *column;
    const char *type;
};

// The columns older main databases lack, with the types the upgrade gives them.
const ExpectedUpgrade expectedUpgrades[] = {
    {"KKAPrufung", "ToleranzMbar", "VARCHAR(20)"},
    {"KKAPrufung", "SondeHersteller", "VARCHAR(50)"},
    {"KKAPrufung", "SondeTYP", "VARCHAR(20)"},
    {"KKAPrufung", "SondeKalibriertBis", "VARCHAR(50)"},
    {"RohrPrufung", "ToleranzMbar", "VARCHAR(20)"},
    {"WasserPrufung", "ToleranzMbar", "VARCHAR(20)"},
    {"WasserPrufung", "SondeHersteller", "VARCHAR(50)"},
    {"WasserPrufung", "SondeTYP", "VARCHAR(20)"},
    {"WasserPrufung", "SondeKalibriertBis", "VARCHAR(50)"},
    {"WasserPrufung", "Gewaehlter_Pruefdruck", "INTEGER"},
    {"WasserPrufung", "Sonder_Benetzte_Flaeche", "VARCHAR(20)"},
    {"WasserPrufung", "Sonder_Zul_Wasserverlust", "VARCHAR(20)"},
    {"WasserPrufung", "Sonder_Oberflaeche", "VARCHAR(20)"},
    {"WasserPrufung", "Sonder_Pruefzeit", "VARCHAR(20)"},
    {"GIPrufung", "Beruhigungszeit_Gesamt", "VARCHAR(50)"},
    {"GIPrufung", "Start_Mbar_Beruhigung", "VARCHAR(50)"},
    {"GIPrufung", "Start_Beruhigungszeit", "VARCHAR(50)"},
    {"GIPrufung", "ToleranzMbar", "VARCHAR(20)"},
    {"GIPrufung", "SondeHersteller", "VARCHAR(50)"},
    {"GIPrufung", "SondeTYP", "VARCHAR(20)"},
    {"GIPrufung", "SondeKalibriertBis", "VARCHAR(50)"},
    {"GIPrufung", "HoeheZulauf4040", "VARCHAR(50)"},
    {"GIPrufung", "DurchmZulauf4040", "VARCHAR(50)"},
    {"RohrPrufung", "SondeHersteller", "VARCHAR(50)"},
    {"RohrPrufung", "SondeTYP", "VARCHAR(20)"},
    {"RohrPrufung", "SondeKalibriertBis", "VARCHAR(50)"},
    {"RohrPrufung", "Prufungsart_Luft", "INTEGER"},
    {"MuffenPrüfung", "MuffenBezeichnung", "VARCHAR(255)"},
};

QStringList namesOnly(const QStringList &columns)
{
    QStringList names;
    for (const QString &column : columns)
        names.append(column.section(QLatin1Char(' '), 0, 0));
    return names;
}

QString typeOf(const QSqlDatabase &db, const QString &table, const QString &column)
{
    for (const QString &entry : columnsOf(db, table)) {
        if (entry.section(QLatin1Char(' '), 0, 0) == column)
            return entry.section(QLatin1Char(' '), 1);
    }
    return QStringLiteral("<missing>");
}

QStringList masterRows(const QSqlDatabase &db)
{
    QStringList rows;
    QSqlQuery query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"), db);
    while (query.next())
        rows.append(query.value(0).toString() + '|' + query.value(1).toString() + '|' + query.value(2).toString() +
                    '|' + query.value(3).toString());
    return rows;
}

} // namespace

TEST_F(DataTest, ShippedTemplateHasEveryTableAndColumnWithItsRowsAndTypes)
{
    QSqlDatabase db = inspect(templateFile(QStringLiteral("PeloDP.db")));
    for (const ExpectedTable &table : expectedTables) {
        SCOPED_TRACE(table.name);
        const QString name = QString::fromUtf8(table.name);
        QStringList expected = QString::fromUtf8(table.columns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        expected.removeDuplicates();
        QStringList actual = namesOnly(columnsOf(db, name));
        ASSERT_FALSE(actual.isEmpty()) << "table missing";
        // Every key is an integer the database assigns; MuffenPrüfung has one of its own.
        const QString key = table.key ? QString::fromUtf8(table.key) : actual.first();
        EXPECT_EQ(actual.first(), key);
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT pk FROM pragma_table_info('%1') WHERE name = '%2'").arg(name, key))
                      .toInt(),
                  1);
        EXPECT_TRUE(typeOf(db, name, key).startsWith(QStringLiteral("INTEGER")));
        actual.removeFirst();
        EXPECT_EQ(actual, expected);
    }
    for (const char *table : {"WasserPrufung", "KKAPrufung", "GIPrufung", "RohrPrufung"}) {
        for (const char *picture : {"Bild1", "Bild2", "Bild3", "Bild4"})
            EXPECT_EQ(typeOf(db, QString::fromUtf8(table), QString::fromUtf8(picture)), QStringLiteral("BLOB"));
        EXPECT_EQ(typeOf(db, QString::fromUtf8(table), QStringLiteral("Prufnummer")), QStringLiteral("TEXT"));
    }
    EXPECT_EQ(typeOf(db, QStringLiteral("Firmendaten"), QStringLiteral("Logo")), QStringLiteral("BLOB"));
    for (const ExpectedUpgrade &upgrade : expectedUpgrades) {
        EXPECT_EQ(typeOf(db, QString::fromUtf8(upgrade.table), QString::fromUtf8(upgrade.column)),
                  QString::fromUtf8(upgrade.type))
            << upgrade.table << "." << upgrade.column;
    }

    // The one row each of company data and settings, transfer mode "USB-Konverter".
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM Firmendaten WHERE FirmenID = 1")).toInt(), 1);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT System FROM Einstellungen WHERE EinstellungenID = 1")).toInt(), 1);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM Einstellungen")).toInt(), 1);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM WasserPrufung")).toInt(), 0);
    // Names are looked up, not kept unique: two clients or testers of one name are both stored.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name IN "
                                        "('Kunde', 'Prufer')"))
                  .toInt(),
              0);
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));

    QSqlDatabase catalogue = inspect(templateFile(QStringLiteral("Sonden.db")));
    EXPECT_EQ(namesOnly(columnsOf(catalogue, QStringLiteral("Sonden"))),
              (QStringList{"SondeSN", "Hersteller", "Typ", "KalibriertAm", "KalibrierungBis"}));
    EXPECT_EQ(scalar(catalogue, QStringLiteral("SELECT count(*) FROM Sonden")).toInt(), 0);
}

TEST_F(DataTest, UpgradeGivesAnOlderDatabaseEachMissingColumnAndThenChangesNothing)
{
    connectMainFromTemplate();
    QSqlDatabase db = Databases.SQLConnection1.database();
    QSqlQuery query(db);
    // An older database: without the upgrade columns, with Tarierung holding a row, without Schaechte.
    for (const ExpectedUpgrade &upgrade : expectedUpgrades) {
        ASSERT_TRUE(query.exec(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"")
                                   .arg(QString::fromUtf8(upgrade.table), QString::fromUtf8(upgrade.column))));
    }
    ASSERT_TRUE(query.exec(QStringLiteral("DROP TABLE Schaechte")));
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO Tarierung (Prufnummer) VALUES ('T-7')")));
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO KKAPrufung (Prufnummer) VALUES ('K-1')")));
    ASSERT_EQ(typeOf(db, QStringLiteral("KKAPrufung"), QStringLiteral("ToleranzMbar")), QStringLiteral("<missing>"));

    DatabaseSchema::upgradeMainDatabase(db);

    for (const ExpectedUpgrade &upgrade : expectedUpgrades) {
        EXPECT_EQ(typeOf(db, QString::fromUtf8(upgrade.table), QString::fromUtf8(upgrade.column)),
                  QString::fromUtf8(upgrade.type))
            << upgrade.table << "." << upgrade.column;
    }
    EXPECT_EQ(namesOnly(columnsOf(db, QStringLiteral("Schaechte"))).size(), 18);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT Prufnummer FROM Tarierung")).toString(), QStringLiteral("T-7"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT Prufnummer FROM KKAPrufung")).toString(), QStringLiteral("K-1"));

    const QStringList once = masterRows(db);
    DatabaseSchema::upgradeMainDatabase(db);
    EXPECT_EQ(masterRows(db), once);
}

TEST_F(DataTest, UpgradeGivesAnOlderDatabaseWithoutTheTaringTableThatTableWithEveryColumn)
{
    connectMainFromTemplate();
    QSqlDatabase db = Databases.SQLConnection1.database();
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QStringLiteral("DROP TABLE Tarierung")));

    DatabaseSchema::upgradeMainDatabase(db);

    const ExpectedTable &taring =
        *std::find_if(std::begin(expectedTables), std::end(expectedTables),
                      [](const ExpectedTable &t) { return qstrcmp(t.name, "Tarierung") == 0; });
    const QStringList expected = QStringList{QString::fromUtf8(taring.key)} +
                                 QString::fromUtf8(taring.columns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_EQ(namesOnly(columnsOf(db, QStringLiteral("Tarierung"))), expected);
    EXPECT_TRUE(typeOf(db, QStringLiteral("Tarierung"), QStringLiteral("TarierungID")).startsWith("INTEGER"));
    // The float taring's save can write its first and last columns, and the key is assigned.
    ASSERT_TRUE(
        query.exec(QStringLiteral("INSERT INTO Tarierung (Prufnummer, Volumen_Schwimmer) VALUES ('T-1', '2,5')")));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT TarierungID FROM Tarierung WHERE Prufnummer = 'T-1'")).toInt(), 1);
}

TEST_F(DataTest, UpgradeOfADatabaseWithoutAnUpgradedTableStillUpgradesTheOthers)
{
    connectMainFromTemplate();
    QSqlDatabase db = Databases.SQLConnection1.database();
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QStringLiteral("DROP TABLE KKAPrufung")));
    ASSERT_TRUE(query.exec(QStringLiteral("ALTER TABLE \"MuffenPrüfung\" DROP COLUMN MuffenBezeichnung")));

    DatabaseSchema::upgradeMainDatabase(db);

    EXPECT_TRUE(columnsOf(db, QStringLiteral("KKAPrufung")).isEmpty());
    EXPECT_EQ(typeOf(db, QStringLiteral("MuffenPrüfung"), QStringLiteral("MuffenBezeichnung")),
              QStringLiteral("VARCHAR(255)"));
}

TEST_F(DataTest, TemplateWriterReplacesAnOldFileWhole)
{
    const QString path = home.file(QStringLiteral("PeloDP.db"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kein SQLite");
    old.close();
    QString error;
    ASSERT_TRUE(DatabaseSchema::writeMainTemplate(path, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
    QSqlDatabase db = inspect(path);
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                        "'sqlite_%'"))
                  .toInt(),
              12);
}
