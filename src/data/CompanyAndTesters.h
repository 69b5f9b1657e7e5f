#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The settings window's rows in the main database: the own company (Firmendaten, row 1), the
// data transfer mode (Einstellungen, row 1) and the testers (Prufer). Every value is bound; each
// function returns false with the database's text in `error` when its statement fails.
namespace CompanyAndTesters {

struct Company {
    QString Firma, Strasse, PLZ, Ort, Telefon;
};

// The first row of Firmendaten (empty fields when there is none).
std::optional<Company> readCompany(const QSqlDatabase &db, QString *error);
bool storeCompany(const QSqlDatabase &db, const Company &company, QString *error);

// Einstellungen.System of row 1, as decimal text.
bool storeTransferMode(const QSqlDatabase &db, int mode, QString *error);

// The testers' qualifications, in the order of the dialog's list.
const QStringList &testerTypes();

bool addTester(const QSqlDatabase &db, const QString &name, const QString &type, QString *error);
// Gives every tester called `oldName` the new name and, when `type` is set, that type; without
// it each keeps the type stored for them.
bool renameTester(const QSqlDatabase &db, const QString &oldName, const QString &newName,
                  const std::optional<QString> &type, QString *error);
// Deletes every tester called `name`.
bool deleteTester(const QSqlDatabase &db, const QString &name, QString *error);
// The type stored for the first tester called `name`; empty when there is none.
QString storedTesterType(const QSqlDatabase &db, const QString &name);

} // namespace CompanyAndTesters
