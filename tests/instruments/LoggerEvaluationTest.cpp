// The evaluation of a test from an imported box log: figures, texts, verdicts and where it stops.
#include "OneTransaction.h"
#include "RunHandover.h"
#include "TempHome.h"

#include "common/AppSettings.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "data/MeasurementSeries.h"
#include "instruments/LoggerEvaluation.h"

#include <QDateTime>
#include <QDir>
#include <gtest/gtest.h>

using namespace LoggerEvaluation;

namespace {

const QString Day = QStringLiteral("12.08.2021");

// A log of one row per minute from 10:00 to 10:30, falling from 100 mbar by 0,01 mbar a minute.
QList<LogRow> minuteRows(const QString &date = Day, QTime from = QTime(10, 0), int count = 31)
{
    QList<LogRow> rows;
    for (int i = 0; i < count; ++i) {
        const QDateTime moment = QDateTime(QDate::fromString(date, QStringLiteral("dd.MM.yyyy")), from).addSecs(60 * i);
        rows.append({moment.time().toString(QStringLiteral("hh:mm:ss")),
                     QString::number(100.0 - 0.01 * i, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
                     moment.date().toString(QStringLiteral("dd.MM.yyyy"))});
    }
    return rows;
}

// Surface 0,5 m², test from 100 to 99,9 mbar over 15 minutes, 0,8 litres allowed in 10 minutes.
Input workedCase(Kind kind)
{
    Input in;
    in.kind = kind;
    in.rows = minuteRows();
    in.recordingStart = {QStringLiteral("10:00:00"), QStringLiteral("100"), {}};
    in.settlingStart = {QStringLiteral("10:02:00"), QStringLiteral("100"), {}};
    in.testStart = {QStringLiteral("10:05:00"), QStringLiteral("100"), {}};
    in.testEnd = {QStringLiteral("10:20:00"), QStringLiteral("99,9"), {}};
    in.testSurface = QStringLiteral("0,5");
    in.allowedLoss = 0.08;
    in.plannedTestTime = 600.0 / 86400.0;
    return in;
}

QString text(const QList<ControlText> &controls, const char *name)
{
    return Result::textOf(controls, QString::fromUtf8(name));
}

bool has(const QList<ControlText> &controls, const char *name)
{
    for (const ControlText &c : controls) {
        if (c.name == QString::fromUtf8(name))
            return true;
    }
    return false;
}

QColor colourOf(const QList<ControlText> &controls, const char *name)
{
    QColor colour;
    for (const ControlText &c : controls) {
        if (c.name == QString::fromUtf8(name))
            colour = c.colour;
    }
    return colour;
}

double msOf(const char *date, const char *time)
{
    return double(QDateTime(QDate::fromString(QString::fromLatin1(date), QStringLiteral("dd.MM.yyyy")),
                            QTime::fromString(QString::fromLatin1(time), QStringLiteral("hh:mm:ss")))
                      .toMSecsSinceEpoch());
}

} // namespace

TEST(LoggerEvaluation, WorkedCaseForEveryKind)
{
    struct Case {
        Kind kind;
        const char *loss;
    };
    for (const Case &c : {Case{Kind::Wasser, "0,51"}, Case{Kind::KKA, "0,51"}, Case{Kind::GI, "510"}}) {
        SCOPED_TRACE(int(c.kind));
        const Result r = evaluate(workedCase(c.kind));
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.error, QString());
        EXPECT_NEAR(*r.startVolume, 50.98721444, 1e-8);
        EXPECT_NEAR(*r.waterLoss, 0.5098721, 1e-7);
        EXPECT_NEAR(100.0 - *r.allowedDropMbar, 99.8430933, 1e-7);
        EXPECT_NEAR(*r.testDurationActual, -900.0 / 86400.0, 1e-12);
        EXPECT_EQ(r.testPassed, std::optional<bool>(true));
        EXPECT_EQ(r.disableSettlingList, c.kind == Kind::GI);

        EXPECT_EQ(text(r.importWindow, "PanelStartdruck"), "100");
        EXPECT_EQ(text(r.importWindow, "PanelEnddruck"), "99,9");
        EXPECT_EQ(text(r.importWindow, "PanelDruckabfall"), c.loss);
        EXPECT_EQ(text(r.importWindow, "PanelPrüfzeit"), "00:15:00");
        EXPECT_EQ(text(r.importWindow, "PanelPrüfergebnis"), "bestanden!");
        EXPECT_EQ(text(r.testWindow, "LabelPrüfergebnis"), "bestanden!");
        EXPECT_EQ(colourOf(r.testWindow, "LabelPrüfergebnis"), VerdictGreen);
        EXPECT_EQ(text(r.testWindow, "EditWasserverlustIST"), c.loss);
        EXPECT_EQ(text(r.testWindow, "EditPrüfzeitIST"), "00:15:00");
        EXPECT_EQ(text(r.testWindow, "EditStartdruck"), "100");
        EXPECT_EQ(text(r.testWindow, "EditEnddruck"), "99,9");
        if (c.kind == Kind::GI) {
            // The separator window shows the results on panels of its own; it has no settling time.
            EXPECT_EQ(text(r.testWindow, "PanelDruckabfall"), "510");
            EXPECT_EQ(text(r.testWindow, "PanelPrüfzeit"), "00:15:00");
            EXPECT_EQ(text(r.testWindow, "PanelStartdruck"), "100");
            EXPECT_FALSE(has(r.importWindow, "PanelBeruhigungszeit"));
            EXPECT_FALSE(has(r.testWindow, "EditBeruhigungszeitIST"));
        } else {
            EXPECT_EQ(text(r.importWindow, "PanelBeruhigungszeit"), "00:03:00");
            EXPECT_EQ(text(r.testWindow, "EditBeruhigungszeitIST"), "00:03:00");
            EXPECT_FALSE(has(r.testWindow, "PanelDruckabfall"));
        }

        // The chart: every row, the marks with their two-line labels, the limit line over the
        // test time, and the two invisible points 5 % before the recording and 10 % after the end.
        const ChartData &chart = *r.chart;
        EXPECT_EQ(chart.curve.size(), 31);
        EXPECT_EQ(chart.curve.first(), QPointF(msOf("12.08.2021", "10:00:00"), 100.0));
        QStringList labels;
        for (const ChartMark &m : chart.marks)
            labels.append(m.label());
        QStringList expected{"Vorbereitung:\n10:00:00", "Start Prüfung:\n10:05:00", "Beruhigung:\n10:02:00",
                             "Ende Prüfung:\n10:20:00"};
        if (c.kind == Kind::GI)
            expected.removeAt(2);
        EXPECT_EQ(labels, expected);
        ASSERT_EQ(chart.limitLine.size(), 3);
        EXPECT_EQ(chart.limitLine.first().x(), msOf("12.08.2021", "10:05:00"));
        EXPECT_EQ(chart.limitLine.last().x(), msOf("12.08.2021", "10:20:00"));
        EXPECT_NEAR(chart.limitLine.last().y(), 99.8430933, 1e-7);
        ASSERT_EQ(chart.rangePoints.size(), 2);
        EXPECT_EQ(chart.rangePoints[0], QPointF(msOf("12.08.2021", "09:59:00"), 101.0));
        EXPECT_EQ(chart.rangePoints[1], QPointF(msOf("12.08.2021", "10:21:30"), 101.0));
    }
}

TEST(LoggerEvaluation, LossAboveTheAllowedFails)
{
    Input in = workedCase(Kind::Wasser);
    in.allowedLoss = 0.05; // 0,50 litres allowed, 0,51 lost
    const Result r = evaluate(in);
    EXPECT_EQ(text(r.importWindow, "PanelPrüfergebnis"), "nicht bestanden!");
    EXPECT_EQ(text(r.testWindow, "LabelPrüfergebnis"), "nicht bestanden!");
    EXPECT_EQ(colourOf(r.testWindow, "LabelPrüfergebnis"), VerdictRed);
    EXPECT_EQ(r.testPassed, std::optional<bool>(false));

    // A loss of 0,5099 litres is within 0,51 litres.
    in.allowedLoss = 0.051;
    EXPECT_EQ(evaluate(in).testPassed, std::optional<bool>(true));
}

// The loss is judged as computed, not as shown: 0,5049 litres are shown as 0,50 and are more than
// the allowed 0,50 litres, and the separator shows 500,4 ml as 500 against its 500 ml allowed. What
// the test window is given goes with the verdict into the record and the protocol.
TEST(LoggerEvaluation, NoLossAboveTheAllowedOnePasses)
{
    TempHome home;
    AppSettings.DataFolder = home.file(QStringLiteral("daten/"));
    QDir().mkpath(AppSettings.DataFolder);
    QString error;
    ASSERT_TRUE(Databases.SQLConnectionMessungen.connect(&error)) << error.toStdString();
    // The log as its import stored it, which the separator's protocol prints from.
    const QString table = QStringLiteral("12-08-2021_10:00:00");
    ASSERT_TRUE(MeasurementSeries::createTable(Databases.SQLConnectionMessungen.database(), table, true, &error))
        << error.toStdString();
    {
        const OneTransaction rows(Databases.SQLConnectionMessungen.database());
        for (const LogRow &row : minuteRows())
            ASSERT_TRUE(MeasurementSeries::appendRow(Databases.SQLConnectionMessungen.database(), table,
                                                     {row.mbar, row.time, row.date, QStringLiteral("21,5")}, true));
    }
    RunHandover handover(home.path());

    struct Case {
        const char *name;
        double litres; // lost over the 0,5 m² of the worked case
        bool passed;
    } const cases[] = {
        {"just below", 0.4951, true},
        {"just below, shown in ml as the limit", 0.4996, true},
        {"at the limit", 0.50, true},
        {"just above, shown in ml as the limit", 0.5004, false},
        {"just above, shown in litres as the limit", 0.5049, false},
        {"above", 0.51, false},
    };
    for (const auto &[kind, run] : {std::pair{Kind::Wasser, RunKind::Water}, std::pair{Kind::KKA, RunKind::SmallPlant},
                                    std::pair{Kind::GI, RunKind::Separator}}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(int(kind));
            Input in = workedCase(kind);
            in.allowedLoss = 0.05; // 0,50 litres
            const double end = 100.0 - c.litres / (10.0 * 1.0197442889 * 0.5);
            in.testEnd.mbar = QString::number(end, 'g', 17).replace(QLatin1Char('.'), QLatin1Char(','));
            const Result r = evaluate(in);
            ASSERT_EQ(r.error, QString());
            EXPECT_NEAR(*r.waterLoss, c.litres, 1e-12);
            EXPECT_EQ(r.testPassed, std::optional<bool>(c.passed));
            const char *verdict = c.passed ? "bestanden!" : "nicht bestanden!";
            EXPECT_EQ(text(r.importWindow, "PanelPrüfergebnis"), verdict);
            EXPECT_EQ(text(r.testWindow, "LabelPrüfergebnis"), verdict);
            EXPECT_EQ(colourOf(r.testWindow, "LabelPrüfergebnis"), c.passed ? VerdictGreen : VerdictRed);
            const QString shown =
                kind == Kind::GI ? TextForms::formatFixed(c.litres * 1000.0, 0) : TextForms::formatFixed(c.litres, 2);
            EXPECT_EQ(text(r.testWindow, "EditWasserverlustIST"), shown);

            TestRun.reset();
            TestRun.TestStartTime = in.testStart.time;
            TestRun.Probes[1].CurrentMeasurementTable = table;
            r.applyTo(TestRun);
            EXPECT_EQ(TestRun.Probes[1].TestPassed, c.passed) << "the verdict the record stores";
            RunView endPage;
            for (const ControlText &control : r.testWindow)
                endPage[control.name].text = control.text;
            const HandedVerdict handed = handover.handOver(run, endPage).value(1);
            EXPECT_EQ(handed.stored.toStdString(), c.passed ? "-1" : "0");
            EXPECT_EQ(handed.printed.toStdString(), std::string("Prüfung ") + verdict);
            if (kind == Kind::GI) {
                EXPECT_TRUE(handed.protocol.simplified().contains(QStringLiteral("Wasserverlust (ml): ") + shown))
                    << handed.protocol.toStdString();
            }
            EXPECT_EQ(handover.messages.texts().join(QLatin1Char('|')).toStdString(), "");
        }
    }
    Databases.disconnectAll();
}

TEST(LoggerEvaluation, ATestNoLongerThanPlannedResetsAnEarlierVerdict)
{
    for (Kind kind : {Kind::Wasser, Kind::KKA, Kind::GI}) {
        SCOPED_TRACE(int(kind));
        TestRun.reset();
        Input in = workedCase(kind);
        evaluate(in).applyTo(TestRun);
        ASSERT_TRUE(TestRun.Probes[1].TestPassed);

        in.testEnd = {QStringLiteral("10:15:00"), QStringLiteral("99,95"), {}}; // exactly the planned 10 minutes
        const Result r = evaluate(in);
        r.applyTo(TestRun);
        EXPECT_EQ(text(r.importWindow, "PanelPrüfergebnis"), "Prüfzeit !");
        EXPECT_EQ(colourOf(r.importWindow, "PanelPrüfergebnis"), VerdictRed);
        EXPECT_EQ(text(r.testWindow, "LabelPrüfergebnis"), "");
        EXPECT_FALSE(TestRun.Probes[1].TestPassed);
        EXPECT_EQ(text(r.importWindow, "PanelPrüfzeit"), "00:10:00");
    }
}

TEST(LoggerEvaluation, AnEndBeforeTheStartGivesTheSameDurationAndTheOppositeLoss)
{
    const Result forward = evaluate(workedCase(Kind::Wasser));
    Input in = workedCase(Kind::Wasser);
    std::swap(in.testStart, in.testEnd);
    const Result backward = evaluate(in);
    EXPECT_EQ(text(backward.importWindow, "PanelPrüfzeit"), text(forward.importWindow, "PanelPrüfzeit"));
    EXPECT_NEAR(*backward.waterLoss, -*forward.waterLoss, 1e-9);
    EXPECT_EQ(text(backward.importWindow, "PanelDruckabfall"), "-0,51");
    EXPECT_NEAR(*backward.testDurationActual, 900.0 / 86400.0, 1e-12);
}

TEST(LoggerEvaluation, ALogOverMidnightIsMeasuredOnDateAndTime)
{
    Input in = workedCase(Kind::Wasser);
    in.rows = minuteRows(Day, QTime(23, 50), 40); // 23:50 on the 12th to 00:29 on the 13th
    in.recordingStart = {QStringLiteral("23:50:00"), QStringLiteral("100"), {}};
    in.settlingStart = {QStringLiteral("23:55:00"), QStringLiteral("99,95"), {}};
    in.testStart = {QStringLiteral("23:58:00"), QStringLiteral("99,92"), {}};
    in.testEnd = {QStringLiteral("00:13:00"), QStringLiteral("99,77"), {}};

    for (bool datesPicked : {false, true}) {
        SCOPED_TRACE(datesPicked);
        if (datesPicked) {
            in.testEnd.date = QDate(2021, 8, 13);
            in.testStart.date = QDate(2021, 8, 12);
        }
        const Result r = evaluate(in);
        EXPECT_EQ(r.error, QString());
        EXPECT_EQ(text(r.importWindow, "PanelPrüfzeit"), "00:15:00");
        EXPECT_EQ(text(r.importWindow, "PanelBeruhigungszeit"), "00:03:00");
        EXPECT_NEAR(*r.testDurationActual, -900.0 / 86400.0, 1e-12);
        EXPECT_EQ(r.testPassed, std::optional<bool>(true));
        double last = 0;
        for (const QPointF &p : r.chart->curve) {
            EXPECT_GT(p.x(), last);
            last = p.x();
        }
        EXPECT_EQ(r.chart->marks.last().point.x(), msOf("13.08.2021", "00:13:00"));
    }

    // Rows whose date cannot be read still move on a day where the time goes back.
    for (LogRow &row : in.rows)
        row.date.clear();
    in.testEnd.date = {};
    in.testStart.date = {};
    EXPECT_EQ(text(evaluate(in).importWindow, "PanelPrüfzeit"), "00:15:00");
}

TEST(LoggerEvaluation, UnreadableOrImpossibleInputStopsWhereItIsMet)
{
    struct Case {
        const char *what;
        std::function<void(Input &)> change;
        const char *error;
        const char *lastImportPanel; // the last panel set before the stop
    };
    const Case cases[] = {
        {"surface not a number", [](Input &in) { in.testSurface = QStringLiteral("abc"); },
         "'abc' ist kein gültiger Gleitkommawert", "PanelBeruhigungszeit"},
        {"surface empty", [](Input &in) { in.testSurface.clear(); }, "'' ist kein gültiger Gleitkommawert",
         "PanelBeruhigungszeit"},
        {"surface zero", [](Input &in) { in.testSurface = QStringLiteral("0"); },
         "Die Prüfoberfläche ist 0: der zulässige Druckabfall kann nicht berechnet werden", "PanelDruckabfall"},
        {"start pressure zero", [](Input &in) { in.testStart.mbar = QStringLiteral("0"); },
         "Der Startdruck ist 0: der zulässige Druckabfall kann nicht berechnet werden", "PanelDruckabfall"},
        {"surface beyond any volume", [](Input &in) { in.testSurface = QStringLiteral("1e308"); },
         "Der Wasserverlust kann nicht berechnet werden", "PanelBeruhigungszeit"},
        {"start pressure not a number", [](Input &in) { in.testStart.mbar = QStringLiteral("1.000,5"); },
         "'1.000,5' ist kein gültiger Gleitkommawert", nullptr},
        {"end time not a time", [](Input &in) { in.testEnd.time = QStringLiteral("25:61:00"); },
         "'25:61:00' ist keine gültige Uhrzeit", nullptr},
        {"row time not a time", [](Input &in) { in.rows[3].time = QStringLiteral("x"); },
         "'x' ist keine gültige Uhrzeit", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Input in = workedCase(Kind::Wasser);
        c.change(in);
        const Result r = evaluate(in);
        EXPECT_TRUE(r.ran);
        EXPECT_EQ(r.error, QString::fromUtf8(c.error));
        EXPECT_FALSE(r.testPassed.has_value());
        EXPECT_FALSE(has(r.testWindow, "EditStartdruck"));
        if (c.lastImportPanel) {
            EXPECT_EQ(r.importWindow.last().name, QString::fromUtf8(c.lastImportPanel));
        } else {
            EXPECT_TRUE(r.importWindow.isEmpty());
        }
        for (const ControlText &t : r.importWindow + r.testWindow) {
            EXPECT_FALSE(t.text.contains(QLatin1String("nan"), Qt::CaseInsensitive)) << t.name.toStdString();
            EXPECT_FALSE(t.text.contains(QLatin1String("inf"), Qt::CaseInsensitive)) << t.name.toStdString();
        }
        // What was computed before the stop is kept; nothing after it is.
        TestRun.reset();
        TestRun.Probes[1].AllowedDropMbar = 7.0;
        r.applyTo(TestRun);
        EXPECT_EQ(TestRun.Probes[1].AllowedDropMbar, 7.0);
    }
}

TEST(LoggerEvaluation, MissingPicksRunNothingButTheStartAndEndPressures)
{
    struct Case {
        Kind kind;
        std::function<void(Input &)> change;
        bool runs;
    };
    const Case cases[] = {
        {Kind::Wasser, [](Input &in) { in.settlingStart.time.clear(); }, false},
        {Kind::KKA, [](Input &in) { in.testEnd.time.clear(); }, false},
        {Kind::GI, [](Input &in) { in.recordingStart.time.clear(); }, false},
        // The separator does not use the settling start.
        {Kind::GI, [](Input &in) { in.settlingStart = {}; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        Input in = workedCase(c.kind);
        c.change(in);
        const Result r = evaluate(in);
        EXPECT_EQ(r.ran, c.runs);
        EXPECT_EQ(r.chart.has_value(), c.runs);
        EXPECT_EQ(text(r.testWindow, "EditStartdruck"), "100");
        EXPECT_EQ(text(r.testWindow, "EditEnddruck"), "99,9");
        if (!c.runs) {
            EXPECT_EQ(r.testWindow.size(), 2);
        }
    }
}

TEST(LoggerEvaluation, TheKindIsComparedExactly)
{
    EXPECT_EQ(kindFromText(QStringLiteral("Wasser")), Kind::Wasser);
    EXPECT_EQ(kindFromText(QStringLiteral("KKA")), Kind::KKA);
    EXPECT_EQ(kindFromText(QStringLiteral("GI")), Kind::GI);
    for (const char *other : {"wasser", "GI ", "", "Luft"})
        EXPECT_FALSE(kindFromText(QString::fromLatin1(other)).has_value()) << other;
}
