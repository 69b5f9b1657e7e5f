#pragma once

#include <QList>
#include <QStringList>
#include <functional>

class QDialog;

// The protocol archive as the user opens it: the main window's button "Protokolle anzeigen /
// bearbeiten", the kind `kind` chosen (0 air, 1 water, 2 small plant, 3 separator, 4 taring).
// Returns every row the list shows (key, test number, test date, designation, object type) and
// closes the archive again. Replaces the modal hook for the time it is open.
QList<QStringList> archiveRows(int kind);

// Opens the archive in the same way with `kind` chosen, runs `inside` while it is open and closes
// it with "Fertig". Another window opened modally meanwhile (a reopened test) goes to
// `otherWindow`, whose result is the modal result; without it that window does not open.
void inArchive(int kind, const std::function<void()> &inside, const std::function<int(QDialog *)> &otherWindow = {});

// In the open archive: the grid's row `row` chosen with the mouse.
void chooseArchiveRow(int row);
