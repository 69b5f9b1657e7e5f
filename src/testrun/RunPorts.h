#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// What a run engine needs of the devices and the chart, kept narrow so that the window adapts
// the real probe bus and chart model to it and tests put fakes in their place.

// The probes on the bus: one value of one channel of the probe at a bus address 1..4.
class RunProbeReader {
public:
    static constexpr int PressureChannel = 1;    // bar
    static constexpr int TemperatureChannel = 3; // °C

    virtual ~RunProbeReader() = default;
    // Nothing when the probe did not answer.
    virtual std::optional<double> read(int address, int channel) = 0;
};

// The series of a run chart, by the role they play.
enum class ChartRole {
    Curve,          // the pressure curve
    LimitLine,      // "Mindestdruck"
    RecordingStart, // "Beginn"
    SettlingStart,  // "Beruhigung"
    TestStart,      // "Gestartet"
    TestEnd,        // "Beendet"
    Abort,          // "Abgebrochen"
    Range,          // "Chart Erweitern": invisible points that widen the time axis
};

// The charts of a run: chart 0 is the chart of a single-source run, 1..4 those of the probes of a
// multi-probe run.
class RunChartSink {
public:
    virtual ~RunChartSink() = default;
    // Empties every series of the chart.
    virtual void clearChart(int chart) = 0;
    virtual void clearSeries(int chart, ChartRole role) = 0;
    virtual void appendPoint(int chart, ChartRole role, const QDateTime &at, double mbar) = 0;
    // Several points at once (a reloaded series), so the chart changes once, not once a point.
    virtual void appendPoints(int chart, ChartRole role, const QList<QPair<QDateTime, double>> &points)
    {
        for (const auto &[at, mbar] : points)
            appendPoint(chart, role, at, mbar);
    }
    // A point of an event series with its two-line caption ("Start Prüfung:\r\n10:00:05").
    virtual void appendMark(int chart, ChartRole role, const QDateTime &at, double mbar, const QString &caption) = 0;
    // Fixes the pressure axis; an unset bound keeps its current value.
    virtual void setPressureRange(int chart, std::optional<double> minimum, std::optional<double> maximum) = 0;
};

// A chart that keeps nothing, for runs and loaders whose chart nobody shows.
class NoRunChart final : public RunChartSink {
public:
    void clearChart(int) override {}
    void clearSeries(int, ChartRole) override {}
    void appendPoint(int, ChartRole, const QDateTime &, double) override {}
    void appendPoints(int, ChartRole, const QList<QPair<QDateTime, double>> &) override {}
    void appendMark(int, ChartRole, const QDateTime &, double, const QString &) override {}
    void setPressureRange(int, std::optional<double>, std::optional<double>) override {}
};
