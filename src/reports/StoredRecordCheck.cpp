#include "reports/StoredRecordCheck.h"

#include "common/TextForms.h"
#include "standards/LuftPruefnorm.h"

#include <algorithm>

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

constexpr qint64 Day = qint64(TextForms::SecondsPerDay);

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

std::optional<double> number(const StoredField &field, const QString &text)
{
    std::optional<double> value = TextForms::parseNumber(text);
    if (!value && field.eitherDecimalPoint) {
        const bool comma = TextForms::decimalPoint() == QStringLiteral(",");
        value = TextForms::parseNumber(
            QString(text).replace(comma ? QLatin1Char('.') : QLatin1Char(','), TextForms::decimalPoint()));
    }
    return value;
}

// What a numeric field of the capture windows lets be typed: digits, ',' and '.'.
bool typedDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.');
    });
}

// Why an actual time of `seconds` cannot be the test's: it is more than a day longer than the
// test's start and end times allow. Nothing when it fits, or when those times cannot be read (they
// are named then).
QString tooLongForItsTest(const StoredField &field, const StoredRecord &record, qint64 seconds)
{
    if (field.testStart.isEmpty() || !record.has(field.testStart) || !record.has(field.testEnd))
        return {};
    const QTime start = TextForms::parseTime(record.text(field.testStart).trimmed());
    const QTime end = TextForms::parseTime(record.text(field.testEnd).trimmed());
    if (!start.isValid() || !end.isValid())
        return {};
    // A test ended earlier in the day than it began ran over midnight.
    qint64 span = start.secsTo(end);
    if (span < 0)
        span += Day;
    if (seconds <= span + Day)
        return {};
    return QStringLiteral("ist mehr als einen Tag länger als die Prüfung von %1 bis %2")
        .arg(TextForms::formatTime(start), TextForms::formatTime(end));
}

QString refusal(const StoredField &field, const StoredRecord &record, bool required, int items)
{
    const QString stored = record.text(field.column);
    const QString trimmed = stored.trimmed();
    const QString shown = TextForms::quotedStart(stored);
    const auto why = [&](const QString &text) {
        return field.caption + QStringLiteral(": '") + shown + QStringLiteral("' ") + text;
    };
    if (trimmed.isEmpty() && !required)
        return {};
    switch (field.form) {
    case F::Date:
        if (!TextForms::parseDate(trimmed).isValid())
            return why(QStringLiteral("ist kein gültiges Datum"));
        return {};
    case F::Time:
        if (!TextForms::parseTime(trimmed).isValid())
            return why(QStringLiteral("ist keine gültige Uhrzeit"));
        return {};
    case F::Duration: {
        const std::optional<qint64> seconds = TextForms::parseStoredDuration(trimmed);
        if (!seconds)
            return why(QStringLiteral("ist keine gültige Zeitdauer"));
        if (field.underADay && *seconds >= Day)
            return why(QStringLiteral("ist nicht kürzer als ein Tag"));
        const QString tooLong = tooLongForItsTest(field, record, *seconds);
        return tooLong.isEmpty() ? QString() : why(tooLong);
    }
    case F::Flag:
        if (trimmed == QStringLiteral("-1") || trimmed == QStringLiteral("0"))
            return {};
        return why(QStringLiteral("ist weder -1 (ja) noch 0 (nein)"));
    case F::Count: {
        bool ok = false;
        const qint64 count = trimmed.toLongLong(&ok);
        if (ok && QString::number(count) == trimmed && count >= 1 && count <= F::MaxMagnitude)
            return {};
        return why(QStringLiteral("ist keine ganze Zahl von 1 bis %1").arg(TextForms::formatShortest(F::MaxMagnitude)));
    }
    case F::Standard:
        if (isItem(trimmed, items, false))
            return {};
        return why(QStringLiteral("ist keine bekannte Prüfnorm"));
    case F::Choice:
        if (isItem(trimmed, items, !field.alwaysChosen))
            return {};
        return why(QStringLiteral("ist kein Eintrag der Auswahlliste"));
    case F::Number:
    case F::Measure: {
        QString text = stored;
        if (!field.unit.isEmpty() && trimmed.endsWith(field.unit))
            text = trimmed.chopped(field.unit.size());
        const std::optional<double> value = number(field, text);
        if (!value && field.keptAsTyped && typedDigits(trimmed))
            return {};
        if (!value)
            return field.caption + QStringLiteral(": ") + TextForms::invalidNumberMessage(shown);
        const double lowest = field.form == F::Measure ? 0.0 : -F::MaxMagnitude;
        if (*value < lowest || *value > F::MaxMagnitude)
            return why(QStringLiteral("liegt nicht im Bereich von %1 bis %2")
                           .arg(TextForms::formatShortest(lowest), TextForms::formatShortest(F::MaxMagnitude)));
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

StoredField flag(const QByteArray &column, const QByteArray &caption)
{
    return field(column, caption, F::Flag, true);
}

// An actual test time, held against the times of day its test began and ended.
StoredField actualTime(const QByteArray &column, const char *testStart, const char *testEnd, bool required = false)
{
    StoredField f = field(column, "Prüfzeit (IST)", F::Duration, required);
    f.testStart = QString::fromUtf8(testStart);
    f.testEnd = QString::fromUtf8(testEnd);
    return f;
}

StoredField plannedTime(const QByteArray &column, const QByteArray &caption)
{
    StoredField f = field(column, caption, F::Duration);
    f.underADay = true;
    return f;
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
        // None: the run ended before its settling.
        field("Beruhigungszeit_Gesamt", "Beruhigungszeit (IST)", F::Duration),
        // None: the test lasted the span of its times.
        actualTime("Prufzeit_Gesamt", "Start_Prüfzeit", "Ende_Prüfzeit"),
        flag("PrufungBestanden", "Prüfung bestanden"),
        flag("PrufungAbgebrochen", "Prüfung abgebrochen"),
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

bool airJointSeries(const StoredRecord &record)
{
    return !singleAirTest(record);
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
        const QString why = refusal(f, record, required, listed);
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

std::optional<int> storedItem(const QString &stored, int items)
{
    const QString trimmed = stored.trimmed();
    if (!isItem(trimmed, items, false))
        return std::nullopt;
    return trimmed.toInt();
}

QList<StoredField> waterStoredFields()
{
    QList<StoredField> fields = headFields("PrufNorm");
    fields += {
        choice("Kanalart", "Kanalart", "ComboKanalart"),
        choice("Grundwasser", "Grundwasser", "ComboGrundwasser"),
        choice("Vorfullzeit", "Vorfüllzeit", "ComboVorfüllzeit"),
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
        plannedTime("Sonder_Pruefzeit", "Sonderprüfung: Prüfzeit"),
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
        field("Nennweite", "Nennweite (mm)", F::Measure),
        field("Lange", "Länge (m)", F::Measure),
        field("PrufdruckSOLL", "Prüfdruck (mbar)", F::Number),
        field("DruckabfallSOLL", "zulässiger Druckabfall (mbar)", F::Number),
        plannedTime("BeruhigungszeitSOLL", "Beruhigungszeit (SOLL)"),
        plannedTime("PrufzeitSOLL", "Prüfzeit (SOLL)"),
        needed(field("PackerMitKern", "Packer mit Kern", F::Flag), &airJointSeries),
        field("MessungVorbereitungsZeit", "Beginn der Aufzeichnung", F::Time),
        field("VorbereitungMbar", "Druck bei Beginn der Aufzeichnung (mbar)", F::Number),
        field("BeruhigungSTARTZeit", "Beginn der Beruhigungszeit", F::Time),
        field("BeruhigungStartMbar", "Druck bei Beginn der Beruhigungszeit (mbar)", F::Number),
        field("MessungStartZeit", "Beginn der Prüfzeit", F::Time),
        field("MbarSonde1Start", "Startdruck (mbar)", F::Number),
        field("MessungEndZeit", "Ende der Prüfzeit", F::Time),
        field("Beruhigungszeit", "Beruhigungszeit (IST)", F::Duration),
        needed(actualTime("PrufzeitIST", "MessungStartZeit", "MessungEndZeit"), &singleAirTest),
        field("MbarSonde1End", "Enddruck (mbar)", F::Number),
        needed(field("Druckverlust", "Druckverlust (mbar)", F::Number), &singleAirTest),
        needed(field("PrufungBestanden", "Prüfung bestanden", F::Flag), &singleAirTest),
        needed(field("PrufungAbgebrochen", "Prüfung abgebrochen", F::Flag), &singleAirTest),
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

QList<StoredField> jointStoredFields()
{
    // The capture window lets either decimal point be typed, lets the position be emptied, and
    // takes any text of digits, ',' and '.', which the protocol prints as it was typed.
    StoredField position = field("Meterzahl", "Muffe bei (m)", F::Number);
    position.eitherDecimalPoint = true;
    position.keptAsTyped = true;
    StoredField direction = choice("Fließrichtung", "Fließrichtung", "ComboFließrichtung");
    direction.alwaysChosen = true;
    // The protocol draws every moment of a joint: a joint ended before its test phase has none to draw.
    return {
        field("MuffeNr", "Muffe Nr", F::Count, true),
        position,
        field("Vorbereitungszeit", "Beginn der Aufzeichnung", F::Time, true),
        field("MbarVorbereitung", "Druck bei Beginn der Aufzeichnung (mbar)", F::Number, true),
        field("StartBeruhigungszeit", "Beginn der Beruhigungszeit", F::Time, true),
        field("StartMbarBeruhigung", "Druck bei Beginn der Beruhigungszeit (mbar)", F::Number, true),
        field("StartPrüfzeit", "Beginn der Prüfzeit", F::Time, true),
        field("StartMbar", "Startdruck (mbar)", F::Number, true),
        field("EndPrüfzeit", "Ende der Prüfzeit", F::Time, true),
        field("EndMbar", "Enddruck (mbar)", F::Number, true),
        flag("PrüfungBestanden", "Prüfung bestanden"),
        flag("PrüfungAbgebrochen", "Prüfung abgebrochen"),
        field("Druckverlust", "Druckverlust (mbar)", F::Number, true),
        field("Beruhigungszeit_IST", "Beruhigungszeit (IST)", F::Duration),
        actualTime("Prüfzeit_IST", "StartPrüfzeit", "EndPrüfzeit", true),
        direction,
    };
}
