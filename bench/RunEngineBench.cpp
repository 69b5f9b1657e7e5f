#include "FakeClock.h"
#include "ProcessMemory.h"
#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "testrun/RunEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

// A 24-hour water run with one probe: 86,400 ticks on a clock that moves a second per tick, the
// probe answering from memory, every row written to the measurement database as in the program.
// Reports the resident memory after the run and the median cost of one tick.
namespace {

constexpr int TicksPerDay = 86400;

// A probe that answers at once: its cost is not the run's.
class MemoryProbe final : public RunProbeReader {
public:
    std::optional<double> read(int, int channel) override
    {
        if (channel == TemperatureChannel)
            return 11.5;
        m_step = (m_step + 1) % 100;
        return 0.1 - m_step * 0.000001;
    }

private:
    int m_step = 0;
};

// Keeps every point as a chart model would.
class MemoryChart final : public RunChartSink {
public:
    struct Point {
        qint64 at;
        double mbar;
    };
    std::vector<Point> points;
    void clearChart(int) override { points.clear(); }
    void clearSeries(int, ChartRole) override {}
    void appendPoint(int, ChartRole, const QDateTime &at, double mbar) override
    {
        points.push_back({at.toMSecsSinceEpoch(), mbar});
    }
    void appendMark(int, ChartRole, const QDateTime &at, double mbar, const QString &) override
    {
        points.push_back({at.toMSecsSinceEpoch(), mbar});
    }
    void setPressureRange(int, std::optional<double>, std::optional<double>) override {}
};

void runDay(benchmark::State &state, const QString &folder)
{
    for (auto _ : state) {
        AppSettings.DataFolder = folder;
        QFile::remove(folder + QStringLiteral("PeloDPMesswerte.db"));
        QString error;
        if (!Databases.SQLConnectionMessungen.connect(&error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(6, 0, 0)), 1000);
        DeviceLink.reset();
        TestRun.reset();
        LiveValues.reset();
        DeviceLink.ProbesConnected = DeviceLink.DeviceConnected = true;
        DeviceLink.ProbeCount = 1;
        DeviceLink.ProbePresent[1] = true;
        DeviceLink.ProbeUpperLimitMbar[1] = 2000.0;
        TestRun.Probes[1].AllowedLoss = 0.2;

        MemoryProbe probe;
        MemoryChart chart;
        RunEngine engine(RunKind::Water, probe, chart, Databases.SQLConnectionMessungen.database());
        RunInputs inputs;
        inputs.PlannedSettlingTime = QStringLiteral("00:05:00");
        inputs.PlannedTestTime = QStringLiteral("23:54:58"); // with recording and settling: 86,400 ticks
        inputs.TestSurface[1] = QStringLiteral("2,5");
        engine.start(inputs);

        std::vector<double> costs;
        costs.reserve(TicksPerDay);
        int ticks = 0;
        while (engine.running() && ticks < TicksPerDay + 10) {
            clock.advanceSeconds(1);
            const auto before = std::chrono::steady_clock::now();
            engine.tick();
            costs.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
            ++ticks;
            if (ticks == 1)
                engine.pressRunButton();
        }
        std::nth_element(costs.begin(), costs.begin() + costs.size() / 2, costs.end());
        state.counters["ticks"] = ticks;
        state.counters["tick_median_us"] = costs[costs.size() / 2];
        state.counters["rss_MB"] = processMegabytes("VmRSS");
        Databases.SQLConnectionMessungen.disconnect();
    }
}

// The series on the disk the program uses, every row synced.
void BM_WaterRun24h_SeriesOnDisk(benchmark::State &state)
{
    QTemporaryDir dir;
    runDay(state, dir.path() + QLatin1Char('/'));
}

// The series in memory-backed storage: the run's own cost without the disk's sync.
void BM_WaterRun24h_SeriesInMemory(benchmark::State &state)
{
    QTemporaryDir dir(QStringLiteral("/dev/shm/pelodp-bench-XXXXXX"));
    if (!dir.isValid()) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    runDay(state, dir.path() + QLatin1Char('/'));
}

} // namespace

BENCHMARK(BM_WaterRun24h_SeriesOnDisk)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->Name("water run, 24 h, series on disk (goal: rss_MB < 150, tick_median_us < 1000)");
BENCHMARK(BM_WaterRun24h_SeriesInMemory)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->Name("water run, 24 h, series in memory (goal: rss_MB < 150, tick_median_us < 1000)");

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TextForms::setUpProgramLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
