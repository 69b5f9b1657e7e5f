#pragma once

#include <QString>

class QFileDevice;
class ReportRenderer;

// Document properties every protocol carries.
struct PdfDocumentInfo {
    QString title = QStringLiteral("PDF Export");
    QString author = QStringLiteral("PeloDP");
    QString creator = QStringLiteral("Velkamo");
    QString producer = QStringLiteral("Velkamo");
};

// Draws the report as a PDF into a temporary file beside `path` and renames it into place only
// when it is complete, replacing a file of that name without asking. On failure the file at
// `path` is left as it was and `error` says why. The folder must exist.
bool WriteReportPdf(const ReportRenderer &renderer, const QString &path, QString *error = nullptr,
                    const PdfDocumentInfo &info = PdfDocumentInfo());

// Draws the report as a PDF into `file`, open for writing and empty. A failed write gives its
// reason in `error` (a full disk in German), never a half-written PDF taken for a whole one.
bool WriteReportPdfInto(const ReportRenderer &renderer, QFileDevice &file, QString *error,
                        const PdfDocumentInfo &info = PdfDocumentInfo());
