#include "reports/GIKKAProtocolOutput.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "data/MeasurementSeries.h"
#include "platform/Messages.h"
#include "reports/GIKKAProtocolParts.h"
#include "reports/GIProtocol.h"
#include "reports/KKAProtocol.h"
#include "reports/ProtocolFileName.h"
#include "reports/ProtocolPictures.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTemplate.h"
#include "testrun/RecordFieldSource.h"

#include <QCoreApplication>
#include <functional>

namespace {

QString testerText(const RecordFieldSource &window)
{
    return GIKKAProtocol::testerText(window, Databases.SQLConnection1.database());
}

// The single-test protocol goes to the printer when a print was asked for, else into its PDF.
bool deliver(ReportTemplate &report, ReportFamily family, const ProtocolCompany &company,
             const ProtocolPictures &pictures, const RecordFieldSource &window)
{
    if (!ProtocolTemplateComplete(report))
        return false;
    PlaceProtocolPictures(report, family, pictures, company.logo);
    return DeliverProtocol(report, GIKKAProtocol::singlePdfRequest(window), true) != ProtocolDelivery::Failed;
}

// The protocol of one probe goes into its PDF.
bool deliverProbe(ReportTemplate &report, ReportFamily family, const ProtocolCompany &company,
                  const ProtocolPictures &pictures, const RecordFieldSource &window, int probe)
{
    if (!ProtocolTemplateComplete(report))
        return false;
    PlaceProtocolPictures(report, family, pictures, company.logo);
    return ExportProtocolPdf(report, GIKKAProtocol::probePdfRequest(window, probe));
}

// Runs `build` for every probe of this run and stops at the first protocol that could not be
// written.
int forEachProbe(const std::function<bool(int)> &build)
{
    int written = 0;
    for (int probe : GIKKAProtocol::probesOfThisRun()) {
        if (!build(probe))
            break;
        ++written;
    }
    return written;
}

// The measured-value rows of a separator protocol. The series is read on the measurement
// connection, opened for the read when the window has not opened it. Why they are missing is told,
// but for a lost series with `lossTold` (the caller has told the user so).
GIMeasuredValues measuredValues(const QString &table, std::optional<int> totalMinutes, bool lossTold = false)
{
    TSQLConnection &connection = Databases.SQLConnectionMessungen;
    const bool opened = !connection.connected();
    QString error;
    GIMeasuredValues values;
    if (opened && !connection.connect(&error)) {
        values.error = MeasurementSeries::lostSeriesText(table, QStringLiteral("der Prüfung"), error);
        values.seriesLost = true;
    } else {
        values = GIMeasuredValuesOf(
            connection.database(), table, TestRun.TestStartTime, totalMinutes,
            // A long series is read while the window stays drawn.
            [](qint64, qint64) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    }
    if (opened)
        connection.disconnect();
    // The box says why the measured values are missing.
    if (!values.error.isEmpty() && !(lossTold && values.seriesLost))
        MessageBoxWithCaption(QStringLiteral("Fehler bei Messdatenübertragung an Seite 3 ... :-(\n") + values.error,
                              QString(), MsgDlgType::Error, mbOK);
    return values;
}

// The whole minutes of the test phase the run (or the loaded record) lasted.
int spanMinutes()
{
    return int(TextForms::dayFractionToSeconds(qAbs(TestRun.TestDurationActual)) / 60);
}

} // namespace

bool ReportErstellenGIPrufung(const RecordFieldSource &window, const ProtocolCompany &company,
                              const ProtocolPictures &pictures, bool seriesLossTold)
{
    const QString name = GIReportTemplateFor(window.itemIndex(QStringLiteral("ComboPrüfnorm")));
    std::optional<ReportTemplate> report = FreshProtocolTemplate(name);
    if (!report)
        return false;
    GIProtocolInput input;
    input.testerText = testerText(window);
    input.company = company;
    // A record without an actual time lasted the span of its times, as its reopening shows it.
    const QString actual = window.text(QStringLiteral("EditPrüfzeitIST"));
    const std::optional<int> minutes = actual.trimmed().isEmpty() ? spanMinutes() : GITotalMinutes(actual);
    input.measuredValues = measuredValues(TestRun.Probes[1].CurrentMeasurementTable, minutes, seriesLossTold).rows;
    FillGIReport(*report, window, input);
    return deliver(*report, ReportFamily::Separator, company, pictures, window);
}

int ReportErstellenGIPrufungMehrSonden(const RecordFieldSource &window, const ProtocolCompany &company,
                                       const ProbePictures &pictures)
{
    const QString tester = testerText(window);
    // One test phase for all probes: its length counts the minutes of every probe's table.
    const int minutes = spanMinutes();
    return forEachProbe([&](int probe) {
        std::optional<ReportTemplate> report = FreshProtocolTemplate(QStringLiteral("GIReport"));
        if (!report)
            return false;
        GIProtocolInput input;
        input.probe = probe;
        input.testerText = tester;
        input.company = company;
        input.measuredValues = measuredValues(TestRun.Probes[probe].CurrentMeasurementTable, minutes).rows;
        FillGIReport(*report, window, input);
        return deliverProbe(*report, ReportFamily::Separator, company, pictures(probe), window, probe);
    });
}

bool ReportErstellenKKAPrufung(const RecordFieldSource &window, const ProtocolCompany &company,
                               const ProtocolPictures &pictures)
{
    std::optional<ReportTemplate> report = FreshProtocolTemplate(QStringLiteral("KKAReport"));
    if (!report)
        return false;
    FillKKAReport(*report, window, KKAProtocolInput{0, testerText(window), company});
    return deliver(*report, ReportFamily::SmallPlant, company, pictures, window);
}

int ReportErstellenKKAPrufungMehrSonden(const RecordFieldSource &window, const ProtocolCompany &company,
                                        const ProbePictures &pictures)
{
    const QString tester = testerText(window);
    return forEachProbe([&](int probe) {
        std::optional<ReportTemplate> report = FreshProtocolTemplate(QStringLiteral("KKAReport"));
        if (!report)
            return false;
        FillKKAReport(*report, window, KKAProtocolInput{probe, tester, company});
        return deliverProbe(*report, ReportFamily::SmallPlant, company, pictures(probe), window, probe);
    });
}
