#include "reports/GIKKAProtocolParts.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/CompanyAndTesters.h"
#include "reports/ProtocolTexts.h"
#include "reports/ReportTemplate.h"
#include "testrun/RecordFieldSource.h"

namespace GIKKAProtocol {

namespace {

QString settingsText(const RecordFieldSource &fields, const QString &control)
{
    return fields.text(SettingsWindow + control);
}

QString joined(const QString &first, const QString &second)
{
    return first + QLatin1Char(' ') + second;
}

} // namespace

QString probeField(const QString &name, int probe)
{
    return probe <= 1 ? name : name + QString::number(probe);
}

QString testerText(const RecordFieldSource &fields, const QSqlDatabase &mainDatabase)
{
    const QString name = fields.text(QStringLiteral("ComboPrüfer"));
    return name + QStringLiteral(" / ") + CompanyAndTesters::storedTesterType(mainDatabase, name);
}

void writeParties(ReportTemplate &report, const RecordFieldSource &fields)
{
    const auto text = [&fields](const char *control) { return fields.text(QString::fromUtf8(control)); };
    report.setPlainText(QStringLiteral("Memo4"), settingsText(fields, QStringLiteral("EditFirma")));
    report.setPlainText(QStringLiteral("Memo5"), settingsText(fields, QStringLiteral("EditStraße")));
    report.setPlainText(QStringLiteral("Memo111"), joined(settingsText(fields, QStringLiteral("EditPLZ")),
                                                          settingsText(fields, QStringLiteral("EditOrt"))));
    report.setPlainText(QStringLiteral("Memo7"), settingsText(fields, QStringLiteral("EditTelefon")));

    report.setPlainText(QStringLiteral("Memo9"), text("EditBetreiberBezeichnung"));
    report.setPlainText(QStringLiteral("Memo10"), text("EditBetreiberStrasse"));
    report.setPlainText(QStringLiteral("Memo11"), joined(text("EditBetreiberPLZ"), text("EditBetreiberOrt")));
    report.setPlainText(QStringLiteral("Memo12"), text("EditBetreiberTelefon"));

    report.setPlainText(QStringLiteral("Memo14"), text("EditStandortBezeichnung"));
    report.setPlainText(QStringLiteral("Memo15"), text("EditStandortStrasse"));
    report.setPlainText(QStringLiteral("Memo16"), joined(text("EditStandortPLZ"), text("EditStandortOrt")));
    report.setPlainText(QStringLiteral("Memo17"), text("EditStandortTelefon"));

    report.setPlainText(QStringLiteral("Memo19"), text("EditAuftragsArt"));
    report.setPlainText(QStringLiteral("Memo21"), text("EditAuftragsnummer"));
    report.setPlainText(QStringLiteral("Memo23"),
                        TextForms::formatDate(fields.date(QStringLiteral("EditAuftragsDatum"))));
}

void writeGps(ReportTemplate &report, const RecordFieldSource &fields)
{
    ProtocolTexts::writeGps(report, fields.itemIndex(SettingsWindow + QStringLiteral("ComboBox5")) == 0,
                            LiveValues.GpsHorizontal, LiveValues.GpsVertical);
}

void writeRunAndPhotos(ReportTemplate &report, const RecordFieldSource &fields, int probe)
{
    const TProbeRun &run = TestRun.Probes[qMax(1, probe)];
    report.setPlainText(QStringLiteral("Memo61"), run.TestStartMbar);
    report.setPlainText(QStringLiteral("Memo63"), run.TestEndMbar);
    report.setPlainText(QStringLiteral("Memo57"), run.TestStartTemperature);
    report.setPlainText(QStringLiteral("Memo70"), run.TestEndTemperature);
    report.setPlainText(QStringLiteral("Memo76"),
                        ProtocolTexts::verdictLine(TestRun.Steps.TestAborted, run.TestPassed));
    report.setPlainText(QStringLiteral("Memo82"),
                        probe > 0 ? ProtocolTexts::probeWindowDeviceLine(fields, probe)
                                  : ProtocolTexts::deviceLine(ProbeInfo.ProbeMaker[1], ProbeInfo.ProbeType[1],
                                                              ProbeInfo.ProbeCalibratedUntil[1]));
    ProtocolTexts::writePhotoCaptions(report, fields, probe);
}

ProtocolPdfRequest singlePdfRequest(const RecordFieldSource &fields)
{
    ProtocolPdfRequest request;
    request.protocolFolder = AppSettings.ProtocolFolder;
    const QString order = fields.text(QStringLiteral("EditAuftragsnummer"));
    if (ReportState.ProtocolPerOrderFolder)
        request.orderSubfolder = order;
    if (ReportState.ObjectTypeInPdfName)
        request.nameParts.append(fields.text(QStringLiteral("EditObjektart")));
    request.nameParts += ProtocolTexts::pdfNameParts(fields, 0);
    return request;
}

ProtocolPdfRequest probePdfRequest(const RecordFieldSource &fields, int probe)
{
    ProtocolPdfRequest request;
    request.protocolFolder = AppSettings.ProtocolFolder;
    request.nameParts = ProtocolTexts::pdfNameParts(fields, probe);
    return request;
}

QList<int> probesOfThisRun()
{
    QList<int> probes;
    for (int probe = 1; probe <= 4; ++probe)
        if (DeviceLink.ProbePresent[probe] && !TestRun.Probes[probe].CurrentMeasurementTable.isEmpty())
            probes.append(probe);
    return probes;
}

} // namespace GIKKAProtocol
