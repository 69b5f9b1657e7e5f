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

TSQLConnection::TSQLConnection(const QString &connectionName, const QString &fileName, bool failIfMissing)
    : m_connectionName(connectionName)
    , m_fileName(fileName)
    , m_failIfMissing(failIfMissing)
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
    if (!runPragma(db, QStringLiteral("PRAGMA journal_mode=DELETE"), error) ||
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
    if (db.isOpen())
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
