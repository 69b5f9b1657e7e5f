/*
 * Thins a growing pressure curve as it arrives. Each accepted point gets a running order number
 * and is folded into the column its time falls in; when the columns would outgrow the budget,
 * neighbours are merged until the point fits. Reading the curve flattens the columns into a list
 * in order of arrival. The order number ties these steps together: it decides first and last,
 * breaks ties and tells whether two roles are held by the same point.
 */
#include "testrun/ChartCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// 2^53 ms, about 285,000 years: beyond it a moment is no longer an exact whole number.
constexpr double LargestMoment = 9007199254740992.0;

} // namespace

void ChartCurve::Column::take(const Kept &kept)
{
    if (!used) {
        used = true;
        first = last = low = high = kept;
        return;
    }
    // The point is wrapped in a column of its own so that the merge rules decide; `single` is
    // still unused, so its own take() ends in the branch above.
    Column single;
    single.take(kept);
    take(single);
}

void ChartCurve::Column::take(const Column &other)
{
    if (!other.used)
        return;
    if (!used) {
        *this = other;
        return;
    }
    // Ties go to the earlier point, so merging columns in any grouping keeps the same points.
    const auto earlier = [](const Kept &a, const Kept &b) { return a.order < b.order ? a : b; };
    // First and last go by arrival, not by x, which matters when the clock went back.
    first = other.first.order < first.order ? other.first : first;
    last = other.last.order > last.order ? other.last : last;
    if (other.low.point.y() < low.point.y())
        low = other.low;
    else if (other.low.point.y() == low.point.y())
        low = earlier(low, other.low);
    if (other.high.point.y() > high.point.y())
        high = other.high;
    else if (other.high.point.y() == high.point.y())
        high = earlier(high, other.high);
}

qint64 ChartCurve::columnOf(double x) const
{
    // Floor, not truncation: -0.5 belongs to column -1, in step with the shift in coarsen().
    return qint64(std::floor(x / m_width));
}

void ChartCurve::append(const QPointF &point)
{
    // The negated comparison also turns away a NaN x, for which every comparison is false.
    if (!std::isfinite(point.y()) || !(std::fabs(point.x()) <= LargestMoment))
        return;
    const Kept kept{point, m_appended++};
    if (m_columns.empty()) {
        m_firstColumn = columnOf(point.x());
        m_columns.resize(1);
        m_columns.front().take(kept);
        return;
    }
    qint64 column = columnOf(point.x());
    // Last minus first index must stay below the budget. With columns 0 to 4095 of 1 ms, a point
    // at 4096 ms forces one coarsening to 0 to 2047, and its recomputed column 2048 fits.
    while (std::max(column, m_firstColumn + qint64(m_columns.size()) - 1) - std::min(column, m_firstColumn) >=
           ColumnBudget) {
        coarsen();
        column = columnOf(point.x());
    }
    if (column < m_firstColumn) {
        m_columns.insert(m_columns.begin(), size_t(m_firstColumn - column), Column{});
        m_firstColumn = column;
    } else if (column >= m_firstColumn + qint64(m_columns.size())) {
        m_columns.resize(size_t(column - m_firstColumn + 1));
    }
    m_columns[size_t(column - m_firstColumn)].take(kept);
}

void ChartCurve::coarsen()
{
    // Halving an index with an arithmetic shift rounds down for moments before the epoch too.
    const qint64 first = m_firstColumn >> 1;
    // Pairs follow the absolute index, not the position in the vector: columns 3 to 6 become 1 to
    // 3, with only 4 and 5 merged.
    const qint64 last = (m_firstColumn + qint64(m_columns.size()) - 1) >> 1;
    std::vector<Column> merged(size_t(last - first + 1));
    for (size_t i = 0; i < m_columns.size(); ++i)
        merged[size_t(((m_firstColumn + qint64(i)) >> 1) - first)].take(m_columns[i]);
    m_columns = std::move(merged);
    m_firstColumn = first;
    m_width *= 2.0;
}

void ChartCurve::clear()
{
    *this = ChartCurve();
}

QList<QPointF> ChartCurve::points() const
{
    std::vector<Kept> kept;
    kept.reserve(m_columns.size() * 4);
    for (const Column &column : m_columns) {
        if (!column.used)
            continue;
        // A point lives in one column only, so duplicates are sought from here on.
        const size_t begin = kept.size();
        for (const Kept &k : {column.first, column.low, column.high, column.last}) {
            const bool taken = std::any_of(kept.begin() + std::ptrdiff_t(begin), kept.end(),
                                           [&](const Kept &other) { return other.order == k.order; });
            if (!taken)
                kept.push_back(k);
        }
    }
    // Columns run in time; the points go in the order they came, which differs only where the
    // clock went back.
    const auto byOrder = [](const Kept &a, const Kept &b) { return a.order < b.order; };
    if (!std::is_sorted(kept.begin(), kept.end(), byOrder))
        std::sort(kept.begin(), kept.end(), byOrder);
    QList<QPointF> result;
    result.reserve(qsizetype(kept.size()));
    for (const Kept &k : kept)
        result.append(k.point);
    return result;
}
