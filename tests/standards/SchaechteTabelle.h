#pragma once

#include "data/DatabaseSchema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The main database's table of additional shafts and areas, in a database of the test's own.
inline QSqlDatabase schaechteDatenbank()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    const DatabaseSchema::Table *table = DatabaseSchema::mainTable(QStringLiteral("Schaechte"));
    QSqlQuery(db).exec(DatabaseSchema::createStatement(*table, true));
    return db;
}
