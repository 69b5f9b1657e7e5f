/*
 * Holds the data of one pressure chart and works out the axis ranges, tick steps and mark captions
 * for drawing it. Measured points pass through m_curve, which thins them, and its result is copied
 * into m_data.curve; limit line, range points and marks go straight into m_data. The setters emit
 * changed() only after m_data is complete, so a slot that reads data() sees the new state. Ranges
 * are not stored but computed afresh from the series on each call.
 */
#include "testrun/ChartModel.h"

#include "platform/Clock.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

ChartPoint point(const QDateTime &time, double mbar)
{
    return ChartPoint(double(time.toMSecsSinceEpoch()), mbar);
}

// Both ends of the axis carry a tick, so six intervals mean up to seven ticks.
constexpr int MaxTimeIntervals = 6;

// A mark's dot or a line lying at an end of the range would be cut in half by the plot's frame:
// the automatic pressure ends reach this share of the range past the points, and the time axis
// as far past the marks.
constexpr double EdgeMargin = 0.03;

// The smallest round step that divides [from, to] into at most MaxTimeIntervals, and the range
// widened to whole steps counted from the local midnight, so ticks fall on times such as 10:05:00.
void roundTimeRange(qint64 &from, qint64 &to, qint64 &step)
{
    // In seconds and ascending, so the first step that fits is the smallest. Each divides a day of
    // 86400 seconds evenly.
    static const qint64 steps[] = {1,   2,   5,    10,   15,   30,    60,    120,   300,
                                   600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
    const qint64 midnight = QDateTime(QDateTime::fromMSecsSinceEpoch(from).date(), QTime(0, 0)).toMSecsSinceEpoch();
    for (const qint64 seconds : steps) {
        step = seconds * 1000;
        // Rounds outwards, so the range never shrinks. From 10:00:07 to 10:04:10 a step of 30 s
        // would need nine intervals; 60 s gives 10:00:00 to 10:05:00 in five.
        const qint64 first = midnight + qint64(std::floor(double(from - midnight) / double(step))) * step;
        const qint64 last = midnight + qint64(std::ceil(double(to - midnight) / double(step))) * step;
        // A step of one day is accepted however many intervals it gives, so the loop always ends
        // with a range set.
        if ((last - first) / step <= MaxTimeIntervals || seconds == 86400) {
            from = first;
            to = last;
            return;
        }
    }
}

} // namespace

ChartRanges ChartData::ranges() const
{
    bool any = false;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    auto take = [&](const ChartPoint &p) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return;
        // The first finite point sets both ends; starting from the zeros above would stretch the
        // time axis back to 1970.
        if (!any) {
            xMin = xMax = p.x();
            yMin = yMax = p.y();
            any = true;
            return;
        }
        xMin = std::min(xMin, p.x());
        xMax = std::max(xMax, p.x());
        yMin = std::min(yMin, p.y());
        yMax = std::max(yMax, p.y());
    };
    for (const QList<ChartPoint> *series : {&curve, &limitLine, &rangePoints})
        for (const ChartPoint &p : *series)
            take(p);
    for (const ChartMark &mark : marks)
        take(mark.point);

    ChartRanges r;
    if (!any) {
        const qint64 now = Now().toMSecsSinceEpoch();
        xMin = double(now - 30000);
        xMax = double(now + 30000);
        yMin = 0.0;
        yMax = 1.0;
    } else {
        // Measured once, before the loop moves the ends, so several marks don't add up their
        // margins. Over 600 s a mark at the end gets 18 s of room; a curve's end without a mark
        // gets none.
        const double timeRoom = EdgeMargin * (xMax - xMin);
        for (const ChartMark &mark : marks) {
            if (!std::isfinite(mark.point.x()) || !std::isfinite(mark.point.y()))
                continue;
            xMin = std::min(xMin, mark.point.x() - timeRoom);
            xMax = std::max(xMax, mark.point.x() + timeRoom);
        }
    }
    if (!pressureAxis.autoMinimum)
        yMin = pressureAxis.minimum;
    if (!pressureAxis.autoMaximum)
        yMax = pressureAxis.maximum;
    // Also reached when a fixed end lies beyond the points: a fixed minimum of 50 over points at
    // 20 gives 50 to 51 before the margin.
    if (yMax <= yMin) {
        // A flat curve still needs a height to be drawn; a fixed end stays where it was set.
        if (pressureAxis.autoMaximum)
            yMax = yMin + 1.0;
        else
            yMin = yMax - 1.0;
    }
    // Taken before either end moves, so both get the same room: 0 to 100 becomes -3 to 103. A
    // fixed end is left exactly as set.
    const double pressureRoom = EdgeMargin * (yMax - yMin);
    if (pressureAxis.autoMinimum)
        yMin -= pressureRoom;
    if (pressureAxis.autoMaximum)
        yMax += pressureRoom;
    // A single moment, or less than a second, is shown with half a minute on either side.
    if (xMax - xMin < 1000.0) {
        xMin -= 30000.0;
        xMax += 30000.0;
    }
    r.timeFrom = qint64(std::floor(xMin));
    r.timeTo = qint64(std::ceil(xMax));
    roundTimeRange(r.timeFrom, r.timeTo, r.timeStep);
    r.mbarFrom = yMin;
    r.mbarTo = yMax;
    return r;
}

QString ChartTexts::markCaption(ChartMarkRole role, int probe)
{
    switch (role) {
    case ChartMarkRole::RecordingStart:
        return QStringLiteral("Vorbereitung:");
    case ChartMarkRole::SettlingStart:
        return QStringLiteral("Beruhigung:");
    case ChartMarkRole::TestStart:
        return probe == 2 ? QStringLiteral("Start prüfung:") : QStringLiteral("Start Prüfung:");
    case ChartMarkRole::TestEnd:
        return QStringLiteral("Ende Prüfung:");
    case ChartMarkRole::Abort:
        return QStringLiteral("Abgebrochen:");
    }
    return {};
}

// Picks the smallest step of 1, 2, 5 or 10 times a power of ten that keeps within maxTicks, and
// starts at its first multiple inside the range. For -3 to 103 with 8 ticks the rough step is
// 15.1, so the step becomes 20 and six ticks run from 0 to 100.
ChartTicks pressureTicks(double from, double to, int decimals, int maxTicks)
{
    ChartTicks ticks;
    const double span = to - from;
    // The negated test also catches NaN, and fewer than two ticks would leave no interval to
    // divide by. The result then has count 0.
    if (!(span > 0) || !std::isfinite(span) || maxTicks < 2)
        return ticks;
    const double rough = span / (maxTicks - 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * magnitude;
        // The tolerance keeps a rounding error in `rough` from pushing the choice on to the next
        // larger step.
        if (step >= rough * (1.0 - 1e-9))
            break;
    }
    // A step finer than the labels' last decimal would give labels that read alike, and ones
    // that round to a negative zero.
    ticks.step = std::max(step, std::pow(10.0, -std::clamp(decimals, 0, 6)));
    // The small allowance here and in the count keeps a tick that falls on an end of the range
    // despite rounding errors.
    ticks.first = std::ceil(from / ticks.step - 1e-9) * ticks.step;
    if (ticks.first == 0.0)
        ticks.first = 0.0; // never -0
    ticks.count = int(std::floor((to - ticks.first) / ticks.step + 1e-9)) + 1;
    return ticks;
}

ChartModel::ChartModel(QObject *parent)
    : QObject(parent)
{
}

// Copies the whole list each time, because a new point can displace kept ones or coarsen the
// columns; adding it to m_data.curve alone would let the two drift apart. Callers emit changed()
// afterwards.
void ChartModel::takeCurve()
{
    m_data.curve = m_curve.points();
}

void ChartModel::appendPoint(const QDateTime &time, double mbar)
{
    m_curve.append(point(time, mbar));
    takeCurve();
    emit changed();
}

void ChartModel::appendPoints(const QList<QPair<QDateTime, double>> &points)
{
    if (points.isEmpty())
        return;
    for (const auto &[time, mbar] : points)
        m_curve.append(point(time, mbar));
    takeCurve();
    emit changed();
}

void ChartModel::setLimitLine(const QList<QPair<QDateTime, double>> &points)
{
    // Not thinned as the curve is: each point given is stored, and ranges() passes over those that
    // are not finite.
    m_data.limitLine.clear();
    for (const auto &[time, mbar] : points)
        m_data.limitLine.append(point(time, mbar));
    emit changed();
}

void ChartModel::clearLimitLine()
{
    m_data.limitLine.clear();
    emit changed();
}

void ChartModel::setRangePoints(const QList<QPair<QDateTime, double>> &points)
{
    m_data.rangePoints.clear();
    for (const auto &[time, mbar] : points)
        m_data.rangePoints.append(point(time, mbar));
    emit changed();
}

void ChartModel::addMark(ChartMarkRole role, const QDateTime &time, double mbar, const QString &caption,
                         const QString &timeText)
{
    // Marks pile up: a second one of the same role stands beside the first until clearMarks()
    // removes both.
    m_data.marks.append(ChartMark{role, point(time, mbar), caption, timeText});
    emit changed();
}

void ChartModel::clearMarks(ChartMarkRole role)
{
    m_data.marks.removeIf([role](const ChartMark &mark) { return mark.role == role; });
    emit changed();
}

void ChartModel::setPressureAxis(const ChartAxisRule &rule)
{
    m_data.pressureAxis = rule;
    emit changed();
}

void ChartModel::setPressureDecimals(int decimals)
{
    m_data.pressureDecimals = decimals;
    emit changed();
}

void ChartModel::clear()
{
    // Axis rule and decimals are carried across the reset, which would otherwise put back
    // automatic ends and one decimal. m_curve has to be emptied too, or the next appended point
    // would bring the old curve back through takeCurve().
    const ChartAxisRule rule = m_data.pressureAxis;
    const int decimals = m_data.pressureDecimals;
    m_data = ChartData();
    m_curve.clear();
    m_data.pressureAxis = rule;
    m_data.pressureDecimals = decimals;
    emit changed();
}

void ChartModel::setData(const ChartData &data)
{
    // Axis rule and decimals are replaced here as well, unlike in clear(). The curve copied by
    // this line is provisional: the points are fed through m_curve and takeCurve() puts the kept
    // ones in its place, so later appends carry on from the loaded run.
    m_data = data;
    m_curve.clear();
    for (const ChartPoint &p : data.curve)
        m_curve.append(p);
    takeCurve();
    emit changed();
}
