#include "RecordingChart.h"

QList<RecordingChart::Point> RecordingChart::series(int chart, ChartRole role) const
{
    return m_series.value({chart, int(role)});
}

void RecordingChart::clearChart(int chart)
{
    for (auto it = m_series.begin(); it != m_series.end(); ++it)
        if (it.key().first == chart)
            it.value().clear();
}

void RecordingChart::clearSeries(int chart, ChartRole role)
{
    m_series[{chart, int(role)}].clear();
}

void RecordingChart::appendPoint(int chart, ChartRole role, const QDateTime &at, double mbar)
{
    m_series[{chart, int(role)}].append({at, mbar, QString()});
}

void RecordingChart::appendMark(int chart, ChartRole role, const QDateTime &at, double mbar, const QString &caption)
{
    m_series[{chart, int(role)}].append({at, mbar, caption});
}

void RecordingChart::setPressureRange(int, std::optional<double> minimum, std::optional<double> maximum)
{
    lastRange = {minimum, maximum};
}
