/*
 * Reads one row of a table by its key and decodes its columns on request. readStoredRecord()
 * fetches the row, and the resulting StoredRecord keeps it as it came, so a bad value surfaces
 * when its column is asked for and not on loading. Failures travel as StoredValueError with a
 * German text.
 */
#include "reports/StoredRecord.h"

#include "common/TextForms.h"
#include "data/DatabaseSchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// A column the record lacks also reads as empty, like NULL; has() tells them apart.
QString StoredRecord::text(const QString &column) const
{
    return m_record.value(column).toString();
}

int StoredRecord::choice(const QString &column) const
{
    return TextForms::parseComboIndex(text(column).trimmed());
}

bool StoredRecord::flag(const QString &column) const
{
    return text(column).trimmed() == QStringLiteral("-1");
}

QDate StoredRecord::date(const QString &column) const
{
    const QString stored = text(column);
    const QDate value = TextForms::parseDate(stored.trimmed());
    if (!value.isValid())
        throw StoredValueError(column + QStringLiteral(": '%1' ist kein gültiges Datum").arg(stored));
    // The message quotes the text as stored, blanks included, although the parser gets it trimmed.
    return value;
}

double StoredRecord::number(const QString &column) const
{
    return numberOf(text(column), column);
}

QTime StoredRecord::timeOf(const QString &text, const QString &field)
{
    const QTime value = TextForms::parseTime(text.trimmed());
    if (!value.isValid())
        throw StoredValueError(field + QStringLiteral(": '%1' ist keine gültige Uhrzeit").arg(text));
    return value;
}

double StoredRecord::numberOf(const QString &text, const QString &field)
{
    const std::optional<double> value = TextForms::parseNumber(text);
    if (!value)
        throw StoredValueError(field + QStringLiteral(": ") + TextForms::invalidNumberMessage(text));
    return *value;
}

StoredRecord readStoredRecord(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
                              const QString &key)
{
    QSqlQuery query(db);
    // Names of tables and columns cannot be bound as values, so they are quoted into the
    // statement, while the key is bound.
    const QString statement =
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
            .arg(DatabaseSchema::quoteIdentifier(table), DatabaseSchema::quoteIdentifier(keyColumn));
    if (!query.prepare(statement)) {
        throw StoredValueError(QStringLiteral("Die Prüfung kann nicht gelesen werden.\nDie Datenbank meldet: ") +
                               query.lastError().text());
    }
    query.addBindValue(key);
    if (!query.exec()) {
        throw StoredValueError(QStringLiteral("Die Prüfung kann nicht gelesen werden.\nDie Datenbank meldet: ") +
                               query.lastError().text());
    }
    // Stepping onto the row must come before record(), which carries values only while the query
    // stands on one. Further matches are not looked at.
    if (!query.next())
        throw StoredValueError(QStringLiteral("Die gewählte Prüfung ist nicht mehr in der Datenbank."));
    return StoredRecord(query.record());
}
