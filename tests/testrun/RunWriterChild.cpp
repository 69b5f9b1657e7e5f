#include "FakeClock.h"
#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "testrun/RunEngine.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

// run_writer_child <data folder> <water|smallplant|separator>: runs a test of that kind with one
// probe whose pressure rises each second, on a clock that moves a second per tick, until it is
// killed. Prints "table <name>" once the test phase runs, then "rows <n>" after each tick, n being
// the rows the series holds once the tick has returned.
namespace {

class RisingProbe final : public RunProbeReader {
public:
    std::optional<double> read(int, int channel) override
    {
        if (channel == TemperatureChannel)
            return 11.5;
        m_bar += 0.0001;
        return m_bar;
    }

private:
    double m_bar = 0.1;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TextForms::setUpProgramLocale();
    const QStringList arguments = QCoreApplication::arguments();
    AppSettings.DataFolder = arguments.value(1);
    const QString kindName = arguments.value(2);
    const RunKind kind = kindName == QLatin1String("smallplant")  ? RunKind::SmallPlant
                         : kindName == QLatin1String("separator") ? RunKind::Separator
                                                                  : RunKind::Water;
    QString error;
    if (!Databases.SQLConnectionMessungen.connect(&error)) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(error));
        return 1;
    }
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(8 + int(kind), 0, 0))); // a series name per kind
    DeviceLink.ProbesConnected = DeviceLink.DeviceConnected = true;
    DeviceLink.ProbeCount = 1;
    DeviceLink.ProbePresent[1] = true;
    DeviceLink.ProbeUpperLimitMbar[1] = 5000.0;

    RisingProbe probe;
    NoRunChart chart;
    RunEngine engine(kind, probe, chart, Databases.SQLConnectionMessungen.database());
    RunInputs inputs;
    inputs.PlannedSettlingTime = QStringLiteral("00:00:00");
    inputs.PlannedTestTime = QStringLiteral("10:00:00");
    for (int n = 1; n <= 4; ++n)
        inputs.TestSurface[n] = QStringLiteral("1,5");
    engine.start(inputs);
    QSqlQuery count(Databases.SQLConnectionMessungen.database());
    for (int i = 0; i < 100000 && engine.running(); ++i) {
        clock.advanceSeconds(1);
        engine.tick();
        if (i == 0) {
            engine.pressRunButton(); // settling of no length: the test starts in the next tick
            continue;
        }
        const QString table = TestRun.Probes[1].CurrentMeasurementTable;
        if (i == 1)
            std::printf("table %s\n", qPrintable(table));
        if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)) || !count.next()) {
            std::fprintf(stderr, "count failed\n");
            return 1;
        }
        std::printf("rows %lld\n", count.value(0).toLongLong());
        std::fflush(stdout);
    }
    return 0;
}
