#pragma once

#include <QString>

// The kinds of stored tests the protocol archive lists, by the item index of its kind list.
namespace ArchiveKinds {

enum Kind { Air = 0, Water = 1, SmallPlant = 2, Separator = 3, Taring = 4 };
inline constexpr int Count = 5;

struct KindInfo {
    QString itemText;    // "Wasserprüfung"
    QString table;       // "WasserPrufung"
    QString keyColumn;   // "WasserID"
    QString fifthColumn; // the list's last column: "Objektart", the taring's "Bezeichnung"
    bool deletable = false;
};

// `kind` must be one of the five (isKind()).
const KindInfo &info(int kind);
bool isKind(int kind);

// The five list columns of a kind, newest record first. Carries no values.
QString listStatement(int kind);
// The same columns of the records whose site designation matches the one bound LIKE pattern,
// in the database's own order.
QString searchStatement(int kind);
// The pattern that finds `text` anywhere in the site designation.
QString searchPattern(const QString &text);
// Deletes the row of the bound key.
QString deleteStatement(int kind);

} // namespace ArchiveKinds
