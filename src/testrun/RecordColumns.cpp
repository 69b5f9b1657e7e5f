#include "testrun/RecordColumns.h"

namespace {

using F = StoredForm;
using N = ProbeNaming;
using R = RunValue;

RecordColumn control(const char *column, const char *field, F form = F::Text, N naming = N::Same)
{
    RecordColumn c;
    c.column = QString::fromUtf8(column);
    c.field = QString::fromUtf8(field);
    c.form = form;
    c.naming = naming;
    return c;
}

// A control of the object page of each probe ("EditLage", "EditLage2" ...).
RecordColumn perObject(const char *column, const char *field, F form = F::Text)
{
    return control(column, field, form, N::Suffix);
}

RecordColumn value(const char *column, R run, F form = F::Unchanged, N naming = N::Same)
{
    RecordColumn c;
    c.column = QString::fromUtf8(column);
    c.run = run;
    c.form = form;
    c.naming = naming;
    return c;
}

// A single-probe control whose per-probe rows read another control family.
RecordColumn endPage(const char *column, const char *field, const char *probeField, N naming = N::Digit)
{
    RecordColumn c = control(column, field, F::Text, naming);
    c.probeField = QString::fromUtf8(probeField);
    return c;
}

RecordColumn withProbeForm(RecordColumn c, F form)
{
    c.probeForm = form;
    return c;
}

// Order, site and client, the head of every record.
QList<RecordColumn> orderColumns()
{
    return {
        control("Prufnummer", "EditPrüfnummer", F::Text, N::Numbered),
        control("PrufDatum", "EditPrüfdatum", F::Date),
        control("Auftragsnummer", "EditAuftragsnummer"),
        control("Auftragsart", "EditAuftragsArt"),
        control("Auftragsdatum", "EditAuftragsDatum", F::Date),
        control("Prufer", "ComboPrüfer"),
        control("PrufNorm", "ComboPrüfnorm", F::Index),
        control("AuftragsortBezeichnung", "EditStandortBezeichnung"),
        control("AuftragsortStrasse", "EditStandortStrasse"),
        control("AuftragsortPLZ", "EditStandortPLZ"),
        control("AuftragsortOrt", "EditStandortOrt"),
        control("AuftragsortAnsprechpartner", "EditStandortAnsprechpartner"),
        control("AuftragsortTel", "EditStandortTelefon"),
        control("AuftragsortEmail", "EditStandortEmail"),
        value("KundeID", R::KundeLookupId),
    };
}

// Shaft and cone of the object page (water and small plant).
QList<RecordColumn> shaftColumns()
{
    return {
        perObject("SchachtForm", "ComboForm", F::Index),
        perObject("SchachtDurchmesser", "EditSchachtDurchmesser"),
        perObject("SchachtBreite", "EditSchachtBreite"),
        perObject("SchachtHohe", "EditSchachthöhe"),
        perObject("SchachtEinstauhohe", "EditSchachtEinstauhöhe"),
        perObject("KonusJA", "ComboKonus", F::Index),
        perObject("KonusDurchmOben", "EditKonusOben"),
        perObject("KonusDurchmUnten", "EditKonusUnten"),
        perObject("KonusHohe", "EditKonusHöhe"),
    };
}

QList<RecordColumn> recordingAndSettlingColumns()
{
    return {
        value("Start_Aufzeichnung", R::RecordingStartTime),
        value("Start_Mbar_Aufzeichnung", R::RecordingStartMbar),
        value("Start_Beruhigungszeit", R::SettlingStartTime),
        value("Start_Mbar_Beruhigung", R::SettlingStartMbar),
    };
}

QList<RecordColumn> testPhaseColumns()
{
    return {
        value("Start_Prüfzeit", R::TestStartTime),
        value("Start_Mbar_Prufung", R::TestStartMbar),
        value("Ende_Prüfzeit", R::TestEndTime),
        value("Ende_Mbar_Prufung", R::TestEndMbar),
        value("Start_Temp_Prufung", R::TestStartTemperature),
        value("End_Temp_Prufung", R::TestEndTemperature),
    };
}

QList<RecordColumn> durationColumns(bool withSettling)
{
    QList<RecordColumn> columns;
    if (withSettling)
        columns.append(endPage("Beruhigungszeit_Gesamt", "EditBeruhigungszeitIST", "EditBeruhigungszeit1"));
    columns.append(endPage("Prufzeit_Gesamt", "EditPrüfzeitIST", "EditPrüfzeit1"));
    columns.append(value("PrufungAbgebrochen", R::TestAborted, F::Flag));
    columns.append(value("PrufungBestanden", R::TestPassed, F::Flag));
    return columns;
}

RecordColumn waterAddition()
{
    return endPage("WasserZugabeTatsächlich", "WasserzugabeFORM.EditWasserzugabe",
                   "WasserzugabeMehrSondenFORM.EditWasserzugabe", N::Suffix);
}

// Series table, closing remarks, position and photo captions.
QList<RecordColumn> closingColumns()
{
    return {
        value("Messdaten_TableName", R::MeasurementTable),
        endPage("AbschliessendeBemerkung", "EditBemerkung", "EditAbschließendeBemerkung1"),
        endPage("AnwesendePersonen", "EditAnwesendePersonen", "EditAnwesendePersonen1"),
        value("GPS_Horizontal", R::GpsHorizontal),
        value("GPS_Vertical", R::GpsVertical),
        endPage("Beschreibung_Bild1", "EditBemerkungFoto1", "EditBildBemerkungSonde1_1"),
        endPage("Beschreibung_Bild2", "EditBemerkungFoto2", "EditBildBemerkungSonde1_2"),
        endPage("Beschreibung_Bild3", "EditBemerkungFoto3", "EditBildBemerkungSonde1_3"),
        endPage("Beschreibung_Bild4", "EditBemerkungFoto4", "EditBildBemerkungSonde1_4"),
    };
}

// One datum of the catalogue data of the row's probe (probe 1's in a single-probe row), as the
// probe information window shows it: a protocol issued again from the row names the probe that
// took the test.
RecordColumn probeWindowColumn(const char *column, QString ProbeWindowFields::*datum)
{
    RecordColumn c = control(column, "", F::Unchanged, N::Listed);
    for (int probe = 1; probe <= 4; ++probe)
        c.probeFields.append(probeWindowFields(probe).*datum);
    c.field = c.probeFields.first();
    return c;
}

QList<RecordColumn> probeCatalogueColumns()
{
    return {
        probeWindowColumn("SondeHersteller", &ProbeWindowFields::maker),
        probeWindowColumn("SondeTYP", &ProbeWindowFields::type),
        probeWindowColumn("SondeKalibriertBis", &ProbeWindowFields::calibratedUntil),
    };
}

// Rewritten in place by every kind, at the head of its list.
const QStringList UpdateHead = {
    QStringLiteral("Auftragsnummer"),
    QStringLiteral("Auftragsdatum"),
    QStringLiteral("Auftragsart"),
    QStringLiteral("Prufer"),
    QStringLiteral("AuftragsortBezeichnung"),
    QStringLiteral("AuftragsortStrasse"),
    QStringLiteral("AuftragsortPLZ"),
    QStringLiteral("AuftragsortOrt"),
    QStringLiteral("AuftragsortAnsprechpartner"),
    QStringLiteral("AuftragsortTel"),
    QStringLiteral("AuftragsortEmail"),
    QStringLiteral("KundeID"),
    QStringLiteral("Objektart"),
};
const QStringList UpdateCaptions = {QStringLiteral("Beschreibung_Bild1"), QStringLiteral("Beschreibung_Bild2"),
                                    QStringLiteral("Beschreibung_Bild3"), QStringLiteral("Beschreibung_Bild4")};
const QStringList UpdateClosing = {QStringLiteral("AbschliessendeBemerkung"), QStringLiteral("AnwesendePersonen")};

RecordTable waterTable()
{
    RecordTable t{RecordKind::Water, QStringLiteral("WasserPrufung"), QStringLiteral("WasserID"), {}, {}, {}};
    t.client.contact = QStringLiteral("EditBetreiberAnsprechpartner");
    t.columns = orderColumns();
    t.columns += {
        perObject("Objektart", "EditObjektart"),
        perObject("Haltungsbezeichnung_Schachtbezeichnung", "EditHaltungsbezeichnung"),
        control("Anfangsbezeichnung", "EditAnfangsbezeichnung"),
        control("Endbezeichnung", "EditEndbezeichnung"),
        perObject("Lage", "EditLage"),
        perObject("Kanalart", "ComboKanalart", F::Index),
        perObject("Grundwasser", "ComboGrundwasser", F::Index),
        control("MaterialRohre", "ComboMaterialRohre"),
        perObject("MaterialSchacht", "ComboMaterialSchacht"),
        perObject("Baujahr", "EditBaujahr"),
        perObject("Lufttemperatur", "EditLufttemperatur"),
        perObject("Luftdruck", "EditLuftdruck"),
        perObject("Sonstiges", "EditSonstiges"),
        perObject("Vorfullzeit", "ComboVorfüllzeit", F::Index),
        control("NennweiteRohreTyp1", "EditNennweiteTyp1"),
        control("NennweiteRohreTyp2", "EditNennweiteTyp2"),
        control("NennweiteRohreTyp3", "EditNennweiteTyp3"),
        control("LangeRohreTyp1", "EditLängeTyp1"),
        control("LangeRohreTyp2", "EditLängeTyp2"),
        control("LangeRohreTyp3", "EditLängeTyp3"),
        control("FallstrangTyp1", "EditFallsträngeTyp1"),
        control("FallstrangTyp2", "EditFallsträngeTyp2"),
        control("FallstrangTyp3", "EditFallsträngeTyp3"),
        control("FreispiegelbehalterJA", "ComboMessungFreispiegelbehälter", F::Index),
        control("FreispiegelBehalterDurchmesser", "EditDurchmesserFreispiegelBehälter"),
    };
    t.columns += shaftColumns();
    t.columns += {
        perObject("AusgleichringeJA", "ComboAusgleichringe", F::Index),
        perObject("AusgleichringeDurchmesser", "EditAusgleichringeDurchmesser"),
        perObject("AusgleichringeHohe", "EditAusgleichringeHöhe"),
    };
    t.columns += recordingAndSettlingColumns();
    t.columns += testPhaseColumns();
    t.columns += durationColumns(true);
    t.columns += {
        value("Wasserverlust_Gemessen", R::WaterLoss, F::Fixed3),
        waterAddition(),
        value("Druckabfall", R::PressureDrop, F::Number),
        value("ToleranzMbar", R::AllowedDropMbar, F::Number),
    };
    t.columns += closingColumns();
    t.columns += probeCatalogueColumns();
    t.columns += {
        control("Gewaehlter_Pruefdruck", "ComboPruefdruck", F::Index, N::Absent),
        control("Sonder_Benetzte_Flaeche", "FreieEingabeWasserForm.EditBenetzteFläche", F::Text, N::Absent),
        control("Sonder_Zul_Wasserverlust", "FreieEingabeWasserForm.EditZulWasserverlust", F::Text, N::Absent),
        control("Sonder_Oberflaeche", "FreieEingabeWasserForm.EditMessoberfläche", F::Text, N::Absent),
        control("Sonder_Pruefzeit", "FreieEingabeWasserForm.EditPrüfzeit", F::Text, N::Absent),
    };
    // The closing remark and the persons present keep what the test stored.
    t.updateColumns = UpdateHead;
    t.updateColumns += {QStringLiteral("Haltungsbezeichnung_Schachtbezeichnung"),
                        QStringLiteral("Anfangsbezeichnung"),
                        QStringLiteral("Endbezeichnung"),
                        QStringLiteral("Lage"),
                        QStringLiteral("Kanalart"),
                        QStringLiteral("Grundwasser"),
                        QStringLiteral("Baujahr"),
                        QStringLiteral("Lufttemperatur"),
                        QStringLiteral("Luftdruck"),
                        QStringLiteral("Sonstiges"),
                        QStringLiteral("Vorfullzeit")};
    t.updateColumns += UpdateCaptions;
    return t;
}

RecordTable smallPlantTable()
{
    RecordTable t{RecordKind::SmallPlant, QStringLiteral("KKAPrufung"), QStringLiteral("KKAID"), {}, {}, {}};
    t.client.contact = QStringLiteral("EditBetreiberAnscprechpartner");
    t.columns = orderColumns();
    t.columns += {
        perObject("Objektart", "EditObjektart"),
        perObject("Hersteller", "EditHersteller"),
        perObject("Typ", "EditTyp"),
        perObject("Baujahr", "EditBaujahr"),
        perObject("Vorfullzeit", "ComboVorfüllzeit", F::Index),
        perObject("Sonstiges", "EditSonstiges"),
        perObject("MaterialSchacht", "ComboMaterialSchacht", F::Index),
    };
    t.columns += shaftColumns();
    t.columns += {
        perObject("ZuleitungMaterial", "ComboMaterialZuleitung"),
        perObject("ZuleitungLange", "EditLängeZuleitung"),
        perObject("ZuleitungNennweite", "EditZuleitungNennweite"),
    };
    t.columns += recordingAndSettlingColumns();
    t.columns += testPhaseColumns();
    t.columns += durationColumns(true);
    t.columns += {
        value("Wasserverlust_Soll", R::AllowedLoss, F::Fixed2),
        withProbeForm(value("Wasserverlust_Gemessen", R::WaterLoss, F::Fixed2), F::Fixed3),
        waterAddition(),
        value("Druckabfall", R::PressureDrop, F::Number),
        value("ToleranzMbar", R::AllowedDropMbar, F::Number),
    };
    t.columns += closingColumns();
    t.columns += probeCatalogueColumns();
    t.updateColumns = UpdateHead;
    t.updateColumns += {QStringLiteral("Hersteller"), QStringLiteral("Typ"), QStringLiteral("Baujahr"),
                        QStringLiteral("Sonstiges"), QStringLiteral("Vorfullzeit")};
    t.updateColumns += UpdateCaptions;
    t.updateColumns += UpdateClosing;
    return t;
}

RecordTable separatorTable()
{
    RecordTable t{RecordKind::Separator, QStringLiteral("GIPrufung"), QStringLiteral("GIID"), {}, {}, {}};
    t.client.contact = QStringLiteral("EditBetreiberAnscprechpartner");
    t.columns = orderColumns();
    t.columns += {
        perObject("Objektart", "EditObjektart"),
        perObject("Hersteller", "EditHersteller"),
        perObject("Prüfzeichen", "EditPrüfzeichen"),
        perObject("Einbaustelle", "EditEinbaustelle"),
        perObject("Komponenten", "EditKomponenten"),
        perObject("Werkstoffe", "EditWerkstoffe"),
        perObject("Baujahr", "EditBaujahr"),
        perObject("Sonstiges", "EditSonstiges"),
        perObject("Vorfüllzeit", "ComboVorfüllzeit", F::Index),
        perObject("MitNachfüllen", "ComboMitNachfüllen", F::Index),
        perObject("VisuelleBegutachtung", "EditVisuelleBegutachtung"),
    };
    for (int opening = 1; opening <= 3; ++opening) {
        const QByteArray k = QByteArray::number(opening);
        t.columns += {
            control("FormEinstieg" + k, "ComboEinstieg" + k, F::Index, N::Underscore),
            control("DurchmesserEinstieg" + k, "EditDurchmesserEinstieg" + k, F::Text, N::Underscore),
            control("BreiteEinstieg" + k, "EditBreiteEinstieg" + k, F::Text, N::Underscore),
        };
    }
    t.columns += {
        perObject("BehälterDurchmesser", "EditBehälterDurchmesser"),
        perObject("Behälterhöhe", "EditBehälterHöhe"),
        perObject("DeckenplatteHöhe", "EditDeckenplatteHöhe"),
        perObject("DeckenplatteDurchmesser", "EditDeckenplatteDurchmesser"),
        perObject("SchachtringHöhe", "EditSchachtringHöhe"),
        perObject("KonusDurchmesserOben", "EditKonusOben"),
        perObject("KonusHöhe", "EditKonusHöhe"),
        perObject("DeckelHöhe", "EditDeckelhöhe"),
        value("Start_Aufzeichnung", R::RecordingStartTime),
        value("Mbar_Aufzeichnung", R::RecordingStartMbar),
    };
    t.columns += testPhaseColumns();
    t.columns += durationColumns(false);
    t.columns += {
        value("Wasserverlust_Soll", R::AllowedLoss, F::Fixed3),
        value("Wasserverlust_Ist", R::WaterLoss, F::Fixed3),
        value("Druckabfall", R::PressureDrop, F::Number),
        withProbeForm(value("ToleranzMbar", R::AllowedDropMbar, F::Number), F::Fixed3),
    };
    t.columns += closingColumns();
    t.columns += probeCatalogueColumns();
    t.columns += {
        value("Beruhigungszeit_Gesamt", R::SettlingTimeActual, F::Unchanged, N::Absent),
        value("Start_Mbar_Beruhigung", R::SettlingStartMbar, F::Unchanged, N::Absent),
        value("Start_Beruhigungszeit", R::SettlingStartTime, F::Unchanged, N::Absent),
        control("HoeheZulauf4040", "EditHoeheZulaufSchachtaufbau", F::Text, N::Absent),
        control("DurchmZulauf4040", "EditDurchmZulaufSchachtaufbau", F::Text, N::Absent),
    };
    t.updateColumns = UpdateHead;
    t.updateColumns +=
        {QStringLiteral("Hersteller"),  QStringLiteral("Prüfzeichen"), QStringLiteral("Einbaustelle"),
         QStringLiteral("Komponenten"), QStringLiteral("Werkstoffe"),  QStringLiteral("Baujahr"),
         QStringLiteral("Sonstiges"),   QStringLiteral("Vorfüllzeit"), QStringLiteral("VisuelleBegutachtung")};
    t.updateColumns += UpdateCaptions;
    t.updateColumns += UpdateClosing;
    return t;
}

} // namespace

QString RecordColumn::fieldForProbe(int probe) const
{
    const QString base = probeField.isEmpty() ? field : probeField;
    if (base.isEmpty() || probe == 1)
        return base;
    const QString n = QString::number(probe);
    switch (naming) {
    case ProbeNaming::Suffix:
        return base + n;
    case ProbeNaming::Underscore:
        return base + QLatin1Char('_') + n;
    case ProbeNaming::Digit: {
        QString name = base;
        const qsizetype one = name.indexOf(QLatin1Char('1'));
        if (one >= 0)
            name.replace(one, 1, n);
        return name;
    }
    case ProbeNaming::Listed:
        return probeFields.value(probe - 1);
    case ProbeNaming::Same:
    case ProbeNaming::Numbered:
    case ProbeNaming::Absent:
        break;
    }
    return base;
}

const ProbeWindowFields &probeWindowFields(int probe)
{
    static const ProbeWindowFields fields[] = {
        {QStringLiteral("Sonden_Form.EditHesrteller1"), QStringLiteral("Sonden_Form.EditTyp1"),
         QStringLiteral("Sonden_Form.EditGueltig1")},
        {QStringLiteral("Sonden_Form.EditHersteller2"), QStringLiteral("Sonden_Form.EditTyp2"),
         QStringLiteral("Sonden_Form.EditGueltig2")},
        {QStringLiteral("Sonden_Form.EditHersteller3"), QStringLiteral("Sonden_Form.EditTYp3"),
         QStringLiteral("Sonden_Form.EditGueltig3")},
        {QStringLiteral("Sonden_Form.EditHersteller4"), QStringLiteral("Sonden_Form.EditTYp4"),
         QStringLiteral("Sonden_Form.EditGueltig4")},
    };
    return fields[qBound(1, probe, 4) - 1];
}

const RecordColumn *RecordTable::column(const QString &name) const
{
    for (const RecordColumn &c : columns) {
        if (c.column == name)
            return &c;
    }
    return nullptr;
}

QList<const RecordColumn *> RecordTable::singleProbeColumns() const
{
    QList<const RecordColumn *> result;
    for (const RecordColumn &c : columns)
        result.append(&c);
    return result;
}

QList<const RecordColumn *> RecordTable::perProbeColumns() const
{
    QList<const RecordColumn *> result;
    for (const RecordColumn &c : columns) {
        if (c.inProbeRows())
            result.append(&c);
    }
    return result;
}

const RecordTable &recordTable(RecordKind kind)
{
    static const RecordTable water = waterTable();
    static const RecordTable smallPlant = smallPlantTable();
    static const RecordTable separator = separatorTable();
    switch (kind) {
    case RecordKind::Water:
        return water;
    case RecordKind::SmallPlant:
        return smallPlant;
    case RecordKind::Separator:
        break;
    }
    return separator;
}

QStringList recordFieldNames(RecordKind kind)
{
    const RecordTable &table = recordTable(kind);
    QStringList names = {TestNumberField,      TesterField,           table.client.name,
                         table.client.street,  table.client.postcode, table.client.town,
                         table.client.contact, table.client.phone,    table.client.email};
    for (const RecordColumn &c : table.columns) {
        if (!c.field.isEmpty())
            names.append(c.field);
        if (!c.inProbeRows())
            continue;
        for (int probe = 1; probe <= 4; ++probe) {
            const QString name = c.fieldForProbe(probe);
            if (!name.isEmpty())
                names.append(name);
        }
    }
    names.removeDuplicates();
    return names;
}
