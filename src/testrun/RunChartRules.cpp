/*
 * Works out where charts get their invisible range points and fixed pressure limits, for live runs
 * and for stored tests shown again. The functions keep no state, so the result depends on the
 * arguments alone. The live rules are handed the test's duration in milliseconds, while
 * storedRange and storedSeparatorRange derive it from the moments and let an invalid one count as
 * the end, which shrinks its share to zero.
 */
#include "testrun/RunChartRules.h"

#include "common/TextForms.h"

#include <algorithm>

namespace RunChartRules {

QList<TimedPoint> rangeAfterEnd(const QDateTime &recordingStart, const QDateTime &end, qint64 testMs, double p)
{
    // A recording of 600 000 ms puts the left point 630 000 ms before the end, which is 30 s ahead
    // of the recording.
    const qint64 recordingMs = recordingStart.isValid() ? recordingStart.msecsTo(end) : 0;
    return {{end.addMSecs(-qint64(1.05 * recordingMs)), p + 1}, {end.addMSecs(qint64(0.1 * testMs)), p + 1}};
}

QList<TimedPoint> separatorRange(const QDateTime &end, qint64 testMs, double p)
{
    return {{end.addMSecs(-qint64(1.05 * testMs)), p + 1}, {end.addMSecs(qint64(0.1 * testMs)), p + 1}};
}

QList<TimedPoint> testPhaseRange(const QDateTime &testStart, const QDateTime &testEnd, double p, double lift)
{
    return {{testStart.addMSecs(-TestPhaseMarginMs), p + lift}, {testEnd.addMSecs(TestPhaseMarginMs), p + lift}};
}

namespace {

// The moment `fraction` of the span from `end` to `from` away from `end`, to the nearest ms; a
// moment not taken counts as the end.
QDateTime beyondEnd(const QDateTime &end, const QDateTime &from, double fraction)
{
    // The span runs backwards and is negative: -600 000 ms times 1.05 moves the point 630 000 ms
    // before the end.
    const qint64 span = from.isValid() ? end.msecsTo(from) : 0;
    return end.addMSecs(qRound64(fraction * double(span)));
}

// A tenth of the test past its end: end - (1.1 x D - D) with D = test start - end.
QDateTime tenthPastEnd(const QDateTime &testStart, const QDateTime &end)
{
    const double d = testStart.isValid() ? double(end.msecsTo(testStart)) : 0.0;
    return end.addMSecs(qRound64(-(1.1 * d - d)));
}

} // namespace

QList<TimedPoint> storedRange(const QDateTime &recordingStart, const QDateTime &testStart, const QDateTime &end,
                              double p)
{
    return {{beyondEnd(end, recordingStart, 1.05), p + 1}, {tenthPastEnd(testStart, end), p + 1}};
}

QList<TimedPoint> storedSeparatorRange(const QDateTime &recordingStart, const QDateTime &testStart,
                                       const QDateTime &end, double p, double endLift)
{
    const QDateTime from = recordingStart.isValid() ? recordingStart : end;
    // 10:00:00 is 36 000 000 ms and becomes 35 964 036 ms, about 36 s earlier. The quotient cannot
    // drop below midnight, so the date still fits.
    const qint64 earlier = qRound64(from.time().msecsSinceStartOfDay() / 1.001);
    return {{QDateTime(from.date(), QTime::fromMSecsSinceStartOfDay(int(earlier))), p + 2},
            {tenthPastEnd(testStart, end), p + endLift}};
}

std::pair<double, double> separatorAxis(double start, double end)
{
    // A rise from 50.0 to 50.3 gives 49.5 to 50.5. A rise under 0.1 takes the branch of a drop,
    // where 50.0 to 49.0 gives 48.8 to 50.2.
    if (end >= start + 0.1)
        return {start - 0.5, end + 0.2};
    return {end - 0.2, start + 0.2};
}

std::pair<double, double> storedSeparatorAxis(double start, double end)
{
    return {std::min(start, end) - 0.2, std::max(start, end) + 0.2};
}

double airPumpingTarget(double testPressure, bool vacuum)
{
    const long double tp = testPressure;
    return TextForms::roundHalfEven(tp + tp * (vacuum ? 0.01L : 0.11L));
}

double airRangeTop(double testPressure)
{
    const long double tp = testPressure;
    // 50 gives 62.5, which goes to the even 62.
    return TextForms::roundHalfEven(tp + tp * 0.25L);
}

ChartAxisRule airPressureAxis(bool vacuum)
{
    ChartAxisRule rule;
    if (vacuum)
        rule.autoMaximum = false;
    else
        rule.autoMinimum = false;
    return rule;
}

double airAllowedPressure(double start, double tolerance, bool vacuum)
{
    return vacuum ? start + tolerance : start - tolerance;
}

QList<TimedPoint> storedAirRange(const QDateTime &recordingStart, const QDateTime &end, qint64 testMs, double p,
                                 bool vacuum)
{
    const double y = vacuum ? p - 10 : p + 10;
    const qint64 recordingMs = recordingStart.msecsTo(end);
    // Both offsets are subtracted, so the second point lies inside the test and not past its end.
    return {{end.addMSecs(-qint64(1.05 * recordingMs)), y}, {end.addMSecs(-qint64(0.1 * testMs)), y}};
}

ChartAxisRule reissuedVacuumAxis(double start)
{
    return ChartAxisRule{false, false, start - 60.0, 30.0};
}

} // namespace RunChartRules
