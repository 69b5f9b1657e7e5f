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

// Every column of the row `key` of `table` (keyed by `keyColumn`) as "column=value", then the
// name of every client as "Kunde=name"; read on a connection of its own, so whatever the program
// holds open stays as it is.
QStringList storedRow(const QString &table, const QString &keyColumn, const QString &key);

class ScriptedMessages;

// A stored test as a user handles it in the archive, opened through the main window with `kind`
// chosen: the newest record of the list (test number `number`) is chosen; "Protokoll erstellen"
// must open the protocol `original` again (the one made at the end of its test, which the caller
// deleted) without a message, without showing `window` and without changing the stored row of
// `table` (key `keyColumn`); `checkProtocol` looks at it. Then "Bericht anzeigen" opens `window`,
// where `inWindow` corrects the test on its first page; the user then pages to the end page and
// saves with FERTIG and "Ja". Returns the columns the save changed, as "column=value". `opened` is
// the desktop's list of opened documents.
struct StoredCorrection {
    int kind = 0;
    QString table, keyColumn, number;
    QDialog *window = nullptr;
    const QStringList *opened = nullptr;
    ScriptedMessages *messages = nullptr;
};
QStringList issueAgainAndCorrect(const StoredCorrection &correction, const QString &original,
                                 const std::function<void(const QString &pdf)> &checkProtocol,
                                 const std::function<void()> &inWindow);
