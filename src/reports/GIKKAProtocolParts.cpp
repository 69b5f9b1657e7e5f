#include "reports/GIKKAProtocolParts.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/CompanyAndTesters.h"
#include "reports/ProtocolTexts.h"
#include "reports/ReportTemplate.h"
#include "testrun/RecordFieldSource.h"

namespace GIKKAProtocol {

QString probeField(const QString &name, int probe)
{
    return probe <= 1 ? name : name + QString::number(probe);
}

QString testerText(const RecordFieldSource &fields, const QSqlDatabase &mainDatabase)
{
    const QString name = fields.text(QStringLiteral("ComboPrüfer"));
    return name + QStringLiteral(" / ") + CompanyAndTesters::storedTesterType(mainDatabase, name);
}

void writeParties(ReportTemplate &report, const RecordFieldSource &fields, const TCompany &company)
{
    const auto text = [&fields](const char *control) { return fields.text(QString::fromUtf8(control)); };
    ProtocolTexts::writeCompany(report, company);

    report.setPlainText(QStringLiteral("Memo9"), text("EditBetreiberBezeichnung"));
    report.setPlainText(QStringLiteral("Memo10"), text("EditBetreiberStrasse"));
    report.setPlainText(QStringLiteral("Memo11"),
                        ProtocolTexts::place(text("EditBetreiberPLZ"), text("EditBetreiberOrt")));
    report.setPlainText(QStringLiteral("Memo12"), text("EditBetreiberTelefon"));

    report.setPlainText(QStringLiteral("Memo14"), text("EditStandortBezeichnung"));
    report.setPlainText(QStringLiteral("Memo15"), text("EditStandortStrasse"));
    report.setPlainText(QStringLiteral("Memo16"),
                        ProtocolTexts::place(text("EditStandortPLZ"), text("EditStandortOrt")));
    report.setPlainText(QStringLiteral("Memo17"), text("EditStandortTelefon"));

    report.setPlainText(QStringLiteral("Memo19"), text("EditAuftragsArt"));
    report.setPlainText(QStringLiteral("Memo21"), text("EditAuftragsnummer"));
    report.setPlainText(QStringLiteral("Memo23"),
                        TextForms::formatDate(fields.date(QStringLiteral("EditAuftragsDatum"))));
    ProtocolTexts::shrinkAddresses(report);
}

void writeGps(ReportTemplate &report)
{
    ProtocolTexts::writeGps(report, SettingsOptions.GpsChosen, LiveValues.GpsHorizontal, LiveValues.GpsVertical);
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
    ProtocolTexts::writeDeviceLine(report, probe > 0 ? ProtocolTexts::probeWindowDeviceLine(fields, probe)
                                                     : ProtocolTexts::deviceLine(ProbeInfo.ProbeMaker[1],
                                                                                 ProbeInfo.ProbeType[1],
                                                                                 ProbeInfo.ProbeCalibratedUntil[1]));
    ProtocolTexts::writePhotoCaptions(report, fields, probe);
}

ProtocolPdfRequest singlePdfRequest(const RecordFieldSource &fields)
{
    ProtocolPdfRequest request;
    request.protocolFolder = AppSettings.ProtocolFolder;
    const QString order = fields.text(QStringLiteral("EditAuftragsnummer"));
    if (SettingsOptions.ProtocolPerOrderFolder)
        request.orderSubfolder = order;
    if (SettingsOptions.ObjectTypeInPdfName)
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
