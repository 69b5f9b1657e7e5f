#include "testrun/TaringRecord.h"

#include "data/DatabaseError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace TaringRecord {

const QStringList &columns()
{
    static const QStringList list = {
        QStringLiteral("Prufnummer"),
        QStringLiteral("PrufDatum"),
        QStringLiteral("Auftragsnummer"),
        QStringLiteral("Auftragsart"),
        QStringLiteral("Auftragsdatum"),
        QStringLiteral("Prufer"),
        QStringLiteral("AuftragsortBezeichnung"),
        QStringLiteral("AuftragsortStrasse"),
        QStringLiteral("AuftragsortPLZ"),
        QStringLiteral("AuftragsortOrt"),
        QStringLiteral("AuftragsortAnsprechpartner"),
        QStringLiteral("AuftragsortTel"),
        QStringLiteral("AuftragsortEmail"),
        QStringLiteral("KundeID"),
        QStringLiteral("Bezeichnung"),
        QStringLiteral("Komponenten"),
        QStringLiteral("Hersteller"),
        QStringLiteral("Werkstoffe"),
        QStringLiteral("Dichteklasse"),
        QStringLiteral("Pruefzeichen"),
        QStringLiteral("Baujahr"),
        QStringLiteral("Einbaustelle"),
        QStringLiteral("Sichtpruefung"),
        QStringLiteral("Sonstiges"),
        QStringLiteral("Dichte_Schwimmer"),
        QStringLiteral("Gewicht_Schwimmer"),
        QStringLiteral("Dichte_Leichtflussigkeit"),
        QStringLiteral("Durchm_Prufzylinder"),
        QStringLiteral("Ergebnis"),
        QStringLiteral("SondeTYP"),
        QStringLiteral("SondeKalibriertBis"),
        QStringLiteral("Sensor_Temperatur"),
        QStringLiteral("Volumen_Schwimmer"),
    };
    return list;
}

bool insert(const QSqlDatabase &db, const QStringList &values, QString *error)
{
    const QStringList &names = columns();
    if (values.size() != names.size()) {
        *error = QStringLiteral("%1 Werte für %2 Spalten").arg(values.size()).arg(names.size());
        return false;
    }
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks.append(QStringLiteral("?"));
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("INSERT INTO Tarierung (%1) VALUES (%2)")
                           .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))))) {
        *error = databaseErrorText(query.lastError());
        return false;
    }
    for (const QString &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        *error = databaseErrorText(query.lastError());
        return false;
    }
    return true;
}

} // namespace TaringRecord
