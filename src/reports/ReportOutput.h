#pragma once

#include "reports/ReportRenderer.h"

#include <QString>

// Output of a filled protocol. Both show what went wrong in an error box and return false; the
// caller then leaves its state (the print request, for instance) as it was.

// Writes the PDF to `path` (see WriteReportPdf) while a progress window shows the pages, then
// opens it in the desktop's PDF viewer.
bool ExportReportPdf(const ReportTemplate &report, const BeforePrintHandler &handler, const QString &path);

// Prints on the default printer; with `askPrinter` the print dialog comes first, and Cancel
// prints nothing.
bool PrintReport(const ReportTemplate &report, const BeforePrintHandler &handler, bool askPrinter);
