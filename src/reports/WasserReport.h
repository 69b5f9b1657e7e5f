#pragma once

#include "common/Dimensioning.h"
#include "common/OneBased.h"
#include "common/TestRun.h"
#include "data/CompanyAndTesters.h"
#include "reports/ProtocolFileName.h"

#include <QList>
#include <QMap>
#include <QString>

class RecordFieldSource;
class ReportTemplate;

// Everything a water protocol shows that is not a control of the water window: the run, the
// dimensioning, the settings, the report options and the window state a field source cannot
// tell. CurrentWasserReportContext() (WasserReportOutput.h) gathers it for a build.
struct WasserReportContext {
    CompanyAndTesters::Company company;
    bool gpsChosen = false; // "GPS" in the settings stands at "Ja"
    QString gpsHorizontal;
    QString gpsVertical;
    QString programVersion;
    QString protocolFolder;
    bool protocolPerOrderFolder = false;
    bool pdfNamePrefixedWithObject = false;
    QString testerType; // looked up by the tester's name for this build

    bool testAborted = false;
    OneBased<TProbeRun, 4> probes;
    double plannedTestTime = 0.0; // day fraction
    double totalPipeLength = 0.0; // m
    OneBased<TPipeGeometry, 3> pipes;
    OneBased<TShaftGeometry, 4> shafts;
    // The test device of a single-probe test.
    QString probeMaker;
    QString probeType;
    QString probeCalibratedUntil;

    // Controls whose enabled state decides what prints.
    bool freeLevelEnabled = false;      // ComboMessungFreispiegelbehälter
    OneBased<bool, 4> shaftFormEnabled; // ComboForm of object 1, ComboForm2 to ComboForm4

    // The additional shafts and areas of the test: their sums and one row per shaft or area
    // with the fields "Bezeichnung", "messflaeche" and "benetzteflaeche".
    double wettedAreaExtra = 0.0;
    double testSurfaceExtra = 0.0;
    QList<QMap<QString, QString>> extraRows;
};

namespace WasserReport {

inline const QString TemplateName = QStringLiteral("WasserReport");

// Fills a fresh WasserReport with the single-probe protocol of `fields` (the water window, or a
// stored test loaded into it). False with `error` set when a size that prints is not a number;
// the template is then unfit for output.
bool fill(ReportTemplate &report, const RecordFieldSource &fields, const WasserReportContext &context, QString *error);

// The same for probe `probe` (1 to 4) of a multi-probe run: the object of that probe, its
// readings, verdict, remarks and device, "-n" after the test number. Only probe 1's protocol
// carries the annex of additional shafts and areas: they belong to the first object.
bool fillProbe(ReportTemplate &report, const RecordFieldSource &fields, const WasserReportContext &context, int probe,
               QString *error);

// Where the PDF of the single-probe protocol goes (order subfolder and object prefix as the
// options say), and that of probe `probe` (always the protocol folder itself, no prefix).
ProtocolPdfRequest pdfRequest(const RecordFieldSource &fields, const WasserReportContext &context);
ProtocolPdfRequest probePdfRequest(const RecordFieldSource &fields, const WasserReportContext &context, int probe);

} // namespace WasserReport
