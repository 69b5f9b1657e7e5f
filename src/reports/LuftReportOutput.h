#pragma once

#include "reports/MuffenReport.h"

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
// MuffenpruefungActive the joint protocol of the series, one page per stored joint, otherwise
// the air protocol. `fields` are the air window's controls (see LuftReport.h for the names of
// other windows' controls); `chart` is its Chart1, which the joint protocol redraws for every
// joint and leaves showing the last one; `showJoint` lets the window show each joint's values.
// Both databases must be connected. Prints when ReportState.PrintRequested is set (then clears
// it), otherwise exports the PDF into the protocol folder.
LuftProtocolOutcome ReportErstellenRohr(const RecordFieldSource &fields, ChartModel *chart,
                                        const std::function<void(const MuffenEndPage &)> &showJoint = {});
