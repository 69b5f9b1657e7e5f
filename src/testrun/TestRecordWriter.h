#pragma once

#include "testrun/RecordColumns.h"

#include <QSqlDatabase>
#include <QStringList>

class RecordFieldSource;

// The window's progress dialog while a record is saved ("Daten werden gespeichert", 0 to 100).
class SaveProgress {
public:
    virtual ~SaveProgress() = default;
    virtual void show(const QString &caption) = 0;
    virtual void setPosition(int position) = 0;
    virtual void hide() = 0;
};

enum class SaveOutcome {
    Stored,           // every record of the save and its photos are in the database
    RecordsNotStored, // a record could not be written: nothing of the save's database work landed
                      // (the user was told); the report number and last client were still written
    Stopped,          // the save ended early with an error box; nothing of it was stored and the
                      // calling button stops as well
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Stopped;
    QStringList recordKeys; // keys of the rows written (WasserID, KKAID or GIID)
};

// Saving water, small-plant and separator tests in "PeloDP.db" (the connected `db`).
//
// A new test (saveNewTest):
//   - copies probe 1's maker, type and valid-until date into ProbeInfo and looks the tester up;
//   - in one transaction saves the client (a new Kunde row when the lookup found none and the
//     name was typed anew, else the found row updated, its name included), then one row under
//     the test number, or with two or more probes one row per present probe under the test
//     number followed by "-n", each with its photos stored by the new row's key;
//   - a record that cannot be written rolls the whole transaction back: no partial save;
//   - then advances the report number by one and writes it and the client into "PeloDP.ini";
//     AppSettings.ReportNumber follows only when the file was written. A failed write is
//     reported, never passed over.
// A save with no probe counted (the dosing device alone fills probe slot 1) stores the
// single-probe row.
//
// A reopened record (updateStoredTest) is saved in place in one transaction: the client (the
// rows of that name updated, or a new one when the name was changed), the editable columns of
// the row whose key is SelectedProtocolId, and the photos chosen anew. The report number and
// the settings file stay as they are.
//
// A photo file that cannot be read is reported and the save goes on without it.
namespace TestRecordWriter {

SaveResult saveNewTest(RecordKind kind, const RecordFieldSource &fields, SaveProgress &progress, QSqlDatabase db);
SaveResult updateStoredTest(RecordKind kind, const RecordFieldSource &fields, SaveProgress &progress, QSqlDatabase db);

// The client and settings steps of a new test, for saves that write no test record (the float
// taring). `client` holds name, street, postcode, town, contact, phone and e-mail.
// Saves the client as a new test does (a new Kunde row or the found one updated); the database's
// text in `error` on failure.
bool saveClientForNewTest(const QSqlDatabase &db, const QStringList &client, QString *error);
// Looks the tester's qualification up into TesterLookup.
bool lookUpTesterType(const QSqlDatabase &db, const QString &tester, QString *error);
// Advances the report number by one and writes it and the client into the settings file; an
// error is reported. False when the current number is no number (nothing is written then).
bool advanceReportNumber(const QStringList &client);

} // namespace TestRecordWriter
