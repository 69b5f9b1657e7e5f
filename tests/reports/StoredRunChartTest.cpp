// The chart of a stored test, rebuilt from its record and series, against the chart the
// technician saw at the end of the run: finished and aborted runs of every kind, with one probe
// and with several, air pressure and vacuum.
#include "FakeClock.h"
#include "RecordTestFixture.h"
#include "RunHarness.h"
#include "ScriptedAirDevices.h"

#include "airtest/LuftRecordWriter.h"
#include "airtest/LuftRunEngine.h"
#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "reports/StoredRunChart.h"
#include "standards/LuftPruefnorm.h"
#include "testrun/ChartMarks.h"
#include "testrun/ChartModel.h"
#include "testrun/RunEngine.h"
#include "testwindows/RunAdapters.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace {

struct NoAirCase final : AirCaseLine {
    bool send(const QByteArray &) override { return true; }
    void pause(int) override {}
};

class StoredRunChartTest : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        QString error;
        ASSERT_TRUE(Databases.SQLConnectionMessungen.connect(&error)) << error.toStdString();
        series = Databases.SQLConnectionMessungen.database();
        for (int n = 0; n <= 4; ++n)
            models.append(new ChartModel);
        sink = std::make_unique<ChartModelRunSink>(models);
        TestRun.reset();
        for (int n = 1; n <= 4; ++n) {
            DeviceLink.ProbeUpperLimitMbar[n] = 2000.0;
            probes.celsius[n] = 12.34;
        }
    }
    void TearDown() override
    {
        qDeleteAll(models);
        RecordTest::TearDown();
    }

    bool offered(const QString &button) const
    {
        return view.value(button).enabled.value_or(false) &&
               view.value(button).text.value_or(QString()) != QStringLiteral("Weiter");
    }

    // A water-based run on `present` probes (one: a single-probe run), the pressure falling after
    // the test start, to its end or, with `abort`, aborted two seconds into the test.
    void runWater(RunKind kind, const QList<int> &present, bool abort, bool refilling)
    {
        DeviceLink.ProbesConnected = DeviceLink.DeviceConnected = true;
        DeviceLink.ProbeCount = int(present.size());
        for (int n : present) {
            DeviceLink.ProbePresent[n] = true;
            probes.bar[n] = 0.1;
            TestRun.Probes[n].AllowedLoss = kind == RunKind::Separator ? 0.0005 : 0.2;
        }
        RunInputs inputs = shortRun(QStringLiteral("00:00:03"), QStringLiteral("00:00:10"));
        inputs.Refilling = refilling;
        RunEngine engine(kind, probes, *sink, series);
        view = engine.start(inputs).view;
        int testTicks = 0;
        for (int t = 0; t < 100 && engine.running(); ++t) {
            clock.advanceSeconds(1);
            view = engine.tick().view;
            if (!TestRun.TestStartTime.isEmpty() && engine.running()) {
                ++testTicks;
                for (int n : present)
                    probes.bar[n] = 0.1 - 0.00002 * testTicks * n;
                if (abort && testTicks == 2) {
                    view = engine.pressAbortButton().view;
                    view = engine.answerAbort(RunEngine::AbortAnswer::Yes).view;
                }
            }
            if (offered(engine.runButton()))
                view = engine.pressRunButton().view;
        }
        ASSERT_FALSE(engine.running());
        ASSERT_EQ(TestRun.Steps.TestAborted, abort);
    }

    // An air run of `standard` to its end or aborted during the test.
    void runAir(int standard, bool abort)
    {
        const bool vacuum = TLuftPruefnorm::istVakuum(standard);
        LuftRunInputs inputs;
        inputs.TestPressure = vacuum ? -100.0 : 100.0;
        inputs.PlannedSettling = QStringLiteral("00:02");
        inputs.PlannedTest = QStringLiteral("00:08");
        inputs.Tolerance = vacuum ? QStringLiteral("10") : QStringLiteral("15");
        inputs.StandardIndex = standard;
        DeviceLink.AirSerialDeviceConnected = true;
        devices.gmh = vacuum ? -105.0 : 112.0;
        LuftKoffer airCase{&caseLine};
        LuftRunEngine engine(devices, *sink, series, airCase);
        ChartAxisRule axis; // the window's axis after the standard was chosen
        (vacuum ? axis.autoMaximum : axis.autoMinimum) = false;
        models[0]->setPressureAxis(axis);
        view = engine.start(inputs).view;
        int testTicks = 0;
        for (int t = 0; t < 100 && engine.running(); ++t) {
            clock.advanceSeconds(1);
            view = engine.tick().view;
            if (AirRun.Testing) {
                ++testTicks;
                *devices.gmh += vacuum ? 0.5 : -0.5;
                if (abort && testTicks == 3) {
                    view = engine.pressAbortButton().view;
                    view = engine.answerAbort(LuftRunEngine::AbortAnswer::Yes).view;
                }
            }
            if (view.value(QStringLiteral("ButtonMessungGO")).text == QStringLiteral("Weiter"))
                break; // the test ended; the window goes on to its result page
            if (view.value(QStringLiteral("ButtonMessungGO")).enabled.value_or(false))
                view = engine.pressRunButton().view;
        }
        ASSERT_FALSE(TestRun.Probes[1].TestEndMbar.isEmpty());
        ASSERT_EQ(TestRun.Steps.TestAborted, abort);

        for (const QString &name : LuftRecordWriter::fieldNames()) {
            fields.setText(name, name);
            fields.setItemIndex(name, indexFor(name));
            fields.setDate(name, dateFor(name));
        }
        fields.setItemIndex(QStringLiteral("ComboPrüfnorm"), standard);
        fields.setText(QStringLiteral("EditPrüfdruckSOLL"), TextForms::formatShortest(inputs.TestPressure));
        fields.setText(QStringLiteral("EditToleranzZulässig"), inputs.Tolerance);
        fields.setText(QStringLiteral("EditPrüfzeitSOLL"), inputs.PlannedTest);
        ASSERT_EQ(LuftRecordWriter::saveNewTest(fields, progress, db).outcome, SaveOutcome::Stored);
    }

    // Every stored row of `table`, with all its columns.
    QList<QSqlRecord> storedRows(const QString &table)
    {
        QList<QSqlRecord> rows;
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(table)));
        while (query.next())
            rows.append(query.record());
        return rows;
    }

    // The rebuilt chart of `record` holds the live chart's marks, with the captions of a single
    // test's chart, and a curve through every row of the stored series, each a point of the live
    // curve.
    static ChartData expectSameRun(StoredRunKind kind, const QSqlRecord &record, const QSqlDatabase &series,
                                   const ChartData &live, const QString &table, double drop)
    {
        QString error;
        const std::optional<ChartData> rebuilt =
            RebuildRunChart(kind, ArchiveUse::Reissue, record, series, drop, &error);
        EXPECT_TRUE(rebuilt) << error.toStdString();
        if (!rebuilt)
            return {};
        EXPECT_EQ(rebuilt->marks.size(), live.marks.size());
        for (qsizetype i = 0; i < std::min(live.marks.size(), rebuilt->marks.size()); ++i) {
            SCOPED_TRACE(live.marks[i].label().toStdString());
            EXPECT_EQ(rebuilt->marks[i].role, live.marks[i].role);
            EXPECT_EQ(rebuilt->marks[i].point, live.marks[i].point);
            EXPECT_EQ(rebuilt->marks[i].timeText, live.marks[i].timeText);
        }
        const QList<MeasurementSeries::Row> rows = MeasurementSeries::readRows(series, table);
        EXPECT_GE(rows.size(), 2);
        EXPECT_EQ(rebuilt->curve.size(), rows.size());
        for (const ChartPoint &point : rebuilt->curve)
            EXPECT_TRUE(live.curve.contains(point)) << point.x() << " " << point.y();
        return *rebuilt;
    }

    using Column = std::pair<const char *, const char *>;

    // The chart of a record of `columns` whose series (of the names used here) has no rows: the
    // rules need none.
    ChartData rebuildFrom(StoredRunKind kind, ArchiveUse use, double drop, const QList<Column> &columns)
    {
        for (const char *table : {"17-12-2026_09:50:00", "17-12-2026_09:50:00_Sonde2"}) {
            if (!series.tables().contains(QString::fromUtf8(table)))
                EXPECT_TRUE(MeasurementSeries::createTable(series, QString::fromUtf8(table), true));
        }
        QSqlRecord record;
        for (const auto &[name, value] : columns) {
            QSqlField field(QString::fromUtf8(name), QMetaType(QMetaType::QString));
            field.setValue(QString::fromUtf8(value));
            record.append(field);
        }
        QString error;
        const std::optional<ChartData> chart = RebuildRunChart(kind, use, record, series, drop, &error);
        EXPECT_TRUE(chart) << error.toStdString();
        return chart.value_or(ChartData());
    }

    static ChartPoint markOf(const ChartData &chart, ChartMarkRole role)
    {
        for (const ChartMark &mark : chart.marks) {
            if (mark.role == role)
                return mark.point;
        }
        ADD_FAILURE() << "no mark " << int(role);
        return {};
    }

    FakeClock clock{QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)), 1000000u};
    ScriptedProbes probes;
    ScriptedAirDevices devices;
    NoAirCase caseLine;
    QSqlDatabase series;
    QList<ChartModel *> models;
    std::unique_ptr<ChartModelRunSink> sink;
    RunView view;
};

// The stored run shown again: its curve and marks as the run drew them, the captions of a single
// test's chart (a probe's record is a test of its own), the limit line at the allowed drop under
// the start pressure over the actual test time (the separator's to the test end, with refilling
// too) and the separator's axis fixed 0.2 mbar around start and end pressure.
TEST_F(StoredRunChartTest, TheRebuiltChartOfAWaterBasedTestFollowsTheStoredRun)
{
    const struct Case {
        const char *what;
        RecordKind record;
        StoredRunKind kind;
        RunKind run;
        QList<int> probes;
        bool abort;
        bool refilling;
    } cases[] = {
        {"water", RecordKind::Water, StoredRunKind::Water, RunKind::Water, {1}, false, false},
        {"water aborted", RecordKind::Water, StoredRunKind::Water, RunKind::Water, {1}, true, false},
        {"water, two probes", RecordKind::Water, StoredRunKind::Water, RunKind::Water, {1, 2}, false, false},
        {"water, two probes aborted", RecordKind::Water, StoredRunKind::Water, RunKind::Water, {1, 3}, true, false},
        {"small plant", RecordKind::SmallPlant, StoredRunKind::SmallPlant, RunKind::SmallPlant, {1}, false, false},
        {"small plant aborted",
         RecordKind::SmallPlant,
         StoredRunKind::SmallPlant,
         RunKind::SmallPlant,
         {1},
         true,
         false},
        {"small plant, three probes",
         RecordKind::SmallPlant,
         StoredRunKind::SmallPlant,
         RunKind::SmallPlant,
         {1, 2, 3},
         false,
         false},
        {"separator", RecordKind::Separator, StoredRunKind::Separator, RunKind::Separator, {1}, false, false},
        {"separator refilled", RecordKind::Separator, StoredRunKind::Separator, RunKind::Separator, {1}, false, true},
        {"separator aborted", RecordKind::Separator, StoredRunKind::Separator, RunKind::Separator, {1}, true, true},
        {"separator, two probes",
         RecordKind::Separator,
         StoredRunKind::Separator,
         RunKind::Separator,
         {1, 2},
         false,
         false},
        {"separator, two probes aborted",
         RecordKind::Separator,
         StoredRunKind::Separator,
         RunKind::Separator,
         {2, 4},
         true,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM \"%1\"").arg(recordTable(c.record).table));
        TestRun.reset();
        DeviceLink.ProbePresent.fill(false);
        for (ChartModel *model : models)
            model->setData({});
        clock.advanceSeconds(600);
        runWater(c.run, c.probes, c.abort, c.refilling);
        if (HasFatalFailure())
            return;

        fields = MapFieldSource();
        fillFields(c.record);
        for (int n = 1; n <= 4; ++n)
            fields.setItemIndex(n == 1 ? QStringLiteral("ComboMitNachfüllen")
                                       : QStringLiteral("ComboMitNachfüllen%1").arg(n),
                                c.refilling ? 0 : 1);
        ASSERT_EQ(save(c.record).outcome, SaveOutcome::Stored);
        const QList<QSqlRecord> rows = storedRows(recordTable(c.record).table);
        ASSERT_EQ(rows.size(), c.probes.size());
        const bool separator = c.kind == StoredRunKind::Separator;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const int probe = c.probes[i];
            const int chart = c.probes.size() > 1 ? probe : 0;
            SCOPED_TRACE(probe);
            const QSqlRecord &row = rows[i];
            // The drop the archive's loading takes: recomputed from the allowed loss as the run
            // did, the separator's as stored.
            const double drop = separator
                                    ? *TextForms::parseNumber(row.value(QStringLiteral("ToleranzMbar")).toString())
                                    : TestRun.Probes[probe].AllowedDropMbar;
            const ChartData &live = models[chart]->data();
            const ChartData rebuilt = expectSameRun(c.kind, row, series, live,
                                                    row.value(QStringLiteral("Messdaten_TableName")).toString(), drop);
            if (HasFailure())
                return;
            const RunPolicy &policy = runPolicy(c.run);
            for (const ChartMark &mark : rebuilt.marks) {
                for (const ChartRole role : {ChartRole::RecordingStart, ChartRole::SettlingStart, ChartRole::TestStart,
                                             ChartRole::TestEnd, ChartRole::Abort}) {
                    if (markRole(role) == mark.role) {
                        EXPECT_EQ(mark.caption, policy.markLabel(0, role));
                    }
                }
            }

            const ChartPoint start = markOf(rebuilt, ChartMarkRole::TestStart);
            const ChartPoint end = markOf(rebuilt, c.abort ? ChartMarkRole::Abort : ChartMarkRole::TestEnd);
            ASSERT_EQ(rebuilt.limitLine.size(), 2);
            for (const ChartPoint &point : rebuilt.limitLine)
                EXPECT_NEAR(point.y(), start.y() - drop, 1e-9);
            EXPECT_EQ(rebuilt.limitLine[0].x(), start.x());
            // (The fields here hold their names, so no stored actual test time: the line ends with
            // the test.)
            EXPECT_EQ(rebuilt.limitLine[1].x(), end.x());

            if (separator) {
                const double startMbar = start.y(), endMbar = end.y();
                EXPECT_FALSE(rebuilt.pressureAxis.autoMinimum || rebuilt.pressureAxis.autoMaximum);
                EXPECT_NEAR(rebuilt.pressureAxis.minimum, std::min(startMbar, endMbar) - 0.2, 1e-9);
                EXPECT_NEAR(rebuilt.pressureAxis.maximum, std::max(startMbar, endMbar) + 0.2, 1e-9);
            }
        }
    }
}

// An air test shown again: its pumping target up to the test start, then its allowed pressure up
// to the test end (an aborted test's too, not to its planned end), and its two range points 10 mbar
// over (vacuum: under) the test start pressure.
TEST_F(StoredRunChartTest, TheRebuiltChartOfAnAirTestFollowsTheStoredRun)
{
    const struct Case {
        const char *what;
        int standard;
        bool abort;
        double target, tolerance;
    } cases[] = {
        {"pressure", 4, false, 111.0, 15.0},
        {"pressure aborted", 4, true, 111.0, 15.0},
        {"vacuum", TLuftPruefnorm::NormDwaLEu, false, -101.0, -10.0},
        {"vacuum aborted", TLuftPruefnorm::NormDwaLFu, true, -101.0, -10.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM RohrPrufung"));
        TestRun.reset();
        AirRun.reset();
        clock.advanceSeconds(600);
        runAir(c.standard, c.abort);
        if (HasFatalFailure())
            return;
        const QList<QSqlRecord> rows = storedRows(QStringLiteral("RohrPrufung"));
        ASSERT_EQ(rows.size(), 1);
        const bool vacuum = TLuftPruefnorm::istVakuum(c.standard);
        const ChartData rebuilt =
            expectSameRun(vacuum ? StoredRunKind::AirVacuum : StoredRunKind::AirPressure, rows[0], series,
                          models[0]->data(), rows[0].value(QStringLiteral("Messdateiname")).toString(), 0.0);
        if (HasFailure())
            return;
        const ChartPoint recording = markOf(rebuilt, ChartMarkRole::RecordingStart);
        const ChartPoint start = markOf(rebuilt, ChartMarkRole::TestStart);
        const ChartPoint end = markOf(rebuilt, c.abort ? ChartMarkRole::Abort : ChartMarkRole::TestEnd);
        const QList<ChartPoint> line{{recording.x(), c.target},
                                     {start.x(), c.target},
                                     {start.x(), start.y() - c.tolerance},
                                     {end.x(), start.y() - c.tolerance}};
        EXPECT_EQ(rebuilt.limitLine, line);
        const double testMs =
            1000.0 * double(*TextForms::parseDurationSeconds(rows[0].value(QStringLiteral("PrufzeitIST")).toString()));
        const double y = start.y() + (vacuum ? -10.0 : 10.0);
        ASSERT_EQ(rebuilt.rangePoints.size(), 2);
        EXPECT_EQ(rebuilt.rangePoints[0], ChartPoint(end.x() - double(qint64(1.05 * (end.x() - recording.x()))), y));
        EXPECT_EQ(rebuilt.rangePoints[1], ChartPoint(end.x() - double(qint64(0.1 * testMs)), y));
        EXPECT_EQ(rebuilt.pressureAxis.autoMinimum, vacuum);
        EXPECT_EQ(rebuilt.pressureAxis.autoMaximum, !vacuum);
        EXPECT_EQ(vacuum ? rebuilt.pressureAxis.maximum : rebuilt.pressureAxis.minimum, 0.0);
    }
}

// What a stored test shown again takes from its record: the water limit line at the drop the
// loading computed (also for a record older than the stored drop) over the stored actual test time,
// the separator's line to the test end also with refilling, and its axis 0.2 mbar around start and
// end pressure for a probe's record too.
TEST_F(StoredRunChartTest, AStoredTestShownAgainTakesLimitAndAxisFromItsRecord)
{
    const auto rebuild = [this](StoredRunKind kind, double drop, const QList<Column> &columns) {
        return rebuildFrom(kind, ArchiveUse::Reopen, drop, columns);
    };
    const auto timeOf = [](const ChartPoint &point) {
        return QDateTime::fromMSecsSinceEpoch(qint64(point.x())).time().toString(QStringLiteral("hh:mm:ss"));
    };

    const struct {
        const char *testTime, *end, *lineEnd;
    } water[] = {
        {"30:00", "10:30:02", "10:30:00"},  // the stored test time, not the end
        {"05:00", "11:05:00", "11:05:00"},  // an hour long: the stored time has lost its hour
        {"42:00", "11:42:01", "11:42:00"},  // as a record before the minutes went on past 59
        {"102:00", "11:42:01", "11:42:00"}, // as one written now
        {"01:42:00", "11:42:01", "11:42:00"}, {"gestört", "10:30:02", "10:30:02"}, // no time: to the end
    };
    for (const auto &c : water) {
        SCOPED_TRACE(c.testTime);
        // A record without the column of the drop.
        const ChartData chart = rebuild(StoredRunKind::Water, 0.3,
                                        {{"PrufDatum", "17.12.2026"},
                                         {"Messdaten_TableName", "17-12-2026_09:50:00"},
                                         {"Start_Aufzeichnung", "09:50:00"},
                                         {"Start_Mbar_Aufzeichnung", "52,0"},
                                         {"Start_Prüfzeit", "10:00:00"},
                                         {"Start_Mbar_Prufung", "50,0"},
                                         {"Ende_Prüfzeit", c.end},
                                         {"Ende_Mbar_Prufung", "49,6"},
                                         {"Prufzeit_Gesamt", c.testTime},
                                         {"PrufungAbgebrochen", "0"}});
        ASSERT_EQ(chart.limitLine.size(), 2);
        EXPECT_EQ(timeOf(chart.limitLine[0]), QStringLiteral("10:00:00"));
        EXPECT_EQ(timeOf(chart.limitLine[1]), QString::fromUtf8(c.lineEnd));
        EXPECT_DOUBLE_EQ(chart.limitLine[1].y(), 49.7);
    }

    const struct {
        const char *table, *start, *end, *refilling;
        double from, to;
    } separator[] = {
        {"17-12-2026_09:50:00", "49,5", "49,55", "1", 49.3, 49.75},      // a rise under 0.1 mbar
        {"17-12-2026_09:50:00", "49,5", "50,0", "0", 49.3, 50.2},        // a rise, with refilling
        {"17-12-2026_09:50:00", "50,0", "49,5", "1", 49.3, 50.2},        // a drop
        {"17-12-2026_09:50:00_Sonde2", "50,0", "49,5", "1", 49.3, 50.2}, // a probe's record
    };
    for (const auto &c : separator) {
        SCOPED_TRACE(std::string(c.table) + " " + c.end);
        const ChartData chart = rebuild(StoredRunKind::Separator, 0.25,
                                        {{"PrufDatum", "17.12.2026"},
                                         {"Messdaten_TableName", c.table},
                                         {"Start_Aufzeichnung", "09:50:00"},
                                         {"Mbar_Aufzeichnung", "12,0"},
                                         {"Start_Prüfzeit", "10:00:00"},
                                         {"Start_Mbar_Prufung", c.start},
                                         {"Ende_Prüfzeit", "10:30:00"},
                                         {"Ende_Mbar_Prufung", c.end},
                                         {"MitNachfüllen", c.refilling},
                                         {"PrufungAbgebrochen", "0"}});
        EXPECT_FALSE(chart.pressureAxis.autoMinimum || chart.pressureAxis.autoMaximum);
        EXPECT_NEAR(chart.pressureAxis.minimum, c.from, 1e-9);
        EXPECT_NEAR(chart.pressureAxis.maximum, c.to, 1e-9);
        ASSERT_EQ(chart.limitLine.size(), 2);
        EXPECT_EQ(timeOf(chart.limitLine[1]), QStringLiteral("10:30:00"));
        EXPECT_DOUBLE_EQ(chart.limitLine[1].y(), TextForms::parseNumber(QString::fromUtf8(c.start)).value() - 0.25);
        ASSERT_FALSE(chart.marks.isEmpty());
        EXPECT_EQ(chart.marks[0].caption, QStringLiteral("Vorbereitung:"));
    }
}

// Where the range points of a stored test lie over midnight, without a recording start and at
// moments of odd milliseconds; both uses alike but for the separator's point after the end.
TEST_F(StoredRunChartTest, TheRangeOfAStoredTestFollowsItsTimesOfDay)
{
    const struct {
        const char *what;
        StoredRunKind kind;
        ArchiveUse use;
        const char *recording, *start, *end;
        const char *from, *to; // "hh:mm:ss.zzz"
        double fromMbar, toMbar;
    } cases[] = {
        {"water", StoredRunKind::Water, ArchiveUse::Reopen, "10:00:01", "10:10:00", "10:40:07", "09:58:00.700",
         "10:43:07.700", 50.5, 50.5},
        {"small plant over midnight", StoredRunKind::SmallPlant, ArchiveUse::Reissue, "23:50:00", "23:55:00",
         "00:25:00", "23:48:15.000", "00:28:00.000", 50.5, 50.5},
        {"water without a recording start", StoredRunKind::Water, ArchiveUse::Reissue, "", "10:10:00", "10:40:00",
         "10:40:00.000", "10:43:00.000", 50.5, 50.5},
        {"separator over midnight", StoredRunKind::Separator, ArchiveUse::Reissue, "23:50:00", "23:55:00", "00:25:00",
         "23:48:34.286", "00:28:00.000", 51.5, 50.5},
        {"separator reopened", StoredRunKind::Separator, ArchiveUse::Reopen, "10:00:00", "10:10:00", "10:40:00",
         "09:59:24.036", "10:43:00.000", 51.5, 51.5},
        {"separator without a recording start", StoredRunKind::Separator, ArchiveUse::Reopen, "", "10:10:00",
         "10:40:00", "10:39:21.638", "10:43:00.000", 51.5, 51.5},
    };
    const auto timeOf = [](const ChartPoint &point) {
        const QTime time = QDateTime::fromMSecsSinceEpoch(qint64(point.x())).time();
        return time.toString(QStringLiteral("hh:mm:ss.zzz")).toStdString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const bool separator = c.kind == StoredRunKind::Separator;
        const ChartData chart =
            rebuildFrom(c.kind, c.use, 0.3,
                        {{"PrufDatum", "17.12.2026"},
                         {"Messdaten_TableName", "17-12-2026_09:50:00"},
                         {"Start_Aufzeichnung", c.recording},
                         {separator ? "Mbar_Aufzeichnung" : "Start_Mbar_Aufzeichnung", "52,0"},
                         {"Start_Prüfzeit", c.start},
                         {"Start_Mbar_Prufung", "49,5"},
                         {"Ende_Prüfzeit", c.end},
                         {"Ende_Mbar_Prufung", "49,0"},
                         {"PrufungAbgebrochen", "0"}});
        ASSERT_EQ(chart.rangePoints.size(), 2);
        EXPECT_EQ(timeOf(chart.rangePoints[0]), c.from);
        EXPECT_EQ(timeOf(chart.rangePoints[1]), c.to);
        EXPECT_DOUBLE_EQ(chart.rangePoints[0].y(), c.fromMbar);
        EXPECT_DOUBLE_EQ(chart.rangePoints[1].y(), c.toMbar);
        EXPECT_LT(chart.rangePoints[0].x(), chart.rangePoints[1].x());
    }
}

TEST_F(StoredRunChartTest, AStoredValueThatIsNoTimeOrAMissingSeriesIsSaid)
{
    QSqlRecord record;
    const auto column = [&record](const char *name, const QString &value) {
        QSqlField field(QString::fromUtf8(name), QMetaType(QMetaType::QString));
        field.setValue(value);
        record.append(field);
    };
    column("Messdaten_TableName", QStringLiteral("17-12-2026_10:00:00"));
    column("Start_Aufzeichnung", QStringLiteral("10:00:00"));
    column("Start_Mbar_Aufzeichnung", QStringLiteral("100"));
    QString error;
    EXPECT_FALSE(RebuildRunChart(StoredRunKind::Water, ArchiveUse::Reissue, record, series, 0.0, &error));
    EXPECT_EQ(error, QStringLiteral("Die Messreihe \"17-12-2026_10:00:00\" der Prüfung fehlt oder ist nicht lesbar."));

    ASSERT_TRUE(MeasurementSeries::createTable(series, QStringLiteral("17-12-2026_10:00:00"), true));
    ASSERT_TRUE(MeasurementSeries::appendRow(
        series, QStringLiteral("17-12-2026_10:00:00"),
        MeasurementSeries::rowAt(QDateTime(QDate(2026, 12, 17), QTime(10, 0)), QStringLiteral("100")), true));
    record.setValue(QStringLiteral("Start_Aufzeichnung"), QStringLiteral("zehn Uhr"));
    EXPECT_FALSE(RebuildRunChart(StoredRunKind::Water, ArchiveUse::Reissue, record, series, 0.0, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("zehn Uhr"))) << error.toStdString();

    // A series name that is not of the generated form never reaches a statement, and is said as
    // a missing series is.
    record.setValue(QStringLiteral("Start_Aufzeichnung"), QStringLiteral("10:00:00"));
    for (const QString &name : {QStringLiteral("17-12-2026_10:00:00\"; DROP TABLE y; --"), QString()}) {
        record.setValue(QStringLiteral("Messdaten_TableName"), name);
        EXPECT_FALSE(RebuildRunChart(StoredRunKind::Water, ArchiveUse::Reissue, record, series, 0.0, &error));
        EXPECT_EQ(error, QStringLiteral("Die Messreihe \"%1\" der Prüfung fehlt oder ist nicht lesbar.").arg(name));
    }
    EXPECT_TRUE(series.tables().contains(QStringLiteral("17-12-2026_10:00:00")));
}

// The hours a stored actual time lacks come from its span, whatever span a caller passes: the
// nearest count that the text's minutes and seconds allow, and never one past the largest.
TEST(StoredActualTestSeconds, TheSpanGivesTheHoursAndNoSpanOverflows)
{
    TextForms::setUpProgramLocale(QLocale(QLocale::German, QLocale::Germany));
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    const struct {
        const char *stored;
        qint64 span;
        std::optional<qint64> seconds;
    } cases[] = {
        {"30:00", 1799, 1800},
        {"30:00", 1801, 1800},
        {"42:00", 6120, 6120},    // an hour lost by the older form
        {"42:00", 6119, 6120},    //
        {"102:00", 6121, 6120},   // the form of today keeps it
        {"01:42:00", 6120, 6120}, //
        {"00:00", 3599, 3600},    // a whole hour
        {"30:00", 0, 1800},       // a span shorter than the text: the text
        {"30:00", -1, std::nullopt},
        {"kaputt", 1800, std::nullopt},
        {"", 1800, std::nullopt},
        {"00:00", Max, Max - Max % 3600}, // the nearer hour lies past the largest count: the one before
        {"31:00", Max, Max - 3547},       //
        {"30:07", Max, Max},              // the largest count itself
        {"30:00", Max, Max - 7},
        {"30:00", Max - 1, Max - 7},
        {"153722867280912930:07", Max, Max},
        {"153722867280912930:07", 0, Max},
        {"2562047788015215:30:07", Max - 5000, Max},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " over " << c.span << " s");
        EXPECT_EQ(StoredActualTestSeconds(QString::fromUtf8(c.stored), c.span), c.seconds);
    }
}

} // namespace
