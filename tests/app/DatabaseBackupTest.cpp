#include "SlowSyncs.h"
#include "TempHome.h"

#include "app/DatabaseBackup.h"
#include "common/AppSettings.h"
#include "data/DatabaseError.h"
#include "data/Databases.h"
#include "data/SQLConnection.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Runs `statements` on a connection of its own to `path`; returns the value of the last one's
// first column.
QString query(const QString &path, const QStringList &statements)
{
    QString value;
    const QString name = QStringLiteral("check-") + QString::number(quintptr(&value));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &statement : statements) {
            EXPECT_TRUE(q.exec(statement)) << statement.toStdString() << q.lastError().text().toStdString();
            if (q.next())
                value = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class DatabaseBackupTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        data = home.file(QStringLiteral("daten"));
        target = home.file(QStringLiteral("sicherung"));
        QDir().mkpath(data);
        QDir().mkpath(target);
        query(data + QStringLiteral("/PeloDP.db"),
              {QStringLiteral("CREATE TABLE Prufer (PruferID INTEGER PRIMARY KEY, Name, Typ)"),
               QStringLiteral("INSERT INTO Prufer (Name, Typ) VALUES ('Meier', 'Sachkundiger')")});
        // Large enough that the copy takes a while next to the writer.
        query(data + QStringLiteral("/PeloDPMesswerte.db"),
              {QStringLiteral("CREATE TABLE Reihe (MessungID INTEGER PRIMARY KEY, Messwert TEXT)"),
               QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                              "INSERT INTO Reihe (Messwert) SELECT printf('%08d,%0200d', i, i) FROM n")});
        for (const QString &name : DatabaseBackup::backedUpFiles()) {
            QFile old(target + QLatin1Char('/') + name);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("alte Sicherung");
        }
    }
    QStringList leftovers() const
    {
        return QDir(target).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp"));
    }

    QString data;
    QString target;
};

// A run commits reading after reading through the program's own connection, on a thread of its
// own, on a disk where a sync takes a second: each commit holds its write lock that long. The
// backup, taken in the middle of such a commit, only reads, and with the write-ahead journal a
// reader never waits on a writer.
TEST_F(DatabaseBackupTest, ACopyTakenWhileARunWritesIsConsistentAndReplacesTheOlderOne)
{
    AppSettings.DataFolder = data + QLatin1Char('/');
    auto disk = std::make_unique<SlowSyncs>(std::chrono::seconds(1));
    std::atomic<bool> stop = false;
    std::atomic<int> committed = 0;
    std::atomic<int> refused = 0;
    std::thread writer([&] {
        {
            TSQLConnection run(QStringLiteral("run"), QStringLiteral("PeloDPMesswerte.db"), true);
            QString error;
            if (!run.connect(&error)) {
                ADD_FAILURE() << error.toStdString();
                stop = true;
            }
            SlowSyncs::slowThisThread();
            QSqlQuery q(run.database());
            while (!stop) {
                if (q.exec(QStringLiteral("INSERT INTO Reihe (Messwert) VALUES ('12,34')")))
                    ++committed;
                else
                    ++refused;
            }
            q.finish();
            run.disconnect();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("run"));
    });
    while (committed < 1 && !stop)
        std::this_thread::yield();
    ASSERT_TRUE(disk->waitForASlowSync());
    const int before = committed;

    QString error;
    const bool ok = DatabaseBackup::backup(data, target, DatabaseBackup::backedUpFiles(), &error);
    const int after = committed + 1; // the commit in its sync during the backup
    stop = true;
    disk.reset();
    writer.join();

    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(refused, 0) << "the run loses no reading to the backup";
    const QString copy = target + QStringLiteral("/PeloDPMesswerte.db");
    EXPECT_EQ(query(copy, {QStringLiteral("PRAGMA integrity_check")}), QStringLiteral("ok"));
    const int rows = query(copy, {QStringLiteral("SELECT count(*) FROM Reihe")}).toInt();
    EXPECT_GE(rows, 40000 + before);
    EXPECT_LE(rows, 40000 + after);
    EXPECT_EQ(query(target + QStringLiteral("/PeloDP.db"), {QStringLiteral("SELECT Name FROM Prufer")}),
              QStringLiteral("Meier"));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// The program's own connection keeps its newest rows in the write-ahead journal until it lets go
// of the database; a backup taken meanwhile holds them all the same, in a file that stands alone.
TEST_F(DatabaseBackupTest, ACopyTakenWhileTheProgramHoldsTheDatabaseHoldsEveryCommittedRow)
{
    AppSettings.DataFolder = data + QLatin1Char('/');
    TSQLConnection &measurements = Databases.SQLConnectionMessungen;
    QString error;
    ASSERT_TRUE(measurements.connect(&error)) << error.toStdString();
    QSqlQuery insert(measurements.database());
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO Reihe (Messwert) VALUES ('99,5')")));
    ASSERT_TRUE(QFile::exists(measurements.filePath() + QStringLiteral("-wal")));

    const bool ok = DatabaseBackup::backup(data, target, DatabaseBackup::backedUpFiles(), &error);
    insert.finish();
    measurements.disconnect();
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), DatabaseBackup::backedUpFiles());
    const QString copy = target + QStringLiteral("/PeloDPMesswerte.db");
    EXPECT_EQ(query(copy, {QStringLiteral("SELECT count(*) FROM Reihe")}).toInt(), 40010);
    EXPECT_EQ(query(copy, {QStringLiteral("SELECT count(*) FROM Reihe WHERE Messwert = '99,5'")}).toInt(), 10);
}

// Another program holds the measurements locked for longer than the backup waits: the backup
// says so in German and keeps the older copies, and the other program's writing goes on.
TEST_F(DatabaseBackupTest, ADatabaseLockedByAnotherProgramIsToldInGermanAndLosesNoRow)
{
    const QString name = QStringLiteral("other-program");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(data + QStringLiteral("/PeloDPMesswerte.db"));
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Reihe (Messwert) VALUES ('12,34')")));

        QString error;
        EXPECT_FALSE(DatabaseBackup::backup(data, target, DatabaseBackup::backedUpFiles(), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("PeloDPMesswerte.db: ") + DatabaseLocked)) << error.toStdString();
        EXPECT_TRUE(q.exec(QStringLiteral("COMMIT"))) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
    for (const QString &file : DatabaseBackup::backedUpFiles())
        EXPECT_EQ(contents(target + QLatin1Char('/') + file), QByteArray("alte Sicherung")) << file.toStdString();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_EQ(query(data + QStringLiteral("/PeloDPMesswerte.db"), {QStringLiteral("SELECT count(*) FROM Reihe")}),
              QStringLiteral("40001"));
}

TEST_F(DatabaseBackupTest, AFailedCopyKeepsEveryOlderCopyAndTheWorkingFolderIsRefused)
{
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("/PeloDPMesswerte.db")));
    QString error;
    EXPECT_FALSE(DatabaseBackup::backup(data, target, DatabaseBackup::backedUpFiles(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("PeloDPMesswerte.db"))) << error.toStdString();
    // The main database was copied fine, yet its older copy stays until every copy is complete.
    for (const QString &name : DatabaseBackup::backedUpFiles())
        EXPECT_EQ(contents(target + QLatin1Char('/') + name), QByteArray("alte Sicherung")) << name.toStdString();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();

    // Replacing the working files by copies of themselves would cut off the open connections.
    error.clear();
    const QByteArray working = contents(data + QStringLiteral("/PeloDP.db"));
    EXPECT_FALSE(DatabaseBackup::backup(data, data + QStringLiteral("/."), {QStringLiteral("PeloDP.db")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(data + QStringLiteral("/PeloDP.db")), working);
}
