#pragma once

#include <QList>
#include <QStringList>
#include <functional>

class QDialog;

// The protocol archive as the user opens it: the main window's button "Protokolle anzeigen /
// bearbeiten", the kind `kind` chosen (0 air, 1 water, 2 small plant, 3 separator, 4 taring);
// `use` runs in the open archive, which is closed again afterwards. Every other window opened
// modally meanwhile (a reopened test window, its dialogs) goes to `otherWindow`, whose result is
// the window's; without one it is not shown. Replaces the modal hook for the time it is open.
void inArchive(int kind, const std::function<void()> &use, const std::function<int(QDialog *)> &otherWindow = {});

// The rows the archive lists for `kind` (key, test number, test date, designation, object
// type), read through inArchive().
QList<QStringList> archiveRows(int kind);

// In the open archive: chooses the listed row `row` as a click on it does.
void chooseArchiveRow(int row);
