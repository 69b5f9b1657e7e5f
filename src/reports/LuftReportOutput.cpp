/*
 * Turns the air test in the window into a printed or exported protocol, and MuffenpruefungActive
 * picks one of two paths. The air path fills one LuftReport from the fields and the shared run
 * values, then places the pictures. The joint path hands a MuffenBuild with its callbacks to
 * BuildMuffenDocument, which returns the pages complete with pictures. Both end in output(), which
 * maps the delivery result to the outcome.
 */
#include "reports/LuftReportOutput.h"

#include "common/SharedState.h"
#include "data/Databases.h"
#include "platform/Messages.h"
#include "reports/LuftReport.h"
#include "reports/ProtocolPictures.h"
#include "reports/ReportOutput.h"
#include "testrun/RecordFieldSource.h"

#include <QCoreApplication>

namespace {

LuftProtocolOutcome fail(const QString &reason)
{
    ShowProtocolFailure(reason);
    return LuftProtocolOutcome::Failed;
}

// Prints or exports a filled protocol whose pictures are in place.
LuftProtocolOutcome output(const ReportTemplate &report, const ProtocolPdfRequest &request)
{
    switch (DeliverProtocol(report, request, true)) {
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

LuftProtocolOutcome ReportErstellenRohr(const RecordFieldSource &fields, const ProtocolCompany &company,
                                        const ProtocolPictures &pictures, ChartModel *windowChart,
                                        const std::function<void(const MuffenEndPage &)> &showJoint)
{
    // Comes before the branch because both paths read the tester type from shared state through
    // LuftReportRun::fromSharedState().
    LookUpProtocolTester(fields);
    if (!MuffenpruefungActive) {
        std::optional<ReportTemplate> report = FreshProtocolTemplate(QStringLiteral("LuftReport"));
        if (!report)
            return LuftProtocolOutcome::Failed;
        FillLuftReport(*report, fields, LuftReportRun::fromSharedState(), company);
        PlaceProtocolPictures(*report, ReportFamily::Air, pictures, company.logo);
        return output(*report, LuftReportPdfRequest(fields, SettingsOptions, AppSettings.ProtocolFolder));
    }

    MuffenBuild build;
    build.fields = &fields;
    build.company = company;
    // Without an air chart the joints keep the default ChartAxisRule.
    if (pictures.chart)
        build.pressureAxis = pictures.chart->pressureAxis;
    build.chart = windowChart;
    build.mainDb = Databases.SQLConnection1.database();
    build.seriesDb = Databases.SQLConnectionMessungen.database();
    // A joint page has no photo frames: its chart and the logo.
    build.placePictures = [&company](ReportTemplate &page, const std::optional<ChartData> &chart) {
        PlaceProtocolPictures(page, ReportFamily::Air, ProtocolPictures{chart, false, {}}, company.logo);
    };
    build.showJoint = showJoint;
    // A long series, and a long series of joints, is read while the window stays drawn.
    build.jointProgress = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // Copies jointProgress, so it must follow that assignment: a copy of an empty function would
    // throw when called. The row counts are dropped.
    build.progress = [turn = build.jointProgress](qint64, qint64) { turn(); };
    // Overwrites TestRun and AirRun with each joint in turn, so afterwards they hold the last
    // joint's values.
    const MuffenDocument document = BuildMuffenDocument(build);
    // Must precede the test for an empty report: a failed build has no report either and would
    // pass for a series without joints.
    if (!document.error.isEmpty())
        return fail(document.error);
    // Notes do not stop the output; with one note the message uses the singular "diese Muffe".
    if (!document.notes.isEmpty())
        MessageDlg(document.notes.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                       (document.notes.size() == 1 ? QStringLiteral("Das Protokoll zeigt diese Muffe ohne Diagramm.")
                                                   : QStringLiteral("Das Protokoll zeigt diese Muffen ohne Diagramm.")),
                   MsgDlgType::Warning, mbOK);
    if (!document.report) {
        MessageDlg(QStringLiteral("Zu dieser Muffenprüfung ist keine Muffe gespeichert. Es wird kein Protokoll "
                                  "erstellt."),
                   MsgDlgType::Information, mbOK);
        return LuftProtocolOutcome::NoJoints;
    }
    return output(*document.report, MuffenReportPdfRequest(fields, AppSettings.ProtocolFolder));
}
