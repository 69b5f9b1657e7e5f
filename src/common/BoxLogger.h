#pragma once

#include <QString>

// State of the box logger import.
struct TBoxLoggerImport {
    bool ListPending = false;
    bool DataPending = false;
    bool TablePending = false;
    QString RowValue;
    QString RowTemperature;
    QString RowDate;
    QString RowTime;
    QString LoggerTestKind; // "Wasser", "KKA" or "GI"

    void reset();
};

extern TBoxLoggerImport BoxLogger;
