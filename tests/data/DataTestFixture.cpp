#include "DataTestFixture.h"

#include "common/AppSettings.h"
#include "data/Databases.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

void DataTest::SetUp()
{
    dataFolder = home.file(QStringLiteral("Documents/Velkamo/PeloDP/"));
    programFolder = home.file(QStringLiteral("programm/"));
    QDir().mkpath(dataFolder);
    QDir().mkpath(programFolder);
    AppSettings.DataFolder = dataFolder;
    AppSettings.ProgramFolder = programFolder;
}

void DataTest::TearDown()
{
    Databases.disconnectAll();
}

QString DataTest::templateFile(const QString &name)
{
    return QStringLiteral(PELODP_TEMPLATE_DIR "/") + name;
}

void DataTest::connectMainFromTemplate()
{
    ASSERT_TRUE(QFile::copy(templateFile(QStringLiteral("PeloDP.db")), dataFolder + QStringLiteral("PeloDP.db")));
    QFile::setPermissions(dataFolder + QStringLiteral("PeloDP.db"), QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    ASSERT_TRUE(Databases.SQLConnection1.connect(&error)) << error.toStdString();
}

QSqlDatabase DataTest::inspect(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                QStringLiteral("inspect-") + QUuid::createUuid().toString());
    db.setDatabaseName(path);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    return db;
}

QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    QStringList columns;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    query.addBindValue(table);
    if (!query.exec())
        return columns;
    while (query.next())
        columns.append(query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString());
    return columns;
}

QVariant scalar(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next())
        return {};
    return query.value(0);
}
