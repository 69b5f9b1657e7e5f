#include "testrun/ChartPainter.h"

#include "common/TextForms.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

const QColor ChartPainter::CurveColour(0x00, 0xa0, 0x00);
const QColor ChartPainter::LimitColour(0xff, 0x00, 0x00);
const QColor ChartPainter::MarkColour(0xff, 0xff, 0x00);
const QColor ChartPainter::LabelBackground(0xff, 0xff, 0xe1);

namespace {

constexpr int TimeTicks = 5;

QFont chartFont(const QSizeF &canvas, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(ChartPainter::textPixelSize(canvas));
    font.setBold(bold);
    return font;
}

class Mapper {
public:
    Mapper(const ChartRanges &ranges, const QRectF &plot)
        : m_r(ranges)
        , m_plot(plot)
    {
    }
    QPointF operator()(const ChartPoint &p) const
    {
        const double fx = (p.x() - double(m_r.timeFrom)) / double(m_r.timeTo - m_r.timeFrom);
        const double fy = (p.y() - m_r.mbarFrom) / (m_r.mbarTo - m_r.mbarFrom);
        return QPointF(m_plot.left() + fx * m_plot.width(), m_plot.bottom() - fy * m_plot.height());
    }

private:
    ChartRanges m_r;
    QRectF m_plot;
};

void paintLine(QPainter &painter, const QList<ChartPoint> &points, const Mapper &map, const QColor &colour,
               double width)
{
    if (points.isEmpty())
        return;
    QPainterPath path(map(points.first()));
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(map(points[i]));
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace

int ChartPainter::textPixelSize(const QSizeF &canvas)
{
    return qMax(8, qRound(qMin(canvas.width() / 75.0, canvas.height() / 35.0)));
}

QRectF ChartPainter::plotRect(const QSizeF &canvas)
{
    const double text = textPixelSize(canvas);
    return QRectF(QPointF(text * 6.0, text * 1.2), QPointF(canvas.width() - text * 3.0, canvas.height() - text * 3.6));
}

void ChartPainter::paint(QPainter &painter, const ChartData &data, const QSizeF &canvas)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ChartRanges ranges = data.ranges();
    const QRectF plot = plotRect(canvas);
    const Mapper map(ranges, plot);
    const double text = textPixelSize(canvas);
    const QFont font = chartFont(canvas);
    painter.setFont(font);

    painter.fillRect(plot, Qt::white);
    QPen gridPen(QColor(0xc8, 0xc8, 0xc8), 1.0, Qt::DotLine);
    QPen axisPen(Qt::black, 1.0);

    // Pressure axis: nice steps, labels with the locale's decimal separator.
    const ChartTicks ticks = pressureTicks(ranges.mbarFrom, ranges.mbarTo);
    for (int i = 0; i < ticks.count; ++i) {
        const double value = ticks.first + i * ticks.step;
        const double y = map(ChartPoint(double(ranges.timeFrom), value)).y();
        painter.setPen(gridPen);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(axisPen);
        painter.drawLine(QPointF(plot.left() - text * 0.4, y), QPointF(plot.left(), y));
        painter.drawText(QRectF(0, y - text, plot.left() - text * 0.6, text * 2), Qt::AlignRight | Qt::AlignVCenter,
                         TextForms::formatFixed(value, data.pressureDecimals));
    }
    // Time axis: evenly spaced labels over the whole range, as the live view spaces them.
    for (int i = 0; i < TimeTicks; ++i) {
        const double ms = double(ranges.timeFrom) + double(ranges.timeTo - ranges.timeFrom) * i / (TimeTicks - 1);
        const double x = map(ChartPoint(ms, ranges.mbarFrom)).x();
        painter.setPen(gridPen);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(axisPen);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + text * 0.4));
        const QString label = QDateTime::fromMSecsSinceEpoch(qint64(ms)).toString(ChartTexts::TimeFormat);
        painter.drawText(QRectF(x - text * 5, plot.bottom() + text * 0.5, text * 10, text * 1.4), Qt::AlignCenter,
                         label);
    }
    painter.setPen(axisPen);
    painter.drawRect(plot);

    painter.setFont(chartFont(canvas, true));
    painter.drawText(QRectF(plot.left(), plot.bottom() + text * 2.0, plot.width(), text * 1.5), Qt::AlignCenter,
                     ChartTexts::TimeAxisTitle);
    painter.save();
    painter.translate(text * 0.2, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), text * 1.5), Qt::AlignCenter,
                     ChartTexts::PressureAxisTitle);
    painter.restore();
    painter.setFont(font);

    painter.save();
    painter.setClipRect(plot);
    paintLine(painter, data.limitLine, map, LimitColour, text * 0.2);
    paintLine(painter, data.curve, map, CurveColour, text * 0.2);
    painter.restore();
    for (const ChartMark &mark : data.marks)
        paintMark(painter, map(mark.point), mark.label(), QRectF(QPointF(), canvas));
    painter.restore();
}

void ChartPainter::paintMark(QPainter &painter, const QPointF &at, const QString &label, const QRectF &bounds)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double pad = metrics.height() * 0.25;
    const QSizeF textSize = metrics.size(0, label);
    QRectF box(QPointF(), textSize + QSizeF(2 * pad, 2 * pad));
    box.moveCenter(QPointF(at.x(), at.y() - metrics.height() * 1.2 - box.height() / 2));
    // Keep the label on the canvas; a mark near an edge shows its label beside the edge.
    if (box.left() < bounds.left())
        box.moveLeft(bounds.left());
    if (box.right() > bounds.right())
        box.moveRight(bounds.right());
    if (box.top() < bounds.top())
        box.moveTop(bounds.top());

    painter.save();
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawLine(at, QPointF(qBound(box.left(), at.x(), box.right()), box.bottom()));
    painter.setBrush(LabelBackground);
    painter.drawRect(box);
    painter.drawText(box, Qt::AlignCenter, label);
    const double radius = metrics.height() * 0.3;
    painter.setBrush(MarkColour);
    painter.drawEllipse(at, radius, radius);
    painter.restore();
}
