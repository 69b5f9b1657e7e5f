/*
 * Composes the text lines protocols share and writes some of them into the template's memo
 * objects. Field values are read by name through RecordFieldSource, so the wording does not depend
 * on where a test's fields come from. The functions keep no state, but their order matters to the
 * caller: shrinkAddresses works on the text the memos hold at that moment, so writeCompany and
 * whatever fills the other address memos must run first.
 */
#include "reports/ProtocolTexts.h"

#include "common/LineBreaks.h"
#include "common/SettingsOptions.h"
#include "common/TextForms.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplate.h"
#include "testrun/RecordColumns.h"
#include "testrun/RecordFieldSource.h"

namespace ProtocolTexts {

QString versionLine(const QString &programVersion)
{
    return QStringLiteral("Prüfbericht erstellt mit PeloDP Ver. ") + programVersion +
           QStringLiteral(" - Software für Windows");
}

QString verdictLine(bool aborted, bool passed)
{
    // Tested before the pass flag, so aborted and passed both true still gives the abort text.
    if (aborted)
        return QStringLiteral("Prüfung durch Anwender abgebrochen!");
    return passed ? QStringLiteral("Prüfung bestanden!") : QStringLiteral("Prüfung nicht bestanden!");
}

QString numberLine(const RecordFieldSource &fields, int probe)
{
    QString text = QStringLiteral("Protokollnummer: ") + fields.text(QStringLiteral("EditPrüfnummer"));
    // Number 1234 reads "1234-2" for probe 2 and plain "1234" for probe 0.
    if (probe > 0)
        text += QLatin1Char('-') + QString::number(probe);
    return text;
}

QString testDate(const RecordFieldSource &fields)
{
    return TextForms::formatDate(fields.date(QStringLiteral("EditPrüfdatum")));
}

QString dateLine(const RecordFieldSource &fields)
{
    return QStringLiteral("Prüfdatum: ") + testDate(fields);
}

QString deviceLine(const QString &maker, const QString &type, const QString &calibratedUntil)
{
    return maker + QStringLiteral(" / ") + type + QStringLiteral(" / Kalibriert bis: ") + calibratedUntil;
}

void writeDeviceLine(ReportTemplate &report, const QString &line)
{
    // The text has to be in the object before shrinkToFit runs on it; line breaks become blanks
    // first so that it is one line to fit.
    report.setPlainText(QStringLiteral("Memo82"), LineBreaks::toBlanks(line));
    if (ReportObject *object = report.object(QStringLiteral("Memo82")))
        ReportRenderer::shrinkToFit(*object, 5.0);
}

QString probeWindowDeviceLine(const RecordFieldSource &fields, int probe)
{
    // The window's field names depend on the probe; the values still come from the same field
    // source as all other texts.
    const ProbeWindowFields &window = probeWindowFields(probe);
    return deviceLine(fields.text(window.maker), fields.text(window.type), fields.text(window.calibratedUntil));
}

// The parts are returned as the fields hold them; ProtocolPdfFile cleans them and joins them with
// "_". It cuts a name that is too long at its end, so the order here lets the client go first and
// keeps number and date longest.
QStringList pdfNameParts(const RecordFieldSource &fields, int probe)
{
    QString number = fields.text(QStringLiteral("EditPrüfnummer"));
    if (probe > 0)
        number += QLatin1Char('-') + QString::number(probe);
    return {number, testDate(fields), fields.text(QStringLiteral("ComboPrüfnorm")),
            fields.text(QStringLiteral("EditBetreiberBezeichnung"))};
}

void writeGps(ReportTemplate &report, bool chosen, const QString &horizontal, const QString &vertical)
{
    // Both memos are written in either case, so no text of the template stays behind when GPS is
    // not chosen.
    report.setPlainText(QStringLiteral("Memo99"), chosen ? QStringLiteral("GPS Koordinaten") : QString());
    report.setPlainText(QStringLiteral("Memo100"), chosen ? horizontal + QStringLiteral(" / ") + vertical : QString());
}

void writePhotoCaptions(ReportTemplate &report, const RecordFieldSource &fields, int probe)
{
    // Photo 3 goes to Memo131 (128 + 3). Its caption comes from EditBildBemerkungSonde2_3 for
    // probe 2 and from EditBemerkungFoto3 for probe 0.
    for (int photo = 1; photo <= 4; ++photo)
        report.setPlainText(QStringLiteral("Memo%1").arg(128 + photo),
                            fields.text(probe > 0 ? QStringLiteral("EditBildBemerkungSonde%1_%2").arg(probe).arg(photo)
                                                  : QStringLiteral("EditBemerkungFoto%1").arg(photo)));
}

QString place(const QString &postcode, const QString &town)
{
    // The blank is added even when one side is empty: no postcode gives a leading blank.
    return postcode + QLatin1Char(' ') + town;
}

void writeCompany(ReportTemplate &report, const TCompany &company)
{
    report.setPlainText(QStringLiteral("Memo4"), company.Firma);
    report.setPlainText(QStringLiteral("Memo5"), company.Strasse);
    report.setPlainText(QStringLiteral("Memo111"), place(company.PLZ, company.Ort));
    report.setPlainText(QStringLiteral("Memo7"), company.Telefon);
}

void shrinkAddresses(ReportTemplate &report)
{
    // A memo the template does not have is skipped.
    for (const char *memo : {"Memo4", "Memo5", "Memo111", "Memo7", "Memo9", "Memo10", "Memo11", "Memo12", "Memo14",
                             "Memo15", "Memo16", "Memo17"})
        if (ReportObject *object = report.object(QString::fromLatin1(memo)))
            ReportRenderer::shrinkToFit(*object, 5.0);
}

} // namespace ProtocolTexts
