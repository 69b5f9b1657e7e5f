#include "reports/ReportOutput.h"

#include "common/SharedState.h"
#include "data/CompanyAndTesters.h"
#include "data/Databases.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/ProgressDialog.h"
#include "reports/PdfExport.h"
#include "reports/ReportPhotos.h"
#include "testrun/RecordFieldSource.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace {

void showError(const QString &text)
{
    MessageDlg(text, MsgDlgType::Error, mbOK);
}

// A stored photo may be damaged: the protocol is still made, and the user learns which photo it
// lacks.
void tellUnreadablePhotos(const ReportTemplate &report)
{
    QStringList lines;
    for (const QString &photo : unreadableReportPhotos(report))
        lines.append(
            QStringLiteral("%1 der Prüfung kann nicht gelesen werden; das Protokoll zeigt es nicht.").arg(photo));
    if (!lines.isEmpty())
        MessageDlg(lines.join(QLatin1Char('\n')), MsgDlgType::Warning, mbOK);
}

} // namespace

bool ExportReportPdf(const ReportTemplate &report, const QString &path)
{
    TJvProgressDialog progress;
    progress.setCaption(QStringLiteral("PDF Export"));
    progress.setText(QStringLiteral("Das Protokoll wird erstellt ..."));
    progress.show();
    ReportRenderer renderer(report);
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
    tellUnreadablePhotos(report);
    if (!ShellOpenDocument(path))
        showError(QStringLiteral("Die PDF-Datei \"%1\" wurde gespeichert, lässt sich aber nicht öffnen.").arg(path));
    return true;
}

bool PrintReport(const ReportTemplate &report, bool askPrinter)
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
    QString error;
    if (!renderer.render(printer, &error)) {
        showError(QStringLiteral("Das Protokoll konnte nicht gedruckt werden: %1").arg(error));
        return false;
    }
    tellUnreadablePhotos(report);
    return true;
}

void ShowProtocolFailure(const QString &reason)
{
    showError(QStringLiteral("Fehler beim Erstellen des Protokolls\n") + reason);
}

bool ProtocolTemplateComplete(const ReportTemplate &report)
{
    if (report.missingNames().isEmpty())
        return true;
    ShowProtocolFailure(QStringLiteral("Der Vorlage %1 fehlen: %2")
                            .arg(report.name(), report.missingNames().join(QStringLiteral(", "))));
    return false;
}

QString LookUpProtocolTester(const RecordFieldSource &fields)
{
    TesterLookup.TesterType = CompanyAndTesters::storedTesterType(Databases.SQLConnection1.database(),
                                                                  fields.text(QStringLiteral("ComboPrüfer")));
    return TesterLookup.TesterType;
}

std::optional<ReportTemplate> FreshProtocolTemplate(const QString &name)
{
    QString error;
    std::optional<ReportTemplate> report = ReportTemplates::fresh(name, &error);
    if (!report)
        ShowProtocolFailure(error);
    return report;
}

bool ExportProtocolPdf(const ReportTemplate &report, const ProtocolPdfRequest &request)
{
    const ProtocolPdfPath path = ProtocolPdfFile(request);
    if (!path.ok()) {
        ShowProtocolFailure(path.error);
        return false;
    }
    return ExportReportPdf(report, path.filePath);
}

ProtocolDelivery DeliverProtocol(const ReportTemplate &report, const ProtocolPdfRequest &request, bool askPrinter)
{
    if (ReportState.PrintRequested) {
        if (!PrintReport(report, askPrinter))
            return ProtocolDelivery::Failed;
        ReportState.PrintRequested = false;
        return ProtocolDelivery::Printed;
    }
    return ExportProtocolPdf(report, request) ? ProtocolDelivery::Exported : ProtocolDelivery::Failed;
}
