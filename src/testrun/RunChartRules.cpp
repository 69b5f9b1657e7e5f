#include "testrun/RunChartRules.h"

#include "common/TextForms.h"

namespace RunChartRules {

QList<TimedPoint> rangeAfterEnd(const QDateTime &recordingStart, const QDateTime &end, qint64 testMs, double p)
{
    const qint64 recordingMs = recordingStart.isValid() ? recordingStart.msecsTo(end) : 0;
    return {{end.addMSecs(-qint64(1.05 * recordingMs)), p + 1}, {end.addMSecs(qint64(0.1 * testMs)), p + 1}};
}

QList<TimedPoint> separatorRange(const QDateTime &end, qint64 testMs, double p)
{
    return {{end.addMSecs(-qint64(1.05 * testMs)), p + 1}, {end.addMSecs(qint64(0.1 * testMs)), p + 1}};
}

double airPumpingTarget(double testPressure, bool vacuum)
{
    const long double tp = testPressure;
    return TextForms::roundHalfEven(tp + tp * (vacuum ? 0.01L : 0.11L));
}

double airRangeTop(double testPressure)
{
    const long double tp = testPressure;
    return TextForms::roundHalfEven(tp + tp * 0.25L);
}

} // namespace RunChartRules
