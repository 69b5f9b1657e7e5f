#pragma once

#include "common/OneBased.h"
#include "common/PhotoFiles.h"
#include "testrun/TestRecordWriter.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>

class RecordFieldSource;

// The steps that the savers of test records share: the progress dialog, statements with bound
// values, a new client, the photos, the settings file and the way back from a failed save.
namespace RecordSaveSteps {

inline const QString ProgressCaption = QStringLiteral("Daten werden gespeichert");
inline const QString RecordWriteFailed = QStringLiteral("Beim Schreiben in die Datenbank ist ein Fehler aufgetreten");

// Shows the progress dialog for the length of a save, whichever way the save ends.
class ProgressShown {
public:
    explicit ProgressShown(SaveProgress &progress, const QString &caption = ProgressCaption);
    ~ProgressShown();
    ProgressShown(const ProgressShown &) = delete;
    ProgressShown &operator=(const ProgressShown &) = delete;

private:
    SaveProgress &m_progress;
};

void showError(const QString &text);
// The text of a new test's save that stored nothing, with the reason.
QString notSaved(const QString &reason);
QString fieldNotFound(const QString &name);
// A missing control is a fault of the window; said before anything is written.
bool allFieldsPresent(const RecordFieldSource &fields, const QStringList &names);

struct ClientValues {
    QString name, street, postcode, town, contact, phone, email;
};

// Runs a prepared statement with positional values; the database's text on failure.
bool execute(QSqlQuery &query, const QString &statement, const QVariantList &values, QString *error);
// Inserts the client and keeps its new key in CustomerLookup.KundeLookupId.
bool insertClient(const QSqlDatabase &db, const ClientValues &c, QString *error);
// The client of a newly stored test: inserted when the lookup found none, else the found one
// is updated. A client without a name is no client: nothing is stored under an empty name, a
// found client is never overwritten with empty fields, and the test is filed under no client.
bool saveClientOfNewTest(const QSqlDatabase &db, const ClientValues &c, QString *error);
// The client of a reopened record: its clients of the unchanged name are updated, a new name
// becomes a new client, and an empty name touches no client.
bool saveClientOfReopenedTest(const QSqlDatabase &db, const ClientValues &c, QString *error);

using PhotoBytes = OneBased<QByteArray, 4>;
// The bytes of the chosen photos; a file that cannot be read is reported and left out.
PhotoBytes readPhotos(const TPhotoFiles &files);
// Stores the photos into Bild1..Bild4 of the one row whose `keyColumn` is `key`.
bool storePhotos(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QString &key,
                 const PhotoBytes &photos, const std::array<int, 4> &positions, SaveProgress &progress, QString *error);

// Writes the advanced report number and the client into the settings file; a failed write is
// reported, and AppSettings.ReportNumber moves on only when the file holds the number.
void writeSettings(const QString &nextNumber, const ClientValues &c);
// Rolls a failed save back; the client lookup forgets a client inserted in it.
void rollBack(QSqlDatabase &db, const QString &lookupIdBefore);

// What a reopened record's save writes: the client first (it may change the client key), then
// the columns and their values, read after the client was saved.
struct InPlaceUpdate {
    QString table, keyColumn;
    QString progressCaption = ProgressCaption;
    std::function<bool(QString *error)> saveClient;
    QStringList columns;
    std::function<QVariantList()> values;
};
// Saves the reopened record SelectedProtocolId in one transaction: the client, the columns and
// the photos chosen anew (into that row only). Any failure rolls everything back and is shown.
SaveResult updateInPlace(const InPlaceUpdate &update, const TPhotoFiles &photoFiles, SaveProgress &progress,
                         QSqlDatabase db);

} // namespace RecordSaveSteps
