#include "app/DatabaseBackup.h"

#include "data/DatabaseError.h"
#include "data/SQLConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace DatabaseBackup {

namespace {

bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Takes a snapshot of `source` into the (empty) file `target` through a connection of its own, so
// the program's connections and their transactions are not touched; it reads what they keep in
// the write-ahead journal as well. The connection may write (mode=rw, never creating the file) so
// that it can recover a journal left by a killed writer.
bool snapshot(const QString &source, const QString &target, QString *error)
{
    const QString name = QStringLiteral("backup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(QUrl::fromLocalFile(source).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // The target is a bound value: no path text enters the statement.
            ok = query.prepare(QStringLiteral("VACUUM INTO :target"));
            if (ok) {
                query.bindValue(QStringLiteral(":target"), target);
                ok = query.exec();
            }
            if (!ok)
                *error = databaseErrorText(query.lastError());
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (ok && !syncPath(target, O_RDONLY)) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    return ok;
}

} // namespace

QStringList backedUpFiles()
{
    return {QStringLiteral("PeloDP.db"), QStringLiteral("PeloDPMesswerte.db")};
}

bool backup(const QString &dataFolder, const QString &targetFolder, const QStringList &fileNames, QString *error)
{
    const QString data = QFileInfo(dataFolder).canonicalFilePath();
    const QString target = QFileInfo(targetFolder).canonicalFilePath();
    if (target.isEmpty() || !QFileInfo(target).isDir()) {
        *error =
            QStringLiteral("Der Zielordner \"%1\" ist nicht vorhanden.").arg(QDir::toNativeSeparators(targetFolder));
        return false;
    }
    // Renaming a copy over the working database would cut it off from the open connections.
    if (target == data) {
        *error = QStringLiteral("Die Datenbank kann nicht in ihren eigenen Ordner gesichert werden.");
        return false;
    }

    std::vector<std::unique_ptr<QTemporaryFile>> copies;
    for (const QString &fileName : fileNames) {
        const QString source = QDir(data).filePath(fileName);
        auto copy = std::make_unique<QTemporaryFile>(QDir(target).filePath(fileName + QStringLiteral(".XXXXXX.tmp")));
        if (!copy->open()) {
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(copy->fileTemplate()), copy->errorString());
            return false; // the temporary files made so far remove themselves
        }
        copy->close();
        QString reason;
        if (!QFileInfo::exists(source))
            reason = QStringLiteral("Die Datei ist nicht vorhanden.");
        else
            snapshot(source, copy->fileName(), &reason);
        if (!reason.isEmpty()) {
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(source), reason);
            return false;
        }
        copies.push_back(std::move(copy));
    }

    for (std::size_t i = 0; i < copies.size(); ++i) {
        const QString finalName = QDir(target).filePath(fileNames.at(static_cast<qsizetype>(i)));
        // rename() replaces an older copy in one step; a reader never sees half a file.
        if (std::rename(QFile::encodeName(copies[i]->fileName()).constData(),
                        QFile::encodeName(finalName).constData()) != 0) {
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(finalName),
                                                  QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        copies[i]->setAutoRemove(false);
    }
    syncPath(target, O_RDONLY | O_DIRECTORY);
    return true;
}

bool compact(TSQLConnection &connection, QString *error)
{
    connection.disconnect();
    if (!connection.connect(error))
        return false;
    QSqlQuery query(connection.database());
    if (!query.exec(QStringLiteral("VACUUM"))) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

} // namespace DatabaseBackup
