/*
 * Feeds damaged and ordinary column values into database records and checks how the archive's
 * loading, issuing and reopening handle them. The caller supplies a StoredKind whose callbacks
 * store a record, issue its protocol, reopen it and report the message boxes. Each check stores
 * through these callbacks, reads back where the stored-value check must judge the record, then
 * compares refusals, boxes and printed text. The boxes are state shared by all steps, so they are
 * cleared before each issue and read after it. Two generators at the end build the value lists and
 * combine them into records for the checks of ordinary values.
 */
#include "StoredColumnProperties.h"

#include "data/Databases.h"
#include "reports/StoredRecord.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The cut at 2000 characters keeps a failure message readable when a refusal or box quotes one of
// the very long digit runs.
QString joined(const QStringList &texts)
{
    return texts.join(QLatin1Char('|')).left(2000);
}

// Whether a refusal names `field` by its caption, after `prefix`.
bool namedByCaption(const QString &refusal, const QString &prefix, const StoredField &field)
{
    // The colon and blank are part of the match, so a caption that merely begins with this field's
    // caption does not pass.
    return refusal.startsWith(prefix + field.caption + QStringLiteral(": "));
}

// The quoted text of a refusal line: at most 40 characters and a "…" where it is cut, no control
// character.
::testing::AssertionResult quotesAtMost40Characters(const QString &line, const QString &prefix,
                                                    const StoredField &field)
{
    // The search starts behind the prefix and most of the line's head, so an apostrophe inside the
    // caption is not mistaken for the opening quote.
    const qsizetype from = line.indexOf(QLatin1Char('\''), prefix.size() + field.caption.size());
    // The last quote followed by a blank counts as the closing one, so a quote inside the value
    // does not end it early.
    const qsizetype to = line.lastIndexOf(QStringLiteral("' "));
    if (from < 0 || to <= from)
        return ::testing::AssertionFailure() << "no quote in " << line.toStdString();
    // With the quotes at 10 and 15 this takes the four characters 11 to 14.
    const QString quote = line.mid(from + 1, to - from - 1);
    // 41 is 40 characters of the value plus the ellipsis: 40 without an ellipsis pass, 41 pass
    // only if the last one is the ellipsis.
    if (quote.size() > 41 || (quote.size() == 41 && !quote.endsWith(QChar(0x2026))))
        return ::testing::AssertionFailure() << "a quote of " << quote.size() << " characters";
    for (const QChar c : quote) {
        if (c.category() == QChar::Other_Control)
            return ::testing::AssertionFailure() << "a control character in the quote of " << line.toStdString();
    }
    return ::testing::AssertionSuccess();
}

// No value beyond what a protocol's field is made for: no "inf" or "nan", no exponent, no number
// of more than 16 digits.
// A text printed as typed (a joint's position) may hold more digits: only its cell bounds it.
::testing::AssertionResult printedWithinItsFields(const QString &pdf, bool longTypedText = false)
{
    // The word boundaries let "Information" pass while "inf" alone is caught. "1e+20" is found by
    // its exponent, and 17 digits in a row are the first run that is too long.
    static const QRegularExpression unprintable(QStringLiteral("\\b(inf|nan)\\b|\\d[eE][-+]?\\d|\\d{17}"),
                                                QRegularExpression::CaseInsensitiveOption);
    // The same pattern without the digit run, for texts that may be long by right.
    static const QRegularExpression unprintableNumber(QStringLiteral("\\b(inf|nan)\\b|\\d[eE][-+]?\\d"),
                                                      QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = (longTypedText ? unprintableNumber : unprintable).match(pdf);
    if (!found.hasMatch())
        return ::testing::AssertionSuccess();
    // Shows the find with up to 200 characters before it, 400 in all; the maximum keeps the start
    // at 0 when the find is near the beginning.
    return ::testing::AssertionFailure()
           << "'" << found.captured().toStdString() << "' printed in "
           << pdf.mid(std::max<qsizetype>(0, found.capturedStart() - 200), 400).toStdString();
}

StoredRecord storedRecord(const StoredKind &kind, const QString &key)
{
    if (kind.read)
        return kind.read(key);
    // Without a reader of its own the kind is looked up by the first column of the table's primary
    // key, so `store` must return that column's value.
    const QString keyColumn = Databases.SQLConnection1.database().primaryIndex(kind.table).fieldName(0);
    return readStoredRecord(Databases.SQLConnection1.database(), kind.table, keyColumn, key);
}

} // namespace

QStringList storedColumns(const QString &table)
{
    // An unknown table yields an empty record and so an empty list, which expectEveryColumnHasARow
    // turns into a failure.
    const QSqlRecord record = Databases.SQLConnection1.database().record(table);
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    return columns;
}

QStringList orderHeadColumns()
{
    return {"Prufnummer",     "Auftragsnummer",         "Auftragsart",
            "Prufer",         "AuftragsortBezeichnung", "AuftragsortStrasse",
            "AuftragsortPLZ", "AuftragsortOrt",         "AuftragsortAnsprechpartner",
            "AuftragsortTel", "AuftragsortEmail"};
}

QStringList closingColumns()
{
    return {"GPS_Horizontal",     "GPS_Vertical",       "AnwesendePersonen",  "AbschliessendeBemerkung",
            "Beschreibung_Bild1", "Beschreibung_Bild2", "Beschreibung_Bild3", "Beschreibung_Bild4",
            "SondeHersteller",    "SondeTYP",           "SondeKalibriertBis"};
}

void expectEveryColumnHasARow(const StoredKind &kind)
{
    QStringList rows = kind.asTyped + kind.withFallback + kind.own;
    for (const StoredField &field : kind.fields)
        rows << field.column;
    // Compared in both directions: a new column without a row fails, and so does a row whose
    // column was renamed or dropped. The assertion on an empty list comes first because the column
    // loop would otherwise pass without checking anything.
    const QStringList columns = storedColumns(kind.table);
    ASSERT_FALSE(columns.isEmpty()) << kind.table.toStdString();
    for (const QString &column : columns)
        EXPECT_TRUE(rows.contains(column)) << kind.table.toStdString() << " has no row for " << column.toStdString();
    for (const QString &row : std::as_const(rows))
        EXPECT_TRUE(columns.contains(row)) << kind.table.toStdString() << " has no column " << row.toStdString();
}

const QList<HostileValue> &hostileValues()
{
    // Static, because the checks keep pointers to its elements. The digit runs sit at limits: 20
    // nines exceed an unsigned 64-bit integer, 308 nines still fit a double, 309 overflow it to
    // infinity. "empty" holds a valid variant with an empty text, "NULL" an invalid variant.
    static const QList<HostileValue> values = {
        {"letters", QStringLiteral("abc")},
        {"minus", QStringLiteral("-5")},
        {"plus", QStringLiteral("+5")},
        {"exponent", QStringLiteral("1e2")},
        {"signed exponent", QStringLiteral("1E+2")},
        {"point", QStringLiteral("1.5")},
        {"commas", QStringLiteral("1,2,3")},
        {"comma", QStringLiteral(",")},
        {"blank", QStringLiteral(" ")},
        {"tab", QStringLiteral("\t")},
        {"no-break space", QStringLiteral("\u00a0")},
        {"line feed", QStringLiteral("1\n2")},
        {"bell", QStringLiteral("\u0007")},
        {"inf", QStringLiteral("inf")},
        {"nan", QStringLiteral("nan")},
        {"20 digits", QString(20, QLatin1Char('9'))},
        {"308 digits", QString(308, QLatin1Char('9'))},
        {"309 digits", QString(309, QLatin1Char('9'))},
        {"32767 digits", QString(32767, QLatin1Char('9'))},
        {"empty", QString()},
        {"NULL", QVariant()},
    };
    return values;
}

void expectHostileValuesRefusedByCaptionOrPrintedWithinTheirFields(const StoredKind &kind)
{
    // Points into the kind's fields and the static value list, both of which outlive the judging.
    struct Stored {
        const StoredField *field;
        const HostileValue *value;
        QString key;
    };
    // Each record is judged by the check first; the archive is asked once a field for a refusal
    // (its box is the check's message, the loading ends before anything else) and for every
    // value the check takes.
    QMap<QString, QMap<QString, QVariant>> taken;
    // Fields already taken through the archive with a refusal, told apart by their address in the
    // kind's list.
    QSet<const StoredField *> issued;
    // An ASSERT in here leaves only the lambda, so the remaining records are still judged.
    const auto judge = [&](const Stored &s) {
        SCOPED_TRACE(s.field->column.toStdString() + " " + s.value->name);
        const StoredRecord record = storedRecord(kind, s.key);
        const QStringList refusals = storedValueRefusals(record, kind.fields, kind.items);
        if (refusals.isEmpty()) {
            taken[QString::fromUtf8(s.value->name)].insert(s.field->column, s.value->value);
            return;
        }
        // Only one column was changed, so more than one refusal means that another column was
        // blamed as well.
        ASSERT_EQ(refusals.size(), 1) << joined(refusals).toStdString();
        // The check's refusals come without this prefix but the box shows it, so it is added
        // before the two are compared.
        const QString prefix = kind.refusalPrefix ? kind.refusalPrefix(record) : QString();
        const QString refusal = prefix + refusals.first();
        EXPECT_TRUE(namedByCaption(refusal, prefix, *s.field)) << refusal.left(200).toStdString();
        EXPECT_TRUE(quotesAtMost40Characters(refusal, prefix, *s.field));
        if (issued.contains(s.field))
            return;
        // Marked before issuing, so a field that fails here is not issued again for its other
        // refused values.
        issued.insert(s.field);
        kind.clearBoxes();
        EXPECT_TRUE(kind.reissue(s.key).isEmpty());
        const QStringList boxes = kind.boxes();
        ASSERT_EQ(boxes.size(), 1) << joined(boxes).toStdString();
        // The box is split into lines and the refusal must equal exactly one of them; a longer
        // line that merely contains it does not count.
        EXPECT_EQ(boxes[0].split(QLatin1Char('\n')).count(refusal), 1) << boxes[0].left(500).toStdString();
    };
    QList<Stored> stored;
    QSqlDatabase main = Databases.SQLConnection1.database();
    if (kind.batched)
        main.transaction();
    for (const StoredField &field : kind.fields) {
        for (const HostileValue &value : hostileValues()) {
            // Only the "empty" value is replaced here: a null QString would be bound as NULL and
            // repeat the last case.
            QVariant v = value.value;
            // An empty text, not NULL.
            if (v.isValid() && v.toString().isEmpty())
                v = QString(QLatin1String(""));
            // One record for each pair of field and value, so 10 fields make 210 records with the
            // 21 values.
            stored.append({&field, &value, kind.store({{field.column, v}})});
            // Taking the record out again leaves the list empty, so the loop after the commit has
            // nothing to judge twice.
            if (!kind.batched)
                judge(stored.takeLast());
        }
    }
    // Committed before the judging starts, because that reads the records back and issues them.
    if (kind.batched)
        main.commit();
    for (const Stored &s : std::as_const(stored))
        judge(s);

    // Every value in the columns the check leaves alone.
    for (const HostileValue &value : hostileValues()) {
        for (const QString &column : kind.withFallback)
            taken[QString::fromUtf8(value.name)].insert(column, value.value);
    }
    // One round per value name, with that value in all the columns that took it and in all those
    // read with a fallback.
    for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString() + " in " +
                     QStringList(it.value().keys()).join(QLatin1Char(',')).toStdString());
        const QString key = kind.store(it.value());
        const QStringList refusals = storedValueRefusals(storedRecord(kind, key), kind.fields, kind.items);
        // Each alone is taken; together they may ask for one another (a shape for its measures).
        QList<QString> keys;
        if (refusals.isEmpty()) {
            keys << key;
        } else {
            // When the combination is refused, each column gets a record of its own, so its value
            // is still issued and printed.
            for (auto column = it.value().cbegin(); column != it.value().cend(); ++column)
                keys << kind.store({{column.key(), column.value()}});
        }
        // The digit limit is lifted only if a typed field that is not computed, with room for more
        // than 16 characters, took this value. A field with a length of 20 may rightly print the
        // 20 nines.
        const bool longTypedText = std::any_of(kind.fields.cbegin(), kind.fields.cend(), [&](const StoredField &f) {
            return f.form == StoredField::Typed && !f.computed && f.maxLength > 16 && it.value().contains(f.column);
        });
        for (const QString &k : keys) {
            kind.clearBoxes();
            const QString pdf = kind.reissue(k);
            EXPECT_FALSE(pdf.isEmpty()) << joined(kind.boxes()).toStdString();
            EXPECT_TRUE(printedWithinItsFields(pdf, longTypedText));
            if (kind.reopen) {
                EXPECT_TRUE(kind.reopen(k));
            }
            // Read after the reopening as well, so a box from either step fails.
            EXPECT_TRUE(kind.boxes().isEmpty()) << joined(kind.boxes()).toStdString();
        }
    }
}

void expectTypedTextsTakenWithoutABox(const StoredKind &kind)
{
    for (const HostileValue &value : hostileValues()) {
        SCOPED_TRACE(value.name);
        QMap<QString, QVariant> texts;
        for (const QString &column : kind.asTyped)
            texts.insert(column, value.value);
        // All typed columns share one record per value. Only the making of the PDF is checked, not
        // its text, since these columns may print "inf" or "1e2" as typed.
        const QString key = kind.store(texts);
        kind.clearBoxes();
        EXPECT_FALSE(kind.reissue(key).isEmpty());
        if (kind.reopen) {
            EXPECT_TRUE(kind.reopen(key));
        }
        EXPECT_TRUE(kind.boxes().isEmpty()) << joined(kind.boxes()).toStdString();
    }
}

void expectIssuedAndReopenedWithoutABox(const StoredKind &kind, const QList<QMap<QString, QVariant>> &records)
{
    QStringList keys;
    QSqlDatabase main = Databases.SQLConnection1.database();
    main.transaction();
    for (const QMap<QString, QVariant> &record : records)
        keys << kind.store(record);
    main.commit();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("record %1").arg(i).toStdString());
        // Compared with an empty list rather than tested for emptiness, so a failure prints the
        // refusals themselves.
        EXPECT_EQ(storedValueRefusals(storedRecord(kind, keys[i]), kind.fields, kind.items), QStringList());
        kind.clearBoxes();
        EXPECT_FALSE(kind.reissue(keys[i]).isEmpty());
        if (kind.reopen) {
            EXPECT_TRUE(kind.reopen(keys[i]));
        }
        EXPECT_TRUE(kind.boxes().isEmpty()) << joined(kind.boxes()).toStdString();
    }
}

// An empty list means that the column is left out of the generated records and keeps what `store`
// or the fixed values give it.
QStringList writtenValues(const StoredField &field)
{
    using F = StoredField;
    switch (field.form) {
    case F::Number:
    case F::Measure: {
        // A reading of the run stays the fixture's; a taring's reading is written with its unit,
        // or as the unit alone by a probe without that channel.
        if (field.unit.isEmpty())
            return field.form == F::Measure
                       ? QStringList{QStringLiteral("0"), QStringLiteral("12,5"), QStringLiteral("1000000")}
                       : QStringList();
        QStringList withUnit;
        for (const char *reading : {"0", "12,345", "1000000"})
            withUnit << QString::fromUtf8(reading) + QLatin1Char(' ') + field.unit;
        // The fourth value is the unit behind a blank with no number: for "bar" the list ends in "
        // bar".
        return withUnit << QLatin1Char(' ') + field.unit;
    }
    case F::Choice:
        // A field that is always chosen never gets "-1", the index of no choice.
        return field.alwaysChosen ? QStringList{QStringLiteral("0")}
                                  : QStringList{QStringLiteral("0"), QStringLiteral("-1")};
    case F::Duration:
        // The planned times a dialog or a standard gives; the actual ones are the run's.
        if (field.underADay)
            return {QStringLiteral("00:00:01"), QStringLiteral("23:59:59")};
        if (field.longestSeconds > 0)
            return {QStringLiteral("00:30"), QStringLiteral("1500:00"), QStringLiteral("10000000:00")};
        return {};
    // For digit fields the zeros are cut from the left: a length of 4 gives "1500", 5 gives
    // "01500". Other typed texts are cut from the right, so "1.000.001" becomes "1.000" at a
    // length of 5, and the run of nines stops at 400 however long the field may be.
    case F::Typed: {
        // Measures a real object has (a millimetre would leave no surface to test), up to the
        // longest the field takes, and with the zeros it takes before them.
        if (field.keys == F::Digits)
            return {QStringLiteral("1000"), QString(field.maxLength, QLatin1Char('9')),
                    QStringLiteral("001500").right(field.maxLength)};
        // Printed as typed: any keys, up to its length (a joint's position of the version before
        // had none).
        if (!field.computed)
            return {QStringLiteral("12,5"), QString(std::min(field.maxLength, 400), QLatin1Char('9')),
                    QStringLiteral("1.000.001").left(field.maxLength), QStringLiteral(",")};
        // Computed fields get numbers with a decimal comma only, without the lone comma or the
        // grouping dots that a text printed as typed may hold.
        return {QStringLiteral("12,5"), QStringLiteral("999999,999"), QStringLiteral("0,001")};
    }
    case F::Date:
    case F::Time:
    case F::Standard:
    case F::Flag:
    case F::Count:
        return {};
    }
    return {};
}

QList<QMap<QString, QVariant>> recordsOf(const QMap<QString, QStringList> &generated,
                                         const QMap<QString, QVariant> &fixed)
{
    // The longest list sets the number of records, so without any generated values there are none,
    // even if `fixed` has entries.
    qsizetype count = 0;
    for (const QStringList &values : generated)
        count = std::max(count, values.size());
    QList<QMap<QString, QVariant>> records;
    for (qsizetype i = 0; i < count; ++i) {
        // Starts from the fixed values, so a generated value for the same column replaces the
        // fixed one.
        QMap<QString, QVariant> record = fixed;
        for (auto it = generated.cbegin(); it != generated.cend(); ++it) {
            // Lists of three values and of one give three records, the single value repeated in
            // each. Empty lists are skipped because last() needs an element and is evaluated even
            // when the index is in range.
            if (!it.value().isEmpty())
                record.insert(it.key(), it.value().value(i, it.value().last()));
        }
        records << record;
    }
    return records;
}
