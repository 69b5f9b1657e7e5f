#pragma once

#include "reports/ProtocolInputs.h"

class RecordFieldSource;

// The protocols of the separator and small-plant windows, one call per protocol button. `window`
// is the test window's field source with the probe window added as "Sonden_Form" (see
// WindowFieldSource::addDialog); the archive passes the window after loading a stored record into
// it. `company` and the pictures are the caller's: the window's run chart and photo slots, or a
// stored test's rebuilt chart and stored photos.
//
// Every failure is shown ("Fehler beim Erstellen des Protokolls" and the reason, or the output's
// own message) and nothing half-made is delivered.

// Separator window, single probe, and the archive's re-issue: GIReport, or MantelschutzrohrREPORT
// for the protective-pipe standard. Printed when ReportState.PrintRequested is set (which is then
// cleared), else written as a PDF and opened. True when the protocol was delivered. A series that
// cannot be read leaves the measured-value page empty and is told ("Fehler bei Messdatenübertragung
// an Seite 3 ... :-(" and why), but for a lost series with `seriesLossTold`: the archive has told
// that already.
bool ReportErstellenGIPrufung(const RecordFieldSource &window, const ProtocolCompany &company,
                              const ProtocolPictures &pictures, bool seriesLossTold = false);

// Separator window, multi-probe end page: one GIReport PDF per probe of this run, straight into the
// protocol folder, each with the pictures `pictures` gives for its probe; stops at the first
// failure. Returns the number of PDFs written.
int ReportErstellenGIPrufungMehrSonden(const RecordFieldSource &window, const ProtocolCompany &company,
                                       const ProbePictures &pictures);

// Small-plant window, single probe, and the archive's re-issue; as ReportErstellenGIPrufung.
bool ReportErstellenKKAPrufung(const RecordFieldSource &window, const ProtocolCompany &company,
                               const ProtocolPictures &pictures);

// Small-plant window, multi-probe end page; as ReportErstellenGIPrufungMehrSonden.
int ReportErstellenKKAPrufungMehrSonden(const RecordFieldSource &window, const ProtocolCompany &company,
                                        const ProbePictures &pictures);
