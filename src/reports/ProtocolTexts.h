#pragma once

#include <QString>
#include <QStringList>

class RecordFieldSource;
class ReportTemplate;
struct TCompany;

// Lines that every protocol prints alike, whichever window it comes from. A protocol of probe n
// of a multi-probe run passes n; a single-probe protocol passes 0.
namespace ProtocolTexts {

// "Prüfbericht erstellt mit PeloDP Ver. ..." of the page footers.
QString versionLine(const QString &programVersion);
// The verdict line: an abort wins over the pass flag.
QString verdictLine(bool aborted, bool passed);
// "Protokollnummer: " and the test number, with "-n" for the protocol of probe n.
QString numberLine(const RecordFieldSource &fields, int probe);
// The test date in the short date form of names and headers.
QString testDate(const RecordFieldSource &fields);
// "Prüfdatum: " and the test date.
QString dateLine(const RecordFieldSource &fields);
// Maker, type and calibration date of a measuring device.
QString deviceLine(const QString &maker, const QString &type, const QString &calibratedUntil);
// The device line beside "Prüfgerät:" (Memo82) on its one line: a stored or catalogue text may
// hold line breaks, which would show only the middle one of its lines, and a long one shrinks.
void writeDeviceLine(ReportTemplate &report, const QString &line);
// The device of probe n (1 to 4) as the probe window "Sonden_Form" shows it.
QString probeWindowDeviceLine(const RecordFieldSource &fields, int probe);

// The parts every protocol's PDF name ends in: test number (with "-n" for probe n), test date,
// standard and client.
QStringList pdfNameParts(const RecordFieldSource &fields, int probe);

// The GPS row (Memo99, Memo100): label and position when the settings take the GPS signal, both
// empty otherwise.
void writeGps(ReportTemplate &report, bool chosen, const QString &horizontal, const QString &vertical);
// Postcode and town on one line.
QString place(const QString &postcode, const QString &town);
// The own company's block of page 1: name, street, postcode and town, phone (Memo4, Memo5,
// Memo111, Memo7).
void writeCompany(ReportTemplate &report, const TCompany &company);
// The address lines of page 1 (company, client and site: Memo4, Memo5, Memo111, Memo7, Memo9 to
// Memo12, Memo14 to Memo17) shrunk to their one line where a long name or place would not fit.
void shrinkAddresses(ReportTemplate &report);
// The four photo captions (Memo129 to Memo132): the window's own, or those of probe n.
void writePhotoCaptions(ReportTemplate &report, const RecordFieldSource &fields, int probe);

} // namespace ProtocolTexts
