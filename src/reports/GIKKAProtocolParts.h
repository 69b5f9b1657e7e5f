#pragma once

#include "common/SettingsOptions.h"
#include "reports/ProtocolFileName.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class RecordFieldSource;
class ReportTemplate;

// What the separator and small-plant protocols share: the address and result rows, the tester's
// qualification, the probes a run had and the PDF names (the lines every protocol prints alike
// are in ProtocolTexts). Every value comes from
// the window's fields (a RecordFieldSource, so a stored record re-issues through the same code),
// the program-wide run records and the settings' options.
namespace GIKKAProtocol {

// The control of probe n when probe 1 uses `name` itself and probe n the name followed by n
// ("EditObjektart", "EditObjektart3"). Probe 0 (a single-probe protocol) is `name`.
QString probeField(const QString &name, int probe);

// The chosen tester and the qualification stored for that name, looked up now: a protocol never
// shows the qualification some earlier look-up left behind. A name without a row ends in " / ".
QString testerText(const RecordFieldSource &fields, const QSqlDatabase &mainDatabase);

// Writes the company, client, site and order rows of page 1.
void writeParties(ReportTemplate &report, const RecordFieldSource &fields, const TCompany &company);
// The GPS row: label and position when the settings take the GPS signal, both empty otherwise.
void writeGps(ReportTemplate &report);
// What both templates show alike of probe n's run (probe 1 for a single-probe protocol): start and
// end reading and temperature, verdict, measuring device, and the photo captions.
void writeRunAndPhotos(ReportTemplate &report, const RecordFieldSource &fields, int probe);

// The single-test PDF: protocol folder, the order number's folder when sorting by order is on,
// object type in front when that option is on, then number, date, standard and client.
ProtocolPdfRequest singlePdfRequest(const RecordFieldSource &fields);
// The PDF of probe n: straight into the protocol folder, number with "-n".
ProtocolPdfRequest probePdfRequest(const RecordFieldSource &fields, int probe);

// The probes of this run that get a protocol of their own: present on the bus and recorded in
// this run (a series of their own), so a probe found by an earlier search gets none.
QList<int> probesOfThisRun();

} // namespace GIKKAProtocol
