#include "reports/LuftReportOutput.h"

#include "app/CompanyAndTesters.h"
#include "common/SharedState.h"
#include "data/Databases.h"
#include "platform/Messages.h"
#include "reports/LuftReport.h"
#include "reports/ReportBeforePrint.h"
#include "reports/ReportOutput.h"
#include "testrun/RecordFieldSource.h"

namespace {

LuftProtocolOutcome fail(const QString &reason)
{
    MessageDlg(QStringLiteral("Fehler beim Erstellen des Protokolls\n%1").arg(reason), MsgDlgType::Error, mbOK);
    return LuftProtocolOutcome::Failed;
}

// Prints or exports a filled protocol; `handler` is empty for pages prepared already.
LuftProtocolOutcome output(const ReportTemplate &report, const BeforePrintHandler &handler,
                           const ProtocolPdfRequest &request)
{
    if (ReportState.PrintRequested) {
        if (!PrintReport(report, handler, true))
            return LuftProtocolOutcome::Failed;
        ReportState.PrintRequested = false;
        return LuftProtocolOutcome::Printed;
    }
    const ProtocolPdfPath path = ProtocolPdfFile(request);
    if (!path.ok())
        return fail(path.error);
    return ExportReportPdf(report, handler, path.filePath) ? LuftProtocolOutcome::Exported
                                                           : LuftProtocolOutcome::Failed;
}

} // namespace

LuftProtocolOutcome ReportErstellenRohr(const RecordFieldSource &fields, ChartModel *chart,
                                        const std::function<void(const MuffenEndPage &)> &showJoint)
{
    // The qualification of the tester now chosen, not of whoever was looked up last.
    TesterLookup.TesterType = CompanyAndTesters::storedTesterType(Databases.SQLConnection1.database(),
                                                                  fields.text(QStringLiteral("ComboPrüfer")));
    if (!MuffenpruefungActive) {
        QString error;
        std::optional<ReportTemplate> report = ReportTemplates::fresh(QStringLiteral("LuftReport"), &error);
        if (!report)
            return fail(error);
        FillLuftReport(*report, fields, LuftReportRun::fromSharedState());
        return output(*report, LuftReportBeforePrint,
                      LuftReportPdfRequest(fields, ReportState, AppSettings.ProtocolFolder));
    }

    MuffenBuild build;
    build.fields = &fields;
    build.chart = chart;
    build.mainDb = Databases.SQLConnection1.database();
    build.seriesDb = Databases.SQLConnectionMessungen.database();
    build.beforePrint = LuftReportBeforePrint;
    build.showJoint = showJoint;
    const MuffenDocument document = BuildMuffenDocument(build);
    if (!document.error.isEmpty())
        return fail(document.error);
    if (!document.report) {
        MessageDlg(QStringLiteral("Zu dieser Muffenprüfung ist keine Muffe gespeichert. Es wird kein Protokoll "
                                  "erstellt."),
                   MsgDlgType::Information, mbOK);
        return LuftProtocolOutcome::NoJoints;
    }
    return output(*document.report, {}, MuffenReportPdfRequest(fields, AppSettings.ProtocolFolder));
}
