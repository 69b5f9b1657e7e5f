/*
 * Moves pictures between JPEG files, the main database and QImage, and lists the Name column of a
 * query. The public store and fetch functions only pick one of the constant table descriptions;
 * storePicture() and fetchPicture() do the work for whichever table they are given. Everything
 * runs on the shared handle of Databases.SQLConnection1, which must be open before a call. A store
 * runs in its own transaction and reports its outcome, while a fetch ends in
 * DecodeStoredPicture(), which can also be called directly with bytes at hand.
 */
#include "data/SQLAbfragen.h"

#include "common/PhotoDecoding.h"
#include "data/DatabaseSchema.h"
#include "data/Databases.h"
#include "platform/Messages.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Storing and fetching address rows by different columns: the photo tables are written by
// Prufnummer but read by their own id column, so a key for one is not valid for the other.
struct PictureTable {
    const char *table;
    const char *storeKey; // the rows a picture goes into
    const char *fetchKey; // the row a picture is read from
    QStringList columns;  // the picture columns, the only names a store places into its statement
};

// Must stay above the descriptions below: objects of one source file are initialised in the order
// of their definition, and each description copies this list at start-up.
const QStringList PhotoColumns = {QStringLiteral("Bild1"), QStringLiteral("Bild2"), QStringLiteral("Bild3"),
                                  QStringLiteral("Bild4")};

const PictureTable WasserPrufung{"WasserPrufung", "Prufnummer", "WasserID", PhotoColumns};
const PictureTable KKAPrufung{"KKAPrufung", "Prufnummer", "KKAID", PhotoColumns};
const PictureTable GIPrufung{"GIPrufung", "Prufnummer", "GIID", PhotoColumns};
const PictureTable RohrPrufung{"RohrPrufung", "Prufnummer", "RohrID", PhotoColumns};
const PictureTable Firmendaten{"Firmendaten", "FirmenID", "FirmenID", {QStringLiteral("Logo")}};

void showInformation(const QString &text)
{
    MessageDlg(text, MsgDlgType::Information, mbOK);
}

QString fieldNotFound(const QString &column)
{
    return QStringLiteral("Feld '%1' nicht gefunden").arg(column);
}

// Failures before the database is touched return FileUnreadable without a message; later ones are
// collected in `error`, shown once and returned as NotStored. If nothing sets `error`, the result
// keeps its initial outcome, Stored.
PictureStoreResult storePicture(const PictureTable &target, const QString &column, const QString &fileName,
                                const QString &key)
{
    PictureStoreResult result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = PictureStoreOutcome::FileUnreadable;
        result.errorText = file.errorString();
        return result;
    }
    const QByteArray picture = file.readAll();
    // readAll() returns whatever it got, so an interrupted read looks like a short file; only
    // error() tells them apart. An empty file passes this check, and DecodeStoredPicture() later
    // treats its stored value as no picture.
    if (file.error() != QFileDevice::NoError) {
        result.outcome = PictureStoreOutcome::FileUnreadable;
        result.errorText = file.errorString();
        return result;
    }
    file.close();

    QString error;
    QSqlDatabase db = Databases.SQLConnection1.database();
    // A column name cannot be bound as a parameter and has to go into the statement text, so only
    // names from the table's own list get that far. The comparison is case-sensitive: "bild1" is
    // refused.
    if (!target.columns.contains(column)) {
        error = fieldNotFound(column);
    } else if (!db.transaction()) {
        error = db.lastError().text();
    } else {
        QSqlQuery query(db);
        const QString statement = QStringLiteral("UPDATE %1 SET %2 = :Picture WHERE %3 = :Key")
                                      .arg(DatabaseSchema::quoteIdentifier(QString::fromUtf8(target.table)),
                                           DatabaseSchema::quoteIdentifier(column),
                                           DatabaseSchema::quoteIdentifier(QString::fromUtf8(target.storeKey)));
        bool ok = query.prepare(statement);
        if (ok) {
            query.bindValue(QStringLiteral(":Picture"), picture);
            query.bindValue(QStringLiteral(":Key"), key);
            ok = query.exec();
        }
        if (!ok)
            error = query.lastError().text();
        // Ends the statement before the transaction is closed, because a statement still active
        // can keep SQLite from finishing it. The error text has to be taken before this.
        query.finish();
        // A failed commit counts as a failed store. SQLite may leave the transaction open after
        // it, so the rollback below covers this case too; otherwise the next transaction() on the
        // shared connection would fail.
        if (ok && !db.commit()) {
            ok = false;
            error = db.lastError().text();
        }
        if (!ok)
            db.rollback();
    }
    if (!error.isEmpty()) {
        // A photo that silently goes missing is only noticed when the protocol is needed again.
        MessageDlg(QStringLiteral("Das Bild konnte nicht in der Datenbank gespeichert werden.\n") + error,
                   MsgDlgType::Error, mbOK);
        result.outcome = PictureStoreOutcome::NotStored;
        result.errorText = error;
    }
    return result;
}

FetchedPicture fetchPicture(const PictureTable &source, const QString &column, const QString &id, const QSize &bounds)
{
    // Starts as NoPicture, so each error path has to set Failed itself; otherwise the window would
    // clear its image instead of keeping it.
    FetchedPicture result;
    QSqlQuery query(Databases.SQLConnection1.database());
    // Selects all columns and finds the wanted one by name in the result, so `column` never enters
    // the statement text.
    const QString statement = QStringLiteral("SELECT * FROM %1 WHERE %2 = :Id")
                                  .arg(DatabaseSchema::quoteIdentifier(QString::fromUtf8(source.table)),
                                       DatabaseSchema::quoteIdentifier(QString::fromUtf8(source.fetchKey)));
    if (!query.prepare(statement)) {
        showInformation(query.lastError().text());
        result.outcome = FetchedPicture::Failed;
        return result;
    }
    query.bindValue(QStringLiteral(":Id"), id);
    if (!query.exec()) {
        showInformation(query.lastError().text());
        result.outcome = FetchedPicture::Failed;
        return result;
    }
    // Looked up before the first row is fetched, so an unknown column is reported even when no
    // record has this id.
    const int field = query.record().indexOf(column);
    if (field < 0) {
        showInformation(fieldNotFound(column));
        result.outcome = FetchedPicture::Failed;
        return result;
    }
    if (!query.next())
        return result; // no such record: no picture
    return DecodeStoredPicture(query.value(field).toByteArray(), bounds);
}

} // namespace

QStringList QueryNameList(const QString &statement)
{
    QStringList names;
    QSqlQuery query(Databases.SQLConnection1.database());
    // Rows are read once from first to last, so the query need not keep earlier ones in memory.
    query.setForwardOnly(true);
    if (!query.exec(statement)) {
        showInformation(query.lastError().text());
        return names;
    }
    const int field = query.record().indexOf(QStringLiteral("Name"));
    if (field < 0) {
        showInformation(fieldNotFound(QStringLiteral("Name")));
        return names;
    }
    while (query.next())
        names.append(query.value(field).toString());
    // next() returns false both at the end and on an error; only lastError() shows that the list
    // was cut short.
    if (query.lastError().isValid())
        showInformation(query.lastError().text());
    return names;
}

PictureStoreResult StorePictureWasserPrufung(const QString &column, const QString &fileName, const QString &key)
{
    return storePicture(WasserPrufung, column, fileName, key);
}

PictureStoreResult StorePictureKKAPrufung(const QString &column, const QString &fileName, const QString &key)
{
    return storePicture(KKAPrufung, column, fileName, key);
}

PictureStoreResult StorePictureGIPrufung(const QString &column, const QString &fileName, const QString &key)
{
    return storePicture(GIPrufung, column, fileName, key);
}

PictureStoreResult StorePictureRohrPrufung(const QString &column, const QString &fileName, const QString &key)
{
    return storePicture(RohrPrufung, column, fileName, key);
}

PictureStoreResult StorePictureFirmendaten(const QString &column, const QString &fileName, const QString &key)
{
    // The description lists "Logo" alone, so a photo column such as "Bild1" is refused here with
    // the field-not-found text.
    return storePicture(Firmendaten, column, fileName, key);
}

FetchedPicture DecodeStoredPicture(const QByteArray &bytes, const QSize &bounds)
{
    FetchedPicture result;
    if (bytes.isEmpty())
        return result; // never stored, or removed (an empty text)
    QBuffer buffer;
    // setData() has no effect on an open buffer, so it comes before open(). The reader keeps only
    // a pointer to the buffer, which therefore has to outlive it.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(false);
    QString error;
    QImage image = decodePhoto(reader, bounds, &error);
    if (image.isNull()) {
        showInformation(error);
        result.outcome = FetchedPicture::Failed;
        return result;
    }
    result.outcome = FetchedPicture::Picture;
    result.image = image;
    return result;
}

FetchedPicture FetchPictureWasserPrufung(const QString &column, const QString &id, const QSize &bounds)
{
    return fetchPicture(WasserPrufung, column, id, bounds);
}

FetchedPicture FetchPictureKKAPrufung(const QString &column, const QString &id, const QSize &bounds)
{
    return fetchPicture(KKAPrufung, column, id, bounds);
}

FetchedPicture FetchPictureGIPrufung(const QString &column, const QString &id, const QSize &bounds)
{
    return fetchPicture(GIPrufung, column, id, bounds);
}

FetchedPicture FetchPictureRohrPrufung(const QString &column, const QString &id, const QSize &bounds)
{
    return fetchPicture(RohrPrufung, column, id, bounds);
}

// Unlike the photo tables, Firmendaten is stored and fetched by the same column, so the value
// given to StorePictureFirmendaten() as `key` also serves as `id` here.
FetchedPicture FetchPictureFirmendaten(const QString &column, const QString &id, const QSize &bounds)
{
    return fetchPicture(Firmendaten, column, id, bounds);
}
