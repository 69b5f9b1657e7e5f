/*
 * Names, creates, fills and reads the tables that each hold one measurement series. A table name
 * cannot be bound as a parameter, so a series name enters statement text only through
 * quotedTableName(), which refuses whatever does not fit a fixed pattern. For an import,
 * createImportTable() finds a usable name and asks the records database whether a test still
 * refers to an existing series before dropping it. RowWriter inserts rows through one prepared
 * statement, and RowReader steps through them one at a time. Errors travel as text, through an
 * optional pointer or kept in the writer or reader.
 */
#include "data/MeasurementSeries.h"

#include "common/DebugLog.h"
#include "common/TextForms.h"
#include "data/DatabaseSchema.h"
#include "platform/Messages.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace MeasurementSeries {

namespace {

// The result is meant for the inside of a character class. Colon and dot are always in it, so
// names built with either still match when the current separator is another one. Escaping keeps a
// separator such as "-" from being read as a range.
QString timeSeparators()
{
    QString separators = QStringLiteral(":.");
    const QChar own = TextForms::timeSeparator();
    if (!separators.contains(own))
        separators.append(own);
    return QRegularExpression::escape(separators);
}

// Returning false lets a caller store the text and leave in one statement; with a null pointer the
// text is dropped.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool run(const QSqlDatabase &db, const QString &statement, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    return fail(error, query.lastError().text());
}

// "name_2" to "name_999": a clock reset that often on one day is beyond any real box.
constexpr int MaxImportCopies = 999;

QString invalidName(const QString &name)
{
    return QStringLiteral("Ungültiger Name der Messreihe: ") + name;
}

QString textOf(const QSqlQuery &query, int field)
{
    return field < 0 ? QString() : query.value(field).toString();
}

} // namespace

// A probe outside 1 to 4 adds nothing: for 5 March 2024, probe 2 gives "05-03-2024_", the time and
// "_Sonde2", while probe 0 ends after the time.
QString tableName(const QDateTime &created, int probe)
{
    QString name = created.date().toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('_') +
                   TextForms::formatTime(created.time());
    if (probe >= 1 && probe <= 4)
        name += QStringLiteral("_Sonde") + QString::number(probe);
    return name;
}

// Reads back the suffix tableName() adds: a name ending in "_Sonde3" gives 3. A name without it,
// or with a copy number such as "_2", gives 0.
int probeOfTableName(const QString &name)
{
    static const QRegularExpression suffix(QStringLiteral("_Sonde([1-4])$"));
    const QRegularExpressionMatch match = suffix.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The time text goes in unchanged, so the result may be no valid name; createImportTable() checks
// it before use.
QString importTableName(const QDate &date, const QString &boxTime)
{
    return date.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('_') + boxTime;
}

QString lostSeriesText(const QString &name, const QString &owner, const QString &reason)
{
    // The reason goes to the debug log only; the returned sentence leaves it out.
    const QString shown = TextForms::quotedStart(name);
    if (!reason.isEmpty())
        DebugLog::add(QStringLiteral("Messreihe %1: %2").arg(shown, reason));
    return QStringLiteral("Die Messreihe \"%1\" %2 fehlt oder ist nicht lesbar.").arg(shown, owner);
}

bool isValidTableName(const QString &name)
{
    // Built anew on each call because the separators depend on the current one. Seconds are
    // optional, and at most one suffix may follow: a probe, or a copy number from 2 to 999. So
    // "05-03-2024_9:07_12" passes, while the endings "_1", "_02" and "_Sonde2_2" do not.
    const QString separator = QStringLiteral("[") + timeSeparators() + QStringLiteral("]");
    // Anchored as a whole: "$" alone would also let a name with a trailing line break through.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9]{2}-[0-9]{2}-[0-9]{4}_[0-9]{1,2}") + separator + QStringLiteral("[0-9]{1,2}(") +
        separator + QStringLiteral("[0-9]{1,2})?(_Sonde[1-4]|_[2-9]|_[1-9][0-9]{1,2})?")));
    return pattern.match(name).hasMatch();
}

std::optional<QString> quotedTableName(const QString &name)
{
    if (!isValidTableName(name))
        return std::nullopt;
    // A valid name holds no quote, so quoting needs no escapes.
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The braces fill Row by position: value, time, date, temperature.
Row rowAt(const QDateTime &when, const QString &messwert, const QString &temperatur)
{
    return {messwert, TextForms::formatTime(when.time()), TextForms::formatDate(when.date()), temperatur};
}

// Without IF NOT EXISTS, a table that already has this name makes the statement fail, so a caller
// has to clear the name first.
bool createTable(const QSqlDatabase &db, const QString &name, bool withTemperature, QString *error)
{
    const auto quoted = quotedTableName(name);
    if (!quoted)
        return fail(error, invalidName(name));
    QString columns = QStringLiteral("\"MessungID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, "
                                     "\"Messwert\" VARCHAR(100), \"Uhrzeit\" VARCHAR(100), \"Datum\" VARCHAR(100)");
    // A RowWriter with withTemperature set names this column in its INSERT and cannot prepare it
    // on a table created without it.
    if (withTemperature)
        columns += QStringLiteral(", \"Temperatur\" VARCHAR(100)");
    return run(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(*quoted, columns), error);
}

// Has three outcomes: true at the first record holding the name, false after the search ends
// without a hit, and empty when the database is closed or a query fails. Empty means unknown and
// must not be taken for false, because createImportTable() decides on dropping a table by it.
std::optional<bool> isNamedByRecord(const QSqlDatabase &records, const QString &name, QString *error)
{
    if (!records.isOpen()) {
        fail(error, QStringLiteral("Die Datenbank der Prüfungen ist nicht geöffnet."));
        return std::nullopt;
    }
    const QStringList present = records.tables();
    for (const DatabaseSchema::Table &table : DatabaseSchema::mainTables()) {
        if (!present.contains(table.name, Qt::CaseInsensitive))
            continue; // an older file without this kind of test holds no such record
        // The series name can stand in any of these columns; those the schema does not declare for
        // a table are skipped.
        for (const char *column : {"Messdaten_TableName", "Messdateiname", "MessTableName"}) {
            if (!table.column(QString::fromLatin1(column)))
                continue;
            QSqlQuery query(records);
            query.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                              .arg(DatabaseSchema::quoteIdentifier(table.name),
                                   DatabaseSchema::quoteIdentifier(QString::fromLatin1(column))));
            query.addBindValue(name);
            if (!query.exec()) {
                fail(error, query.lastError().text());
                return std::nullopt;
            }
            if (query.next())
                return true;
        }
    }
    return false;
}

// Tries the name itself, then "name_2", "name_3" and so on, and takes the first that is free or
// whose table no record refers to; such a table is dropped and created empty. Importing the same
// unreferenced series again thus reuses its name, while a referenced one moves the import to the
// next number. The returned name can differ from the one asked for, so rows must be written to the
// returned one.
std::optional<QString> createImportTable(const QSqlDatabase &series, const QSqlDatabase &records, const QString &name,
                                         QString *error)
{
    if (!isValidTableName(name)) {
        MessageDlg(invalidName(name), MsgDlgType::Error, mbOK);
        fail(error, invalidName(name));
        return std::nullopt;
    }
    for (int copy = 1; copy <= MaxImportCopies; ++copy) {
        const QString candidate = copy == 1 ? name : name + QLatin1Char('_') + QString::number(copy);
        const auto quoted = quotedTableName(candidate);
        if (!quoted)
            break; // a name with a suffix of its own takes no second one
        QSqlQuery exists(series);
        exists.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
        exists.addBindValue(candidate);
        if (!exists.exec()) {
            fail(error, exists.lastError().text());
            return std::nullopt;
        }
        // The answer has to be fetched before finish(), which discards the result.
        const bool present = exists.next();
        exists.finish(); // a statement still reading the schema would lock the table against the drop
        if (present) {
            // A record that cannot be read might name the series: it is kept as if one did.
            if (isNamedByRecord(records, candidate).value_or(true))
                continue;
            if (!run(series, QStringLiteral("DROP TABLE ") + *quoted, error))
                return std::nullopt;
        }
        // Import tables always get the temperature column; a writer without temperature can still
        // fill them and leaves it NULL.
        if (!createTable(series, candidate, true, error))
            return std::nullopt;
        return candidate;
    }
    fail(error, QStringLiteral("Keine freie Messreihe für ") + name);
    return std::nullopt;
}

// A refused name or a failed prepare() is kept in m_error, since a constructor returns nothing;
// append() hands it out. Preparing once here lets append() run the same statement for each row.
RowWriter::RowWriter(const QSqlDatabase &db, const QString &name, bool withTemperature)
    : m_query(db)
    , m_withTemperature(withTemperature)
{
    const auto quoted = quotedTableName(name);
    if (!quoted) {
        m_error = invalidName(name);
        return;
    }
    // Named placeholders: Qt finds a named one by a look-up, a numbered one by formatting its name.
    const QString statement =
        withTemperature
            ? QStringLiteral("INSERT OR REPLACE INTO %1 (\"Messwert\", \"Uhrzeit\", \"Datum\", \"Temperatur\") "
                             "VALUES (:Messwert, :Uhrzeit, :Datum, :Temperatur)")
            : QStringLiteral("INSERT OR REPLACE INTO %1 (\"Messwert\", \"Uhrzeit\", \"Datum\") "
                             "VALUES (:Messwert, :Uhrzeit, :Datum)");
    // The statement gives no MessungID, so the database assigns a new one, and in a table made by
    // createTable() OR REPLACE finds no row to replace.
    if (!m_query.prepare(statement.arg(*quoted)))
        m_error = m_query.lastError().text();
}

bool RowWriter::append(const Row &row, QString *error)
{
    if (!isValid())
        return fail(error, m_error);
    // The positions index the placeholder list in bind(), so both must keep the same order.
    bind(0, row.Messwert);
    bind(1, row.Uhrzeit);
    bind(2, row.Datum);
    if (m_withTemperature)
        bind(3, row.Temperatur);
    // A failed insert is reported for this row alone and not stored in m_error.
    if (!m_query.exec())
        return fail(error, m_query.lastError().text());
    return true;
}

void RowWriter::bind(int position, const QString &value)
{
    // A bound value stays bound from one execution to the next; binding costs more than comparing.
    // A null text is bound as NULL, so it differs from an empty one here too.
    std::optional<QString> &bound = m_bound[position];
    // An entry is empty until its first binding, so each placeholder in use is bound at least
    // once, even to a null text. The isNull() test is needed because QString's == treats null and
    // empty as equal. For rows of one day, Datum is bound only with the first.
    if (bound && bound->isNull() == value.isNull() && *bound == value)
        return;
    static const QString placeholders[] = {QStringLiteral(":Messwert"), QStringLiteral(":Uhrzeit"),
                                           QStringLiteral(":Datum"), QStringLiteral(":Temperatur")};
    m_query.bindValue(placeholders[position], value);
    bound = value;
}

// Prepares a statement on each call; for many rows, one RowWriter kept over the loop saves that
// work.
bool appendRow(const QSqlDatabase &db, const QString &name, const Row &row, bool withTemperature, QString *error)
{
    return RowWriter(db, name, withTemperature).append(row, error);
}

// Runs two statements on the same query object: the count first, then the SELECT that next() steps
// through. m_open is set only once both have succeeded.
RowReader::RowReader(const QSqlDatabase &db, const QString &name, bool withTemperature)
    : m_query(db)
{
    const auto quoted = quotedTableName(name);
    if (!quoted)
        return;
    m_query.setForwardOnly(true);
    // Counting reads no row's values: it costs little beside reading them.
    if (!m_query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + *quoted) || !m_query.next()) {
        m_error = m_query.lastError().text();
        return;
    }
    m_count = m_query.value(0).toLongLong();
    // Only the columns a row holds, of those the table has: the driver converts every column of
    // each row it steps over, asked for or not.
    const QSqlRecord present = db.record(name);
    QStringList columns;
    for (const char *column : {"Messwert", "Uhrzeit", "Datum", "Temperatur"}) {
        const QString field = QString::fromLatin1(column);
        if (present.contains(field) && (withTemperature || field != QLatin1String("Temperatur")))
            columns << DatabaseSchema::quoteIdentifier(field);
    }
    // With none of the four columns present, the constant keeps the SELECT valid and still yields
    // one result per table row, each read as empty texts.
    if (columns.isEmpty())
        columns << QStringLiteral("1");
    // There is no ORDER BY, so the order of the rows is left to the database.
    if (!m_query.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1Char(',')), *quoted))) {
        m_error = m_query.lastError().text();
        return;
    }
    m_open = true;
    const QSqlRecord record = m_query.record();
    // Looked up once here instead of for each row. A table without Temperatur gives 0, 1, 2 and
    // -1, and textOf() turns the -1 into an empty text.
    m_messwert = record.indexOf(QStringLiteral("Messwert"));
    m_uhrzeit = record.indexOf(QStringLiteral("Uhrzeit"));
    m_datum = record.indexOf(QStringLiteral("Datum"));
    m_temperatur = record.indexOf(QStringLiteral("Temperatur"));
}

// The end of the data and a read error both return false; only m_error tells them apart. The row
// is left untouched then, and later calls return at once because m_open is cleared.
bool RowReader::next(Row &row)
{
    if (!m_open)
        return false;
    if (!m_query.next()) {
        m_open = false;
        if (m_query.lastError().isValid())
            m_error = m_query.lastError().text();
        return false;
    }
    row = {textOf(m_query, m_messwert), textOf(m_query, m_uhrzeit), textOf(m_query, m_datum),
           textOf(m_query, m_temperatur)};
    return true;
}

// A read that breaks off still returns the rows gathered so far, so a caller that needs the whole
// series must look at the error too. The error text is not cleared on success.
QList<Row> readRows(const QSqlDatabase &db, const QString &name, QString *error)
{
    QList<Row> rows;
    RowReader reader(db, name);
    Row row;
    while (reader.next(row))
        rows.append(row);
    if (!reader.error().isEmpty())
        fail(error, reader.error());
    return rows;
}

} // namespace MeasurementSeries
