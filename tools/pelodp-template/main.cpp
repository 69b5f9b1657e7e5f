/*
 * Turns one folder argument into two DatabaseSchema template writes and reports through the exit
 * code: 0 for success, 1 for a failed write, 2 for wrong usage.
 */
#include "data/DatabaseSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

// pelodp-template <folder>: writes "PeloDP.db" and an empty "Sonden.db" into the folder.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The program name counts too, so one folder gives size 2.
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: pelodp-template <folder>\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    QString error;
    // Short-circuiting skips the catalogue when the main template fails, so one error string
    // serves both calls.
    if (!DatabaseSchema::writeMainTemplate(folder.filePath(QStringLiteral("PeloDP.db")), &error) ||
        !DatabaseSchema::writeCatalogueTemplate(folder.filePath(QStringLiteral("Sonden.db")), &error)) {
        std::fprintf(stderr, "pelodp-template: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
