#pragma once

#include "testrun/RunPorts.h"

#include <QHash>
#include <QList>
#include <QPair>

// Every point a run draws, per chart and role, as the chart model would hold them.
class RecordingChart final : public RunChartSink {
public:
    struct Point {
        QDateTime at;
        double mbar;
        QString caption;
    };
    QList<Point> series(int chart, ChartRole role) const;
    QList<std::optional<double>> lastRange; // minimum, maximum of the last setPressureRange

    void clearChart(int chart) override;
    void clearSeries(int chart, ChartRole role) override;
    void appendPoint(int chart, ChartRole role, const QDateTime &at, double mbar) override;
    void appendMark(int chart, ChartRole role, const QDateTime &at, double mbar, const QString &caption) override;
    void setPressureRange(int chart, std::optional<double> minimum, std::optional<double> maximum) override;

private:
    QHash<QPair<int, int>, QList<Point>> m_series;
};
