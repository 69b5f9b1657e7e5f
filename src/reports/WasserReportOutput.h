#pragma once

#include "common/OneBased.h"
#include "reports/ProtocolInputs.h"
#include "reports/WasserReport.h"

#include <QList>

class RecordFieldSource;

// What the water window knows of itself besides its fields' texts.
struct WasserReportWindowState {
    bool freeLevelEnabled = false;      // ComboMessungFreispiegelbehälter is enabled
    OneBased<bool, 4> shaftFormEnabled; // ComboForm (object 1), ComboForm2 to ComboForm4 are enabled
};

// The entry points of the water window: one call per end button. `fields` is the window with
// its dialogs ("WasserzugabeFORM", "WasserzugabeMehrSondenFORM", "Sonden_Form"), whether the test
// was just run or loaded back from the archive; `company` and the pictures are the caller's.
// Each build looks the tester's qualification up by the name in ComboPrüfer (and leaves it in
// TesterLookup.TesterType), starts from a fresh template, and either prints
// (ReportState.PrintRequested, cleared after the printout) or writes the PDF into the protocol
// folder and opens it. A failure is shown ("Fehler beim Erstellen des Protokolls" and the reason)
// and gives false; nothing is printed or written then.

// "PROTOKOLL ERZEUGEN" (and the archive's re-issue of a water test).
bool ReportErstellenWasserPrufung(const RecordFieldSource &fields, const WasserReportWindowState &window,
                                  const ProtocolCompany &company, const ProtocolPictures &pictures);

// The multi-probe protocol button: one protocol per probe of `probes` (normally
// WasserRunProbes()), in probe order, each with the pictures `pictures` gives for its probe. The
// first failure ends the call; the protocols made before it stay.
bool ReportErstellenWasserPrufungMehrSonden(const RecordFieldSource &fields, const WasserReportWindowState &window,
                                            const ProtocolCompany &company, const QList<int> &probes,
                                            const ProbePictures &pictures);

// The probes that took part in the run in the window: found by the device search and holding
// readings of this run. A probe found in an earlier run of the program run but not measured now
// gets no protocol.
QList<int> WasserRunProbes();

// The state a build reads, gathered now: `company`, run, dimensioning, GPS and protocol-name
// options, the tester's qualification and the additional shafts and areas of the test number
// in `fields`.
WasserReportContext CurrentWasserReportContext(const RecordFieldSource &fields, const WasserReportWindowState &window,
                                               const ProtocolCompany &company);

// The output steps of the entry points with a context already gathered.
bool OutputWasserReport(const RecordFieldSource &fields, const WasserReportContext &context,
                        const ProtocolPictures &pictures);
bool OutputWasserProbeReports(const RecordFieldSource &fields, const WasserReportContext &context,
                              const QList<int> &probes, const ProbePictures &pictures);
