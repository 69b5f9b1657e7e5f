#pragma once

#include "ScriptedMessages.h"
#include "TempHome.h"

#include <QSqlDatabase>
#include <QString>

// A data folder and a program folder of their own in the temporary home; the program folder
// holds the template databases the build wrote. Boxes are answered and recorded.
class DataTest : public TempHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The built template files, e.g. templateFile("PeloDP.db").
    static QString templateFile(const QString &name);
    // Copies the template main database into the data folder and connects SQLConnection1.
    void connectMainFromTemplate();
    // A connection of the test's own to a file, for looking at it from outside the program.
    QSqlDatabase inspect(const QString &path);

    QString dataFolder;
    QString programFolder;
    ScriptedMessages messages;
};

// Column names and types of a table, in table order ("name TYPE").
QStringList columnsOf(const QSqlDatabase &db, const QString &table);
// The single value of a one-row query.
QVariant scalar(const QSqlDatabase &db, const QString &statement);
