#include "RunHarness.h"

#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"
#include "data/Databases.h"

#include <QDir>

std::optional<double> ScriptedProbes::read(int address, int channel)
{
    if (channel == PressureChannel) {
        pressureReads.append(address);
        return bar[address];
    }
    return celsius[address];
}

void RunTest::SetUp()
{
    const QString dataFolder = home.file(QStringLiteral("daten/"));
    QDir().mkpath(dataFolder);
    AppSettings.DataFolder = dataFolder;
    QString error;
    ASSERT_TRUE(Databases.SQLConnectionMessungen.connect(&error)) << error.toStdString();
    db = Databases.SQLConnectionMessungen.database();
    for (int n = 1; n <= 4; ++n) {
        DeviceLink.ProbeUpperLimitMbar[n] = 2000.0;
        probes.celsius[n] = 12.34;
    }
}

void RunTest::TearDown()
{
    engine.reset();
    db = QSqlDatabase();
    Databases.disconnectAll();
}

void RunTest::useSingleProbe(double bar)
{
    DeviceLink.ProbesConnected = DeviceLink.DeviceConnected = true;
    DeviceLink.ProbeCount = 1;
    DeviceLink.ProbePresent[1] = true;
    probes.bar[1] = bar;
}

void RunTest::useBox(const QString &reading)
{
    DeviceLink.BoxConnected = DeviceLink.DeviceConnected = true;
    DeviceLink.ProbeCount = 1;
    LiveValues.CurrentReading[1] = reading;
    LiveValues.CurrentTemperature[1] = QStringLiteral("11,0");
}

void RunTest::useProbes(const QList<int> &addresses, double bar)
{
    DeviceLink.ProbesConnected = DeviceLink.DeviceConnected = true;
    DeviceLink.ProbeCount = int(addresses.size());
    for (int n : addresses) {
        DeviceLink.ProbePresent[n] = true;
        probes.bar[n] = bar;
    }
}

void RunTest::start(RunKind kind, const RunInputs &inputs)
{
    engine = std::make_unique<RunEngine>(kind, probes, chart, db);
    take(engine->start(inputs));
}

void RunTest::tick(int count)
{
    for (int i = 0; i < count; ++i) {
        clock.advanceMs(tickSpacing.at(m_ticksTaken++ % tickSpacing.size()));
        take(engine->tick());
    }
}

void RunTest::press()
{
    take(engine->pressRunButton());
}

void RunTest::pressAbort()
{
    take(engine->pressAbortButton());
}

void RunTest::answer(RunEngine::AbortAnswer answer)
{
    take(engine->answerAbort(answer));
}

bool RunTest::did(RunActionKind kind, const QString &text) const
{
    for (const RunAction &action : actions)
        if (action.kind == kind && (text.isNull() || action.text == text))
            return true;
    return false;
}

int RunTest::count(RunActionKind kind) const
{
    int n = 0;
    for (const RunAction &action : actions)
        n += action.kind == kind ? 1 : 0;
    return n;
}

QString RunTest::text(const QString &control) const
{
    return view.value(control).text.value_or(QStringLiteral("<unset>"));
}

std::optional<RunColour> RunTest::colour(const QString &control) const
{
    return view.value(control).colour;
}

QList<MeasurementSeries::Row> RunTest::rows(int slot) const
{
    QString error;
    const auto result = MeasurementSeries::readRows(db, TestRun.Probes[slot].CurrentMeasurementTable, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return result;
}

QString RunTest::timeAt(int tickNumber) const
{
    return QTime(10, 0, 0).addSecs(tickNumber).toString(QStringLiteral("hh:mm:ss"));
}

void RunTest::take(const RunOutcome &outcome)
{
    view = outcome.view;
    actions += outcome.actions;
}

RunInputs shortRun(const QString &settling, const QString &test)
{
    RunInputs inputs;
    inputs.PlannedSettlingTime = settling;
    inputs.PlannedTestTime = test;
    for (int n = 1; n <= 4; ++n)
        inputs.TestSurface[n] = QStringLiteral("1");
    return inputs;
}
