#include "reports/WasserReportOutput.h"

#include "app/EinstellungenForm.h"
#include "common/SharedState.h"
#include "data/Databases.h"
#include "reports/ReportBeforePrint.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTemplate.h"
#include "standards/ZusatzSchaechte.h"
#include "testrun/RecordFieldSource.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Prints or exports a filled protocol; `mayPrint` says whether a print request counts for it.
bool output(const ReportTemplate &report, const ProtocolPdfRequest &request, bool mayPrint)
{
    if (mayPrint)
        return DeliverProtocol(report, WasserReportBeforePrint, request, false) != ProtocolDelivery::Failed;
    return ExportProtocolPdf(report, WasserReportBeforePrint, request);
}

} // namespace

QList<int> WasserRunProbes()
{
    QList<int> probes;
    for (int n = 1; n <= 4; ++n) {
        const TProbeRun &run = TestRun.Probes[n];
        if (DeviceLink.ProbePresent[n] && (!run.CurrentMeasurementTable.isEmpty() || !run.RecordingStartMbar.isEmpty()))
            probes.append(n);
    }
    return probes;
}

WasserReportContext CurrentWasserReportContext(const RecordFieldSource &fields, const WasserReportWindowState &window)
{
    WasserReportContext context;
    if (EinstellungenForm) {
        context.company = {EinstellungenForm->EditFirma->text(), EinstellungenForm->EditStraße->text(),
                           EinstellungenForm->EditPLZ->text(), EinstellungenForm->EditOrt->text(),
                           EinstellungenForm->EditTelefon->text()};
        context.gpsChosen = EinstellungenForm->ComboBox5->currentIndex() == 0;
    }
    context.gpsHorizontal = LiveValues.GpsHorizontal;
    context.gpsVertical = LiveValues.GpsVertical;
    context.programVersion = AppSettings.ProgramVersionText;
    context.protocolFolder = AppSettings.ProtocolFolder;
    context.protocolPerOrderFolder = ReportState.ProtocolPerOrderFolder;
    context.pdfNamePrefixedWithObject = ReportState.PdfNamePrefixedWithObject;

    context.testerType = LookUpProtocolTester(fields);

    context.testAborted = TestRun.Steps.TestAborted;
    context.probes = TestRun.Probes;
    context.plannedTestTime = TestRun.PlannedTestTime;
    context.totalPipeLength = TotalPipeLength;
    context.pipes = Pipes;
    context.shafts = Shafts;
    context.probeMaker = ProbeInfo.ProbeMaker[1];
    context.probeType = ProbeInfo.ProbeType[1];
    context.probeCalibratedUntil = ProbeInfo.ProbeCalibratedUntil[1];
    context.freeLevelEnabled = window.freeLevelEnabled;
    context.shaftFormEnabled = window.shaftFormEnabled;

    // The rows and their sums come from one reading, so the annex never lists other shafts
    // than its totals count.
    if (Databases.SQLConnection1.connected()) {
        TZusatzSchaechte extra(Databases.SQLConnection1.connectionName());
        extra.ListeLaden(fields.text(QStringLiteral("EditPrüfnummer")));
        for (const TSchachtZeile &row : extra.Liste)
            context.extraRows.append({{QStringLiteral("Bezeichnung"), row.Bezeichnung},
                                      {QStringLiteral("messflaeche"), row.messflaeche},
                                      {QStringLiteral("benetzteflaeche"), row.benetzteflaeche}});
    }
    context.wettedAreaExtra = BentzteFlaehceZusatz;
    context.testSurfaceExtra = PruefOberflaecheZusatz;
    return context;
}

bool OutputWasserReport(const RecordFieldSource &fields, const WasserReportContext &context)
{
    std::optional<ReportTemplate> report = FreshProtocolTemplate(WasserReport::TemplateName);
    if (!report)
        return false;
    QString error;
    if (!WasserReport::fill(*report, fields, context, &error)) {
        ShowProtocolFailure(error);
        return false;
    }
    return output(*report, WasserReport::pdfRequest(fields, context), true);
}

bool OutputWasserProbeReports(const RecordFieldSource &fields, const WasserReportContext &context,
                              const QList<int> &probes)
{
    for (int probe : probes) {
        if (probe < 1 || probe > 4)
            continue;
        ReportState.ReportForProbe.fill(false);
        ReportState.ReportForProbe[probe] = true;
        bool made = false;
        if (std::optional<ReportTemplate> report = FreshProtocolTemplate(WasserReport::TemplateName)) {
            QString error;
            if (WasserReport::fillProbe(*report, fields, context, probe, &error))
                made = output(*report, WasserReport::probePdfRequest(fields, context, probe), probe == 1);
            else
                ShowProtocolFailure(error);
        }
        ReportState.ReportForProbe[probe] = false;
        if (!made)
            return false;
    }
    return true;
}

bool ReportErstellenWasserPrufung(const RecordFieldSource &fields, const WasserReportWindowState &window)
{
    return OutputWasserReport(fields, CurrentWasserReportContext(fields, window));
}

bool ReportErstellenWasserPrufungMehrSonden(const RecordFieldSource &fields, const WasserReportWindowState &window,
                                            const QList<int> &probes)
{
    return OutputWasserProbeReports(fields, CurrentWasserReportContext(fields, window), probes);
}
