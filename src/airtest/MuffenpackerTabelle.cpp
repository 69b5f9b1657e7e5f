#include "airtest/MuffenpackerTabelle.h"

#include "data/Databases.h"
#include "standards/Feld.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace MuffenpackerTabelle {
namespace {

bool ausfuehren(QSqlQuery &query, const QString &statement, const QVariantList &werte, QString *fehler)
{
    query.setForwardOnly(true);
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant &wert : werte)
            query.addBindValue(wert);
        ok = query.exec();
    }
    if (!ok && fehler)
        *fehler = query.lastError().text();
    return ok;
}

} // namespace

std::optional<QList<Packer>> liste(const QSqlDatabase &db, QString *fehler)
{
    QSqlQuery query(db);
    if (!ausfuehren(query, QStringLiteral("SELECT PackerID,Dimension,Außendimension FROM Muffenpacker;"), {}, fehler))
        return std::nullopt;
    QList<Packer> packer;
    while (query.next())
        packer.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    return packer;
}

bool anlegen(const QSqlDatabase &db, const QString &dimension, const QString &aussendimension, QString *fehler)
{
    QSqlQuery query(db);
    return ausfuehren(query,
                      QStringLiteral("INSERT OR REPLACE INTO Muffenpacker (Dimension, Außendimension) VALUES (?, ?)"),
                      {dimension, aussendimension}, fehler);
}

bool loeschen(const QSqlDatabase &db, const QString &packerId, QString *fehler)
{
    QSqlQuery query(db);
    return ausfuehren(query, QStringLiteral("DELETE FROM Muffenpacker WHERE PackerID = ?"), {packerId}, fehler);
}

bool suchen(const QSqlDatabase &db, const QString &dimension, bool *gefunden, QString *aussendimension, QString *fehler)
{
    *gefunden = false;
    QSqlQuery query(db);
    if (!ausfuehren(query,
                    QStringLiteral("SELECT Außendimension FROM Muffenpacker WHERE Dimension = ? AND Dimension <> '' "
                                   "ORDER BY PackerID LIMIT 1"),
                    {dimension}, fehler))
        return false;
    if (query.next()) {
        *gefunden = true;
        *aussendimension = query.value(0).toString();
    }
    return true;
}

PackerSuche hauptdatenbank()
{
    return [](const QString &dimension) -> std::optional<QString> {
        bool gefunden = false;
        QString aussendimension;
        QString fehler;
        if (!suchen(Databases.SQLConnection1.database(), dimension, &gefunden, &aussendimension, &fehler))
            throw Feld::Fehler{fehler};
        if (!gefunden)
            return std::nullopt;
        return aussendimension;
    };
}

} // namespace MuffenpackerTabelle
