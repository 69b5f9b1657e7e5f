#include "testrun/RecordSaveSteps.h"

#include "common/SharedState.h"
#include "data/DatabaseError.h"
#include "data/DatabaseSchema.h"
#include "data/SettingsFile.h"
#include "platform/Messages.h"
#include "testrun/RecordFieldSource.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

using DatabaseSchema::quoteIdentifier;

namespace RecordSaveSteps {

ProgressShown::ProgressShown(SaveProgress &progress, const QString &caption)
    : m_progress(progress)
{
    m_progress.show(caption);
    m_progress.setPosition(0);
}

ProgressShown::~ProgressShown()
{
    m_progress.hide();
}

void showError(const QString &text)
{
    MessageDlg(text, MsgDlgType::Error, mbOK);
}

QString notSaved(const QString &reason)
{
    return RecordWriteFailed + QStringLiteral("\nDie Prüfung wurde nicht gespeichert.\n") + reason;
}

QString fieldNotFound(const QString &name)
{
    return QStringLiteral("Feld '%1' nicht gefunden").arg(name);
}

// A missing control is a fault of the window; say so before anything is written.
bool allFieldsPresent(const RecordFieldSource &fields, const QStringList &names)
{
    for (const QString &name : names) {
        if (!fields.has(name)) {
            showError(fieldNotFound(name));
            return false;
        }
    }
    return true;
}

// Runs a prepared statement with positional values; the database's text on failure.
bool execute(QSqlQuery &query, const QString &statement, const QVariantList &values, QString *error)
{
    if (!query.prepare(statement)) {
        *error = databaseErrorText(query.lastError());
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        *error = databaseErrorText(query.lastError());
        return false;
    }
    return true;
}

// The new client's key is that of the row just inserted: clients may share a name, so reading
// it back by name could pick an older client.
bool insertClient(const QSqlDatabase &db, const ClientValues &c, QString *error)
{
    QSqlQuery query(db);
    if (!execute(query,
                 QStringLiteral("INSERT INTO Kunde (Name, Strasse, PLZ, Ort, Ansprechpartner, Telefon, email) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {c.name, c.street, c.postcode, c.town, c.contact, c.phone, c.email}, error))
        return false;
    CustomerLookup.KundeLookupId = query.lastInsertId().toString();
    return true;
}

bool saveClientOfNewTest(const QSqlDatabase &db, const ClientValues &c, QString *error)
{
    if (c.name.isEmpty()) {
        CustomerLookup.KundeLookupId.clear();
        return true;
    }
    if (CustomerLookup.KundeLookupId.isEmpty())
        return insertClient(db, c, error);
    QSqlQuery query(db);
    return execute(query,
                   QStringLiteral("UPDATE Kunde SET Name = ?, Strasse = ?, PLZ = ?, Ort = ?, Ansprechpartner = ?, "
                                  "Telefon = ?, email = ? WHERE KundeID = ?"),
                   {c.name, c.street, c.postcode, c.town, c.contact, c.phone, c.email, CustomerLookup.KundeLookupId},
                   error);
}

bool saveClientOfReopenedTest(const QSqlDatabase &db, const ClientValues &c, QString *error)
{
    if (c.name.isEmpty())
        return true;
    if (c.name != CustomerLookup.KundeLookupName)
        return insertClient(db, c, error);
    QSqlQuery query(db);
    return execute(query,
                   QStringLiteral("UPDATE Kunde SET Strasse = ?, PLZ = ?, Ort = ?, Ansprechpartner = ?, Telefon = ?, "
                                  "email = ? WHERE Name = ?"),
                   {c.street, c.postcode, c.town, c.contact, c.phone, c.email, c.name}, error);
}

// The bytes of the chosen photos, slot by slot; empty where no photo is chosen. A file that
// cannot be read is reported and left out, before the database is touched, so that no box
// waits for the user while the save holds the database.
PhotoBytes readPhotos(const TPhotoFiles &files)
{
    PhotoBytes photos;
    for (int slot = 1; slot <= 4; ++slot) {
        const QString &path = files[slot];
        if (path.isEmpty())
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            photos[slot] = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            photos[slot].clear();
            MessageDlg(QStringLiteral("Das Foto \"%1\" konnte nicht gelesen werden: %2\nDie Prüfung wird ohne "
                                      "dieses Foto gespeichert.")
                           .arg(path, file.errorString()),
                       MsgDlgType::Warning, mbOK);
        }
    }
    return photos;
}

// Stores the photos into Bild1..Bild4 of the row with `key`, the progress reaching `positions`
// slot by slot. Only this very row is written: records of other tests may carry the same test
// number.
bool storePhotos(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QString &key,
                 const PhotoBytes &photos, const std::array<int, 4> &positions, SaveProgress &progress, QString *error)
{
    for (int slot = 1; slot <= 4; ++slot) {
        if (!photos[slot].isEmpty()) {
            QSqlQuery query(db);
            const QString statement =
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                    .arg(quoteIdentifier(table), quoteIdentifier(QStringLiteral("Bild%1").arg(slot)),
                         quoteIdentifier(keyColumn));
            if (!execute(query, statement, {photos[slot], key}, error))
                return false;
        }
        progress.setPosition(positions[slot - 1]);
    }
    return true;
}

// Writes the advanced report number and the client into the settings file. The number in use
// moves on only when the file holds it.
void writeSettings(const QString &nextNumber, const ClientValues &c)
{
    const bool numberWritten = SettingsFile::writeReportNumber(nextNumber);
    if (numberWritten)
        AppSettings.ReportNumber = nextNumber;
    const bool clientWritten =
        SettingsFile::writeLastClient(TLastClient{c.name, c.street, c.postcode, c.town, c.phone, c.email, c.contact});
    QStringList problems;
    if (!numberWritten)
        problems.append(QStringLiteral("Die neue Berichtsnummer %1 konnte nicht in \"%2\" gespeichert werden. "
                                       "Die Berichtsnummer bleibt %3.")
                            .arg(nextNumber, SettingsFile::path(), AppSettings.ReportNumber));
    if (!clientWritten)
        problems.append(QStringLiteral("Der Kunde konnte nicht als letzter Kunde in \"%1\" gespeichert werden.")
                            .arg(SettingsFile::path()));
    if (!problems.isEmpty())
        showError(problems.join(QLatin1Char('\n')));
}

// Ends a transaction that failed: nothing of it stays, and the client lookup forgets a client
// that was inserted in it.
void rollBack(QSqlDatabase &db, const QString &lookupIdBefore)
{
    db.rollback();
    CustomerLookup.KundeLookupId = lookupIdBefore;
}

SaveResult updateInPlace(const InPlaceUpdate &update, const TPhotoFiles &photoFiles, SaveProgress &progress,
                         QSqlDatabase db)
{
    SaveResult result;
    ProgressShown shown(progress, update.progressCaption);
    const PhotoBytes photos = readPhotos(photoFiles);
    const QString lookupIdBefore = CustomerLookup.KundeLookupId;
    auto fail = [&](const QString &text) {
        rollBack(db, lookupIdBefore);
        showError(text);
        return result;
    };
    if (!db.transaction()) {
        showError(databaseErrorText(db.lastError()));
        return result;
    }
    QString error;
    if (!update.saveClient(&error))
        return fail(error);

    QStringList assignments;
    for (const QString &column : update.columns)
        assignments.append(quoteIdentifier(column) + QStringLiteral(" = ?"));
    QVariantList values = update.values();
    values.append(SelectedProtocolId);
    QSqlQuery query(db);
    const QString statement = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                  .arg(quoteIdentifier(update.table), assignments.join(QStringLiteral(", ")),
                                       quoteIdentifier(update.keyColumn));
    if (!execute(query, statement, values, &error))
        return fail(error);
    // Edits that match no row would otherwise vanish without a word.
    if (query.numRowsAffected() < 1)
        return fail(QStringLiteral("Der geöffnete Datensatz ist nicht mehr in der Datenbank. Die Änderungen wurden "
                                   "nicht gespeichert."));
    if (!storePhotos(db, update.table, update.keyColumn, SelectedProtocolId, photos, {25, 50, 75, 100}, progress,
                     &error))
        return fail(error);
    if (!db.commit())
        return fail(databaseErrorText(db.lastError()));
    result.outcome = SaveOutcome::Stored;
    result.recordKeys.append(SelectedProtocolId);
    return result;
}

} // namespace RecordSaveSteps
