/*
 * Takes the three database connections through a program run: template files are put in place, the
 * connections opened, settings and company data read, the schema upgraded and the connections
 * closed. Problems are not passed on as errors: a failed open ends in a log line and a message
 * box, a failed read in a log line and empty values. The later steps therefore have to cope with
 * blank data. Both readers go through firstRow() and textOf(), which turn a missing table, row or
 * column into empty text.
 */
#include "data/Databases.h"

#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "data/DatabaseSchema.h"
#include "platform/Messages.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

TDatabases Databases;

namespace {

// The log gets the path and the error text, the user only the given sentence. The function returns
// normally either way, so one failure does not keep the next connection from being tried.
void connectOrSay(TSQLConnection &connection, const QString &failure)
{
    QString error;
    if (!connection.connect(&error)) {
        qWarning().noquote() << "cannot open" << connection.filePath() << error;
        MessageDlg(failure, MsgDlgType::Error, mbOK);
    }
}

// The first row of `SELECT * FROM table`, or an empty record when there is none.
QSqlRecord firstRow(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // There is no ORDER BY, so "first" means the row the database delivers first.
    if (!query.exec(QStringLiteral("SELECT * FROM ") + DatabaseSchema::quoteIdentifier(table))) {
        qWarning().noquote() << "cannot read" << table << query.lastError().text();
        return {};
    }
    if (!query.next())
        return {};
    return query.record();
}

// An empty record from firstRow() has no columns, so indexOf() gives -1 and the result is an empty
// string.
QString textOf(const QSqlRecord &record, const QString &column)
{
    const int field = record.indexOf(column);
    return field < 0 ? QString() : record.value(field).toString();
}

} // namespace

void applyTransferMode(int mode)
{
    // All three flags are assigned on each call, so the one set by an earlier mode is cleared.
    DeviceLink.TransferModeBox = mode == TransferModeBoxIndex;
    DeviceLink.TransferModeUsb = mode == TransferModeUsbIndex;
    DeviceLink.TransferModeQVLT = mode == TransferModeQVLTIndex;
}

void TDatabases::copyMissingTemplateFiles()
{
    const QDir data(AppSettings.DataFolder);
    const QDir program(AppSettings.ProgramFolder);
    for (const QString &name :
         {QStringLiteral("PeloDP.db"), QStringLiteral("Sonden.db"), QStringLiteral("PeloDP20.pdf")}) {
        const QString target = data.filePath(name);
        if (QFileInfo::exists(target))
            continue;
        // QFile::copy never replaces an existing file.
        if (!QFile::copy(program.filePath(name), target))
            continue;
        // An installed template may be read-only; the copy is the user's own working file.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
}

void TDatabases::openAtStart()
{
    connectOrSay(SQLConnectionMessungen,
                 QStringLiteral("Die Verbindung mit der Messungen-Datenbank ist fehlgeschlagen!"));
    connectOrSay(SQLConnection1, QStringLiteral("Die Verbindung mit der Haupt-Datenbank ist fehlgeschlagen!"));
    connectOrSay(SQLConnectionSonden, QStringLiteral("Die Verbindung mit der Sonden-Datenbank ist fehlgeschlagen!"));
}

int TDatabases::readTransferMode()
{
    const QSqlRecord settings = firstRow(SQLConnection1.database(), QStringLiteral("Einstellungen"));
    bool isNumber = false;
    // Empty text fails the conversion too, so a missing row or column also ends as -1. A number
    // such as 7 is returned as it is, and applyTransferMode() then clears all flags.
    const int mode = textOf(settings, QStringLiteral("System")).trimmed().toInt(&isNumber);
    return isNumber ? mode : -1;
}

StoredCompanyData TDatabases::readCompanyData()
{
    StoredCompanyData stored;
    const QSqlRecord company = firstRow(SQLConnection1.database(), QStringLiteral("Firmendaten"));
    stored.Firma = textOf(company, QStringLiteral("Firma"));
    stored.Strasse = textOf(company, QStringLiteral("Strasse"));
    stored.PLZ = textOf(company, QStringLiteral("PLZ"));
    stored.Ort = textOf(company, QStringLiteral("Ort"));
    stored.Telefon = textOf(company, QStringLiteral("Telefon"));
    // The picture is not taken from the record above but fetched by a call of its own.
    stored.Logo = FetchPictureFirmendaten(QStringLiteral("Logo"), QStringLiteral("1"));
    return stored;
}

void TDatabases::upgradeSchema()
{
    DatabaseSchema::upgradeMainDatabase(SQLConnection1.database());
}

void TDatabases::closeAfterStart()
{
    SQLConnection1.disconnect();
    SQLConnectionMessungen.disconnect();
}

void TDatabases::disconnectAll()
{
    // closeAfterStart() may have disconnected the first two already; they are disconnected again
    // here whatever their state.
    SQLConnection1.disconnect();
    SQLConnectionMessungen.disconnect();
    SQLConnectionSonden.disconnect();
}
