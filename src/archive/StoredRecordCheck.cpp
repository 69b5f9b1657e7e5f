/*
 * Decides which values of a stored record are usable before a loader computes with them. The lower
 * functions build, for each kind of test, a table of columns with caption, form and whether a
 * value must be present. storedValueRefusals() walks such a table, settles standards by their list
 * index and leaves the other values to refusal(), which returns a reason or an empty string.
 * StoredTestLoader::run() joins the reasons into one message and stops before the window is
 * cleared. No state is kept between calls, and the order of a table is the order of the message.
 */
#include "archive/StoredRecordCheck.h"

#include "common/TextForms.h"

namespace {

using F = StoredField;

// Takes byte arrays so that the tables can join a literal with a number, and decodes them as UTF-8
// because columns and captions hold umlauts. A field is optional unless told otherwise.
StoredField field(const QByteArray &column, const QByteArray &caption, F::Form form, bool required = false)
{
    return {QString::fromUtf8(column), QString::fromUtf8(caption), form, required};
}

// An empty result means the value is accepted. The messages quote the text as stored, with its
// blanks, so the user can find it in the record.
QString refusal(const StoredField &field, const QString &stored)
{
    const auto why = [&](const QString &text) { return field.caption + QStringLiteral(": ") + text; };
    const QString trimmed = stored.trimmed();
    // A blank optional value passes whatever its form. A blank required one goes on to the check
    // of its form, which has to refuse it.
    if (trimmed.isEmpty() && !field.required)
        return {};
    switch (field.form) {
    case F::Date:
        if (!TextForms::parseDate(trimmed).isValid())
            return why(QStringLiteral("'%1' ist kein gültiges Datum").arg(stored));
        return {};
    case F::Time:
        if (!TextForms::parseTime(trimmed).isValid())
            return why(QStringLiteral("'%1' ist keine gültige Uhrzeit").arg(stored));
        return {};
    case F::Duration:
        if (!TextForms::parseStoredDuration(trimmed))
            return why(QStringLiteral("'%1' ist keine gültige Zeitangabe").arg(stored));
        return {};
    // Refuses without a test of its own: storedValueRefusals() has already let valid indexes pass,
    // so only an unusable standard arrives here.
    case F::Standard:
        return why(QStringLiteral("'%1' ist keine bekannte Prüfnorm").arg(stored));
    case F::Number:
    case F::Measure: {
        const std::optional<double> value = TextForms::parseNumber(stored);
        if (!value)
            return why(TextForms::invalidNumberMessage(stored));
        // Both limits are inclusive. A Number of -5 passes while a Measure of -5 is refused;
        // 1000000 passes in either form and 1000001 in neither.
        const double lowest = field.form == F::Measure ? 0.0 : -F::MaxMagnitude;
        if (*value < lowest || *value > F::MaxMagnitude)
            return why(QStringLiteral("'%1' liegt nicht im Bereich von %2 bis %3")
                           .arg(stored, TextForms::formatShortest(lowest), TextForms::formatShortest(F::MaxMagnitude)));
        return {};
    }
    }
    // Each form returns inside the switch, so only a value outside the enum would get here, and it
    // would be accepted.
    return {};
}

// The order and site head and the run moments every water-based record shares.
QList<StoredField> headFields(const char *standardColumn)
{
    // The column of the standard is a parameter because its spelling differs: "Prufnorm" in air
    // records, "PrufNorm" in the others. All three values are required.
    return {
        field("PrufDatum", "Prüfdatum", F::Date, true),
        field("Auftragsdatum", "Auftragsdatum", F::Date, true),
        field(standardColumn, "Prüfnorm", F::Standard, true),
    };
}

// Start and end of the test time are required because RunWindowLoader::loadTestDuration() takes
// the span between them. "Prufzeit_Gesamt" may be empty, since that span then replaces it. Whether
// the start pressure may be empty is left to the kind.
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
        field("Prufzeit_Gesamt", "Prüfzeit", F::Duration),
    };
}

// Shared by the water and small-plant tables. Every dimension is optional, so a shaft without a
// cone passes with its cone columns empty, but a negative size is refused.
QList<StoredField> shaftFields()
{
    return {
        field("SchachtDurchmesser", "Schacht: Durchmesser (mm)", F::Measure),
        field("SchachtBreite", "Schacht: Breite (mm)", F::Measure),
        field("SchachtHohe", "Schacht: Höhe (mm)", F::Measure),
        field("SchachtEinstauhohe", "Schacht: Einstauhöhe (mm)", F::Measure),
        field("KonusDurchmOben", "Konus: Durchmesser oben (mm)", F::Measure),
        field("KonusDurchmUnten", "Konus: Durchmesser unten (mm)", F::Measure),
        field("KonusHohe", "Konus: Höhe (mm)", F::Measure),
    };
}

} // namespace

// Goes through the whole table instead of stopping at the first bad value, so the user sees all of
// them at once.
QStringList storedValueRefusals(const StoredRecord &record, const QList<StoredField> &fields, int standards)
{
    QStringList refusals;
    for (const StoredField &f : fields) {
        // Tested before anything else, so even a required column is skipped when the record does
        // not have it. Required therefore means "not empty where the column exists".
        if (!record.has(f.column))
            continue;
        const QString stored = record.text(f.column);
        if (f.form == F::Standard) {
            const int index = record.choice(f.column);
            // The index counts from 0: with 3 standards 0 to 2 pass and 3 is refused. With a count
            // of 0 no index passes.
            if (index >= 0 && index < standards)
                continue;
        }
        const QString why = refusal(f, stored);
        if (!why.isEmpty())
            refusals.append(why);
    }
    return refusals;
}

// Puts one refusal on each line below the heading. Meant for a list that is not empty, as the
// caller checks first.
QString storedValueRefusalMessage(const QStringList &refusals)
{
    return QStringLiteral("Die gespeicherte Prüfung enthält Werte, die nicht verwendet werden können:\n") +
           refusals.join(QLatin1Char('\n'));
}

QList<StoredField> waterStoredFields()
{
    QList<StoredField> fields = headFields("PrufNorm");
    for (const char *type : {"1", "2", "3"}) {
        // The number completes both names: for "2" the column is "NennweiteRohreTyp2" and the
        // caption starts with "Rohrtyp 2". Unused pipe types may stay empty.
        const QByteArray n(type);
        fields += {
            field("NennweiteRohreTyp" + n, "Rohrtyp " + n + ": Nennweite (mm)", F::Measure),
            field("LangeRohreTyp" + n, "Rohrtyp " + n + ": Länge (m)", F::Measure),
            field("FallstrangTyp" + n, "Rohrtyp " + n + ": Fallstränge", F::Measure),
        };
    }
    fields += field("FreispiegelBehalterDurchmesser", "Freispiegelbehälter: Durchmesser (mm)", F::Measure);
    fields += shaftFields();
    fields += {
        field("AusgleichringeDurchmesser", "Ausgleichringe: Durchmesser (mm)", F::Measure),
        field("AusgleichringeHohe", "Ausgleichringe: Höhe (mm)", F::Measure),
        field("Sonder_Benetzte_Flaeche", "Sonderprüfung: benetzte Fläche (m²)", F::Measure),
        field("Sonder_Zul_Wasserverlust", "Sonderprüfung: zulässiger Wasserverlust", F::Measure),
        field("Sonder_Oberflaeche", "Sonderprüfung: Prüfoberfläche (m²)", F::Measure),
    };
    // Of the three kinds that use runFields(), this is the one that insists on a start pressure.
    fields += runFields("Start_Mbar_Aufzeichnung", true);
    // Required, but a Number and not a Measure, so a negative loss such as -0.5 is accepted.
    fields += field("Wasserverlust_Gemessen", "gemessener Wasserverlust (Liter)", F::Number, true);
    return fields;
}

// Differs from the water table in the supply pipe, which replaces the pipe types, and in accepting
// an empty start pressure. The measured loss stays required.
QList<StoredField> smallPlantStoredFields()
{
    QList<StoredField> fields = headFields("PrufNorm");
    fields += shaftFields();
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
    for (const char *opening : {"1", "2", "3"}) {
        // Up to three openings, each with a diameter and a width. Both are optional, so an opening
        // that gives only one of them passes.
        const QByteArray n(opening);
        fields += {
            field("DurchmesserEinstieg" + n, "Einstieg " + n + ": Durchmesser (mm)", F::Measure),
            field("BreiteEinstieg" + n, "Einstieg " + n + ": Breite (mm)", F::Measure),
        };
    }
    // These columns are spelled with umlauts, unlike "SchachtHohe" in shaftFields(). The spelling
    // must match the record's: a name it does not have is skipped, and the value would go
    // unchecked.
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
    // Allowed and measured loss are both required here, whereas the other water-based tables ask
    // for the measured one alone.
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
    // Air records name their run columns differently, so runFields() does not fit. Nothing in this
    // block is required, not even the start and end of the test; only the dates and the standard
    // from headFields() are.
    fields += {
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
        field("PrufzeitIST", "Prüfzeit", F::Duration),
        field("MbarSonde1End", "Enddruck (mbar)", F::Number),
        field("Druckverlust", "Druckverlust (mbar)", F::Number),
    };
    return fields;
}
