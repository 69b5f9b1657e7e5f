#pragma once

#include "common/SettingsOptions.h"

#include <QString>

class RecordFieldSource;
class ReportTemplate;

// The protocol of a small treatment plant test (KKAReport), filled from the small-plant window's
// fields, the run records and the chamber dimensioning.

struct KKAProtocolInput {
    int probe = 0;      // 0: the single-test protocol; 1..4: the protocol of that probe's chamber
    QString testerText; // tester and qualification, looked up for this build
    TCompany company;   // "Auftragnehmer"
};

// Writes the memos of a fresh KKAReport. A memo the rules leave unwritten (the concrete tank's
// values of a plastic tank, for instance) keeps its design text.
void FillKKAReport(ReportTemplate &report, const RecordFieldSource &fields, const KKAProtocolInput &input);
