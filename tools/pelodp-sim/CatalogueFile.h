#pragma once

#include "instruments/ProbeCatalogue.h"

#include <QList>
#include <QString>

// Writes a probe catalogue "Sonden.db" as the maker delivers it: table Sonden with every text
// enciphered. For the simulator and the tests; the program itself only reads catalogues.
// Adds to the table when the file exists. False with a message on stderr when it cannot.
bool writeProbeCatalogue(const QString &path, const QList<CatalogueEntry> &entries,
                         const QString &key = ProbeCatalogue::DefaultKey);
