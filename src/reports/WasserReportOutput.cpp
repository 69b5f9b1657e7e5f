/*
 * Gathers the state of a water test into a context and turns it into protocols.
 * CurrentWasserReportContext reads the shared run, dimensioning, settings and probe data once, and
 * the output functions take what they need from that context and the window's fields. Each
 * protocol starts from a fresh template, is filled, gets its pictures and is then printed or
 * exported. A step that fails ends the call with false before the next one starts.
 */
#include "reports/WasserReportOutput.h"

#include "common/SharedState.h"
#include "data/Databases.h"
#include "reports/ProtocolPictures.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTemplate.h"
#include "standards/ZusatzSchaechte.h"
#include "testrun/RecordFieldSource.h"

namespace {

// Prints or exports a filled protocol with its pictures; `mayPrint` says whether a print request
// counts for it.
bool output(ReportTemplate &report, const ProtocolPictures &pictures, const QImage &logo,
            const ProtocolPdfRequest &request, bool mayPrint)
{
    // The pictures go in before the two ways part, so a printout and a PDF carry the same ones.
    PlaceProtocolPictures(report, ReportFamily::Water, pictures, logo);
    // Without `mayPrint` the protocol goes straight to the PDF export and a print request is not
    // consulted. On the other way every outcome except Failed counts as success.
    if (mayPrint)
        return DeliverProtocol(report, request, false) != ProtocolDelivery::Failed;
    return ExportProtocolPdf(report, request);
}

} // namespace

QList<int> WasserRunProbes()
{
    QList<int> probes;
    for (int n = 1; n <= 4; ++n) {
        const TProbeRun &run = TestRun.Probes[n];
        // A probe must be found and must hold either table rows or a recording start. With probes
        // 1, 2 and 3 found but only 1 and 3 holding readings, the result is 1, 3.
        if (DeviceLink.ProbePresent[n] && (!run.CurrentMeasurementTable.isEmpty() || !run.RecordingStartMbar.isEmpty()))
            probes.append(n);
    }
    return probes;
}

WasserReportContext CurrentWasserReportContext(const RecordFieldSource &fields, const WasserReportWindowState &window,
                                               const ProtocolCompany &company)
{
    WasserReportContext context;
    context.company = company;
    context.gpsChosen = SettingsOptions.GpsChosen;
    context.gpsHorizontal = LiveValues.GpsHorizontal;
    context.gpsVertical = LiveValues.GpsVertical;
    context.programVersion = AppSettings.ProgramVersionText;
    context.protocolFolder = AppSettings.ProtocolFolder;
    context.protocolPerOrderFolder = SettingsOptions.ProtocolPerOrderFolder;
    context.pdfNamePrefixedWithObject = SettingsOptions.PdfNamePrefixedWithObject;

    context.testerType = LookUpProtocolTester(fields);

    context.testAborted = TestRun.Steps.TestAborted;
    context.probes = TestRun.Probes;
    context.plannedTestTime = TestRun.PlannedTestTime;
    context.totalPipeLength = TotalPipeLength;
    context.pipes = Pipes;
    context.shafts = Shafts;
    // The single-probe protocol describes the device of probe 1, hence the fixed index.
    context.probeMaker = ProbeInfo.ProbeMaker[1];
    context.probeType = ProbeInfo.ProbeType[1];
    context.probeCalibratedUntil = ProbeInfo.ProbeCalibratedUntil[1];
    context.freeLevelEnabled = window.freeLevelEnabled;
    context.shaftFormEnabled = window.shaftFormEnabled;

    // The rows and their sums come from one reading, so the annex never lists other shafts
    // than its totals count.
    if (Databases.SQLConnection1.connected()) {
        // Must run before the two sums are read below, because rows and sums are meant to come
        // from the same load. Without an open connection the list of rows stays empty.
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

bool OutputWasserReport(const RecordFieldSource &fields, const WasserReportContext &context,
                        const ProtocolPictures &pictures)
{
    std::optional<ReportTemplate> report = FreshProtocolTemplate(WasserReport::TemplateName);
    if (!report)
        return false;
    QString error;
    // A failed fill leaves a template that must not be output, so the reason is shown and the call
    // ends here.
    if (!WasserReport::fill(*report, fields, context, &error)) {
        ShowProtocolFailure(error);
        return false;
    }
    return output(*report, pictures, context.company.logo, WasserReport::pdfRequest(fields, context), true);
}

bool OutputWasserProbeReports(const RecordFieldSource &fields, const WasserReportContext &context,
                              const QList<int> &probes, const ProbePictures &pictures)
{
    for (int probe : probes) {
        // A number outside 1 to 4 is passed over and does not count as a failure.
        if (probe < 1 || probe > 4)
            continue;
        // Starts as false so that a missing template and a failed fill both end at the check
        // below.
        bool made = false;
        if (std::optional<ReportTemplate> report = FreshProtocolTemplate(WasserReport::TemplateName)) {
            QString error;
            // Only probe 1 may answer a print request. For probes 1 and 3, the first may be
            // printed while the third is exported as a PDF.
            if (WasserReport::fillProbe(*report, fields, context, probe, &error))
                made = output(*report, pictures(probe), context.company.logo,
                              WasserReport::probePdfRequest(fields, context, probe), probe == 1);
            else
                ShowProtocolFailure(error);
        }
        if (!made)
            return false;
    }
    // Also reached with an empty list, which therefore counts as success.
    return true;
}

bool ReportErstellenWasserPrufung(const RecordFieldSource &fields, const WasserReportWindowState &window,
                                  const ProtocolCompany &company, const ProtocolPictures &pictures)
{
    return OutputWasserReport(fields, CurrentWasserReportContext(fields, window, company), pictures);
}

bool ReportErstellenWasserPrufungMehrSonden(const RecordFieldSource &fields, const WasserReportWindowState &window,
                                            const ProtocolCompany &company, const QList<int> &probes,
                                            const ProbePictures &pictures)
{
    // The context is gathered once, so the protocols of all probes share the same state.
    return OutputWasserProbeReports(fields, CurrentWasserReportContext(fields, window, company), probes, pictures);
}
