#include "reports/StoredRecordCheck.h"

#include "common/TextForms.h"
#include "standards/LuftPruefnorm.h"
#include "standards/WasserPruefnorm.h"

#include <algorithm>
#include <cstdlib>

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

// Whether `text` holds only keys its field takes.
bool typedWith(const QString &text, F::Keys keys)
{
    return std::all_of(text.cbegin(), text.cend(), [keys](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (keys == F::DecimalDigits && (c == QLatin1Char(',') || c == QLatin1Char('.')));
    });
}

// Why a typed text cannot be one its field took.
QString untyped(const StoredField &field, const QString &text)
{
    if (!typedWith(text, field.keys))
        return field.keys == F::Digits ? QStringLiteral("besteht nicht nur aus Ziffern")
                                       : QStringLiteral("besteht nicht nur aus Ziffern, ',' und '.'");
    if (text.size() > field.maxLength)
        return QStringLiteral("ist länger als %1 Zeichen").arg(field.maxLength);
    return {};
}

// Why an actual time of `seconds` cannot be its span's: it is more than a day longer than the
// span's start and end times allow, or longer than a day when either time is missing. Nothing
// when it fits, or when those times cannot be read (they are named then).
QString tooLongForItsSpan(const StoredField &field, const StoredRecord &record, qint64 seconds)
{
    if (field.spanStart.isEmpty())
        return {};
    const QString startText = record.text(field.spanStart).trimmed();
    const QString endText = record.text(field.spanEnd).trimmed();
    if (startText.isEmpty() || endText.isEmpty()) {
        if (seconds <= Day)
            return {};
        return QStringLiteral("ist länger als ein Tag, und Beginn oder Ende der %1 fehlt").arg(field.span);
    }
    const QTime start = TextForms::parseTime(startText);
    const QTime end = TextForms::parseTime(endText);
    if (!start.isValid() || !end.isValid())
        return {};
    // A span ended earlier in the day than it began ran over midnight.
    qint64 span = start.secsTo(end);
    if (span < 0)
        span += Day;
    if (seconds <= span + Day)
        return {};
    // Two or more whole days more than its times show: a settling a standard computed for a wide
    // pipe lasts days. The run counts its seconds by ticks, which may part from the clock of the
    // times of day by a little over days.
    constexpr qint64 Parting = 60;
    const qint64 days = (seconds - span + Day / 2) / Day;
    if (days >= 2 && std::llabs(seconds - span - days * Day) <= Parting)
        return {};
    return QStringLiteral("ist mehr als einen Tag länger als die %1 von %2 bis %3")
        .arg(field.span, TextForms::formatTime(start), TextForms::formatTime(end));
}

// The bound of a measure or a number.
QString outOfBound(const StoredField &field, double value)
{
    const double lowest = field.form == F::Number ? -F::MaxMagnitude : 0.0;
    if (value >= lowest && value <= F::MaxMagnitude)
        return {};
    return QStringLiteral("liegt nicht im Bereich von %1 bis %2")
        .arg(TextForms::formatShortest(lowest), TextForms::formatShortest(F::MaxMagnitude));
}

QString refusal(const StoredField &field, const StoredRecord &record, bool required, int items)
{
    const QString stored = record.text(field.column);
    const QString trimmed = stored.trimmed();
    const QString shown = TextForms::quotedStart(stored);
    const auto why = [&](const QString &text) {
        return field.caption + QStringLiteral(": '") + shown + QStringLiteral("' ") + text;
    };
    const auto noNumber = [&] { return field.caption + QStringLiteral(": ") + TextForms::invalidNumberMessage(shown); };
    // A typed text of blanks is none its field took.
    if ((field.form == F::Typed ? stored.isEmpty() : trimmed.isEmpty()) && !required)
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
        if (field.longestSeconds > 0 && *seconds > field.longestSeconds)
            return why(QStringLiteral("ist länger als die längste Zeit, die eine Prüfnorm berechnet (%1)")
                           .arg(TextForms::formatMinutesSeconds(field.longestSeconds)));
        const QString tooLong = tooLongForItsSpan(field, record, *seconds);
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
    case F::Typed: {
        // An empty text the window computes with is named as its handlers would name it.
        if (stored.isEmpty())
            return noNumber();
        if (const QString untypedWhy = untyped(field, stored); !untypedWhy.isEmpty())
            return why(untypedWhy);
        if (!field.computed || (field.computedFor && !field.computedFor(record)))
            return {};
        const std::optional<double> value = TextForms::parseNumber(stored);
        if (!value)
            return noNumber();
        const QString bound = outOfBound(field, *value);
        return bound.isEmpty() ? QString() : why(bound);
    }
    case F::Number:
    case F::Measure: {
        QString text = stored;
        if (!field.unit.isEmpty() && trimmed.endsWith(field.unit)) {
            text = trimmed.chopped(field.unit.size());
            // A probe without that channel gives no reading: the unit stands alone.
            if (text.trimmed().isEmpty())
                return {};
        }
        const std::optional<double> value = TextForms::parseWrittenNumber(text);
        if (!value)
            return noNumber();
        const QString bound = outOfBound(field, *value);
        return bound.isEmpty() ? QString() : why(bound);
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

// A measure typed into a field that takes `keys`, as many as a measure's field takes.
StoredField typed(const QByteArray &column, const QByteArray &caption, F::Keys keys = F::Digits)
{
    StoredField f = field(column, caption, F::Typed);
    f.keys = keys;
    f.maxLength = keys == F::DecimalDigits ? F::DecimalMeasureLength : F::MeasureLength;
    return f;
}

StoredField computedFor(StoredField f, bool (*computedFor)(const StoredRecord &))
{
    f.computedFor = computedFor;
    return f;
}

// An actual time, held against the times of day its span began and ended.
StoredField spanTime(StoredField f, const char *spanStart, const char *spanEnd, const char *span)
{
    f.spanStart = QString::fromUtf8(spanStart);
    f.spanEnd = QString::fromUtf8(spanEnd);
    f.span = QString::fromUtf8(span);
    return f;
}

StoredField actualTime(const QByteArray &column, const char *testStart, const char *testEnd, bool required = false)
{
    return spanTime(field(column, "Prüfzeit (IST)", F::Duration, required), testStart, testEnd, "Prüfung");
}

StoredField settlingTime(const QByteArray &column, const char *settlingStart, const char *testStart)
{
    return spanTime(field(column, "Beruhigungszeit (IST)", F::Duration), settlingStart, testStart, "Beruhigung");
}

// A planned time a dialog's time field took.
StoredField plannedTime(const QByteArray &column, const QByteArray &caption)
{
    StoredField f = field(column, caption, F::Duration);
    f.underADay = true;
    return f;
}

// A planned air time a standard computed (or a dialog's time field took, which is shorter).
StoredField computedTime(const QByteArray &column, const QByteArray &caption)
{
    StoredField f = field(column, caption, F::Duration);
    f.longestSeconds = qint64(TLuftPruefnorm::LaengsteMinuten) * 60;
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
        field("Start_Temp_Prufung", "Sensortemp. Start (C°)", F::Number),
        field("End_Temp_Prufung", "Sensortemp. Ende (C°)", F::Number),
        // None: the run ended before its settling.
        settlingTime("Beruhigungszeit_Gesamt", "Start_Beruhigungszeit", "Start_Prüfzeit"),
        // None: the test lasted the span of its times.
        actualTime("Prufzeit_Gesamt", "Start_Prüfzeit", "Ende_Prüfzeit"),
        flag("PrufungBestanden", "Prüfung bestanden"),
        flag("PrufungAbgebrochen", "Prüfung abgebrochen"),
    };
}

// The item a choice indexes as the record writer writes it, -1 for nothing chosen; nothing for a
// damaged one, which is named by its own field and asks nothing of the others.
std::optional<int> writtenChoice(const StoredRecord &record, const char *column)
{
    const QString stored = record.text(QString::fromUtf8(column)).trimmed();
    if (!isItem(stored, -1, true))
        return std::nullopt;
    return stored.toInt();
}

// A shaft whose shape is chosen, or that has a diameter (a list of shapes left unchosen computes
// a cuboid), is computed from its measures; a cuboid's from its width too.
bool shaftMeasured(const StoredRecord &record)
{
    const std::optional<int> shape = writtenChoice(record, "SchachtForm");
    return shape && (*shape >= 0 || !record.text(QStringLiteral("SchachtDurchmesser")).trimmed().isEmpty());
}

bool cuboid(const StoredRecord &record)
{
    return writtenChoice(record, "SchachtForm") != 0 && shaftMeasured(record);
}

// The shaft of the object page; `shapeList` the list of shapes when its items are always there.
QList<StoredField> shaftFields(const char *shapeList)
{
    return {
        choice("SchachtForm", "Schacht: Form", shapeList),
        needed(typed("SchachtDurchmesser", "Schacht: Durchmesser (mm)"), &shaftMeasured),
        needed(typed("SchachtBreite", "Schacht: Breite (mm)"), &cuboid),
        needed(typed("SchachtHohe", "Schacht: Höhe (mm)"), &shaftMeasured),
        needed(typed("SchachtEinstauhohe", "Schacht: Einstauhöhe (mm)"), &shaftMeasured),
        choice("KonusJA", "Konus", "ComboKonus"),
        typed("KonusDurchmOben", "Konus: Durchmesser oben (mm)"),
        typed("KonusDurchmUnten", "Konus: Durchmesser unten (mm)"),
        typed("KonusHohe", "Konus: Höhe (mm)"),
    };
}

// The water added after the test, as typed into its dialog and printed.
StoredField refilled()
{
    StoredField f = typed("WasserZugabeTatsächlich", "zugegebene Wassermenge (l)", F::DecimalDigits);
    f.computed = false;
    return f;
}

// A single air test, not a joint series: its run values are the record's own.
bool singleAirTest(const StoredRecord &record)
{
    const std::optional<int> standard = writtenChoice(record, "Prufnorm");
    return standard && *standard != TLuftPruefnorm::NormMuffeLD && *standard != TLuftPruefnorm::NormMuffeLC;
}

bool airJointSeries(const StoredRecord &record)
{
    const std::optional<int> standard = writtenChoice(record, "Prufnorm");
    return standard && !singleAirTest(record);
}

// The only air rule that computes with the typed length.
bool airTimeFromLength(const StoredRecord &record)
{
    const std::optional<int> standard = writtenChoice(record, "Prufnorm");
    const QList<TLuftNorm> &standards = luftNormen();
    return standard && *standard >= 0 && *standard < standards.size() &&
           standards.at(*standard).regel == TLuftNorm::Regel::Sia;
}

// The free entries of the water window count for its special test alone; every other test
// stores whatever the dialog's fields held.
bool specialWaterTest(const StoredRecord &record)
{
    return writtenChoice(record, "PrufNorm") == TWasserPruefnorm::NormSonderpruefung;
}

// A pipe type the water window computes with: its width, length and stacks are all typed.
bool pipeTypeComplete(const StoredRecord &record, int type)
{
    for (const char *column : {"NennweiteRohreTyp", "LangeRohreTyp", "FallstrangTyp"}) {
        if (record.text(QString::fromUtf8(column) + QString::number(type)).isEmpty())
            return false;
    }
    return true;
}

template <int Type> bool pipeTypeComputed(const StoredRecord &record)
{
    return pipeTypeComplete(record, Type);
}

// The lengths are summed up to the last complete type, those of incomplete lower types too.
template <int Type> bool pipeLengthComputed(const StoredRecord &record)
{
    for (int type = Type; type <= 3; ++type) {
        if (pipeTypeComplete(record, type))
            return true;
    }
    return false;
}

} // namespace

QStringList storedValueRefusals(const StoredRecord &record, const QList<StoredField> &fields,
                                const StoredListItems &items)
{
    QStringList refusals;
    for (const StoredField &f : fields) {
        if (!record.has(f.column) || (f.usedFor && !f.usedFor(record)))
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
    using Predicate = bool (*)(const StoredRecord &);
    const struct {
        const char *type;
        Predicate complete, summed;
    } pipeTypes[] = {
        {"1", &pipeTypeComputed<1>, &pipeLengthComputed<1>},
        {"2", &pipeTypeComputed<2>, &pipeLengthComputed<2>},
        {"3", &pipeTypeComputed<3>, &pipeLengthComputed<3>},
    };
    for (const auto &pipe : pipeTypes) {
        const QByteArray n(pipe.type);
        fields += {
            computedFor(typed("NennweiteRohreTyp" + n, "Rohrtyp " + n + ": Nennweite (mm)"), pipe.complete),
            computedFor(typed("LangeRohreTyp" + n, "Rohrtyp " + n + ": Länge (m)", F::DecimalDigits), pipe.summed),
            computedFor(typed("FallstrangTyp" + n, "Rohrtyp " + n + ": Fallstränge"), pipe.complete),
        };
    }
    fields += typed("FreispiegelBehalterDurchmesser", "Freispiegelbehälter: Durchmesser (mm)");
    fields += shaftFields("ComboForm");
    fields += {
        choice("AusgleichringeJA", "Ausgleichringe", "ComboAusgleichringe"),
        typed("AusgleichringeDurchmesser", "Ausgleichringe: Durchmesser (mm)"),
        typed("AusgleichringeHohe", "Ausgleichringe: Höhe (mm)"),
    };
    for (StoredField entry : {
             field("Sonder_Benetzte_Flaeche", "Sonderprüfung: Benetze Fläche (m²)", F::Measure, true),
             field("Sonder_Zul_Wasserverlust", "Sonderprüfung: zul. Wasserverlust (l/m²)", F::Measure, true),
             field("Sonder_Oberflaeche", "Sonderprüfung: Messoberfläche (m²)", F::Measure, true),
             plannedTime("Sonder_Pruefzeit", "Sonderprüfung: Prüfzeit (hh:mm:ss)"),
         }) {
        entry.usedFor = &specialWaterTest;
        fields += entry;
    }
    fields += runFields("Start_Mbar_Aufzeichnung", true);
    fields += field("Wasserverlust_Gemessen", "gemessener Wasserverlust (Liter)", F::Number, true);
    fields += refilled();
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
        typed("ZuleitungLange", "Zuleitung: Länge (m)"),
        typed("ZuleitungNennweite", "Zuleitung: Nennweite (mm)"),
    };
    fields += runFields("Start_Mbar_Aufzeichnung", false);
    fields += field("Wasserverlust_Gemessen", "gemessener Wasserverlust (Liter)", F::Number, true);
    fields += refilled();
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
            typed("DurchmesserEinstieg" + n, "Einstieg " + n + ": Durchmesser (mm)"),
            typed("BreiteEinstieg" + n, "Einstieg " + n + ": Breite (mm)"),
        };
    }
    fields += {
        typed("BehälterDurchmesser", "Behälterdurchmesser (mm)"),
        typed("Behälterhöhe", "Behälterhöhe (mm)"),
        typed("DeckenplatteHöhe", "Deckenplatte Höhe (mm)"),
        typed("DeckenplatteDurchmesser", "Deckenplatte Durchm (mm)"),
        typed("SchachtringHöhe", "Schachtringhöhe (mm)"),
        typed("KonusDurchmesserOben", "Konusdurchm. oben (mm)"),
        typed("KonusHöhe", "Konushöhe (mm)"),
        typed("DeckelHöhe", "Deckelhöhe (mm)"),
        typed("HoeheZulauf4040", "Höhe Zulauf Sohle (mm)"),
        typed("DurchmZulauf4040", "Durchmesser Zulauf (mm)"),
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
        typed("Nennweite", "Nennweite (mm)"),
        computedFor(typed("Lange", "Länge (m)", F::DecimalDigits), &airTimeFromLength),
        needed(field("PrufdruckSOLL", "Prüfdruck (mbar)", F::Number), &singleAirTest),
        needed(field("DruckabfallSOLL", "zulässiger Druckabfall (mbar)", F::Number), &singleAirTest),
        computedTime("BeruhigungszeitSOLL", "Beruhigungszeit (SOLL)"),
        computedTime("PrufzeitSOLL", "Prüfzeit (SOLL)"),
        needed(field("PackerMitKern", "Packer mit Kern", F::Flag), &airJointSeries),
        field("MessungVorbereitungsZeit", "Beginn der Aufzeichnung", F::Time),
        field("VorbereitungMbar", "Druck bei Beginn der Aufzeichnung (mbar)", F::Number),
        field("BeruhigungSTARTZeit", "Beginn der Beruhigungszeit", F::Time),
        field("BeruhigungStartMbar", "Druck bei Beginn der Beruhigungszeit (mbar)", F::Number),
        field("MessungStartZeit", "Beginn der Prüfzeit", F::Time),
        field("MbarSonde1Start", "Startdruck (mbar)", F::Number),
        field("MessungEndZeit", "Ende der Prüfzeit", F::Time),
        settlingTime("Beruhigungszeit", "BeruhigungSTARTZeit", "MessungStartZeit"),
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
    // The capture window takes any text of digits, ',' and '.' up to its length, empty too; the
    // protocol prints it as it was typed.
    StoredField position = typed("Meterzahl", "Muffe bei (m)", F::DecimalDigits);
    position.maxLength = F::LineLength;
    position.computed = false;
    // The protocol draws every moment of a joint: a joint ended before its test phase has none to draw.
    // Its flow direction is "In" for "0" and "Gegen" for any other text.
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
        settlingTime("Beruhigungszeit_IST", "StartBeruhigungszeit", "StartPrüfzeit"),
        actualTime("Prüfzeit_IST", "StartPrüfzeit", "EndPrüfzeit", true),
    };
}
