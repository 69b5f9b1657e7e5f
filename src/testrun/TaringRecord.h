#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The row of a float taring in table Tarierung.
namespace TaringRecord {

// The columns in the order of the values of insert().
const QStringList &columns();

// Inserts one row; every value is a bound parameter. The database's text in `error` on failure.
bool insert(const QSqlDatabase &db, const QStringList &values, QString *error);

} // namespace TaringRecord
