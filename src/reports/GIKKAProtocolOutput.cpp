#include "reports/GIKKAProtocolOutput.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "platform/Messages.h"
#include "reports/GIKKAProtocolParts.h"
#include "reports/GIProtocol.h"
#include "reports/KKAProtocol.h"
#include "reports/ProtocolFileName.h"
#include "reports/ReportBeforePrint.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTemplate.h"
#include "testrun/RecordFieldSource.h"

#include <functional>

namespace {

bool failed(const QString &reason)
{
    ShowProtocolFailure(reason);
    return false;
}

// A template that lacks a memo its builder writes is not delivered half-filled.
bool complete(const ReportTemplate &report)
{
    if (report.missingNames().isEmpty())
        return true;
    return failed(QStringLiteral("Der Vorlage %1 fehlen: %2").arg(report.name(), report.missingNames().join(", ")));
}

QString testerText(const RecordFieldSource &window)
{
    return GIKKAProtocol::testerText(window, Databases.SQLConnection1.database());
}

// The single-test protocol goes to the printer when a print was asked for, else into its PDF.
bool deliver(const ReportTemplate &report, const BeforePrintHandler &handler, const RecordFieldSource &window)
{
    return complete(report) &&
           DeliverProtocol(report, handler, GIKKAProtocol::singlePdfRequest(window), true) != ProtocolDelivery::Failed;
}

// Runs `build` for every probe of this run with its report flag set, and stops at the first
// protocol that could not be written.
int forEachProbe(const std::function<bool(int)> &build)
{
    int written = 0;
    for (int probe : GIKKAProtocol::probesOfThisRun()) {
        ReportState.ReportForProbe[probe] = true;
        const bool ok = build(probe);
        ReportState.ReportForProbe[probe] = false;
        if (!ok)
            break;
        ++written;
    }
    return written;
}

// The measured-value rows of a separator protocol. The series is read on the measurement
// connection, opened for the read when the window has not opened it.
GIMeasuredValues measuredValues(const QString &table, std::optional<int> totalMinutes)
{
    TSQLConnection &connection = Databases.SQLConnectionMessungen;
    const bool opened = !connection.connected();
    QString error;
    GIMeasuredValues values;
    if (opened && !connection.connect(&error))
        values.error = error;
    else
        values = GIMeasuredValuesOf(connection.database(), table, TestRun.TestStartTime, totalMinutes);
    if (opened)
        connection.disconnect();
    if (!values.error.isEmpty())
        MessageBoxWithCaption(QStringLiteral("Fehler bei Messdatenübertragung an Seite 3 ... :-("), QString(),
                              MsgDlgType::Error, mbOK);
    return values;
}

BeforePrintHandler separatorHandler(const QString &templateName)
{
    return templateName == QLatin1String("MantelschutzrohrREPORT") ? MantelschutzrohrREPORTBeforePrint
                                                                   : GIReportBeforePrint;
}

} // namespace

bool ReportErstellenGIPrufung(const RecordFieldSource &window)
{
    const QString name = GIReportTemplateFor(window.itemIndex(QStringLiteral("ComboPrüfnorm")));
    std::optional<ReportTemplate> report = FreshProtocolTemplate(name);
    if (!report)
        return false;
    GIProtocolInput input;
    input.testerText = testerText(window);
    input.measuredValues = measuredValues(TestRun.Probes[1].CurrentMeasurementTable,
                                          GITotalMinutes(window.text(QStringLiteral("EditPrüfzeitIST"))))
                               .rows;
    FillGIReport(*report, window, input);
    return deliver(*report, separatorHandler(name), window);
}

int ReportErstellenGIPrufungMehrSonden(const RecordFieldSource &window)
{
    const QString tester = testerText(window);
    // One test phase for all probes: its length counts the minutes of every probe's table.
    const int minutes = int(TextForms::dayFractionToSeconds(qAbs(TestRun.TestDurationActual)) / 60);
    return forEachProbe([&](int probe) {
        std::optional<ReportTemplate> report = FreshProtocolTemplate(QStringLiteral("GIReport"));
        if (!report)
            return false;
        GIProtocolInput input;
        input.probe = probe;
        input.testerText = tester;
        input.measuredValues = measuredValues(TestRun.Probes[probe].CurrentMeasurementTable, minutes).rows;
        FillGIReport(*report, window, input);
        return complete(*report) &&
               ExportProtocolPdf(*report, GIReportBeforePrint, GIKKAProtocol::probePdfRequest(window, probe));
    });
}

bool ReportErstellenKKAPrufung(const RecordFieldSource &window)
{
    std::optional<ReportTemplate> report = FreshProtocolTemplate(QStringLiteral("KKAReport"));
    if (!report)
        return false;
    FillKKAReport(*report, window, KKAProtocolInput{0, testerText(window)});
    return deliver(*report, KKAReportBeforePrint, window);
}

int ReportErstellenKKAPrufungMehrSonden(const RecordFieldSource &window)
{
    const QString tester = testerText(window);
    return forEachProbe([&](int probe) {
        std::optional<ReportTemplate> report = FreshProtocolTemplate(QStringLiteral("KKAReport"));
        if (!report)
            return false;
        FillKKAReport(*report, window, KKAProtocolInput{probe, tester});
        return complete(*report) &&
               ExportProtocolPdf(*report, KKAReportBeforePrint, GIKKAProtocol::probePdfRequest(window, probe));
    });
}
