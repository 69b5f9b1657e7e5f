/*
 * Drives a LuftRunEngine step by step for the air run tests, against a measurement database in a
 * temporary folder. Each step hands its outcome to take(), which replaces the view and appends the
 * actions; text(), colour(), did() and count() read from these. start() creates the engine and so
 * has to come before any other step.
 */
#include "LuftRunHarness.h"

#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "common/TestRun.h"
#include "data/Databases.h"

#include <QDir>

void LuftRunTest::SetUp()
{
    const QString dataFolder = home.file(QStringLiteral("daten/"));
    // The folder has to exist before the connection opens its database file there.
    QDir().mkpath(dataFolder);
    AppSettings.DataFolder = dataFolder;
    QString error;
    ASSERT_TRUE(Databases.SQLConnectionMessungen.connect(&error)) << error.toStdString();
    db = Databases.SQLConnectionMessungen.database();
}

void LuftRunTest::TearDown()
{
    // The engine and the fixture's own handle go first, as Qt expects no handle in use when a
    // connection is removed.
    engine.reset();
    db = QSqlDatabase();
    Databases.disconnectAll();
}

void LuftRunTest::useGmh(double mbar)
{
    DeviceLink.AirSerialDeviceConnected = DeviceLink.DeviceConnected = true;
    devices.gmh = mbar;
}

void LuftRunTest::start(const LuftRunInputs &inputs)
{
    engine = std::make_unique<LuftRunEngine>(devices, chart, db, airCase);
    take(engine->start(inputs));
}

void LuftRunTest::tick(int count)
{
    for (int i = 0; i < count; ++i) {
        // The clock moves before the engine looks at it. The position in tickSpacing carries on
        // across calls and wraps round, so the list must not be empty.
        clock.advanceMs(tickSpacing.at(m_ticksTaken++ % tickSpacing.size()));
        take(engine->tick());
    }
}

void LuftRunTest::press()
{
    take(engine->pressRunButton());
}

void LuftRunTest::pressAbort()
{
    take(engine->pressAbortButton());
}

void LuftRunTest::answer(LuftRunEngine::AbortAnswer answer)
{
    take(engine->answerAbort(answer));
}

void LuftRunTest::startJoint()
{
    take(engine->startJoint());
}

void LuftRunTest::nextJoint()
{
    take(engine->prepareNextJoint());
}

void LuftRunTest::runToTestStart(const LuftRunInputs &inputs, double pumped)
{
    if (!devices.gmh)
        useGmh(pumped);
    devices.gmh = pumped;
    start(inputs);
    tick();
    press();
    // Has no limit of its own: pumped must lie beyond the minimum pressure, such as 112 for a test
    // pressure of 100, or the press does nothing and the settling never ends.
    while (text(QStringLiteral("PanelBeruhigungszeit")) != QStringLiteral("Beendet"))
        tick();
}

bool LuftRunTest::did(RunActionKind kind, const QString &text) const
{
    for (const RunAction &action : actions)
        if (action.kind == kind && (text.isNull() || action.text == text))
            return true;
    return false;
}

int LuftRunTest::count(RunActionKind kind) const
{
    int n = 0;
    for (const RunAction &action : actions)
        n += action.kind == kind ? 1 : 0;
    return n;
}

QString LuftRunTest::text(const QString &control) const
{
    return view.value(control).text.value_or(QString());
}

std::optional<RunColour> LuftRunTest::colour(const QString &control) const
{
    return view.value(control).colour;
}

QList<MeasurementSeries::Row> LuftRunTest::rows() const
{
    return MeasurementSeries::readRows(db, TestRun.Probes[1].CurrentMeasurementTable);
}

void LuftRunTest::take(const RunOutcome &outcome)
{
    view = outcome.view;
    // Actions pile up until a test clears them.
    actions += outcome.actions;
}

LuftRunInputs pipeRun(const QString &settling, const QString &test)
{
    LuftRunInputs inputs;
    inputs.TestPressure = 100.0;
    inputs.PlannedSettling = settling;
    inputs.PlannedTest = test;
    inputs.Tolerance = QStringLiteral("15");
    return inputs;
}
