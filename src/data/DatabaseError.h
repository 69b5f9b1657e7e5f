#pragma once

#include <QString>

class QSqlError;

// The text of a failed statement for the user: SQLite's own text, led by the German sentence
// when the disk (or the database's size limit) is full, since SQLite's "database or disk is
// full" alone gives the user no hint what to do.
QString databaseErrorText(const QSqlError &error);
