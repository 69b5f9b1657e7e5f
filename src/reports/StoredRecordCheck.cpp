#include "reports/StoredRecordCheck.h"

#include "common/TextForms.h"
#include "standards/LuftPruefnorm.h"

namespace {

using F = StoredField;

StoredField field(const QByteArray &column, const QByteArray &caption, F::Form form, bool required = false)
{
    StoredField result;
    result.column = QString::fromUtf8(column);
    result.caption = QString::fromUtf8(caption);
    result.form = form;
    result.required = required;
    return result;
}

// The index as the record writer writes it: a decimal without sign or leading zeros, "-1" for
// nothing chosen.
bool isItem(const QString &stored, int items, bool nothingChosen)
{
    bool ok = false;
    const int index = stored.toInt(&ok);
    if (!ok || QString::number(index) != stored)
        return false;
    if (index == -1)
        return nothingChosen;
    return index >= 0 && (items < 0 || index < items);
}

QString refusal(const StoredField &field, const QString &stored, bool required, int items)
{
    const auto why = [&](const QString &text) { return field.caption + QStringLiteral(": ") + text; };
    const QString trimmed = stored.trimmed();
    const QString shown = TextForms::quotedStart(stored);
    if (trimmed.isEmpty() && !required)
        return {};
    switch (field.form) {
    case F::Date:
        if (!TextForms::parseDate(trimmed).isValid())
            return why(QStringLiteral("'%1' ist kein gültiges Datum").arg(shown));
        return {};
    case F::Time:
        if (!TextForms::parseTime(trimmed).isValid())
            return why(QStringLiteral("'%1' ist keine gültige Uhrzeit").arg(shown));
        return {};
    case F::Duration:
        if (!TextForms::parseStoredDuration(trimmed))
            return why(QStringLiteral("'%1' ist keine gültige Zeitdauer").arg(shown));
        return {};
    case F::Standard:
        if (isItem(trimmed, items, false))
            return {};
        return why(QStringLiteral("'%1' ist keine bekannte Prüfnorm").arg(shown));
    case F::Choice:
        if (isItem(trimmed, items, true))
            return {};
        return why(QStringLiteral("'%1' ist kein Eintrag der Auswahlliste").arg(shown));
    case F::Number:
    case F::Measure: {
        QString number = stored;
        if (!field.unit.isEmpty() && trimmed.endsWith(field.unit))
            number = trimmed.chopped(field.unit.size());
        const std::optional<double> value = TextForms::parseNumber(number);
        if (!value)
            return why(TextForms::invalidNumberMessage(shown));
        const double lowest = field.form == F::Measure ? 0.0 : -F::MaxMagnitude;
        if (*value < lowest || *value > F::MaxMagnitude)
            return why(QStringLiteral("'%1' liegt nicht im Bereich von %2 bis %3")
                           .arg(shown, TextForms::formatShortest(lowest), TextForms::formatShortest(F::MaxMagnitude)));
        return {};
    }
    }
    return {};
}

StoredField choice(const QByteArray &column, const QByteArray &caption, const QByteArray &list, bool required = true)
{
    StoredField f = field(column, caption, F::Choice, required);
    f.list = QString::fromUtf8(list);
    return f;
}

StoredField standard(const char *column)
{
    StoredField f = field(column, "Prüfnorm", F::Standard, true);
    f.list = QStringLiteral("ComboPrüfnorm");
    return f;
}

StoredField needed(StoredField f, bool (*requiredFor)(const StoredRecord &))
{
    f.requiredFor = requiredFor;
    return f;
}

// The order and site head and the run moments every water-based record shares.
QList<StoredField> headFields(const char *standardColumn)
{
    return {
        field("PrufDatum", "Prüfdatum", F::Date, true),
        field("Auftragsdatum", "Auftragsdatum", F::Date, true),
        standard(standardColumn),
    };
}

QList<StoredField> runFields(const char *recordingMbar, bool startMbarRequired)
{
    return {
        field("Start_Aufzeichnung", "Beginn der Aufzeichnung", F::Time),
        field(recordingMbar, "Druck bei Beginn der Aufzeichnung (mbar)", F::Number),
        field("Start_Beruhigungszeit", "Beginn der Beruhigungszeit", F::Time),
        field("Start_Mbar_Beruhigung", "Druck bei Beginn der Beruhigungszeit (mbar)", F::Number),
        field("Start_Prüfzeit", "Beginn der Prüfzeit", F::Time, true),
        field("Start_Mbar_Prufung", "Startdruck (mbar)", F::Number, startMbarRequired),
        field("Ende_Prüfzeit", "Ende der Prüfzeit", F::Time, true),
        field("Ende_Mbar_Prufung", "Enddruck (mbar)", F::Number),
        field("ToleranzMbar", "zulässige Druckabnahme (mbar)", F::Number),
        // None: the test lasted the span of its times.
        field("Prufzeit_Gesamt", "Prüfzeit (IST)", F::Duration),
    };
}

// A shaft whose shape is chosen, or that has a diameter (a list of shapes left unchosen computes
// a cuboid), is computed from its measures; a cuboid's from its width too.
bool shaftMeasured(const StoredRecord &record)
{
    return record.choice(QStringLiteral("SchachtForm")) >= 0 ||
           !record.text(QStringLiteral("SchachtDurchmesser")).trimmed().isEmpty();
}

bool cuboid(const StoredRecord &record)
{
    return record.choice(QStringLiteral("SchachtForm")) != 0 && shaftMeasured(record);
}

// The shaft of the object page; `shapeList` the list of shapes when its items are always there.
QList<StoredField> shaftFields(const char *shapeList)
{
    return {
        choice("SchachtForm", "Schacht: Form", shapeList),
        needed(field("SchachtDurchmesser", "Schacht: Durchmesser (mm)", F::Measure), &shaftMeasured),
        needed(field("SchachtBreite", "Schacht: Breite (mm)", F::Measure), &cuboid),
        needed(field("SchachtHohe", "Schacht: Höhe (mm)", F::Measure), &shaftMeasured),
        needed(field("SchachtEinstauhohe", "Schacht: Einstauhöhe (mm)", F::Measure), &shaftMeasured),
        choice("KonusJA", "Konus", "ComboKonus"),
        field("KonusDurchmOben", "Konus: Durchmesser oben (mm)", F::Measure),
        field("KonusDurchmUnten", "Konus: Durchmesser unten (mm)", F::Measure),
        field("KonusHohe", "Konus: Höhe (mm)", F::Measure),
    };
}

// A single air test, not a joint series: its run values are the record's own.
bool singleAirTest(const StoredRecord &record)
{
    const int standard = record.choice(QStringLiteral("Prufnorm"));
    return standard != TLuftPruefnorm::NormMuffeLD && standard != TLuftPruefnorm::NormMuffeLC;
}

} // namespace

QStringList storedValueRefusals(const StoredRecord &record, const QList<StoredField> &fields,
                                const StoredListItems &items)
{
    QStringList refusals;
    for (const StoredField &f : fields) {
        if (!record.has(f.column))
            continue;
        const bool required = f.required || (f.requiredFor && f.requiredFor(record));
        const int listed = f.list.isEmpty() ? -1 : items(f.list);
        const QString why = refusal(f, record.text(f.column), required, listed);
        if (!why.isEmpty())
            refusals.append(why);
    }
    return refusals;
}

QString storedValueRefusalMessage(const QStringList &refusals)
{
    return QStringLiteral("Die gespeicherte Prüfung enthält Werte, die nicht verwendet werden können:\n") +
           refusals.join(QLatin1Char('\n'));
}

QList<StoredField> waterStoredFields()
{
    QList<StoredField> fields = headFields("PrufNorm");
    fields += {
        choice("Kanalart", "Kanalart", "ComboKanalart"),
        choice("Grundwasser", "Grundwasser", "ComboGrundwasser"),
        choice("Vorfullzeit", "Vorfüllzeit", "ComboVorfüllzeit"),
        // Its items follow the standard; older records have none.
        choice("Gewaehlter_Pruefdruck", "Gewählter Prüfdruck (bar)", "", false),
        choice("FreispiegelbehalterJA", "Messung Freispiegelbehälter", "ComboMessungFreispiegelbehälter"),
    };
    for (const char *type : {"1", "2", "3"}) {
        const QByteArray n(type);
        fields += {
            field("NennweiteRohreTyp" + n, "Rohrtyp " + n + ": Nennweite (mm)", F::Measure),
            field("LangeRohreTyp" + n, "Rohrtyp " + n + ": Länge (m)", F::Measure),
            field("FallstrangTyp" + n, "Rohrtyp " + n + ": Fallstränge", F::Measure),
        };
    }
    fields += field("FreispiegelBehalterDurchmesser", "Freispiegelbehälter: Durchmesser (mm)", F::Measure);
    fields += shaftFields("ComboForm");
    fields += {
        choice("AusgleichringeJA", "Ausgleichringe", "ComboAusgleichringe"),
        field("AusgleichringeDurchmesser", "Ausgleichringe: Durchmesser (mm)", F::Measure),
        field("AusgleichringeHohe", "Ausgleichringe: Höhe (mm)", F::Measure),
        field("Sonder_Benetzte_Flaeche", "Sonderprüfung: benetzte Fläche (m²)", F::Measure),
        field("Sonder_Zul_Wasserverlust", "Sonderprüfung: zulässiger Wasserverlust", F::Measure),
        field("Sonder_Oberflaeche", "Sonderprüfung: Prüfoberfläche (m²)", F::Measure),
    };
    fields += runFields("Start_Mbar_Aufzeichnung", true);
    fields += field("Wasserverlust_Gemessen", "gemessener Wasserverlust (Liter)", F::Number, true);
    return fields;
}

QList<StoredField> smallPlantStoredFields()
{
    QList<StoredField> fields = headFields("PrufNorm");
    fields += {
        choice("Vorfullzeit", "Vorfüllzeit", "ComboVorfüllzeit"),
        choice("MaterialSchacht", "Material", "ComboMaterialSchacht"),
    };
    // The chambers' shapes are listed by the standard.
    fields += shaftFields("");
    fields += {
        field("ZuleitungLange", "Zuleitung: Länge (m)", F::Measure),
        field("ZuleitungNennweite", "Zuleitung: Nennweite (mm)", F::Measure),
    };
    fields += runFields("Start_Mbar_Aufzeichnung", false);
    fields += field("Wasserverlust_Gemessen", "gemessener Wasserverlust (Liter)", F::Number, true);
    return fields;
}

QList<StoredField> separatorStoredFields()
{
    QList<StoredField> fields = headFields("PrufNorm");
    fields += {
        choice("Vorfüllzeit", "Vorfüllzeit", "ComboVorfüllzeit"),
        choice("MitNachfüllen", "Mit Nachfüllen", "ComboMitNachfüllen"),
    };
    for (const char *opening : {"1", "2", "3"}) {
        const QByteArray n(opening);
        fields += {
            choice("FormEinstieg" + n, "Einstieg " + n + ": Form", "ComboEinstieg" + n),
            field("DurchmesserEinstieg" + n, "Einstieg " + n + ": Durchmesser (mm)", F::Measure),
            field("BreiteEinstieg" + n, "Einstieg " + n + ": Breite (mm)", F::Measure),
        };
    }
    fields += {
        field("BehälterDurchmesser", "Behälter: Durchmesser (mm)", F::Measure),
        field("Behälterhöhe", "Behälter: Höhe (mm)", F::Measure),
        field("DeckenplatteHöhe", "Deckenplatte: Höhe (mm)", F::Measure),
        field("DeckenplatteDurchmesser", "Deckenplatte: Durchmesser (mm)", F::Measure),
        field("SchachtringHöhe", "Schachtring: Höhe (mm)", F::Measure),
        field("KonusDurchmesserOben", "Konus: Durchmesser oben (mm)", F::Measure),
        field("KonusHöhe", "Konus: Höhe (mm)", F::Measure),
        field("DeckelHöhe", "Deckel: Höhe (mm)", F::Measure),
        field("HoeheZulauf4040", "Höhe Zulauf bis Schachtaufbau (mm)", F::Measure),
        field("DurchmZulauf4040", "Durchmesser Zulauf (mm)", F::Measure),
    };
    fields += runFields("Mbar_Aufzeichnung", false);
    fields += {
        field("Wasserverlust_Soll", "zulässiger Wasserverlust", F::Number, true),
        field("Wasserverlust_Ist", "gemessener Wasserverlust", F::Number, true),
    };
    return fields;
}

QList<StoredField> airStoredFields()
{
    // A joint series keeps its run values per joint: the single test's run columns stay empty.
    QList<StoredField> fields = headFields("Prufnorm");
    fields += {
        choice("Kanalart", "Kanalart", "ComboKanalart"),
        choice("Grundwasser", "Grundwasser", "ComboGrundwasser"),
        // Its items follow the standard; joint series and older records have none.
        choice("Prufungsart_Luft", "Art der Prüfung", "", false),
        field("Nennweite", "Nennweite (mm)", F::Measure),
        field("Lange", "Länge (m)", F::Measure),
        field("PrufdruckSOLL", "Prüfdruck (mbar)", F::Number),
        field("DruckabfallSOLL", "zulässiger Druckabfall (mbar)", F::Number),
        field("MessungVorbereitungsZeit", "Beginn der Aufzeichnung", F::Time),
        field("VorbereitungMbar", "Druck bei Beginn der Aufzeichnung (mbar)", F::Number),
        field("BeruhigungSTARTZeit", "Beginn der Beruhigungszeit", F::Time),
        field("BeruhigungStartMbar", "Druck bei Beginn der Beruhigungszeit (mbar)", F::Number),
        field("MessungStartZeit", "Beginn der Prüfzeit", F::Time),
        field("MbarSonde1Start", "Startdruck (mbar)", F::Number),
        field("MessungEndZeit", "Ende der Prüfzeit", F::Time),
        field("PrufzeitIST", "Prüfzeit (IST)", F::Duration),
        field("MbarSonde1End", "Enddruck (mbar)", F::Number),
        needed(field("Druckverlust", "Druckverlust (mbar)", F::Number), &singleAirTest),
    };
    return fields;
}

QList<StoredField> taringStoredFields()
{
    // The taring stores its readings with their units.
    const auto withUnit = [](StoredField f, const char *unit) {
        f.unit = QString::fromUtf8(unit);
        return f;
    };
    return {
        // The test date names the protocol's file.
        field("PrufDatum", "Prüfdatum", F::Date, true),
        field("Auftragsdatum", "Auftragsdatum", F::Date),
        withUnit(field("Sensor_Temperatur", "Temperatur (°C)", F::Number), "°C"),
        withUnit(field("Gewicht_Schwimmer", "Gewicht des Schwimmers (g)", F::Measure), "g"),
        withUnit(field("Volumen_Schwimmer", "Volumen des Schwimmers (ml)", F::Measure), "ml"),
        withUnit(field("Dichte_Schwimmer", "Dichte des Schwimmers (g/ml)", F::Measure), "g/ml"),
    };
}
