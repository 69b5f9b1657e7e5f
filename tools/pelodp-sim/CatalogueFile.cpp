#include "CatalogueFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <cstdio>

bool writeProbeCatalogue(const QString &path, const QList<CatalogueEntry> &entries, const QString &key)
{
    const QString connection = QStringLiteral("catalogue-writer-") + QUuid::createUuid().toString();
    bool ok = true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        const auto fail = [&](const QString &text) {
            std::fprintf(stderr, "catalogue %s: %s\n", qPrintable(path), qPrintable(text));
            ok = false;
        };
        if (!db.open()) {
            fail(db.lastError().text());
        } else if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Sonden (SondeSN TEXT, Hersteller TEXT, "
                                              "Typ TEXT, KalibriertAm TEXT, KalibrierungBis TEXT)"))) {
            fail(query.lastError().text());
        }
        for (const CatalogueEntry &entry : entries) {
            if (!ok)
                break;
            query.prepare(QStringLiteral("INSERT INTO Sonden (SondeSN, Hersteller, Typ, KalibriertAm, KalibrierungBis) "
                                         "VALUES (?, ?, ?, ?, ?)"));
            for (const QString &text :
                 {entry.serialNumber, entry.maker, entry.type, entry.calibratedOn, entry.validUntil})
                query.addBindValue(CaesarCipher::encipher(text, key));
            if (!query.exec())
                fail(query.lastError().text());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}
