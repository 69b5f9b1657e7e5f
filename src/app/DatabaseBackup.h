#pragma once

#include <QString>
#include <QStringList>

class TSQLConnection;

// Backup and compaction of the databases in the data folder.
namespace DatabaseBackup {

// The files a backup copies, in this order (the probe catalogue is not among them).
QStringList backedUpFiles();

// Copies each of `fileNames` from `dataFolder` into `targetFolder`, replacing copies of the same
// name there. Each copy is a consistent snapshot taken by SQLite (VACUUM INTO), also while other
// connections write, and is written beside its final name first: older copies are replaced only
// once every new copy is complete and on disk, so a failed copy leaves the older ones in place.
// Returns false with a text for the user in `error`.
bool backup(const QString &dataFolder, const QString &targetFolder, const QStringList &fileNames, QString *error);

// Reconnects the connection and compacts its database with VACUUM. False with the database's
// text in `error` when either fails.
bool compact(TSQLConnection &connection, QString *error);

} // namespace DatabaseBackup
