#pragma once

#include "testrun/RecordColumns.h"
#include "testrun/TestRecordWriter.h"

#include <QSqlDatabase>
#include <QStringList>

class RecordFieldSource;

// Saving air tests in "PeloDP.db" (the connected `db`): one RohrPrufung row for a pipe or shaft
// run (the common columns, the run's own and the air device) or for the header of a joint series
// (the common columns, the series' own and the air device; the joints are rows of MuffenPrüfung).
// Controls are read through the field source by name; the air probe of the test carries
// "HauptForm." in front.
//
// A new test (saveNewTest), in one transaction: the client (the found client updated by its key,
// or a new one inserted; an empty operator name leaves every client untouched and stores no
// client), the row, and the chosen photos into that very row by its RohrID. An aborted run is
// stored as not passed. When anything fails, nothing of the save stays, the user is told
// "Beim Schreiben in die Datenbank ist ein Fehler aufgetreten" and the window stays open: a
// retry stores the test once. Only a stored test advances the report number (runs and joint
// series alike, so every stored test has a number of its own) and writes the last client.
//
// A reopened record (updateStoredTest, key SelectedProtocolId) is saved in place in one
// transaction: the client, the 27 editable columns and the photos chosen anew, by RohrID.
namespace LuftRecordWriter {

SaveResult saveNewTest(const RecordFieldSource &fields, SaveProgress &progress, QSqlDatabase db);
SaveResult updateStoredTest(const RecordFieldSource &fields, SaveProgress &progress, QSqlDatabase db);

// The columns of a new row, in order: of a run, or of a joint series.
QStringList rowColumns(bool jointSeries);
// The columns a row takes from a control of the window, each with its control and stored form
// (the archive puts them back there).
QList<RecordColumn> controlColumns();
// Every control a save may read, for the window to prove it has each of them.
QStringList fieldNames();

} // namespace LuftRecordWriter
