#include "testrun/ChartPainter.h"

#include "common/TextForms.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

const QColor ChartPainter::CurveColour(0x00, 0xa0, 0x00);
const QColor ChartPainter::LimitColour(0xff, 0x00, 0x00);
const QColor ChartPainter::MarkColour(0xff, 0xff, 0x00);
const QColor ChartPainter::LabelBackground(0xff, 0xff, 0xe1);

namespace {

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

QList<QPointF> markDots(const ChartData &data, const Mapper &map)
{
    QList<QPointF> dots;
    for (const ChartMark &mark : data.marks)
        dots.append(map(mark.point));
    return dots;
}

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

QFont ChartPainter::chartFont(const QSizeF &canvas, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(textPixelSize(canvas));
    font.setBold(bold);
    return font;
}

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
    const ChartTicks ticks = pressureTicks(ranges.mbarFrom, ranges.mbarTo, data.pressureDecimals);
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
    // Time axis: a label at every round time of the range, as the live view places them.
    const int timeTicks = ranges.timeTickCount();
    for (int i = 0; i < timeTicks; ++i) {
        const double ms = double(ranges.timeFrom) + double(ranges.timeTo - ranges.timeFrom) * i / (timeTicks - 1);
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
    paintMarks(painter, data, markDots(data, map), plot);
    painter.restore();
}

double ChartPainter::markRadius(const QFontMetricsF &metrics)
{
    return metrics.height() * 0.3;
}

QList<QRectF> ChartPainter::captionBoxes(const ChartData &data, const QList<QPointF> &dots,
                                         const QFontMetricsF &metrics, const QRectF &frame)
{
    const double pad = metrics.height() * 0.25;
    const double gap = metrics.height(); // from a dot up or down to its own box
    const double radius = markRadius(metrics) + pad;
    QList<QRectF> dotAreas;
    for (const QPointF &dot : dots)
        dotAreas.append(QRectF(dot - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)));
    // A dot on the frame's edge (a fixed axis ending at its pressure) still counts as inside.
    const QRectF inside = frame.adjusted(-0.5, -0.5, 0.5, 0.5);

    QList<QRectF> boxes, placed;
    for (qsizetype i = 0; i < dots.size(); ++i) {
        const QPointF dot = dots[i];
        if (!inside.contains(dot)) {
            boxes.append(QRectF());
            continue;
        }
        const QSizeF size = metrics.size(0, data.marks.value(i).label()) + QSizeF(2 * pad, 2 * pad);
        const double left = qBound(frame.left(), dot.x() - size.width() / 2, frame.right() - size.width());
        const double highest = frame.top();
        const double lowest = frame.bottom() - size.height();
        const double wanted = dot.y() - gap - size.height();
        // The places worth trying: above and below the dot, at the frame's edges, and just clear
        // of each box and dot in the way; the free one nearest above the dot wins.
        QList<double> tops{wanted, dot.y() + gap, highest, lowest};
        for (const QRectF &other : placed)
            tops << other.top() - pad - size.height() << other.bottom() + pad;
        for (const QRectF &area : dotAreas)
            tops << area.top() - size.height() << area.bottom();
        const auto clashes = [&](const QRectF &box) {
            return std::any_of(placed.cbegin(), placed.cend(),
                               [&](const QRectF &other) {
                                   return box.intersects(other.adjusted(-pad / 2, -pad / 2, pad / 2, pad / 2));
                               }) ||
                   std::any_of(dotAreas.cbegin(), dotAreas.cend(),
                               [&](const QRectF &area) { return box.intersects(area); });
        };
        std::optional<QRectF> best;
        for (const double top : tops) {
            const QRectF box(QPointF(left, qBound(highest, top, lowest)), size);
            if (!clashes(box) && (!best || std::abs(box.top() - wanted) < std::abs(best->top() - wanted)))
                best = box;
        }
        // A chart too crowded to find a free place keeps the box above its dot.
        const QRectF box = best.value_or(QRectF(QPointF(left, qBound(highest, wanted, lowest)), size));
        placed.append(box);
        boxes.append(box);
    }
    return boxes;
}

QList<QRectF> ChartPainter::captionBoxes(const ChartData &data, const QSizeF &canvas)
{
    const QRectF plot = plotRect(canvas);
    return captionBoxes(data, markDots(data, Mapper(data.ranges(), plot)), QFontMetricsF(chartFont(canvas)), plot);
}

void ChartPainter::paintMarks(QPainter &painter, const ChartData &data, const QList<QPointF> &dots, const QRectF &frame)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QList<QRectF> boxes = captionBoxes(data, dots, metrics, frame);
    const double radius = markRadius(metrics);

    painter.save();
    painter.setPen(QPen(Qt::black, 1.0));
    // Leaders first: a box laid over another mark's leader hides it, never its own text.
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QRectF &box = boxes[i];
        if (!box.isEmpty())
            painter.drawLine(dots[i], QPointF(qBound(box.left(), dots[i].x(), box.right()),
                                              qBound(box.top(), dots[i].y(), box.bottom())));
    }
    painter.setBrush(LabelBackground);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (boxes[i].isEmpty())
            continue;
        painter.drawRect(boxes[i]);
        painter.drawText(boxes[i], Qt::AlignCenter, data.marks[i].label());
    }
    painter.setBrush(MarkColour);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (!boxes[i].isEmpty())
            painter.drawEllipse(dots[i], radius, radius);
    }
    painter.restore();
}
