/*
 * Reads and writes the settings rows of the main database: the company, the transfer mode and the
 * testers. The writing functions each build one SQL text and hand it to run(), which prepares,
 * binds and executes it and reports failure through its result and the error text. The two reading
 * functions work on their own queries because they need the rows back. Nothing is cached here, so
 * each call goes to the database connection it is given.
 */
#include "data/CompanyAndTesters.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace CompanyAndTesters {

namespace {

// Runs one statement with its values bound by name.
bool run(const QSqlDatabase &db, const QString &statement,
         std::initializer_list<std::pair<const char *, QVariant>> values, QString *error)
{
    QSqlQuery query(db);
    // When prepare() fails, binding and execution are skipped, so lastError() below still
    // describes the prepare failure.
    bool ok = query.prepare(statement);
    if (ok) {
        for (const auto &[name, value] : values)
            query.bindValue(QString::fromLatin1(name), value);
        ok = query.exec();
    }
    // `error` may be null, and it is left untouched on success.
    if (!ok && error)
        *error = query.lastError().text();
    // True means that the statement ran, not that it changed a row: an UPDATE or DELETE whose
    // WHERE matches nothing also gives true.
    return ok;
}

} // namespace

// Has three outcomes: nullopt when the query fails, a Company with empty fields when the table has
// no row, and otherwise the first row's texts.
std::optional<Company> readCompany(const QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM Firmendaten;"))) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    Company company;
    if (!query.next())
        return company;
    // Columns are fetched by name, so their order in the table does not matter and others, such as
    // Logo, are ignored. A NULL becomes an empty string.
    const QSqlRecord row = query.record();
    const auto text = [&row](const char *column) { return row.value(QString::fromLatin1(column)).toString(); };
    company.Firma = text("Firma");
    company.Strasse = text("Strasse");
    company.PLZ = text("PLZ");
    company.Ort = text("Ort");
    company.Telefon = text("Telefon");
    return company;
}

// Only updates, so it relies on row 1, which writeMainTemplate() inserts. Logo is not in the SET
// list and keeps its value.
bool storeCompany(const QSqlDatabase &db, const Company &company, QString *error)
{
    return run(db,
               QStringLiteral("UPDATE Firmendaten SET Firma = :Firma, Strasse = :Strasse, PLZ = :PLZ, Ort = :Ort, "
                              "Telefon = :Telefon WHERE FirmenID = 1"),
               {{":Firma", company.Firma},
                {":Strasse", company.Strasse},
                {":PLZ", company.PLZ},
                {":Ort", company.Ort},
                {":Telefon", company.Telefon}},
               error);
}

// The mode is bound as text, but in a System column declared INTEGER SQLite converts it on
// storing: "2" ends up as the integer 2.
bool storeTransferMode(const QSqlDatabase &db, int mode, QString *error)
{
    return run(db, QStringLiteral("UPDATE Einstellungen SET System = :System WHERE EinstellungenID = 1"),
               {{":System", QString::number(mode)}}, error);
}

const QStringList &testerTypes()
{
    static const QStringList types = {QStringLiteral("Sachkundiger"), QStringLiteral("Fachkundiger"),
                                      QStringLiteral("Sachverständiger"), QStringLiteral("Sachverständigenstelle")};
    return types;
}

// PruferID is not given and the schema has no UNIQUE on Name, so nothing conflicts and the REPLACE
// part does not act: adding one name twice gives two rows.
bool addTester(const QSqlDatabase &db, const QString &name, const QString &type, QString *error)
{
    return run(db, QStringLiteral("INSERT OR REPLACE INTO Prufer (Name, Typ) VALUES (:Name, :Typ)"),
               {{":Name", name}, {":Typ", type}}, error);
}

bool renameTester(const QSqlDatabase &db, const QString &oldName, const QString &newName,
                  const std::optional<QString> &type, QString *error)
{
    // Presence decides, not content: an empty string in `type` is still written to Typ, while
    // nullopt leaves Typ out of the statement.
    if (type)
        return run(db, QStringLiteral("UPDATE Prufer SET Name = :Name, Typ = :Typ WHERE Name = :OldName"),
                   {{":Name", newName}, {":Typ", *type}, {":OldName", oldName}}, error);
    return run(db, QStringLiteral("UPDATE Prufer SET Name = :Name WHERE Name = :OldName"),
               {{":Name", newName}, {":OldName", oldName}}, error);
}

bool deleteTester(const QSqlDatabase &db, const QString &name, QString *error)
{
    return run(db, QStringLiteral("DELETE FROM Prufer WHERE Name = :Name"), {{":Name", name}}, error);
}

// Duplicates are possible, so the lowest PruferID wins. A failed query gives the same empty string
// as an unknown name.
QString storedTesterType(const QSqlDatabase &db, const QString &name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT Typ FROM Prufer WHERE Name = :Name ORDER BY PruferID LIMIT 1"));
    query.bindValue(QStringLiteral(":Name"), name);
    if (!query.exec() || !query.next())
        return {};
    return query.value(0).toString();
}

} // namespace CompanyAndTesters
