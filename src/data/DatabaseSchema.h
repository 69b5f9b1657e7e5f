#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Every table of the three database files, held as data. The build writes the template files
// from it (tools/pelodp-template), the start-up creates the program's own tables and upgrades
// older main databases from it, and the tests compare shipped files against it.
namespace DatabaseSchema {

struct Column {
    QString name;
    QString type; // SQL type text; columns without a type of their own hold text
};

struct Table {
    QString name;
    QList<Column> columns; // in the order of the CREATE statement; the key first
    // Created at every start with "CREATE TABLE IF NOT EXISTS" (an older main database may lack it).
    bool createdAtStart = false;

    const Column *column(const QString &columnName) const;
};

// A column that older main databases lack; the start-up adds it when missing.
struct UpgradeStep {
    QString table;
    QString column;
};

// Tables of "PeloDP.db", in the order the template creates them.
const QList<Table> &mainTables();
// Tables of "Sonden.db" (the probe catalogue; the template ships it empty).
const QList<Table> &catalogueTables();
// Columns added by the upgrade, in the order the checks run. Their types are those of mainTables().
const QList<UpgradeStep> &upgradeSteps();

const Table *mainTable(const QString &name);

// A double-quoted SQL identifier. Only for names chosen by the program.
QString quoteIdentifier(const QString &name);
// "CREATE TABLE [IF NOT EXISTS] "name" (...)" of a table.
QString createStatement(const Table &table, bool ifNotExists);

// Writes a fresh template main database (every table with every column, the rows
// Firmendaten 1 and Einstellungen 1 with transfer mode 1) to `path`, replacing a file there.
bool writeMainTemplate(const QString &path, QString *error = nullptr);
// Writes an empty probe catalogue to `path`, replacing a file there.
bool writeCatalogueTemplate(const QString &path, QString *error = nullptr);

// Start-up schema work on a connected main database: creates Tarierung and Schaechte when
// missing (errors ignored), then adds every missing upgrade column with its type. Never
// removes, renames or retypes a column; a table that is missing or an upgrade statement that
// fails is skipped (logged), so the start-up always gets through.
void upgradeMainDatabase(const QSqlDatabase &db);

} // namespace DatabaseSchema
