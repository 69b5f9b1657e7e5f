#pragma once

#include "standards/LuftPruefnorm.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Table Muffenpacker of the main database: which test packer serves which nominal width, and
// its outer dimension. Every value passes as a bound parameter. Each function returns false
// (or nothing) on a database error and puts the database's text into `fehler`.
namespace MuffenpackerTabelle {

struct Packer {
    QString PackerID;
    QString Dimension;      // nominal width in mm, as typed
    QString Außendimension; // outer dimension of the packer in mm, as typed
};

// Every packer, in the order the database returns them.
std::optional<QList<Packer>> liste(const QSqlDatabase &db, QString *fehler);
bool anlegen(const QSqlDatabase &db, const QString &dimension, const QString &aussendimension, QString *fehler);
// Deleting a key that no longer exists deletes nothing and is no error.
bool loeschen(const QSqlDatabase &db, const QString &packerId, QString *fehler);

// The outer dimension of the packer for a width; with several packers for one width always the
// one stored first (lowest PackerID), so the same test gets the same time every time.
// `gefunden` is false when no packer with a non-empty width matches.
bool suchen(const QSqlDatabase &db, const QString &dimension, bool *gefunden, QString *aussendimension,
            QString *fehler);

// The lookup of the joint rule on the main database (Databases.SQLConnection1), as it is
// connected at the moment of the lookup. A database error ends the calculation with its text.
PackerSuche hauptdatenbank();

} // namespace MuffenpackerTabelle
