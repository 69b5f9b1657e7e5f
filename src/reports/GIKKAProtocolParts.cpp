#include "reports/GIKKAProtocolParts.h"

#include "app/CompanyAndTesters.h"
#include "common/SharedState.h"
#include "common/TextForms.h"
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

QString dateOf(const RecordFieldSource &fields, const QString &control)
{
    return TextForms::formatDate(fields.date(control));
}

} // namespace

QString probeField(const QString &name, int probe)
{
    return probe <= 1 ? name : name + QString::number(probe);
}

QString versionLine()
{
    return QStringLiteral("Prüfbericht erstellt mit PeloDP Ver. ") + AppSettings.ProgramVersionText +
           QStringLiteral(" - Software für Windows");
}

QString verdictText(bool aborted, bool passed)
{
    if (aborted)
        return QStringLiteral("Prüfung durch Anwender abgebrochen!");
    return passed ? QStringLiteral("Prüfung bestanden!") : QStringLiteral("Prüfung nicht bestanden!");
}

QString numberText(const RecordFieldSource &fields, int probe)
{
    QString text = QStringLiteral("Protokollnummer: ") + fields.text(QStringLiteral("EditPrüfnummer"));
    if (probe > 0)
        text += QLatin1Char('-') + QString::number(probe);
    return text;
}

QString testDate(const RecordFieldSource &fields)
{
    return dateOf(fields, QStringLiteral("EditPrüfdatum"));
}

QString dateText(const RecordFieldSource &fields)
{
    return QStringLiteral("Prüfdatum: ") + testDate(fields);
}

QString deviceText(const QString &maker, const QString &type, const QString &calibratedUntil)
{
    return maker + QStringLiteral(" / ") + type + QStringLiteral(" / Kalibriert bis: ") + calibratedUntil;
}

QString probeWindowDeviceText(const RecordFieldSource &fields, int probe)
{
    // The probe window's controls, as they are spelt there.
    static const QString makers[] = {QStringLiteral("EditHesrteller1"), QStringLiteral("EditHersteller2"),
                                     QStringLiteral("EditHersteller3"), QStringLiteral("EditHersteller4")};
    static const QString types[] = {QStringLiteral("EditTyp1"), QStringLiteral("EditTyp2"), QStringLiteral("EditTYp3"),
                                    QStringLiteral("EditTYp4")};
    const int slot = qBound(1, probe, 4) - 1;
    return deviceText(fields.text(ProbeWindow + makers[slot]), fields.text(ProbeWindow + types[slot]),
                      fields.text(ProbeWindow + QStringLiteral("EditGueltig%1").arg(slot + 1)));
}

QString testerText(const RecordFieldSource &fields, const QSqlDatabase &mainDatabase)
{
    const QString name = fields.text(QStringLiteral("ComboPrüfer"));
    return name + QStringLiteral(" / ") + CompanyAndTesters::storedTesterType(mainDatabase, name);
}

void writeParties(ReportTemplate &report, const RecordFieldSource &fields)
{
    const auto text = [&fields](const char *control) { return fields.text(QString::fromUtf8(control)); };
    report.setText(QStringLiteral("Memo4"), settingsText(fields, QStringLiteral("EditFirma")));
    report.setText(QStringLiteral("Memo5"), settingsText(fields, QStringLiteral("EditStraße")));
    report.setText(QStringLiteral("Memo111"), joined(settingsText(fields, QStringLiteral("EditPLZ")),
                                                     settingsText(fields, QStringLiteral("EditOrt"))));
    report.setText(QStringLiteral("Memo7"), settingsText(fields, QStringLiteral("EditTelefon")));

    report.setText(QStringLiteral("Memo9"), text("EditBetreiberBezeichnung"));
    report.setText(QStringLiteral("Memo10"), text("EditBetreiberStrasse"));
    report.setText(QStringLiteral("Memo11"), joined(text("EditBetreiberPLZ"), text("EditBetreiberOrt")));
    report.setText(QStringLiteral("Memo12"), text("EditBetreiberTelefon"));

    report.setText(QStringLiteral("Memo14"), text("EditStandortBezeichnung"));
    report.setText(QStringLiteral("Memo15"), text("EditStandortStrasse"));
    report.setText(QStringLiteral("Memo16"), joined(text("EditStandortPLZ"), text("EditStandortOrt")));
    report.setText(QStringLiteral("Memo17"), text("EditStandortTelefon"));

    report.setText(QStringLiteral("Memo19"), text("EditAuftragsArt"));
    report.setText(QStringLiteral("Memo21"), text("EditAuftragsnummer"));
    report.setText(QStringLiteral("Memo23"), dateOf(fields, QStringLiteral("EditAuftragsDatum")));
}

void writeGps(ReportTemplate &report, const RecordFieldSource &fields)
{
    const bool gps = fields.itemIndex(SettingsWindow + QStringLiteral("ComboBox5")) == 0;
    report.setText(QStringLiteral("Memo99"), gps ? QStringLiteral("GPS Koordinaten") : QString());
    report.setText(QStringLiteral("Memo100"),
                   gps ? LiveValues.GpsHorizontal + QStringLiteral(" / ") + LiveValues.GpsVertical : QString());
}

void writeRunAndPhotos(ReportTemplate &report, const RecordFieldSource &fields, int probe)
{
    const TProbeRun &run = TestRun.Probes[qMax(1, probe)];
    report.setText(QStringLiteral("Memo61"), run.TestStartMbar);
    report.setText(QStringLiteral("Memo63"), run.TestEndMbar);
    report.setText(QStringLiteral("Memo57"), run.TestStartTemperature);
    report.setText(QStringLiteral("Memo70"), run.TestEndTemperature);
    report.setText(QStringLiteral("Memo76"), verdictText(TestRun.Steps.TestAborted, run.TestPassed));
    report.setText(QStringLiteral("Memo82"), probe > 0 ? probeWindowDeviceText(fields, probe)
                                                       : deviceText(ProbeInfo.ProbeMaker[1], ProbeInfo.ProbeType[1],
                                                                    ProbeInfo.ProbeCalibratedUntil[1]));
    const QString captions[] = {QStringLiteral("Memo129"), QStringLiteral("Memo130"), QStringLiteral("Memo131"),
                                QStringLiteral("Memo132")};
    for (int photo = 1; photo <= 4; ++photo)
        report.setText(captions[photo - 1],
                       fields.text(probe > 0 ? QStringLiteral("EditBildBemerkungSonde%1_%2").arg(probe).arg(photo)
                                             : QStringLiteral("EditBemerkungFoto%1").arg(photo)));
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
    request.nameParts +=
        {fields.text(QStringLiteral("EditPrüfnummer")), testDate(fields), fields.text(QStringLiteral("ComboPrüfnorm")),
         fields.text(QStringLiteral("EditBetreiberBezeichnung"))};
    return request;
}

ProtocolPdfRequest probePdfRequest(const RecordFieldSource &fields, int probe)
{
    ProtocolPdfRequest request;
    request.protocolFolder = AppSettings.ProtocolFolder;
    request.nameParts = {fields.text(QStringLiteral("EditPrüfnummer")) + QLatin1Char('-') + QString::number(probe),
                         testDate(fields), fields.text(QStringLiteral("ComboPrüfnorm")),
                         fields.text(QStringLiteral("EditBetreiberBezeichnung"))};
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
