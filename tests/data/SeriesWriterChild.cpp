#include "common/AppSettings.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "data/MeasurementSeries.h"

#include "platform/Clock.h"
#include <QCoreApplication>

#include <QDateTime>
#include <cstdio>

// series_writer_child <data folder>: creates a series table in the measurement database and
// appends rows until it is killed. Prints "table <name>" first, then "row <Messwert>" after
// each row has been written.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TextForms::setUpProgramLocale();
    AppSettings.DataFolder = QCoreApplication::arguments().value(1);
    QString error;
    if (!Databases.SQLConnectionMessungen.connect(&error)) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(error));
        return 1;
    }
    const QSqlDatabase db = Databases.SQLConnectionMessungen.database();
    const QDateTime start = Now();
    const QString table = MeasurementSeries::tableName(start, 1);
    if (!MeasurementSeries::createTable(db, table, true, &error)) {
        std::fprintf(stderr, "create: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("table %s\n", qPrintable(table));
    std::fflush(stdout);
    for (int i = 1; i <= 1000000; ++i) {
        const QString value = QString::number(i) + QStringLiteral(",25");
        if (!MeasurementSeries::appendRow(db, table, MeasurementSeries::rowAt(start, value, QStringLiteral("11,0")),
                                          true, &error)) {
            std::fprintf(stderr, "append: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("row %s\n", qPrintable(value));
        std::fflush(stdout);
    }
    return 0;
}
