#pragma once

#include "reports/MuffenReport.h"
#include "reports/ProtocolInputs.h"

#include <functional>

class ChartModel;
class RecordFieldSource;

// What building an air or joint protocol came to.
enum class LuftProtocolOutcome {
    Exported, // the PDF was written and opened
    Printed,  // printed; the print request is cleared
    NoJoints, // a joint series without a stored joint: said so, nothing output
    Failed,   // the reason was shown; nothing output, a print request stays set
};

// The protocol of the air test the window shows ("PROTOKOLL ERZEUGEN" after the record is
// written, and the archive after it loaded a stored air test into the window). With
// MuffenpruefungActive the joint protocol of the series, one page per stored joint with that
// joint's chart, otherwise the air protocol with `pictures`. `fields` are the air window's
// controls (see LuftReport.h for the names of other windows' controls); `company` is printed as
// "Auftragnehmer" with its logo on every page. The joint protocol draws its charts on the pressure
// axis of `pictures.chart`; `windowChart`, when given, follows each joint and is left showing the
// last one, and `showJoint` lets the window show each joint's values. Both databases must be
// connected. Prints when ReportState.PrintRequested is set (then clears it), otherwise exports the
// PDF into the protocol folder.
LuftProtocolOutcome ReportErstellenRohr(const RecordFieldSource &fields, const ProtocolCompany &company,
                                        const ProtocolPictures &pictures, ChartModel *windowChart = nullptr,
                                        const std::function<void(const MuffenEndPage &)> &showJoint = {});
