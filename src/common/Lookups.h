#pragma once

#include <QString>

// The client of the test in the window.
struct TCustomerLookup {
    QString KundeLookupName;
    QString KundeLookupId;

    void reset();
};

// The chosen tester.
struct TTesterLookup {
    QString TesterId;
    QString TesterType;

    void reset();
};

// One radio device found by the search.
struct TDataStructure {
    QString Field1, Field2, Field3, Field4;
    QString SynName, SynSerial, SynAdress, sysSignal;
};

extern TCustomerLookup CustomerLookup;
extern TTesterLookup TesterLookup;
