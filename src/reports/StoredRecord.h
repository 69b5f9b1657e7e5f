#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QTime>
#include <stdexcept>

// A value of a stored record that cannot be used (a date, time or number that is none, a record
// that is gone): it ends the loading of the record, and its German text is shown.
class StoredValueError : public std::runtime_error {
public:
    explicit StoredValueError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A stored test record read back for the archive, every column decoded as the record writers
// encoded it: text as stored (NULL reads as empty), combo choices as item indexes, flags as
// "-1" / "0", dates and numbers in the locale's forms.
class StoredRecord {
public:
    StoredRecord() = default;
    explicit StoredRecord(QSqlRecord record)
        : m_record(std::move(record))
    {
    }

    const QSqlRecord &record() const { return m_record; }
    bool has(const QString &column) const { return m_record.indexOf(column) >= 0; }
    QString text(const QString &column) const;
    // -1 (nothing chosen) for an empty text or one that is no whole number.
    int choice(const QString &column) const;
    // True exactly for -1.
    bool flag(const QString &column) const;
    // These throw StoredValueError, naming the column, for a text that is no date or number.
    QDate date(const QString &column) const;
    double number(const QString &column) const;

    // A time of day ("hh:mm:ss") of the run values; throws StoredValueError naming `field` for none.
    static QTime timeOf(const QString &text, const QString &field);
    // A number of the run values in the locale's form; throws StoredValueError naming `field` for none.
    static double numberOf(const QString &text, const QString &field);

private:
    QSqlRecord m_record;
};

// Every column of the row of `table` whose `keyColumn` is `key` (a bound value). Throws
// StoredValueError for a database error or a key that matches no row. `table` and `keyColumn`
// are the program's own names.
StoredRecord readStoredRecord(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
                              const QString &key);
