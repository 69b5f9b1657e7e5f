#pragma once

#include "reports/ProtocolFileName.h"
#include "reports/ReportRenderer.h"

#include <QString>
#include <optional>

class RecordFieldSource;

// Output of a filled protocol, its pictures in place. Both show what went wrong in an error box and return false; the
// caller then leaves its state (the print request, for instance) as it was. A photo that could not be read is left
// out of the protocol, and the user is told once which it was.

// Writes the PDF to `path` (see WriteReportPdf) while a progress window shows the pages, then
// opens it in the desktop's PDF viewer.
bool ExportReportPdf(const ReportTemplate &report, const QString &path);

// Prints on the default printer; with `askPrinter` the print dialog comes first, and Cancel
// prints nothing.
bool PrintReport(const ReportTemplate &report, bool askPrinter);

// The steps every protocol button shares. Failures show "Fehler beim Erstellen des Protokolls"
// with the reason (or the output's own message).

void ShowProtocolFailure(const QString &reason);
// A template that lacks a memo its builder writes is not delivered half-filled: false, with the
// missing names shown, when something was missing.
bool ProtocolTemplateComplete(const ReportTemplate &report);

// Looks the qualification of the tester chosen in ComboPrüfer up in the main database now, leaves
// it in TesterLookup.TesterType and returns it: the qualification of whoever was looked up last
// (another window, an earlier test) never reaches a protocol.
QString LookUpProtocolTester(const RecordFieldSource &fields);

// A fresh copy of template `name`; nothing, and the reason shown, when it cannot be had.
std::optional<ReportTemplate> FreshProtocolTemplate(const QString &name);

// Writes the PDF named by `request` into its folder and opens it.
bool ExportProtocolPdf(const ReportTemplate &report, const ProtocolPdfRequest &request);

enum class ProtocolDelivery { Failed, Printed, Exported };

// Prints when ReportState.PrintRequested is set (and clears it once printed), otherwise exports
// the PDF as ExportProtocolPdf does. A failed print leaves the request set.
ProtocolDelivery DeliverProtocol(const ReportTemplate &report, const ProtocolPdfRequest &request, bool askPrinter);
