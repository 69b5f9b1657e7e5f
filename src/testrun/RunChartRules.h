#pragma once

#include "testrun/ChartModel.h"

#include <QDateTime>
#include <QList>
#include <QPair>

#include <utility>

// Where the runs put the limit line and the invisible range points of their charts. The live runs
// and the rebuild of a stored test's chart share these, so a protocol issued again from the archive
// shows the axes the technician saw; the stored* rules are those of a test shown again alone.
namespace RunChartRules {

using TimedPoint = QPair<QDateTime, double>;

// Water, small-plant and separator runs: the range around the planned test phase ("00:01:30" on
// each side), and the separator probe's point past the end of a multi-probe test.
constexpr qint64 TestPhaseMarginMs = 90 * 1000;
constexpr qint64 SeparatorProbeEndMs = 60 * 1000;
// Air runs: half a minute before the recording and past the test.
constexpr qint64 AirMarginMs = 30 * 1000;
// The air chart labels its pressures in whole mbar.
constexpr int AirPressureDecimals = 0;

// From a twentieth of the recording before its start to a tenth of the test past its end, at
// `p` + 1. A run without a recording start or test counts them as 0.
QList<TimedPoint> rangeAfterEnd(const QDateTime &recordingStart, const QDateTime &end, qint64 testMs, double p);
// From a twentieth of the test before its start to a tenth of it past its end, at `p` + 1.
QList<TimedPoint> separatorRange(const QDateTime &end, qint64 testMs, double p);
// The range set at the test start: a margin before the test start and past the test's end, at
// the start pressure `p` lifted by `lift`.
QList<TimedPoint> testPhaseRange(const QDateTime &testStart, const QDateTime &testEnd, double p, double lift);
// The range points of a stored water or small-plant test shown again, both at its test start
// pressure `p` + 1: 5 % of the span from the recording start to the end before the recording start,
// and a tenth of the test (from `testStart` to `end`) past its end. A missing recording start or
// test start counts as the end.
QList<TimedPoint> storedRange(const QDateTime &recordingStart, const QDateTime &testStart, const QDateTime &end,
                              double p);
// The range points of a stored separator test shown again: the recording start's time of day
// divided by 1.001 (a thousandth of it earlier) at `p` + 2, and a tenth of the test past its end at
// `p` + `endLift` (its protocol issued again lifts it by 1, the reopened window by 2). Missing
// moments count as in storedRange.
QList<TimedPoint> storedSeparatorRange(const QDateTime &recordingStart, const QDateTime &testStart,
                                       const QDateTime &end, double p, double endLift);
// The separator's fixed pressure axis after its test, as (minimum, maximum) around the start and
// end pressure: a rise keeps room below the start, a drop room below the end.
std::pair<double, double> separatorAxis(double start, double end);
// The separator's fixed pressure axis of a stored test shown again: 0.2 mbar below the lower and
// above the higher of start and end pressure, however small the rise.
std::pair<double, double> storedSeparatorAxis(double start, double end);

// The air run's pumping target drawn until the test starts: the test pressure plus 11 % (vacuum:
// 1 %), in whole mbar, halves to the even neighbour.
double airPumpingTarget(double testPressure, bool vacuum);
// The height of the air chart's first range point: the test pressure plus a quarter.
double airRangeTop(double testPressure);
// The air chart's pressure axis: a vacuum's axis ends at 0 and grows downwards, every other starts at 0.
ChartAxisRule airPressureAxis(bool vacuum);
// The lowest pressure an air test may fall to (a vacuum: the highest it may rise to).
double airAllowedPressure(double start, double tolerance, bool vacuum);
// The range points of a stored air test shown again: a twentieth of the recording before its
// start and a tenth of the stored actual test time `testMs` before the end, 10 mbar over the test
// start pressure `p` (a vacuum: under it).
QList<TimedPoint> storedAirRange(const QDateTime &recordingStart, const QDateTime &end, qint64 testMs, double p,
                                 bool vacuum);
// The vacuum axis of a stored air test's protocol issued again: from 60 mbar under its test start
// pressure `start` to 30 mbar.
ChartAxisRule reissuedVacuumAxis(double start);

} // namespace RunChartRules
