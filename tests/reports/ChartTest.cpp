#include "PdfTools.h"
#include "TempHome.h"

#include "testrun/ChartCurve.h"
#include "testrun/ChartModel.h"
#include "testrun/ChartPainter.h"
#include "testrun/LiveChartView.h"
#include "testrun/RunChartRules.h"
#include "testrun/RunPolicy.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

namespace {

QDateTime at(const char *time)
{
    return QDateTime(QDate(2021, 3, 14), QTime::fromString(QString::fromLatin1(time), QStringLiteral("hh:mm:ss")));
}

// A water run as the run feeds it: recording start, settling, test start with limit line and
// range points, a slowly falling curve and the end mark.
void feedRun(ChartModel &model)
{
    using namespace ChartTexts;
    model.addMark(ChartMarkRole::RecordingStart, at("10:00:00"), 150.2, markCaption(ChartMarkRole::RecordingStart),
                  QStringLiteral("10:00:00"));
    model.addMark(ChartMarkRole::SettlingStart, at("10:02:00"), 150.1, markCaption(ChartMarkRole::SettlingStart),
                  QStringLiteral("10:02:00"));
    model.addMark(ChartMarkRole::TestStart, at("10:05:00"), 150.0, markCaption(ChartMarkRole::TestStart),
                  QStringLiteral("10:05:00"));
    model.setLimitLine({{at("10:05:00"), 149.6}, {at("10:20:00"), 149.6}});
    model.setRangePoints({{at("10:03:30"), 151.0}, {at("10:21:30"), 151.0}});
    for (int s = 0; s <= 20 * 60; ++s)
        model.appendPoint(at("10:00:00").addSecs(s), 150.2 - 0.4 * s / 1200.0);
    model.addMark(ChartMarkRole::TestEnd, at("10:20:00"), 149.8, markCaption(ChartMarkRole::TestEnd),
                  QStringLiteral("10:20:00"));
}

TEST(ChartModelTest, RangesTakeEveryPointAndTheAxisRule)
{
    ChartModel model;
    feedRun(model);
    ChartRanges r = model.data().ranges();
    // The invisible range points widen the time axis to 10:21:30, the recording start's mark at
    // 10:00:00 keeps room for its dot, and the axis reaches out to round times: ticks every five
    // minutes.
    EXPECT_EQ(r.timeFrom, at("09:55:00").toMSecsSinceEpoch());
    EXPECT_EQ(r.timeTo, at("10:25:00").toMSecsSinceEpoch());
    EXPECT_EQ(r.timeStep, 300000);
    EXPECT_EQ(r.timeTickCount(), 7);
    // The limit line at 149.6 and the range points at 151.0 lie 3 % of the range inside.
    EXPECT_NEAR(r.mbarFrom, 149.558, 1e-9);
    EXPECT_NEAR(r.mbarTo, 151.042, 1e-9);

    // Fixed ends stay where they were set; only the automatic ones get the margin.
    struct Case {
        ChartAxisRule rule;
        double from, to;
    } cases[] = {
        {{false, true, 0.0, 0.0}, 0.0, 155.53},       // minimum 0, automatic maximum
        {{false, false, 149.5, 150.2}, 149.5, 150.2}, // set around start and end pressure
        {{true, false, 0.0, 100.0}, 98.97, 100.0},    // a fixed maximum below every point
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        model.setPressureAxis(c.rule);
        r = model.data().ranges();
        EXPECT_NEAR(r.mbarFrom, c.from, 1e-9);
        EXPECT_NEAR(r.mbarTo, c.to, 1e-9);
    }

    // Cleared for the next run: the axis rule stays, a flat single point still has a range.
    model.clear();
    EXPECT_TRUE(model.data().curve.isEmpty() && model.data().marks.isEmpty() && model.data().limitLine.isEmpty());
    EXPECT_FALSE(model.data().pressureAxis.autoMaximum);
    model.setPressureAxis({});
    model.appendPoint(at("10:00:00"), 50.0);
    r = model.data().ranges();
    EXPECT_LT(r.timeFrom, r.timeTo);
    EXPECT_LT(r.mbarFrom, r.mbarTo);
}

TEST(ChartModelTest, TheTimeAxisTicksFallOnRoundTimes)
{
    struct Case {
        const char *from, *to;
        const char *first, *last;
        qint64 stepSeconds;
    } cases[] = {
        {"09:59:45", "10:04:42", "09:59:00", "10:05:00", 60},   // a joint of five minutes
        {"10:00:07", "10:00:31", "10:00:05", "10:00:35", 5},    // half a minute
        {"10:03:10", "10:48:50", "10:00:00", "10:50:00", 600},  // three quarters of an hour
        {"23:58:00", "00:03:00", "23:58:00", "00:03:00", 60},   // across midnight
        {"08:00:00", "14:30:00", "08:00:00", "16:00:00", 7200}, // a working day
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        ChartData data;
        const QDateTime from = at(c.from);
        QDateTime to = at(c.to);
        if (to < from)
            to = to.addDays(1);
        data.curve = {ChartPoint(double(from.toMSecsSinceEpoch()), 1.0),
                      ChartPoint(double(to.toMSecsSinceEpoch()), 2.0)};
        const ChartRanges r = data.ranges();
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(r.timeFrom).time().toString(ChartTexts::TimeFormat),
                  QString::fromLatin1(c.first));
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(r.timeTo).time().toString(ChartTexts::TimeFormat),
                  QString::fromLatin1(c.last));
        EXPECT_EQ(r.timeStep, c.stepSeconds * 1000);
        EXPECT_LE(r.timeTickCount(), 7);
    }
}

TEST(ChartModelTest, MarkCaptionsAndLabels)
{
    using namespace ChartTexts;
    struct Case {
        ChartMarkRole role;
        int probe;
        const char *caption;
    } cases[] = {
        {ChartMarkRole::RecordingStart, 0, "Vorbereitung:"}, {ChartMarkRole::SettlingStart, 3, "Beruhigung:"},
        {ChartMarkRole::TestStart, 0, "Start Prüfung:"},     {ChartMarkRole::TestStart, 1, "Start Prüfung:"},
        {ChartMarkRole::TestStart, 2, "Start prüfung:"},     {ChartMarkRole::TestStart, 4, "Start Prüfung:"},
        {ChartMarkRole::TestEnd, 0, "Ende Prüfung:"},        {ChartMarkRole::Abort, 2, "Abgebrochen:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(markCaption(c.role, c.probe), QString::fromUtf8(c.caption));
    }

    // An abort replaces nothing but adds its own mark; clearing one role keeps the others.
    ChartModel model;
    feedRun(model);
    model.clearMarks(ChartMarkRole::TestEnd);
    model.addMark(ChartMarkRole::Abort, at("10:12:00"), 149.9, markCaption(ChartMarkRole::Abort),
                  QStringLiteral("10:12:00"));
    QStringList labels;
    for (const ChartMark &mark : model.data().marks)
        labels.append(mark.label());
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("Vorbereitung:\n10:00:00"), QStringLiteral("Beruhigung:\n10:02:00"),
                           QStringLiteral("Start Prüfung:\n10:05:00"), QStringLiteral("Abgebrochen:\n10:12:00")}));
}

// The captions of the water-based runs' charts (0: the single chart, 1..4: a probe's), as each
// kind's window has always spelt them.
TEST(ChartModelTest, RunMarkCaptionsDifferByKindAndProbe)
{
    const struct {
        RunKind kind;
        int chart;
        ChartRole role;
        const char *caption;
    } cases[] = {
        {RunKind::Separator, 0, ChartRole::SettlingStart, "Stabilisierung:"},
        {RunKind::Separator, 2, ChartRole::SettlingStart, "Beruhigung:"},
        {RunKind::SmallPlant, 3, ChartRole::SettlingStart, "Beruhigung"},
        {RunKind::SmallPlant, 0, ChartRole::SettlingStart, "Beruhigung:"},
        {RunKind::SmallPlant, 2, ChartRole::TestStart, "Start Prüfung:"},
        {RunKind::Water, 0, ChartRole::SettlingStart, "Beruhigung:"},
        {RunKind::Water, 2, ChartRole::TestStart, "Start prüfung:"},
        {RunKind::Water, 1, ChartRole::TestStart, "Start Prüfung:"},
        {RunKind::Water, 0, ChartRole::TestStart, "Start Prüfung:"},
        {RunKind::Separator, 2, ChartRole::TestStart, "Start Prüfung:"},
        {RunKind::Water, 3, ChartRole::RecordingStart, "Vorbereitung:"},
        {RunKind::Separator, 0, ChartRole::TestEnd, "Ende Prüfung:"},
        {RunKind::SmallPlant, 4, ChartRole::Abort, "Abgebrochen:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(runPolicy(c.kind).markLabel(c.chart, c.role), QString::fromUtf8(c.caption));
    }
}

TEST(ChartModelTest, PressureStepsAreRoundNumbersInsideTheRange)
{
    struct Case {
        double from, to, first, step;
        int count;
    } cases[] = {
        {149.6, 151.0, 149.6, 0.2, 8},
        {0.0, 151.0, 0.0, 50.0, 4},
        {-60.0, 30.0, -60.0, 20.0, 5},
        {149.5, 150.2, 149.5, 0.1, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        const ChartTicks ticks = pressureTicks(c.from, c.to, 1);
        EXPECT_NEAR(ticks.first, c.first, 1e-9);
        EXPECT_NEAR(ticks.step, c.step, 1e-9);
        EXPECT_EQ(ticks.count, c.count);
        EXPECT_LE(ticks.first + (ticks.count - 1) * ticks.step, c.to + 1e-9);
    }
}

// A reading a second from 10:00:00, gently rippling, with `peak` at row `row`.
QList<ChartPoint> longSeries(int rows, int row, double peak)
{
    const double start = double(at("10:00:00").toMSecsSinceEpoch());
    QList<ChartPoint> points;
    points.reserve(rows);
    for (int n = 0; n < rows; ++n)
        points.append(ChartPoint(start + 1000.0 * n, n == row ? peak : 150.0 + 0.01 * (n % 7)));
    return points;
}

TEST(ChartCurveTest, AMillionRowsKeepTheirPeaksAndRangesInABoundedCurve)
{
    constexpr int Rows = 1000000;
    const struct {
        int row;
        double mbar;
    } cases[] = {{0, 190.0}, {1, 20.0}, {500001, 190.0}, {777777, 20.0}, {Rows - 1, 190.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        ChartData every;
        every.curve = longSeries(Rows, c.row, c.mbar);
        ChartModel model;
        model.setData(every);
        const QList<ChartPoint> &kept = model.data().curve;
        EXPECT_LE(kept.size(), 4 * ChartCurve::ColumnBudget);
        EXPECT_TRUE(kept.contains(every.curve[c.row]));
        EXPECT_EQ(kept.first(), every.curve.first());
        EXPECT_EQ(kept.last(), every.curve.last());
        EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(),
                                   [](const ChartPoint &a, const ChartPoint &b) { return a.x() < b.x(); }));
        const ChartRanges keptRanges = model.data().ranges(), everyRanges = every.ranges();
        EXPECT_EQ(keptRanges.timeFrom, everyRanges.timeFrom);
        EXPECT_EQ(keptRanges.timeTo, everyRanges.timeTo);
        EXPECT_EQ(keptRanges.mbarFrom, everyRanges.mbarFrom);
        EXPECT_EQ(keptRanges.mbarTo, everyRanges.mbarTo);
    }
}

// Four times the column budget and one point more, a millisecond apart: the curve is coarsened until
// its columns fit the budget and keeps at most four points per column, its extremes among them.
TEST(ChartCurveTest, TheColumnBudgetIsExact)
{
    const double start = double(at("10:00:00").toMSecsSinceEpoch());
    const double values[] = {100.0, 90.0, 110.0, 100.0};
    constexpr int Points = 4 * ChartCurve::ColumnBudget + 1;
    ChartCurve curve;
    for (int n = 0; n < Points; ++n)
        curve.append(ChartPoint(start + n, values[n % 4]));
    const QList<QPointF> kept = curve.points();
    EXPECT_LE(kept.size(), 4 * ChartCurve::ColumnBudget);
    EXPECT_EQ(kept.first(), ChartPoint(start, 100.0));
    EXPECT_EQ(kept.last(), ChartPoint(start + Points - 1, 100.0));
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](const QPointF &p) { return p.y() == 90.0; }));
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](const QPointF &p) { return p.y() == 110.0; }));
}

// The live chart takes its points one by one, the rebuilt one all at once and the reopened window
// the rebuilt points again: each keeps the same.
TEST(ChartCurveTest, WhatIsKeptDoesNotDependOnHowThePointsCame)
{
    const QList<ChartPoint> every = longSeries(100000, 31415, 190.0);
    ChartCurve oneByOne;
    for (const ChartPoint &point : every)
        oneByOne.append(point);
    ChartModel batch;
    QList<QPair<QDateTime, double>> timed;
    for (const ChartPoint &point : every)
        timed.append({QDateTime::fromMSecsSinceEpoch(qint64(point.x())), point.y()});
    batch.appendPoints(timed);
    ChartModel again;
    again.setData(batch.data());

    EXPECT_LT(oneByOne.points().size(), every.size() / 4);
    EXPECT_EQ(batch.data().curve, oneByOne.points());
    EXPECT_EQ(again.data().curve, oneByOne.points());
}

TEST(ChartViewTest, TheLiveViewFollowsTheModelWithTheSameRanges)
{
    ChartModel model;
    LiveChartView view(&model);
    view.resize(900, 420);
    feedRun(model);
    const ChartRanges r = model.data().ranges();
    EXPECT_EQ(view.timeAxis()->min().toMSecsSinceEpoch(), r.timeFrom);
    EXPECT_EQ(view.timeAxis()->max().toMSecsSinceEpoch(), r.timeTo);
    EXPECT_EQ(view.timeAxis()->tickCount(), r.timeTickCount());
    EXPECT_DOUBLE_EQ(view.pressureAxis()->min(), r.mbarFrom);
    EXPECT_DOUBLE_EQ(view.pressureAxis()->max(), r.mbarTo);
    EXPECT_EQ(view.curveSeries()->count(), 1201);
    EXPECT_EQ(view.limitSeries()->count(), 2);
    EXPECT_EQ(view.timeAxis()->titleText(), QStringLiteral("Zeit"));
    EXPECT_EQ(view.pressureAxis()->titleText(), QStringLiteral("Druck (mbar)"));

    model.setPressureAxis({false, true, 0.0, 0.0});
    EXPECT_DOUBLE_EQ(view.pressureAxis()->min(), 0.0);
    model.clear();
    EXPECT_EQ(view.curveSeries()->count(), 0);
}

TEST(ChartViewTest, ThePainterKeepsTheCurveEndsJustInsideThePlot)
{
    ChartModel model;
    model.appendPoint(at("10:00:00"), 10.0);
    model.appendPoint(at("10:10:00"), 20.0);
    const QSize canvas(1083, 527);
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ChartPainter::paint(painter, model.data(), QSizeF(canvas));
    painter.end();

    const QRectF plot = ChartPainter::plotRect(QSizeF(canvas));
    auto isCurve = [&](QPointF p) {
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                if (image.pixelColor(p.toPoint() + QPoint(dx, dy)).green() > 120 &&
                    image.pixelColor(p.toPoint() + QPoint(dx, dy)).red() < 80)
                    return true;
        return false;
    };
    // The time axis starts at the first point; the pressure axis reaches 3 % of the range past
    // the lowest and highest, so the line is not halved by the frame.
    const double margin = plot.height() * 0.03 / 1.06;
    EXPECT_TRUE(isCurve(plot.bottomLeft() + QPointF(2, -margin)));
    EXPECT_TRUE(isCurve(plot.topRight() + QPointF(-2, margin)));
    EXPECT_TRUE(isCurve(plot.center()));
    EXPECT_FALSE(isCurve(plot.bottomLeft() + QPointF(2, -1)));
    EXPECT_FALSE(isCurve(plot.topLeft() + QPointF(20, 20)));
}

// Four marks a few seconds apart, as a short run sets them, the first at the top of the range:
// on paper and on screen every label stands inside the plot, clear of the other labels and of
// every dot, its own included.
TEST(ChartViewTest, LabelsOfMarksSecondsApartNeitherOverlapNorLeaveThePlot)
{
    using namespace ChartTexts;
    ChartModel model;
    for (int s = 0; s <= 18; ++s)
        model.appendPoint(at("10:00:00").addSecs(s), 50.3 - 0.03 * s);
    const struct {
        ChartMarkRole role;
        const char *time;
    } marks[] = {{ChartMarkRole::RecordingStart, "10:00:00"},
                 {ChartMarkRole::SettlingStart, "10:00:03"},
                 {ChartMarkRole::TestStart, "10:00:06"},
                 {ChartMarkRole::TestEnd, "10:00:16"}};
    for (const auto &mark : marks) {
        const QDateTime time = at(mark.time);
        model.addMark(mark.role, time, 50.3 - 0.03 * at("10:00:00").secsTo(time), markCaption(mark.role),
                      QString::fromLatin1(mark.time));
    }
    model.setLimitLine({{at("10:00:06"), 49.9}, {at("10:00:16"), 49.9}});

    const auto expectClear = [](const QList<QRectF> &boxes, const QList<QPointF> &dots, const QRectF &plot,
                                double radius) {
        ASSERT_EQ(boxes.size(), dots.size());
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(plot.contains(boxes[i])) << boxes[i].top() << " " << plot.top();
            EXPECT_TRUE(plot.contains(QRectF(dots[i], QSizeF()).adjusted(-radius, -radius, radius, radius)));
            for (qsizetype j = 0; j < boxes.size(); ++j) {
                if (j != i) {
                    EXPECT_FALSE(boxes[i].intersects(boxes[j])) << j;
                }
                EXPECT_FALSE(boxes[i].intersects(QRectF(dots[j], QSizeF()).adjusted(-radius, -radius, radius, radius)))
                    << "dot " << j;
            }
        }
    };

    {
        SCOPED_TRACE("paper");
        const QSizeF canvas(1083, 527);
        const QRectF plot = ChartPainter::plotRect(canvas);
        const ChartRanges r = model.data().ranges();
        QList<QPointF> dots;
        for (const ChartMark &mark : model.data().marks)
            dots.append(
                {plot.left() + plot.width() * (mark.point.x() - double(r.timeFrom)) / double(r.timeTo - r.timeFrom),
                 plot.bottom() - plot.height() * (mark.point.y() - r.mbarFrom) / (r.mbarTo - r.mbarFrom)});
        expectClear(ChartPainter::captionBoxes(model.data(), canvas), dots, plot,
                    ChartPainter::markRadius(QFontMetricsF(ChartPainter::chartFont(canvas))));
    }
    {
        SCOPED_TRACE("screen");
        LiveChartView view(&model);
        view.resize(900, 420);
        view.show();
        QCoreApplication::processEvents();
        QList<QPointF> dots;
        for (const ChartMark &mark : model.data().marks)
            dots.append(view.chart()->mapToPosition(mark.point, view.curveSeries()));
        expectClear(view.captionBoxes(), dots, view.chart()->plotArea(),
                    ChartPainter::markRadius(QFontMetricsF(ChartPainter::chartFont(view.chart()->size()))));
    }
}

// A mark at the plot's left edge and one at its right edge: each caption box stays wholly inside
// the plot, however wide its text.
TEST(ChartViewTest, ACaptionAtThePlotsEdgeStaysInside)
{
    using namespace ChartTexts;
    ChartData data;
    data.marks = {{ChartMarkRole::RecordingStart, ChartPoint(), markCaption(ChartMarkRole::RecordingStart),
                   QStringLiteral("10:00:00")},
                  {ChartMarkRole::Abort, ChartPoint(), markCaption(ChartMarkRole::Abort), QStringLiteral("10:30:00")}};
    const QSizeF canvas(1083, 527);
    const QRectF plot = ChartPainter::plotRect(canvas);
    const QFontMetricsF metrics(ChartPainter::chartFont(canvas));
    for (const double y : {plot.top(), plot.center().y(), plot.bottom()}) {
        SCOPED_TRACE(y);
        const QList<QPointF> dots{QPointF(plot.left(), y), QPointF(plot.right(), y)};
        const QList<QRectF> boxes = ChartPainter::captionBoxes(data, dots, metrics, plot);
        ASSERT_EQ(boxes.size(), 2);
        for (const QRectF &box : boxes) {
            EXPECT_FALSE(box.isEmpty());
            EXPECT_TRUE(plot.contains(box)) << box.left() << " " << box.right() << " " << plot.right();
        }
        EXPECT_NEAR(boxes[0].left(), plot.left(), 1e-9);
        EXPECT_NEAR(boxes[1].right(), plot.right(), 1e-9);
    }
}

// The labels of the pressure axis, bottom to top, as the live view shows them.
QStringList shownPressureLabels(const LiveChartView &view)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
    const QRectF plot = view.chart()->plotArea();
    QList<QPair<double, QString>> labels;
    for (const QGraphicsItem *item : view.scene()->items()) {
        const auto *label = dynamic_cast<const QGraphicsTextItem *>(item);
        if (!label || !label->isVisible() || label->sceneBoundingRect().right() > plot.left())
            continue;
        if (const QString text = label->toPlainText(); number.match(text).hasMatch())
            labels.append({-label->sceneBoundingRect().center().y(), text});
    }
    std::sort(labels.begin(), labels.end());
    QStringList texts;
    for (const auto &[y, text] : labels)
        texts << text;
    return texts;
}

// The labels of the pressure axis, bottom to top, as the protocol prints them.
QStringList printedPressureLabels(const ChartData &data)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        ChartPainter::paint(painter, data, QSizeF(writer.width(), writer.height() / 2));
    }
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
    QStringList labels;
    for (const QString &word : pdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (number.match(word).hasMatch())
            labels.prepend(word);
    return labels;
}

// Each label of the pressure axis reads differently from the others, on screen and on paper, and
// none reads as a negative zero: an empty chart, whose pressures are still to come, too.
TEST(ChartViewTest, PressureLabelsReadDifferentlyAndNeverAsANegativeZero)
{
    ChartData flatWater;
    flatWater.curve = {ChartPoint(double(at("10:00:00").toMSecsSinceEpoch()), 150.0),
                       ChartPoint(double(at("10:05:00").toMSecsSinceEpoch()), 150.0)};
    ChartData flatVacuum = flatWater;
    flatVacuum.pressureAxis = RunChartRules::airPressureAxis(true);
    flatVacuum.pressureDecimals = 0;
    for (ChartPoint &point : flatVacuum.curve)
        point.setY(-0.4);
    ChartData emptyVacuum;
    emptyVacuum.pressureAxis = RunChartRules::airPressureAxis(true);
    emptyVacuum.pressureDecimals = 0;
    ChartData emptyPressure;
    emptyPressure.pressureAxis = RunChartRules::airPressureAxis(false);
    emptyPressure.pressureDecimals = 0;
    const struct {
        const char *chart;
        const ChartData &data;
        QStringList labels;
    } cases[] = {
        {"an empty vacuum chart", emptyVacuum, {"-1", "0"}},
        {"an empty air pressure chart", emptyPressure, {"0", "1"}},
        {"a vacuum curve just under zero", flatVacuum, {"0"}},
        {"a flat water curve", flatWater, {"150,0", "150,2", "150,4", "150,6", "150,8", "151,0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chart);
        ChartModel model;
        model.setData(c.data);
        LiveChartView view(&model);
        view.resize(900, 420);
        view.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(shownPressureLabels(view), c.labels);
        EXPECT_EQ(printedPressureLabels(c.data), c.labels);
    }
}

} // namespace
