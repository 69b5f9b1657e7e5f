#include "app/UpdateCheck.h"

#include "app/UpdateTransfer.h"
#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "data/DatabaseSchema.h"
#include "data/Databases.h"
#include "platform/Messages.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>

namespace {

const QString VersionLabel = QStringLiteral("Überprüfe Versionsnummer mit Server..........");
const QString CatalogueLabel = QStringLiteral("Lade Sonden.db............");
const QString CatalogueDone = QStringLiteral("Lade Sonden.db..........");
const QString NewVersionLabel = QStringLiteral("Neue ProgrammVersion............");
const QString NewVersionDone = QStringLiteral("Neue ProgrammVersion.............");
const QString ConnectionFailed = QStringLiteral("Verbindung fehlgeschlagen");
const QString NoUpdateCheck = QStringLiteral("Auf Updates kann nicht geprüft werden. Keine Verbindung zum Internet!");

// The tables and columns that the catalogue's readers need and the file lacks: a catalogue with
// the right table name but other columns would make every later look-up fail.
QStringList missingCatalogueParts(const QSqlDatabase &db)
{
    QStringList missing;
    for (const DatabaseSchema::Table &table : DatabaseSchema::catalogueTables()) {
        const QSqlRecord present = db.record(table.name);
        if (present.isEmpty()) {
            missing.append(QStringLiteral("Tabelle ") + table.name);
            continue;
        }
        for (const DatabaseSchema::Column &column : table.columns)
            if (present.indexOf(column.name) < 0)
                missing.append(table.name + QLatin1Char('.') + column.name);
    }
    return missing;
}

} // namespace

UpdateCheck::UpdateCheck(QObject *parent)
    : QObject(parent)
{
}

UpdateCheck::~UpdateCheck() = default;

UpdateTransfer *UpdateCheck::request(const QString &path, qint64 maxBytes)
{
    m_transfer = UpdateTransfer::fetch(&m_manager, UpdateServer::fileUrl(m_root, path),
                                       UpdateTransfer::Redirects::SameHost, maxBytes, this);
    return m_transfer;
}

void UpdateCheck::start(const QString &serverRoot, const UpdateVersion &installed)
{
    if (m_running)
        return;
    m_running = true;
    m_root = serverRoot;
    m_installed = installed;
    DebugLog::add(QStringLiteral("Programmversion für Update.........") + installed.number());
    DebugLog::add(VersionLabel);
    connect(request(QStringLiteral("/PLO_Version.txt"), UpdateSizeLimit::VersionText), &UpdateTransfer::finished, this,
            &UpdateCheck::reachabilityDone);
}

void UpdateCheck::reachabilityDone()
{
    m_transfer->deleteLater();
    if (!m_transfer->succeeded()) {
        DebugLog::replaceLine(VersionLabel, VersionLabel + ConnectionFailed);
        end();
        return;
    }
    DebugLog::replaceLine(VersionLabel, VersionLabel + QStringLiteral("Erfolg"));
    DebugLog::add(CatalogueLabel);
    m_transfer = UpdateTransfer::download(&m_manager, UpdateServer::fileUrl(m_root, QStringLiteral("/Sonden.db")),
                                          UpdateTransfer::Redirects::SameHost, UpdateSizeLimit::Catalogue,
                                          AppSettings.DataFolder, this);
    connect(m_transfer, &UpdateTransfer::finished, this, &UpdateCheck::catalogueDone);
}

void UpdateCheck::catalogueDone()
{
    m_transfer->deleteLater();
    if (!m_transfer->succeeded()) {
        DebugLog::replaceLine(CatalogueLabel, CatalogueDone + ConnectionFailed);
        end();
        return;
    }
    QString error;
    if (!replaceCatalogue(*m_transfer, &error)) {
        m_transfer->discard();
        DebugLog::replaceLine(CatalogueLabel, CatalogueDone + error);
        end();
        return;
    }
    DebugLog::replaceLine(CatalogueLabel, CatalogueDone + QStringLiteral("Erfolg"));
    DebugLog::add(NewVersionLabel);
    connect(request(QStringLiteral("/PLO_Version.txt"), UpdateSizeLimit::VersionText), &UpdateTransfer::finished, this,
            &UpdateCheck::versionDone);
}

void UpdateCheck::versionDone()
{
    m_transfer->deleteLater();
    if (!m_transfer->succeeded()) {
        DebugLog::replaceLine(NewVersionLabel, NewVersionDone + ConnectionFailed);
        ShowMessage(NoUpdateCheck);
        end();
        return;
    }
    m_versionText = QString::fromUtf8(m_transfer->data());
    DebugLog::replaceLine(NewVersionLabel, NewVersionDone + m_versionText);
    connect(request(QStringLiteral("/PLO_Update_Info.txt"), UpdateSizeLimit::InfoText), &UpdateTransfer::finished, this,
            &UpdateCheck::infoDone);
}

void UpdateCheck::infoDone()
{
    m_transfer->deleteLater();
    if (!m_transfer->succeeded()) {
        DebugLog::add(QStringLiteral("Update-Infos.........") + ConnectionFailed);
        ShowMessage(NoUpdateCheck);
        end();
        return;
    }
    const QString info = QString::fromUtf8(m_transfer->data());
    const std::optional<UpdateVersion> offered = UpdateVersion::fromServerText(m_versionText);
    if (!offered)
        DebugLog::add(QStringLiteral("Ungültige Versionsnummer.........") + m_versionText.trimmed());
    // The window is modal: the check counts as ended before it opens, so nothing waits on it.
    const bool newer = offered && *offered > m_installed;
    end();
    if (newer && showOffer)
        showOffer(UpdateOffer{m_installed, *offered, info});
}

void UpdateCheck::end()
{
    m_running = false;
    emit finished();
}

bool isUsableCatalogue(const QString &path, QString *error)
{
    const QString connectionName = QStringLiteral("catalogue-check-") + QUuid::createUuid().toString(QUuid::Id128);
    bool usable = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // quick_check reads every page, so a cut-off file fails here and not in a later lookup.
            const bool intact = query.exec(QStringLiteral("PRAGMA quick_check")) && query.next() &&
                                query.value(0).toString() == QLatin1String("ok");
            query.finish();
            const QStringList missing = intact ? missingCatalogueParts(db) : QStringList();
            usable = intact && missing.isEmpty();
            if (!intact && error)
                *error = QStringLiteral("Datei ungültig");
            else if (!missing.isEmpty() && error)
                *error = missing.join(QStringLiteral(", ")) + QStringLiteral(" fehlt");
            db.close();
        } else if (error) {
            *error = QStringLiteral("Datei ungültig");
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return usable;
}

bool replaceCatalogue(UpdateTransfer &download, QString *error)
{
    if (!download.succeeded()) {
        if (error)
            *error = download.errorText();
        return false;
    }
    if (!isUsableCatalogue(download.temporaryPath(), error))
        return false;
    TSQLConnection &catalogue = Databases.SQLConnectionSonden;
    const bool wasConnected = catalogue.connected();
    catalogue.disconnect();
    const bool replaced = download.commitTo(catalogue.filePath(), error);
    if (wasConnected) {
        QString connectError;
        if (!catalogue.connect(&connectError))
            MessageDlg(QStringLiteral("Die Verbindung mit der Sonden-Datenbank ist fehlgeschlagen!"), MsgDlgType::Error,
                       mbOK);
    }
    return replaced;
}
