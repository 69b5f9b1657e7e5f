#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <optional>

// Measurement series in "PeloDPMesswerte.db" (Databases.SQLConnectionMessungen): one table per
// run (per probe in a multi-probe run) with the columns MessungID, Messwert, Uhrzeit, Datum and,
// except for air tests, Temperatur, all text.
//
// Series table names are the only names that come from outside the program's code (the box's
// time text, names kept in stored records) and still go into statement text. Every statement
// that names a series table goes through quotedTableName(), which lets only names of the
// generated form through.
namespace MeasurementSeries {

// "dd-MM-yyyy_hh:mm:ss" of the moment the series starts (the locale's time separator), followed
// by "_Sonde1" to "_Sonde4" for a probe of a multi-probe run (probe 0: single probe).
QString tableName(const QDateTime &created, int probe = 0);
// The probe (1 to 4) whose series a name of tableName() ends on; 0 for the series of a whole run.
int probeOfTableName(const QString &name);
// A logger series of the measuring box: the date of its first row as "dd-MM-yyyy", "_", and the
// time text of that row as the box sent it. Check the result with isValidTableName().
QString importTableName(const QDate &date, const QString &boxTime);

// True for names of the generated form: "dd-MM-yyyy_" and a time of hours, minutes and optional
// seconds of one or two digits each, separated by ':', '.' or the locale's time separator,
// optionally followed by "_Sonde1" to "_Sonde4" or, for a log kept apart, "_2" to "_999".
bool isValidTableName(const QString &name);

// What the user is told of the series `name` of `owner` ("der Prüfung", "der Muffe") that is
// missing or cannot be read, its name quoted no longer than a line of a box holds. The database's
// own words, `reason` (in English), go to the debug log only.
QString lostSeriesText(const QString &name, const QString &owner, const QString &reason = QString());
// The name in double quotes for statement text; nothing when the name is not valid.
std::optional<QString> quotedTableName(const QString &name);

struct Row {
    QString Messwert;   // reading in mbar, the locale's decimal separator
    QString Uhrzeit;    // "hh:mm:ss"
    QString Datum;      // "dd.MM.yyyy" with the locale's date separator (the box's text on import)
    QString Temperatur; // °C; not stored in air series
};
// A row recorded at `when`.
Row rowAt(const QDateTime &when, const QString &messwert, const QString &temperatur = QString());

// Creates the table of a new series. False (with the reason in `error`) for an invalid name
// or a database error, for example a table of that name that exists already.
bool createTable(const QSqlDatabase &db, const QString &name, bool withTemperature, QString *error = nullptr);
// True when a stored test record (water, small-plant, separator, pipe or joint test) names the
// series `name` in `records` (the main database). Nothing, with the reason in `error`, when the
// records cannot be read.
std::optional<bool> isNamedByRecord(const QSqlDatabase &records, const QString &name, QString *error = nullptr);
// For the box logger import: an empty table for the log whose first row gives `name`. A table of
// that name is replaced (the same log read again) unless a stored test record names it or the
// records cannot be read: such a series is never dropped, and the log goes to the first of
// "name_2", "name_3", ... that does not exist or that no record names. Gives the name of the new
// table; nothing on a database error (the reason in `error`). An invalid name is refused with a
// message ("Ungültiger Name der Messreihe: " and the name) and nothing is done.
std::optional<QString> createImportTable(const QSqlDatabase &series, const QSqlDatabase &records, const QString &name,
                                         QString *error = nullptr);
// Appends one row. The statement runs on its own (no transaction held open), so the row is on
// disk when this returns true.
bool appendRow(const QSqlDatabase &db, const QString &name, const Row &row, bool withTemperature,
               QString *error = nullptr);

// Appends rows to one series through one prepared statement, for the many rows of a logger
// import. The name is checked once, when the writer is made.
class RowWriter {
public:
    RowWriter(const QSqlDatabase &db, const QString &name, bool withTemperature);
    // False for an invalid name or a statement the database refused (the reason in error()).
    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The statement runs on its own unless the caller holds a transaction.
    bool append(const Row &row, QString *error = nullptr);

private:
    void bind(int position, const QString &value);

    QSqlQuery m_query;
    bool m_withTemperature;
    QString m_error;
    // What each parameter holds now; a log's rows mostly share their date and temperature.
    std::optional<QString> m_bound[4];
};

// Reads a series row by row in table order, holding one row at a time, so a series of any length
// is read in fixed memory. An invalid name reads as a series without rows and without error.
class RowReader {
public:
    // Without `withTemperature` no row's Temperatur is read (each column read costs time).
    RowReader(const QSqlDatabase &db, const QString &name, bool withTemperature = true);
    // The number of rows, counted when the reader was made.
    qint64 count() const { return m_count; }
    // The next row into `row`; false at the end or on a database error (then error() says it).
    bool next(Row &row);
    // The database's text when the table cannot be read (a missing table, for instance).
    QString error() const { return m_error; }

private:
    QSqlQuery m_query;
    bool m_open = false;
    qint64 m_count = 0;
    int m_messwert = -1, m_uhrzeit = -1, m_datum = -1, m_temperatur = -1;
    QString m_error;
};

// Every row of a series, in table order. An invalid name reads as no series (empty, no error);
// a missing table gives an empty list and the database's text in `error`.
QList<Row> readRows(const QSqlDatabase &db, const QString &name, QString *error = nullptr);

} // namespace MeasurementSeries
