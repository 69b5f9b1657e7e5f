#pragma once

#include "testrun/RunOutcome.h"

// The result of a finished air run as the air window shows it, from the run values in AirRun and
// TestRun (a stored test or joint loaded back): start and end pressure, actual settling and test
// time, pressure loss (panels of the measurement page and fields of the result page) and the
// verdict (LabelPrüfergebnis of the result page, PanelPrüfergebnis of the measurement page). An
// abort wins over the pass flag.
namespace LuftErgebnis {

RunView ansicht();
// The same controls with no result: empty, the verdicts in the window's own colours.
RunView leer();

} // namespace LuftErgebnis
