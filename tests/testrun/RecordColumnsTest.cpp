// Every column of the three record tables, single-probe and per probe, against lists written
// from the description of the records (not from the writer's tables).
#include "RecordTestFixture.h"

#include "common/SharedState.h"
#include "data/SettingsFile.h"

#include <QFile>
#include <QSet>

namespace {

// An entry names a column, then the value expected in a single-probe row, then the value expected
// in probe 3's row of a four-probe run. "same" repeats the single value and "none" means the
// column stays NULL. The report number is the one text here that differs per probe: DP-17 becomes
// DP-17-3.
QList<ColumnCase> orderCases()
{
    // KundeID comes from the customer lookup that RecordColumns::SetUp leaves behind, not from an
    // input field, so it is written as the literal 7.
    return {
        {"Prufnummer", lit("DP-17"), lit("DP-17-3")},
        {"PrufDatum", day("EditPrüfdatum"), same},
        {"Auftragsnummer", txt("EditAuftragsnummer"), same},
        {"Auftragsart", txt("EditAuftragsArt"), same},
        {"Auftragsdatum", day("EditAuftragsDatum"), same},
        {"Prufer", txt("ComboPrüfer"), same},
        {"PrufNorm", idx("ComboPrüfnorm"), same},
        {"AuftragsortBezeichnung", txt("EditStandortBezeichnung"), same},
        {"AuftragsortStrasse", txt("EditStandortStrasse"), same},
        {"AuftragsortPLZ", txt("EditStandortPLZ"), same},
        {"AuftragsortOrt", txt("EditStandortOrt"), same},
        {"AuftragsortAnsprechpartner", txt("EditStandortAnsprechpartner"), same},
        {"AuftragsortTel", txt("EditStandortTelefon"), same},
        {"AuftragsortEmail", txt("EditStandortEmail"), same},
        {"KundeID", lit("7"), same},
    };
}

// Probe 3's values come from separate controls whose names end in 3. Since fillFields derives a
// control's content from its name, a writer that read probe 1's control for probe 3 would store a
// different value.
QList<ColumnCase> shaftCases()
{
    // With "idx" the stored value is the selected position, computed by indexFor from the name:
    // ComboForm gives 12 and ComboForm3 gives 63.
    return {
        {"SchachtForm", idx("ComboForm"), idx("ComboForm3")},
        {"SchachtDurchmesser", txt("EditSchachtDurchmesser"), txt("EditSchachtDurchmesser3")},
        {"SchachtBreite", txt("EditSchachtBreite"), txt("EditSchachtBreite3")},
        {"SchachtHohe", txt("EditSchachthöhe"), txt("EditSchachthöhe3")},
        {"SchachtEinstauhohe", txt("EditSchachtEinstauhöhe"), txt("EditSchachtEinstauhöhe3")},
        {"KonusJA", idx("ComboKonus"), idx("ComboKonus3")},
        {"KonusDurchmOben", txt("EditKonusOben"), txt("EditKonusOben3")},
        {"KonusDurchmUnten", txt("EditKonusUnten"), txt("EditKonusUnten3")},
        {"KonusHohe", txt("EditKonusHöhe"), txt("EditKonusHöhe3")},
    };
}

// Kept apart from runCases because the separator record shares these six columns but not the
// recording and settling columns around them.
QList<ColumnCase> testPhaseCases()
{
    // The clock times are held once in TestRun, hence "same", while pressures and temperatures are
    // held per probe. The fixture builds temperatures from the probe number, so probe 1 has 11,1
    // and probe 3 has 13,1.
    return {
        {"Start_Prüfzeit", lit("08:10:00"), same},        {"Start_Mbar_Prufung", lit("152"), lit("160,25")},
        {"Ende_Prüfzeit", lit("08:40:00"), same},         {"Ende_Mbar_Prufung", lit("150,5"), lit("160")},
        {"Start_Temp_Prufung", lit("11,1"), lit("13,1")}, {"End_Temp_Prufung", lit("11,4"), lit("13,4")},
    };
}

// Recording, settling, test phase and verdict of the water and small-plant records.
QList<ColumnCase> runCases()
{
    // The two recording pressures follow the fixture's pattern 10n,00 and the settling pressures
    // 15n,00, where n is the probe number: 101,00 and 103,00, 151,00 and 153,00.
    QList<ColumnCase> c = {
        {"Start_Aufzeichnung", lit("08:00:00"), same},
        {"Start_Mbar_Aufzeichnung", lit("101,00"), lit("103,00")},
        {"Start_Beruhigungszeit", lit("08:05:00"), same},
        {"Start_Mbar_Beruhigung", lit("151,00"), lit("153,00")},
    };
    c += testPhaseCases();
    // Truth values are stored as -1 for true and 0 for false. The abort flag belongs to the whole
    // run, so it is -1 in both rows; the verdict belongs to the probe, and the fixture lets only
    // probe 1 pass.
    c += {
        {"Beruhigungszeit_Gesamt", txt("EditBeruhigungszeitIST"), txt("EditBeruhigungszeit3")},
        {"Prufzeit_Gesamt", txt("EditPrüfzeitIST"), txt("EditPrüfzeit3")},
        {"PrufungAbgebrochen", lit("-1"), same},
        {"PrufungBestanden", lit("-1"), lit("0")},
    };
    return c;
}

// Shared by all three record kinds. The control names must stay letter for letter as they are,
// uneven spellings such as EditTyp1 and EditTYp3 included, because the name itself is the text
// expected in the column.
QList<ColumnCase> closingCases()
{
    // The measurement table is named per probe, and the fixture gives probe 1 a name without the
    // _Sonde suffix. The GPS position is held once for the run, so both rows carry the same one.
    return {
        {"Messdaten_TableName", lit("17-12-2026_08:00:00"), lit("17-12-2026_08:00:00_Sonde3")},
        {"AbschliessendeBemerkung", txt("EditBemerkung"), txt("EditAbschließendeBemerkung3")},
        {"AnwesendePersonen", txt("EditAnwesendePersonen"), txt("EditAnwesendePersonen3")},
        {"GPS_Horizontal", lit("52,5200"), same},
        {"GPS_Vertical", lit("13,4050"), same},
        {"Beschreibung_Bild1", txt("EditBemerkungFoto1"), txt("EditBildBemerkungSonde3_1")},
        {"Beschreibung_Bild2", txt("EditBemerkungFoto2"), txt("EditBildBemerkungSonde3_2")},
        {"Beschreibung_Bild3", txt("EditBemerkungFoto3"), txt("EditBildBemerkungSonde3_3")},
        {"Beschreibung_Bild4", txt("EditBemerkungFoto4"), txt("EditBildBemerkungSonde3_4")},
        // The probe of the row, as the probe information window spells its controls.
        {"SondeHersteller", txt("Sonden_Form.EditHesrteller1"), txt("Sonden_Form.EditHersteller3")},
        {"SondeTYP", txt("Sonden_Form.EditTyp1"), txt("Sonden_Form.EditTYp3")},
        {"SondeKalibriertBis", txt("Sonden_Form.EditGueltig1"), txt("Sonden_Form.EditGueltig3")},
    };
}

// Adds up to 87 entries, 15 of them from orderCases. The order of entries does not matter, as the
// tests look columns up by name, but a change in their number must be carried over to Kinds.
QList<ColumnCase> waterCases()
{
    QList<ColumnCase> c = orderCases();
    // Pipe and downpipe details as well as the start and end designations are "same": a four-probe
    // run repeats the single-probe controls for them. MaterialSchacht is expected as text here,
    // whereas the small-plant record stores the position.
    c += {
        {"Objektart", txt("EditObjektart"), txt("EditObjektart3")},
        {"Haltungsbezeichnung_Schachtbezeichnung", txt("EditHaltungsbezeichnung"), txt("EditHaltungsbezeichnung3")},
        {"Anfangsbezeichnung", txt("EditAnfangsbezeichnung"), same},
        {"Endbezeichnung", txt("EditEndbezeichnung"), same},
        {"Lage", txt("EditLage"), txt("EditLage3")},
        {"Kanalart", idx("ComboKanalart"), idx("ComboKanalart3")},
        {"Grundwasser", idx("ComboGrundwasser"), idx("ComboGrundwasser3")},
        {"MaterialRohre", txt("ComboMaterialRohre"), same},
        {"MaterialSchacht", txt("ComboMaterialSchacht"), txt("ComboMaterialSchacht3")},
        {"Baujahr", txt("EditBaujahr"), txt("EditBaujahr3")},
        {"Lufttemperatur", txt("EditLufttemperatur"), txt("EditLufttemperatur3")},
        {"Luftdruck", txt("EditLuftdruck"), txt("EditLuftdruck3")},
        {"Sonstiges", txt("EditSonstiges"), txt("EditSonstiges3")},
        {"Vorfullzeit", idx("ComboVorfüllzeit"), idx("ComboVorfüllzeit3")},
        {"NennweiteRohreTyp1", txt("EditNennweiteTyp1"), same},
        {"NennweiteRohreTyp2", txt("EditNennweiteTyp2"), same},
        {"NennweiteRohreTyp3", txt("EditNennweiteTyp3"), same},
        {"LangeRohreTyp1", txt("EditLängeTyp1"), same},
        {"LangeRohreTyp2", txt("EditLängeTyp2"), same},
        {"LangeRohreTyp3", txt("EditLängeTyp3"), same},
        {"FallstrangTyp1", txt("EditFallsträngeTyp1"), same},
        {"FallstrangTyp2", txt("EditFallsträngeTyp2"), same},
        {"FallstrangTyp3", txt("EditFallsträngeTyp3"), same},
        {"FreispiegelbehalterJA", idx("ComboMessungFreispiegelbehälter"), same},
        {"FreispiegelBehalterDurchmesser", txt("EditDurchmesserFreispiegelBehälter"), same},
    };
    c += shaftCases();
    c += {
        {"AusgleichringeJA", idx("ComboAusgleichringe"), idx("ComboAusgleichringe3")},
        {"AusgleichringeDurchmesser", txt("EditAusgleichringeDurchmesser"), txt("EditAusgleichringeDurchmesser3")},
        {"AusgleichringeHohe", txt("EditAusgleichringeHöhe"), txt("EditAusgleichringeHöhe3")},
    };
    c += runCases();
    // The losses are rounded to three decimals: 12.3456 gives 12,346 and 0.2468 gives 0,247. The
    // drop is start minus end pressure, 152 - 150,5 = 1,5 for probe 1 and 160,25 - 160 = 0,25 for
    // probe 3.
    c += {
        {"Wasserverlust_Gemessen", lit("12,346"), lit("0,247")},
        {"WasserZugabeTatsächlich", txt("WasserzugabeFORM.EditWasserzugabe"),
         txt("WasserzugabeMehrSondenFORM.EditWasserzugabe3")},
        {"Druckabfall", lit("1,5"), lit("0,25")},
        {"ToleranzMbar", lit("0,5"), lit("2,25")},
    };
    c += closingCases();
    // These five columns are filled in a single-probe row only, which is why the per-probe count
    // is 82 and not 87.
    c += {
        {"Gewaehlter_Pruefdruck", idx("ComboPruefdruck"), none},
        {"Sonder_Benetzte_Flaeche", txt("FreieEingabeWasserForm.EditBenetzteFläche"), none},
        {"Sonder_Zul_Wasserverlust", txt("FreieEingabeWasserForm.EditZulWasserverlust"), none},
        {"Sonder_Oberflaeche", txt("FreieEingabeWasserForm.EditMessoberfläche"), none},
        {"Sonder_Pruefzeit", txt("FreieEingabeWasserForm.EditPrüfzeit"), none},
    };
    return c;
}

// No entry is "none" here, so a single-probe row and a per-probe row fill the same 65 columns.
QList<ColumnCase> smallPlantCases()
{
    QList<ColumnCase> c = orderCases();
    c += {
        {"Objektart", txt("EditObjektart"), txt("EditObjektart3")},
        {"Hersteller", txt("EditHersteller"), txt("EditHersteller3")},
        {"Typ", txt("EditTyp"), txt("EditTyp3")},
        {"Baujahr", txt("EditBaujahr"), txt("EditBaujahr3")},
        {"Vorfullzeit", idx("ComboVorfüllzeit"), idx("ComboVorfüllzeit3")},
        {"Sonstiges", txt("EditSonstiges"), txt("EditSonstiges3")},
        {"MaterialSchacht", idx("ComboMaterialSchacht"), idx("ComboMaterialSchacht3")},
    };
    c += shaftCases();
    c += {
        {"ZuleitungMaterial", txt("ComboMaterialZuleitung"), txt("ComboMaterialZuleitung3")},
        {"ZuleitungLange", txt("EditLängeZuleitung"), txt("EditLängeZuleitung3")},
        {"ZuleitungNennweite", txt("EditZuleitungNennweite"), txt("EditZuleitungNennweite3")},
    };
    c += runCases();
    // Decimals depend on the column and on the kind of row. The single-probe row rounds the
    // measured loss to two places, 12.3456 to 12,35, while probe 3 keeps three, 0.2468 to 0,247.
    // The allowed loss has two places in both: 0,46 and 1,50.
    c += {
        {"Wasserverlust_Soll", lit("0,46"), lit("1,50")},
        {"Wasserverlust_Gemessen", lit("12,35"), lit("0,247")},
        {"WasserZugabeTatsächlich", txt("WasserzugabeFORM.EditWasserzugabe"),
         txt("WasserzugabeMehrSondenFORM.EditWasserzugabe3")},
        {"Druckabfall", lit("1,5"), lit("0,25")},
        {"ToleranzMbar", lit("0,5"), lit("2,25")},
    };
    c += closingCases();
    return c;
}

// Cannot reuse runCases: the recording pressure column is called Mbar_Aufzeichnung here, and the
// settling columns are filled in a single-probe row only.
QList<ColumnCase> separatorCases()
{
    QList<ColumnCase> c = orderCases();
    // Several columns carry umlauts that the other two tables write without, such as Vorfüllzeit
    // against Vorfullzeit. Entry controls already end in their own number, so the probe number
    // follows an underscore: ComboEinstieg1 becomes ComboEinstieg1_3.
    c += {
        {"Objektart", txt("EditObjektart"), txt("EditObjektart3")},
        {"Hersteller", txt("EditHersteller"), txt("EditHersteller3")},
        {"Prüfzeichen", txt("EditPrüfzeichen"), txt("EditPrüfzeichen3")},
        {"Einbaustelle", txt("EditEinbaustelle"), txt("EditEinbaustelle3")},
        {"Komponenten", txt("EditKomponenten"), txt("EditKomponenten3")},
        {"Werkstoffe", txt("EditWerkstoffe"), txt("EditWerkstoffe3")},
        {"Baujahr", txt("EditBaujahr"), txt("EditBaujahr3")},
        {"Sonstiges", txt("EditSonstiges"), txt("EditSonstiges3")},
        {"Vorfüllzeit", idx("ComboVorfüllzeit"), idx("ComboVorfüllzeit3")},
        {"MitNachfüllen", idx("ComboMitNachfüllen"), idx("ComboMitNachfüllen3")},
        {"VisuelleBegutachtung", txt("EditVisuelleBegutachtung"), txt("EditVisuelleBegutachtung3")},
        {"FormEinstieg1", idx("ComboEinstieg1"), idx("ComboEinstieg1_3")},
        {"DurchmesserEinstieg1", txt("EditDurchmesserEinstieg1"), txt("EditDurchmesserEinstieg1_3")},
        {"BreiteEinstieg1", txt("EditBreiteEinstieg1"), txt("EditBreiteEinstieg1_3")},
        {"FormEinstieg2", idx("ComboEinstieg2"), idx("ComboEinstieg2_3")},
        {"DurchmesserEinstieg2", txt("EditDurchmesserEinstieg2"), txt("EditDurchmesserEinstieg2_3")},
        {"BreiteEinstieg2", txt("EditBreiteEinstieg2"), txt("EditBreiteEinstieg2_3")},
        {"FormEinstieg3", idx("ComboEinstieg3"), idx("ComboEinstieg3_3")},
        {"DurchmesserEinstieg3", txt("EditDurchmesserEinstieg3"), txt("EditDurchmesserEinstieg3_3")},
        {"BreiteEinstieg3", txt("EditBreiteEinstieg3"), txt("EditBreiteEinstieg3_3")},
        {"BehälterDurchmesser", txt("EditBehälterDurchmesser"), txt("EditBehälterDurchmesser3")},
        {"Behälterhöhe", txt("EditBehälterHöhe"), txt("EditBehälterHöhe3")},
        {"DeckenplatteHöhe", txt("EditDeckenplatteHöhe"), txt("EditDeckenplatteHöhe3")},
        {"DeckenplatteDurchmesser", txt("EditDeckenplatteDurchmesser"), txt("EditDeckenplatteDurchmesser3")},
        {"SchachtringHöhe", txt("EditSchachtringHöhe"), txt("EditSchachtringHöhe3")},
        {"KonusDurchmesserOben", txt("EditKonusOben"), txt("EditKonusOben3")},
        {"KonusHöhe", txt("EditKonusHöhe"), txt("EditKonusHöhe3")},
        {"DeckelHöhe", txt("EditDeckelhöhe"), txt("EditDeckelhöhe3")},
        {"Start_Aufzeichnung", lit("08:00:00"), same},
        {"Mbar_Aufzeichnung", lit("101,00"), lit("103,00")},
    };
    c += testPhaseCases();
    // Unlike the small-plant record, the allowed loss has three decimals here: 0.456 gives 0,456
    // and 1.5 gives 1,500. The tolerance is 0,5 in the single-probe row but padded to 2,250 in
    // probe 3's.
    c += {
        {"Prufzeit_Gesamt", txt("EditPrüfzeitIST"), txt("EditPrüfzeit3")},
        {"PrufungAbgebrochen", lit("-1"), same},
        {"PrufungBestanden", lit("-1"), lit("0")},
        {"Wasserverlust_Soll", lit("0,456"), lit("1,500")},
        {"Wasserverlust_Ist", lit("12,346"), lit("0,247")},
        {"Druckabfall", lit("1,5"), lit("0,25")},
        {"ToleranzMbar", lit("0,5"), lit("2,250")},
    };
    c += closingCases();
    // Filled in a single-probe row only, which takes the per-probe count from 75 to 70. The total
    // settling time is expected from TestRun.SettlingTimeActual, not from an input field as in
    // runCases.
    c += {
        {"Beruhigungszeit_Gesamt", lit("05:00"), none},
        {"Start_Mbar_Beruhigung", lit("151,00"), none},
        {"Start_Beruhigungszeit", lit("08:05:00"), none},
        {"HoeheZulauf4040", txt("EditHoeheZulaufSchachtaufbau"), none},
        {"DurchmZulauf4040", txt("EditDurchmZulaufSchachtaufbau"), none},
    };
    return c;
}

// The columns an update in place rewrites, with the value the filled window gives them.
QList<ColumnCase> updateHead()
{
    // The third value is unused in the update lists, because the update test reads only the
    // single-probe one. Report number, test date and test standard are left out on purpose of the
    // check: a column not listed must keep its old text.
    return {
        {"Auftragsnummer", txt("EditAuftragsnummer"), none},
        {"Auftragsdatum", day("EditAuftragsDatum"), none},
        {"Auftragsart", txt("EditAuftragsArt"), none},
        {"Prufer", txt("ComboPrüfer"), none},
        {"AuftragsortBezeichnung", txt("EditStandortBezeichnung"), none},
        {"AuftragsortStrasse", txt("EditStandortStrasse"), none},
        {"AuftragsortPLZ", txt("EditStandortPLZ"), none},
        {"AuftragsortOrt", txt("EditStandortOrt"), none},
        {"AuftragsortAnsprechpartner", txt("EditStandortAnsprechpartner"), none},
        {"AuftragsortTel", txt("EditStandortTelefon"), none},
        {"AuftragsortEmail", txt("EditStandortEmail"), none},
        {"KundeID", lit("7"), none},
        {"Objektart", txt("EditObjektart"), none},
    };
}

// Takes the list by value, so the caller's copy is unaffected, and returns it with the photo
// captions added. The closing flag decides whether the remark and the persons present count as
// rewritten too.
QList<ColumnCase> captionsAnd(QList<ColumnCase> cases, bool closing)
{
    cases += {
        {"Beschreibung_Bild1", txt("EditBemerkungFoto1"), none},
        {"Beschreibung_Bild2", txt("EditBemerkungFoto2"), none},
        {"Beschreibung_Bild3", txt("EditBemerkungFoto3"), none},
        {"Beschreibung_Bild4", txt("EditBemerkungFoto4"), none},
    };
    if (closing) {
        cases += {
            {"AbschliessendeBemerkung", txt("EditBemerkung"), none},
            {"AnwesendePersonen", txt("EditAnwesendePersonen"), none},
        };
    }
    return cases;
}

// Measured values, shaft dimensions and materials do not appear, so the update test demands that
// they survive unchanged.
QList<ColumnCase> waterUpdate()
{
    QList<ColumnCase> c = updateHead();
    c += {
        {"Haltungsbezeichnung_Schachtbezeichnung", txt("EditHaltungsbezeichnung"), none},
        {"Anfangsbezeichnung", txt("EditAnfangsbezeichnung"), none},
        {"Endbezeichnung", txt("EditEndbezeichnung"), none},
        {"Lage", txt("EditLage"), none},
        {"Kanalart", idx("ComboKanalart"), none},
        {"Grundwasser", idx("ComboGrundwasser"), none},
        {"Baujahr", txt("EditBaujahr"), none},
        {"Lufttemperatur", txt("EditLufttemperatur"), none},
        {"Luftdruck", txt("EditLuftdruck"), none},
        {"Sonstiges", txt("EditSonstiges"), none},
        {"Vorfullzeit", idx("ComboVorfüllzeit"), none},
    };
    // The closing remark and the persons present keep their stored text.
    return captionsAnd(c, false);
}

// Far shorter than smallPlantCases: shaft, supply pipe and readings are expected to stay as
// stored. Remark and persons present are rewritten here, unlike in the water record.
QList<ColumnCase> smallPlantUpdate()
{
    QList<ColumnCase> c = updateHead();
    c += {
        {"Hersteller", txt("EditHersteller"), none},    {"Typ", txt("EditTyp"), none},
        {"Baujahr", txt("EditBaujahr"), none},          {"Sonstiges", txt("EditSonstiges"), none},
        {"Vorfullzeit", idx("ComboVorfüllzeit"), none},
    };
    return captionsAnd(c, true);
}

// Of the separator's own controls only these descriptive ones are rewritten; entries, tank
// dimensions and the refill choice must keep their stored values.
QList<ColumnCase> separatorUpdate()
{
    QList<ColumnCase> c = updateHead();
    c += {
        {"Hersteller", txt("EditHersteller"), none},
        {"Prüfzeichen", txt("EditPrüfzeichen"), none},
        {"Einbaustelle", txt("EditEinbaustelle"), none},
        {"Komponenten", txt("EditKomponenten"), none},
        {"Werkstoffe", txt("EditWerkstoffe"), none},
        {"Baujahr", txt("EditBaujahr"), none},
        {"Sonstiges", txt("EditSonstiges"), none},
        {"Vorfüllzeit", idx("ComboVorfüllzeit"), none},
        {"VisuelleBegutachtung", txt("EditVisuelleBegutachtung"), none},
    };
    return captionsAnd(c, true);
}

// Everything the parameterised tests need to know about one record kind. The lists are held as
// functions, so they are built when a test asks for them and not while the static Kinds array is
// initialised.
struct KindCase {
    RecordKind kind;
    const char *table;
    const char *key;
    // Written by hand and compared with the lists, so an entry lost from or added to a list fails
    // by its count before any column is compared.
    int singleColumns;
    // Counts the entries whose probe 3 value is not "none".
    int perProbeColumns;
    QList<ColumnCase> (*cases)();
    QList<ColumnCase> (*updateCases)();
};

// A further record kind needs a row here with its two lists; the four tests below then run for it
// without change.
const KindCase Kinds[] = {
    {RecordKind::Water, "WasserPrufung", "WasserID", 87, 82, waterCases, waterUpdate},
    {RecordKind::SmallPlant, "KKAPrufung", "KKAID", 65, 65, smallPlantCases, smallPlantUpdate},
    {RecordKind::Separator, "GIPrufung", "GIID", 75, 70, separatorCases, separatorUpdate},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const KindCase &kind, std::ostream *out)
{
    *out << kind.table;
}

// Runs the tests once per entry of Kinds, on a record window whose fields are filled for that
// kind.
class RecordColumns : public RecordTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override
    {
        // Must come first: it opens the database that the INSERT below goes to and resets the run
        // values.
        RecordTest::SetUp();
        fillFields(GetParam().kind);
        // The client the window's lookup found.
        exec(QStringLiteral("INSERT INTO Kunde (KundeID, Name) VALUES (7, 'EditBetreiberBezeichnung')"));
        // The id has to match the inserted client row and the 7 expected for KundeID in the lists.
        CustomerLookup.KundeLookupId = QStringLiteral("7");
        CustomerLookup.KundeLookupName = QStringLiteral("EditBetreiberBezeichnung");
    }

    // The columns of a stored row that hold a value (the key and the photos aside).
    static QSet<QString> filledColumns(const QVariantMap &row, const char *key)
    {
        QSet<QString> filled;
        for (auto it = row.begin(); it != row.end(); ++it) {
            // Only names that begin with Bild are skipped, so captions such as Beschreibung_Bild1
            // still count as filled.
            if (!it.value().isNull() && it.key() != QLatin1String(key) && !it.key().startsWith(QLatin1String("Bild")))
                filled.insert(it.key());
        }
        return filled;
    }
};

} // namespace

TEST_P(RecordColumns, ASingleProbeRowHoldsEveryColumnInItsTextForm)
{
    const KindCase &kind = GetParam();
    const QList<ColumnCase> cases = kind.cases();
    // Stops the test here when the list is incomplete, since the comparisons below would otherwise
    // blame the writer.
    ASSERT_EQ(cases.size(), kind.singleColumns);

    const SaveResult result = save(kind.kind);
    ASSERT_EQ(result.outcome, SaveOutcome::Stored) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages.texts().isEmpty());
    const QList<QVariantMap> rows = rowsOf(QString::fromUtf8(kind.table));
    ASSERT_EQ(rows.size(), 1);

    QSet<QString> expectedColumns;
    for (const ColumnCase &c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QString::fromUtf8(c.column);
        expectedColumns.insert(column);
        // A missing key would read as an empty text, so the column's presence is checked before
        // its value.
        ASSERT_TRUE(rows[0].contains(column));
        EXPECT_EQ(rows[0].value(column).toString(), expectedText(c.single));
    }
    // The loop finds wrong values; this finds the opposite case, a column the writer filled
    // although no list mentions it.
    EXPECT_EQ(filledColumns(rows[0], kind.key), expectedColumns);
}

// All four rows are checked for their report number and their set of filled columns, but values
// are compared column by column for probe 3 alone, the one the lists describe.
TEST_P(RecordColumns, AFourProbeRunWritesOneRowPerProbeWithItsOwnFields)
{
    const KindCase &kind = GetParam();
    const QList<ColumnCase> cases = kind.cases();
    // Overrides the single probe set up by the fixture. Both the count and the presence flags have
    // to be in place before save, which receives neither as an argument.
    DeviceLink.ProbeCount = 4;
    DeviceLink.ProbePresent.fill(true);

    const SaveResult result = save(kind.kind);
    ASSERT_EQ(result.outcome, SaveOutcome::Stored) << messages.texts().join(QLatin1Char('\n')).toStdString();
    const QList<QVariantMap> rows = rowsOf(QString::fromUtf8(kind.table));
    ASSERT_EQ(rows.size(), 4);

    QSet<QString> expectedColumns;
    for (const ColumnCase &c : cases) {
        if (c.probe3.kind != Expect::NotInRow)
            expectedColumns.insert(QString::fromUtf8(c.column));
    }
    ASSERT_EQ(expectedColumns.size(), kind.perProbeColumns);
    // rowsOf sorts by the first column, so row probe - 1 should belong to that probe; the report
    // number, DP-17-1 to DP-17-4, confirms it.
    for (int probe = 1; probe <= 4; ++probe) {
        SCOPED_TRACE(probe);
        EXPECT_EQ(rows[probe - 1].value(QStringLiteral("Prufnummer")).toString(),
                  QStringLiteral("DP-17-%1").arg(probe));
        EXPECT_EQ(filledColumns(rows[probe - 1], kind.key), expectedColumns);
    }
    for (const ColumnCase &c : cases) {
        SCOPED_TRACE(c.column);
        // Nothing to compare: the set check above already showed that the column is NULL.
        if (c.probe3.kind == Expect::NotInRow)
            continue;
        // "same" holds no value of its own, and expectedText would turn it into an empty text, so
        // the single-probe expectation is used in its place.
        const Expect &expect = c.probe3.kind == Expect::SameAsSingle ? c.single : c.probe3;
        EXPECT_EQ(rows[2].value(QString::fromUtf8(c.column)).toString(), expectedText(expect));
    }
}

TEST_P(RecordColumns, AnUpdateInPlaceRewritesOnlyTheEditableColumns)
{
    const KindCase &kind = GetParam();
    const QString table = QString::fromUtf8(kind.table);
    // A stored record reopened from the archive: every column holds "alt".
    QStringList columns;
    for (const QString &column : columnsOf(db, table)) {
        // Keeps the part before the first space, so only the bare column name goes into the
        // statement.
        const QString name = column.section(QLatin1Char(' '), 0, 0);
        if (name != QLatin1String(kind.key) && !name.startsWith(QLatin1String("Bild")))
            columns.append(name);
    }
    // Builds one quoted name and one 'alt' per column. The three texts are passed to a single arg
    // call, which does not search inserted text for further placeholders.
    exec(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)")
             .arg(table, columns.join(QStringLiteral("\", \"")),
                  QStringList(columns.size(), QStringLiteral("'alt'")).join(QStringLiteral(", "))));
    // The update is told which record to change through this shared id, not through a parameter.
    // The highest key is that of the row just inserted.
    SelectedProtocolId = scalarOf(QStringLiteral("SELECT MAX(\"%1\") FROM \"%2\"").arg(kind.key, table)).toString();
    QFile ini(SettingsFile::path());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Taken before the update, to be compared byte for byte afterwards.
    const QByteArray iniBefore = ini.readAll();
    ini.close();

    const SaveResult result = update(kind.kind);
    ASSERT_EQ(result.outcome, SaveOutcome::Stored) << messages.texts().join(QLatin1Char('\n')).toStdString();

    // Holds only the rewritten columns; the lookup below falls back to "alt" for the rest, so one
    // loop checks both what changed and what had to stay.
    QMap<QString, QString> expected;
    for (const ColumnCase &c : kind.updateCases())
        expected.insert(QString::fromUtf8(c.column), expectedText(c.single));
    const QVariantMap row = rowsOf(table).value(0);
    for (const QString &column : columns) {
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(row.value(column).toString(), expected.value(column, QStringLiteral("alt")));
    }
    // A second row would mean that the update had inserted a new record.
    EXPECT_EQ(countOf(table), 1);
    // No report number is used up and the settings file is left alone.
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("17"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), iniBefore);
}

// The drop of each row is its readings' difference as it reads on paper, in the single-probe row
// and in each probe's row: no binary rest of the subtraction reaches the record.
TEST_P(RecordColumns, TheStoredDropIsTheDifferenceOfItsReadingsAsWritten)
{
    struct Drop {
        const char *start, *end, *stored;
    };
    // The cases cover a binary remainder, a plain two-decimal result, a whole end value, a rise in
    // pressure with its minus sign (100 - 100,3 = -0,3) and a result with three decimals.
    const Drop drops[] = {
        {"109,98", "109,86", "0,12"}, // 0,120000000000005 as the doubles subtract
        {"221,12", "219,95", "1,17"}, {"50,5", "48", "2,5"}, {"100", "100,3", "-0,3"}, {"49,875", "49,5", "0,375"},
    };
    const KindCase &kind = GetParam();
    const QString table = QString::fromUtf8(kind.table);
    for (const Drop &drop : drops) {
        SCOPED_TRACE(drop.stored);
        // Empties the table so that the row count below covers this pair of readings alone.
        exec(QStringLiteral("DELETE FROM \"%1\"").arg(table));
        // All four probes get the same readings, so one expected text fits the single-probe row
        // and the four probe rows.
        for (int probe = 1; probe <= 4; ++probe) {
            TestRun.Probes[probe].TestStartMbar = QString::fromUtf8(drop.start);
            TestRun.Probes[probe].TestEndMbar = QString::fromUtf8(drop.end);
        }
        for (const int probes : {1, 4}) {
            DeviceLink.ProbeCount = probes;
            // For one probe the flags are cleared and probe 1 alone is set again; for four probes
            // all are set. Without the clearing, flags from the previous pair's four-probe run
            // would remain.
            DeviceLink.ProbePresent.fill(probes > 1);
            DeviceLink.ProbePresent[1] = true;
            ASSERT_EQ(save(kind.kind).outcome, SaveOutcome::Stored)
                << messages.texts().join(QLatin1Char('\n')).toStdString();
        }
        const QList<QVariantMap> rows = rowsOf(table);
        ASSERT_EQ(rows.size(), 5) << "one single-probe row and four probes' rows";
        for (const QVariantMap &row : rows)
            EXPECT_EQ(row.value(QStringLiteral("Druckabfall")).toString().toStdString(), drop.stored)
                << row.value(QStringLiteral("Prufnummer")).toString().toStdString();
    }
}

// Test names end in the table name, for example WasserPrufung. GoogleTest requires these suffixes
// to be unique and to hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, RecordColumns, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<KindCase> &info) { return std::string(info.param.table); });
