#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The main database's table of additional shafts and areas, in a database of the test's own.
inline QSqlDatabase schaechteDatenbank()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    QSqlQuery(db).exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS Schaechte (Schacht_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "Protokoll_Nr VARCHAR(50), Bezeichnung VARCHAR(150), Art VARCHAR(50), Form INTEGER, "
        "Durch_Unten VARCHAR(50), Breite_Unten VARCHAR(50), Hoehe_Unten VARCHAR(50), Einstau VARCHAR(50), "
        "Konus INTEGER, Durch_Kon_Oben VARCHAR(50), Durch_Kon_Unten VARCHAR(50), Hoehe_Kon VARCHAR(50), "
        "Ring INTEGER, Durch_Aus VARCHAR(50), Hoehe_Aus VARCHAR(50), benetzteflaeche VARCHAR(50), "
        "messflaeche VARCHAR(50))"));
    return db;
}
