#include "reports/LuftReportOutput.h"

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
    ShowProtocolFailure(reason);
    return LuftProtocolOutcome::Failed;
}

// Prints or exports a filled protocol; `handler` is empty for pages prepared already.
LuftProtocolOutcome output(const ReportTemplate &report, const BeforePrintHandler &handler,
                           const ProtocolPdfRequest &request)
{
    switch (DeliverProtocol(report, handler, request, true)) {
    case ProtocolDelivery::Printed:
        return LuftProtocolOutcome::Printed;
    case ProtocolDelivery::Exported:
        return LuftProtocolOutcome::Exported;
    case ProtocolDelivery::Failed:
        break;
    }
    return LuftProtocolOutcome::Failed;
}

} // namespace

LuftProtocolOutcome ReportErstellenRohr(const RecordFieldSource &fields, ChartModel *chart,
                                        const std::function<void(const MuffenEndPage &)> &showJoint)
{
    LookUpProtocolTester(fields);
    if (!MuffenpruefungActive) {
        std::optional<ReportTemplate> report = FreshProtocolTemplate(QStringLiteral("LuftReport"));
        if (!report)
            return LuftProtocolOutcome::Failed;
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
