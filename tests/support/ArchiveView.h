#pragma once

#include <QList>
#include <QStringList>

// The protocol archive as the user opens it: the main window's button "Protokolle anzeigen /
// bearbeiten", the kind `kind` chosen (0 air, 1 water, 2 small plant, 3 separator, 4 taring).
// Returns every row the list shows (key, test number, test date, designation, object type) and
// closes the archive again. Replaces the modal hook for the time it is open.
QList<QStringList> archiveRows(int kind);
