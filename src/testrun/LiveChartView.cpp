#include "testrun/LiveChartView.h"

#include "testrun/ChartPainter.h"

#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

// Draws the marks with their labels over the plot, exactly as the protocol painter draws them.
class ChartMarksItem : public QGraphicsItem {
public:
    ChartMarksItem(QChart *chart, QAbstractSeries *series, ChartModel *model)
        : QGraphicsItem(chart)
        , m_chart(chart)
        , m_series(series)
        , m_model(model)
    {
        setZValue(10);
    }

    QRectF boundingRect() const override { return m_chart->boundingRect(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setFont(font());
        ChartPainter::paintMarks(*painter, m_model->data(), dots(), m_chart->plotArea());
    }

    QList<QRectF> captionBoxes() const
    {
        return ChartPainter::captionBoxes(m_model->data(), dots(), QFontMetricsF(font()), m_chart->plotArea());
    }

    void refresh()
    {
        prepareGeometryChange();
        update();
    }

private:
    QFont font() const { return ChartPainter::chartFont(m_chart->size()); }
    QList<QPointF> dots() const
    {
        QList<QPointF> dots;
        for (const ChartMark &mark : m_model->data().marks)
            dots.append(m_chart->mapToPosition(mark.point, m_series));
        return dots;
    }

    QChart *m_chart;
    QAbstractSeries *m_series;
    ChartModel *m_model;
};

LiveChartView::LiveChartView(ChartModel *model, QWidget *parent)
    : QChartView(parent)
    , m_model(model)
    , m_curve(new QLineSeries)
    , m_limit(new QLineSeries)
    , m_timeAxis(new QDateTimeAxis)
    , m_pressureAxis(new QValueAxis)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundBrush(QColor(0xf0, 0xf0, 0xf0));
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    chart->setAnimationOptions(QChart::NoAnimation);

    m_limit->setName(QStringLiteral("Mindestdruck"));
    m_limit->setPen(QPen(ChartPainter::LimitColour, 2));
    m_curve->setPen(QPen(ChartPainter::CurveColour, 2));
    chart->addSeries(m_limit);
    chart->addSeries(m_curve);

    m_timeAxis->setFormat(ChartTexts::TimeFormat);
    m_timeAxis->setTitleText(ChartTexts::TimeAxisTitle);
    m_timeAxis->setTickCount(5);
    m_pressureAxis->setTitleText(ChartTexts::PressureAxisTitle);
    m_pressureAxis->setTickType(QValueAxis::TicksDynamic);
    chart->addAxis(m_timeAxis, Qt::AlignBottom);
    chart->addAxis(m_pressureAxis, Qt::AlignLeft);
    for (QLineSeries *series : {m_limit, m_curve}) {
        series->attachAxis(m_timeAxis);
        series->attachAxis(m_pressureAxis);
    }
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    m_markLabels = new ChartMarksItem(chart, m_curve, m_model);

    connect(m_model, &ChartModel::changed, this, &LiveChartView::modelChanged);
    connect(chart, &QChart::plotAreaChanged, this, [this] { m_markLabels->refresh(); });
    applyFonts();
    modelChanged();
}

QList<QRectF> LiveChartView::captionBoxes() const
{
    return m_markLabels->captionBoxes();
}

void LiveChartView::resizeEvent(QResizeEvent *event)
{
    // The texts grow with the chart as they do on paper; set before the chart lays itself out.
    applyFonts();
    QChartView::resizeEvent(event);
}

void LiveChartView::applyFonts()
{
    QFont font = ChartPainter::chartFont(QSizeF(size()));
    m_timeAxis->setLabelsFont(font);
    m_pressureAxis->setLabelsFont(font);
    font.setBold(true);
    m_timeAxis->setTitleFont(font);
    m_pressureAxis->setTitleFont(font);
}

void LiveChartView::modelChanged()
{
    const ChartData &data = m_model->data();
    m_curve->replace(data.curve);
    m_limit->replace(data.limitLine);
    const ChartRanges ranges = data.ranges();
    m_timeAxis->setRange(QDateTime::fromMSecsSinceEpoch(ranges.timeFrom),
                         QDateTime::fromMSecsSinceEpoch(ranges.timeTo));
    m_timeAxis->setTickCount(ranges.timeTickCount());
    // The axis makes its ticks at every change: a range that grows by much under the old, finer
    // interval (a batch of logged rows) would first make thousands. The coarser step goes first.
    const ChartTicks ticks = pressureTicks(ranges.mbarFrom, ranges.mbarTo, data.pressureDecimals);
    const bool coarser = ticks.step >= m_pressureAxis->tickInterval();
    if (!coarser)
        m_pressureAxis->setRange(ranges.mbarFrom, ranges.mbarTo);
    m_pressureAxis->setTickAnchor(ticks.first);
    m_pressureAxis->setTickInterval(ticks.step);
    if (coarser)
        m_pressureAxis->setRange(ranges.mbarFrom, ranges.mbarTo);
    m_pressureAxis->setLabelFormat(QStringLiteral("%.%1f").arg(data.pressureDecimals));
    m_markLabels->refresh();
}
