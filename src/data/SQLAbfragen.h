#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Small helpers with which the windows reach the main database through
// Databases.SQLConnection1, which the caller has connected.

// Runs a SELECT on SQLConnection1 and returns its Name column, row by row. An error is shown
// in an information box with the database's text, and the names read until then are returned.
QStringList QueryNameList(const QString &statement);

// Pictures --------------------------------------------------------------------------------
// Photos (Bild1 to Bild4 of the four record tables) and the company logo (Firmendaten.Logo)
// are the bytes of a JPEG file, stored unchanged.

enum class PictureStoreOutcome {
    Stored,         // committed (also when no row has the key: nothing to store, nothing said)
    FileUnreadable, // the file could not be read; the database is untouched
    NotStored,      // the update failed and was rolled back; the user has been told
};

struct PictureStoreResult {
    PictureStoreOutcome outcome = PictureStoreOutcome::Stored;
    // FileUnreadable: the file error, for the caller to show before it stops its save.
    QString errorText;
};

// Reads `fileName` whole, then in a transaction of its own writes it into `column` ("Bild1" to
// "Bild4"; "Logo" for Firmendaten) of every row whose key column equals `key`: Prufnummer for
// the records, FirmenID for Firmendaten. A failed update is rolled back and reported with
// "Das Bild konnte nicht in der Datenbank gespeichert werden." and the database's text.
PictureStoreResult StorePictureWasserPrufung(const QString &column, const QString &fileName, const QString &key);
PictureStoreResult StorePictureKKAPrufung(const QString &column, const QString &fileName, const QString &key);
PictureStoreResult StorePictureGIPrufung(const QString &column, const QString &fileName, const QString &key);
PictureStoreResult StorePictureRohrPrufung(const QString &column, const QString &fileName, const QString &key);
PictureStoreResult StorePictureFirmendaten(const QString &column, const QString &fileName, const QString &key);

// A fetched picture, for the window to show in the slot's image:
//   Picture   -> show `image`;
//   NoPicture -> the record holds none (NULL, empty, or no such row): show no picture;
//   Failed    -> the error was shown in an information box: keep the picture the image had.
struct FetchedPicture {
    enum Outcome { Picture, NoPicture, Failed };
    Outcome outcome = NoPicture;
    QImage image;
};

// Decodes the stored bytes of a picture column as JPEG, no larger than fits into `bounds` (empty:
// its own size); empty bytes are no picture. Bytes that are not a JPEG are shown in an information
// box with their text.
FetchedPicture DecodeStoredPicture(const QByteArray &bytes, const QSize &bounds = {});

// Reads `column` of the row whose id column (WasserID, KKAID, GIID, RohrID, FirmenID) equals
// `id` and decodes it as JPEG, no larger than fits into `bounds` (empty: its own size; see
// decodePhoto). Errors (a column that does not exist, bytes that are not a JPEG) are shown in an
// information box with their text.
FetchedPicture FetchPictureWasserPrufung(const QString &column, const QString &id, const QSize &bounds = {});
FetchedPicture FetchPictureKKAPrufung(const QString &column, const QString &id, const QSize &bounds = {});
FetchedPicture FetchPictureGIPrufung(const QString &column, const QString &id, const QSize &bounds = {});
FetchedPicture FetchPictureRohrPrufung(const QString &column, const QString &id, const QSize &bounds = {});
FetchedPicture FetchPictureFirmendaten(const QString &column, const QString &id, const QSize &bounds = {});
