#include "data/SQLConnection.h"

#include "common/AppSettings.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

bool runPragma(QSqlDatabase &db, const QString &pragma, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(pragma))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

TSQLConnection::TSQLConnection(const QString &connectionName, const QString &fileName, bool failIfMissing,
                               Journal journal)
    : m_connectionName(connectionName)
    , m_fileName(fileName)
    , m_failIfMissing(failIfMissing)
    , m_journal(journal)
{
}

QString TSQLConnection::filePath() const
{
    return QDir(AppSettings.DataFolder).filePath(m_fileName);
}

bool TSQLConnection::connect(QString *error)
{
    disconnect();
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (m_failIfMissing) {
        // mode=rw makes SQLite itself refuse a missing file, so no empty database appears in
        // its place (a check before opening would leave a window for that).
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(QUrl::fromLocalFile(filePath()).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    } else {
        db.setConnectOptions(QString());
        db.setDatabaseName(filePath());
    }
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // journal_mode reads the file header, so a file that is no database fails here, at connect.
    // With the write-ahead journal and synchronous=FULL a commit costs one sync of the journal
    // (a rollback journal costs four), and a committed row is on disk when the commit returns.
    const QString journalMode = m_journal == Journal::WriteAhead ? QStringLiteral("PRAGMA journal_mode=WAL")
                                                                  : QStringLiteral("PRAGMA journal_mode=DELETE");
    if (!runPragma(db, journalMode, error) ||
        !runPragma(db, QStringLiteral("PRAGMA synchronous=FULL"), error)) {
        db.close();
        return false;
    }
    return true;
}

void TSQLConnection::disconnect()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        return;
    // Folds the write-ahead journal back into the file, so the file alone holds every row: a copy
    // of it taken after the program has let go is complete. The last connection to close also
    // removes the journal; this one may not be the last (a backup running beside it).
    if (m_journal == Journal::WriteAhead)
        QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    db.close();
}

bool TSQLConnection::connected() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TSQLConnection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}
