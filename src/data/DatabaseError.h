#pragma once

#include <QString>

class QSqlError;

// The German sentence for a database that another connection held locked longer than SQLite
// waits for it.
extern const QString DatabaseLocked;

// The text of a failed statement for the user: SQLite's own text, led by a German sentence when
// the disk (or the database's size limit) is full or the database stayed locked, since SQLite's
// "database or disk is full" or "database is locked" alone gives the user no hint what to do.
QString databaseErrorText(const QSqlError &error);
