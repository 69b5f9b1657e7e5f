#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The joints of a joint series in table MuffenPrüfung of "PeloDP.db": storing the joint just
// tested and listing the joints of a test (MuffenSerieLaden loads one back into the air window).
// Every value goes into the statements as a bound parameter.
namespace MuffenSerie {

// The key that ties the joints to their test: the test number directly followed by the test date
// as "dd.MM.yyyy", whatever the locale's short date, so that a changed locale finds them still.
QString key(const QString &testNumber, const QDate &testDate);

// What the capture window holds of a joint.
struct MuffeEingabe {
    QString meter;         // EditMeter, "Muffe bei (m):"
    int flowDirection = 0; // ComboFließrichtung: 0 "In", 1 "Gegen"
    QString designation;   // EditMuffeBezeichnung
};

// Stores the joint AirRun.JointNumber with the run values the joint's run left in AirRun and
// TestRun. False with the database's text when the row could not be written.
bool storeJoint(const QSqlDatabase &db, const QString &key, const MuffeEingabe &joint, QString *error);

struct MuffeZeile {
    QString nummer, meter, druckverlust;
};
// The joints stored under `key`, in the database's order; nothing (with the reason) on an error.
std::optional<QList<MuffeZeile>> listJoints(const QSqlDatabase &db, const QString &key, QString *error);

} // namespace MuffenSerie
