#include "DataTestFixture.h"
#include "SqliteSyncs.h"

#include "common/AppSettings.h"
#include "data/Databases.h"
#include "data/MeasurementSeries.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <memory>

using namespace MeasurementSeries;

namespace {

class SeriesTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        QString error;
        ASSERT_TRUE(Databases.SQLConnectionMessungen.connect(&error)) << error.toStdString();
        db = Databases.SQLConnectionMessungen.database();
    }
    int tableCount()
    {
        return scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite_%'"))
            .toInt();
    }
    QSqlDatabase db;
};

} // namespace

// A run commits each reading on its own. With the write-ahead journal and synchronous=FULL a
// commit syncs the journal once; the rollback journal synced three or four times per reading,
// nearly all of a long run's tick.
TEST(SeriesDurability, EachAcknowledgedRowCostsOneSync)
{
    TempHome home;
    AppSettings.DataFolder = home.file(QStringLiteral("daten/"));
    QDir().mkpath(AppSettings.DataFolder);
    const auto syncs = std::make_shared<std::atomic<int>>(0);
    SqliteSyncs::setHook([syncs] { ++*syncs; });
    QString error;
    ASSERT_TRUE(Databases.SQLConnectionMessungen.connect(&error)) << error.toStdString();
    const QSqlDatabase db = Databases.SQLConnectionMessungen.database();
    const QDateTime start(QDate(2025, 3, 3), QTime(9, 5, 7));
    const QString table = tableName(start, 1);
    ASSERT_TRUE(createTable(db, table, true, &error)) << error.toStdString();
    ASSERT_TRUE(appendRow(db, table, rowAt(start, QStringLiteral("0,5"), QStringLiteral("11,0")), true, &error));

    constexpr int Rows = 20;
    const int before = *syncs;
    for (int i = 1; i <= Rows; ++i) {
        const Row row = rowAt(start.addSecs(i), QString::number(i) + QStringLiteral(",5"), QStringLiteral("11,0"));
        ASSERT_TRUE(appendRow(db, table, row, true, &error)) << error.toStdString();
    }
    EXPECT_EQ(*syncs - before, Rows);
    SqliteSyncs::setHook({});
    Databases.SQLConnectionMessungen.disconnect();
}

// While the program runs, its newest rows may lie in the journal beside the file. Once it has let
// go of the database, the journal is folded back and gone: the file alone, copied anywhere, holds
// every row.
TEST_F(SeriesTest, AFileCopiedAfterTheProgramLetGoHoldsEveryRow)
{
    const QDateTime start(QDate(2025, 3, 3), QTime(9, 5, 7));
    const QString table = tableName(start, 1);
    ASSERT_TRUE(createTable(db, table, true));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(appendRow(db, table, rowAt(start.addSecs(i), QString::number(i) + QStringLiteral(",5")), true));
    const QString file = Databases.SQLConnectionMessungen.filePath();
    Databases.SQLConnectionMessungen.disconnect();

    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    const QString copy = home.file(QStringLiteral("kopie.db"));
    ASSERT_TRUE(QFile::copy(file, copy));
    QSqlDatabase copied = inspect(copy);
    EXPECT_EQ(scalar(copied, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt(), 50);
    EXPECT_EQ(scalar(copied, QStringLiteral("SELECT Messwert FROM \"%1\" ORDER BY MessungID DESC").arg(table)),
              QStringLiteral("49,5"));
    copied.close();
}

TEST_F(SeriesTest, NamesAndRowsFollowTheGermanLocale)
{
    const QDateTime start(QDate(2025, 3, 3), QTime(9, 5, 7));
    EXPECT_EQ(tableName(start), QStringLiteral("03-03-2025_09:05:07"));
    EXPECT_EQ(tableName(start, 1), QStringLiteral("03-03-2025_09:05:07_Sonde1"));
    EXPECT_EQ(tableName(start, 4), QStringLiteral("03-03-2025_09:05:07_Sonde4"));
    EXPECT_EQ(importTableName(QDate(2021, 8, 12), QStringLiteral("14:30:05")), QStringLiteral("12-08-2021_14:30:05"));

    const QString name = tableName(start, 1);
    ASSERT_TRUE(createTable(db, name, true));
    ASSERT_TRUE(appendRow(db, name, rowAt(start, QStringLiteral("152,30"), QStringLiteral("12,5")), true));
    ASSERT_TRUE(appendRow(db, name, rowAt(start.addSecs(3), QStringLiteral("150,50"), QStringLiteral("12,4")), true));

    const QList<Row> rows = readRows(db, name);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Messwert, QStringLiteral("152,30"));
    EXPECT_EQ(rows[0].Uhrzeit, QStringLiteral("09:05:07"));
    EXPECT_EQ(rows[0].Datum, QStringLiteral("03.03.2025"));
    EXPECT_EQ(rows[0].Temperatur, QStringLiteral("12,5"));
    EXPECT_EQ(rows[1].Uhrzeit, QStringLiteral("09:05:10"));
    EXPECT_EQ(columnsOf(db, name), (QStringList{"MessungID INTEGER", "Messwert VARCHAR(100)", "Uhrzeit VARCHAR(100)",
                                                "Datum VARCHAR(100)", "Temperatur VARCHAR(100)"}));
}

TEST_F(SeriesTest, AirSeriesHaveNoTemperature)
{
    const QString name = tableName(QDateTime(QDate(2025, 3, 3), QTime(10, 0, 0)));
    ASSERT_TRUE(createTable(db, name, false));
    ASSERT_TRUE(appendRow(db, name,
                          {QStringLiteral("100,20"), QStringLiteral("10:00:00"), QStringLiteral("03.03.2025"),
                           QStringLiteral("unbenutzt")},
                          false));
    EXPECT_EQ(columnsOf(db, name).size(), 4);
    const QList<Row> rows = readRows(db, name);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Messwert, QStringLiteral("100,20"));
    EXPECT_TRUE(rows[0].Temperatur.isEmpty());
}

TEST(SeriesNames, OnlyGeneratedFormsPass)
{
    for (const char *valid : {"03-03-2025_09:05:07", "03-03-2025_09:05:07_Sonde1", "03-03-2025_09:05:07_Sonde4",
                              "12-08-2021_9:5:7", "12-08-2021_14.30.05", "12-08-2021_14:30", "12-08-2021_14:30:05_2",
                              "12-08-2021_14:30:05_10", "12-08-2021_14:30_999"}) {
        EXPECT_TRUE(isValidTableName(QString::fromUtf8(valid))) << valid;
        EXPECT_EQ(quotedTableName(QString::fromUtf8(valid)), QLatin1Char('"') + QString::fromUtf8(valid) + '"');
    }
    for (const char *invalid :
         {"", "03-03-2025_09:05:07\"; DROP TABLE x; --", "03-03-2025_09:05:07;", "03-03-2025_09:05:07\"",
          "../03-03-2025_09:05:07", "/tmp/03-03-2025_09:05:07", "03-03-2025_09:05:07/x", "03-03-2025_09:05:07_Sonde5",
          "03-03-2025_09:05:07 ", "03-03-2025_09:05:07\n", "3-3-2025_09:05:07", "03-03-2025_09:05:07_Sonde1_Sonde2",
          "Kunde", "12-08-2021_14:30:05_1", "12-08-2021_14:30:05_0", "12-08-2021_14:30:05_02",
          "12-08-2021_14:30:05_1000", "12-08-2021_14:30:05_Sonde1_2", "12-08-2021_14:30:05_2_2"}) {
        EXPECT_FALSE(isValidTableName(QString::fromUtf8(invalid))) << invalid;
        EXPECT_FALSE(quotedTableName(QString::fromUtf8(invalid)).has_value()) << invalid;
    }
}

TEST_F(SeriesTest, RefusedNamesTouchNothingAndReadAsNoSeries)
{
    const QString existing = QStringLiteral("03-03-2025_09:05:07");
    ASSERT_TRUE(createTable(db, existing, true));
    ASSERT_TRUE(
        appendRow(db, existing, rowAt(QDateTime(QDate(2025, 3, 3), QTime(9, 5, 7)), QStringLiteral("1,00")), true));
    const QString hostile = existing + QStringLiteral("\"; DROP TABLE \"") + existing + QStringLiteral("\"; --");

    QString error;
    EXPECT_FALSE(createTable(db, hostile, true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(appendRow(db, hostile, Row{}, true));
    QString readError;
    EXPECT_TRUE(readRows(db, hostile, &readError).isEmpty());
    EXPECT_TRUE(readError.isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());

    // The importer says why it refuses.
    EXPECT_FALSE(createImportTable(db, QSqlDatabase(), QStringLiteral("12-08-2021_14:30:05;")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Ungültiger Name der Messreihe: 12-08-2021_14:30:05;")});

    EXPECT_EQ(tableCount(), 1);
    EXPECT_EQ(readRows(db, existing).size(), 1);
}

TEST_F(SeriesTest, ImportReplacesATableOfTheSameNameAndAMissingTableReadsEmpty)
{
    connectMainFromTemplate();
    const QSqlDatabase records = Databases.SQLConnection1.database();
    const QString name = importTableName(QDate(2021, 8, 12), QStringLiteral("14:30:05"));
    ASSERT_EQ(createImportTable(db, records, name), name);
    ASSERT_TRUE(appendRow(db, name, {"10,5", "14:30:05", "12.08.2021", "20,1"}, true));
    ASSERT_EQ(createImportTable(db, records, name), name);
    ASSERT_TRUE(appendRow(db, name, {"10,4", "14:30:15", "12.08.2021", "20,1"}, true));
    const QList<Row> rows = readRows(db, name);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Messwert, QStringLiteral("10,4"));

    // A new series never takes over an existing table.
    EXPECT_FALSE(createTable(db, name, true));

    QString error;
    EXPECT_TRUE(readRows(db, QStringLiteral("01-01-2020_00:00:00"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// The writer binds only what changed from the row before: every row must still hold its own.
TEST_F(SeriesTest, EachRowOfAWriterHoldsItsOwnValues)
{
    const QString name = importTableName(QDate(2021, 8, 12), QStringLiteral("23:59:55"));
    ASSERT_TRUE(createTable(db, name, true));
    RowWriter writer(db, name, true);
    ASSERT_TRUE(writer.isValid()) << writer.error().toStdString();
    const QList<Row> written = {
        {"10,5", "23:59:55", "12.08.2021", "21,5"},    {"10,4", "23:59:59", "12.08.2021", "21,5"},
        {"10,3", "00:00:03", "13.08.2021", "21,6"},    {"10,2", "00:00:07", "13.08.2021", ""},
        {"10,1", "00:00:11", "13.08.2021", QString()}, {"10,0", "00:00:15", "13.08.2021", "21,6"}};
    for (const Row &row : written)
        ASSERT_TRUE(writer.append(row));
    const QList<Row> stored = readRows(db, name);
    ASSERT_EQ(stored.size(), written.size());
    for (int i = 0; i < written.size(); ++i) {
        EXPECT_EQ(stored[i].Messwert, written[i].Messwert) << i;
        EXPECT_EQ(stored[i].Uhrzeit, written[i].Uhrzeit) << i;
        EXPECT_EQ(stored[i].Datum, written[i].Datum) << i;
        EXPECT_EQ(stored[i].Temperatur, written[i].Temperatur) << i;
    }
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT group_concat(Temperatur IS NULL, '') FROM \"%1\"").arg(name)),
              QStringLiteral("000010"));
}

// A box whose clock was reset starts a second log at the same date and time as the first: the
// series a stored test names must survive, for every kind of test that names a series.
TEST_F(SeriesTest, ImportNeverDropsASeriesThatAStoredTestNames)
{
    connectMainFromTemplate();
    const QSqlDatabase records = Databases.SQLConnection1.database();
    const QString name = importTableName(QDate(2021, 8, 12), QStringLiteral("14:30:05"));
    const auto import = [&](const char *messwert) {
        const std::optional<QString> made = createImportTable(db, records, name);
        if (made) {
            EXPECT_TRUE(appendRow(db, *made, {messwert, "14:30:05", "12.08.2021", "20,1"}, true));
        }
        return made.value_or(QString());
    };
    const auto firstValue = [&](const QString &table) {
        const QList<Row> rows = readRows(db, table);
        return rows.size() == 1 ? rows[0].Messwert : QStringLiteral("%1 rows").arg(rows.size());
    };
    const auto nameIn = [&](const char *table, const char *column, const QString &series) {
        QSqlQuery insert(records);
        ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES ('%3')")
                                    .arg(QString::fromUtf8(table), QString::fromUtf8(column), series)))
            << insert.lastError().text().toStdString();
    };
    struct Case {
        const char *table;
        const char *column;
    };
    const QList<Case> cases = {{"WasserPrufung", "Messdaten_TableName"},
                               {"KKAPrufung", "Messdaten_TableName"},
                               {"GIPrufung", "Messdaten_TableName"},
                               {"RohrPrufung", "Messdateiname"},
                               {"MuffenPrüfung", "MessTableName"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        for (const QString &table : db.tables())
            QSqlQuery(db).exec(QStringLiteral("DROP TABLE \"%1\"").arg(table));
        for (const Case &other : cases)
            QSqlQuery(records).exec(QStringLiteral("DELETE FROM \"%1\"").arg(QString::fromUtf8(other.table)));

        EXPECT_EQ(import("10,5"), name);
        nameIn(c.table, c.column, name);
        EXPECT_EQ(import("9,9"), name + QStringLiteral("_2"));
        EXPECT_EQ(firstValue(name), QStringLiteral("10,5"));
        // Reading the second log again replaces its own table, which no record names.
        EXPECT_EQ(import("9,8"), name + QStringLiteral("_2"));
        EXPECT_EQ(firstValue(name + QStringLiteral("_2")), QStringLiteral("9,8"));
        nameIn(c.table, c.column, name + QStringLiteral("_2"));
        EXPECT_EQ(import("9,7"), name + QStringLiteral("_3"));
        EXPECT_EQ(firstValue(name), QStringLiteral("10,5"));
        EXPECT_EQ(firstValue(name + QStringLiteral("_2")), QStringLiteral("9,8"));
    }

    // Records that cannot be read might name the series: it is kept as if one did.
    QSqlQuery(db).exec(QStringLiteral("DROP TABLE \"%1\"").arg(name + QStringLiteral("_2")));
    const std::optional<QString> made = createImportTable(db, QSqlDatabase(), name);
    EXPECT_EQ(made, name + QStringLiteral("_2"));
    EXPECT_EQ(firstValue(name), QStringLiteral("10,5"));
    EXPECT_EQ(firstValue(name + QStringLiteral("_3")), QStringLiteral("9,7"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A child process writes rows and prints each one once appendRow() has returned. It is killed
// with SIGKILL at an arbitrary moment; every printed row must be in the file afterwards.
TEST_F(SeriesTest, NoAcknowledgedRowIsLostWhenTheWriterIsKilled)
{
    Databases.SQLConnectionMessungen.disconnect();
    QProcess child;
    child.setProgram(QStringLiteral(SERIES_WRITER_CHILD));
    child.setArguments({dataFolder});
    child.start();
    ASSERT_TRUE(child.waitForStarted(10000));

    QByteArray output;
    while (output.count('\n') < 41 && child.state() == QProcess::Running)
        if (child.waitForReadyRead(10000))
            output += child.readAllStandardOutput();
    ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished(10000));
    output += child.readAllStandardOutput();

    QStringList lines = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
    if (!output.endsWith('\n'))
        lines.removeLast(); // a line cut short by the kill was not finished, so not acknowledged
    ASSERT_GE(lines.size(), 41);
    const QString table = lines.takeFirst().section(' ', 1);
    ASSERT_TRUE(isValidTableName(table)) << table.toStdString();

    QString error;
    ASSERT_TRUE(Databases.SQLConnectionMessungen.connect(&error)) << error.toStdString();
    db = Databases.SQLConnectionMessungen.database();
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const QList<Row> rows = readRows(db, table, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QStringList stored;
    for (const Row &row : rows)
        stored.append(row.Messwert);
    for (const QString &line : lines) {
        ASSERT_TRUE(line.startsWith(QStringLiteral("row ")));
        EXPECT_TRUE(stored.contains(line.section(' ', 1))) << line.toStdString();
    }
    EXPECT_GE(rows.size(), lines.size());
}
