#pragma once

#include "common/OneBased.h"
#include "testrun/RunPorts.h"

#include <QList>
#include <QPair>

class ChartModel;
class KellerBus;

// The probes of a run read over the KELLER bus of the device link (one F73 read per value).
class KellerRunProbes final : public RunProbeReader {
public:
    explicit KellerRunProbes(KellerBus *bus)
        : m_bus(bus)
    {
    }
    std::optional<double> read(int address, int channel) override;

private:
    KellerBus *m_bus;
};

// A run's charts as the chart models of the window: chart 0 the single chart, 1..4 the probes'.
class ChartModelRunSink final : public RunChartSink {
public:
    // `charts[0]` is the single-source chart; a missing chart is skipped.
    explicit ChartModelRunSink(const QList<ChartModel *> &charts);

    void clearChart(int chart) override;
    void clearSeries(int chart, ChartRole role) override;
    void appendPoint(int chart, ChartRole role, const QDateTime &at, double mbar) override;
    void appendPoints(int chart, ChartRole role, const QList<QPair<QDateTime, double>> &points) override;
    void appendMark(int chart, ChartRole role, const QDateTime &at, double mbar, const QString &caption) override;
    void setPressureRange(int chart, std::optional<double> minimum, std::optional<double> maximum) override;

private:
    ChartModel *model(int chart) const;

    QList<ChartModel *> m_charts;
    // The limit line and the range points arrive point by point; the model takes them whole.
    QList<QList<QPair<QDateTime, double>>> m_limit;
    QList<QList<QPair<QDateTime, double>>> m_range;
};
