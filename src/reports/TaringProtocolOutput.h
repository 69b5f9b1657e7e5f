#pragma once

#include "reports/ProtocolInputs.h"
#include "reports/TaringProtocol.h"

// The float-taring protocol of `values`: printed when ReportState.PrintRequested is set (which is
// then cleared), else written straight into the protocol folder (never an order subfolder) as
// "<test number>_<test date>_Schwimmer-Tarierung_<client>.pdf", each part a safe file name, and
// opened. A protocol that cannot be prepared shows "Fehler beim Erstellen des Protokolls" and the
// reason; a failed print or export shows the output's own message. True when delivered.
bool IssueTarierungProtokoll(const TaringProtocolValues &values, const ProtocolCompany &company);
