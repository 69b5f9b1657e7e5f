#include "reports/ReportOutput.h"

#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/ProgressDialog.h"
#include "reports/PdfExport.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace {

void showError(const QString &text)
{
    MessageDlg(text, MsgDlgType::Error, mbOK);
}

} // namespace

bool ExportReportPdf(const ReportTemplate &report, const BeforePrintHandler &handler, const QString &path)
{
    TJvProgressDialog progress;
    progress.setCaption(QStringLiteral("PDF Export"));
    progress.setText(QStringLiteral("Das Protokoll wird erstellt ..."));
    progress.show();
    ReportRenderer renderer(report);
    renderer.setBeforePrint(handler);
    renderer.setProgress([&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setPosition(done);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    QString error;
    const bool written = WriteReportPdf(renderer, path, &error);
    progress.hide();
    if (!written) {
        showError(error);
        return false;
    }
    if (!ShellOpenDocument(path))
        showError(QStringLiteral("Die PDF-Datei \"%1\" wurde gespeichert, lässt sich aber nicht öffnen.").arg(path));
    return true;
}

bool PrintReport(const ReportTemplate &report, const BeforePrintHandler &handler, bool askPrinter)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(report.name());
    if (askPrinter) {
        QPrintDialog dialog(&printer);
        dialog.setObjectName(QStringLiteral("PrintDialog"));
        if (ShowModal(&dialog) != QDialog::Accepted)
            return false;
    }
    if (!printer.isValid()) {
        showError(QStringLiteral("Es ist kein Drucker eingerichtet."));
        return false;
    }
    ReportRenderer renderer(report);
    renderer.setBeforePrint(handler);
    QString error;
    if (!renderer.render(printer, &error)) {
        showError(QStringLiteral("Das Protokoll konnte nicht gedruckt werden: %1").arg(error));
        return false;
    }
    return true;
}
