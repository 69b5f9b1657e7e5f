#pragma once

#include "testrun/ChartModel.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSize>

class QFontMetricsF;
class QPainter;

// Draws a chart's data as vectors: the axes with their titles and labels over the ranges of
// ChartData::ranges(), the curve, the limit line and the marks with their two-line labels. The
// live view uses the same ranges, colours and mark labels, so screen and protocol agree.
class ChartPainter {
public:
    static const QColor CurveColour;
    static const QColor LimitColour;
    static const QColor MarkColour;
    static const QColor LabelBackground;

    // The plot area inside a canvas of `canvas` units (the rest holds the axis texts).
    static QRectF plotRect(const QSizeF &canvas);
    static void paint(QPainter &painter, const ChartData &data, const QSizeF &canvas);
    // The marks of `data` at `dots` (their places on the plot `frame`) with their labels, laid
    // out by captionBoxes in the painter's font.
    static void paintMarks(QPainter &painter, const ChartData &data, const QList<QPointF> &dots, const QRectF &frame);
    // The label box of each mark of `data` at `dots`, in a font of `metrics`: above its mark where
    // there is room, else below it, moved up or down clear of the boxes placed before and of every
    // mark's dot, and wholly inside `frame`. A mark outside the frame (off a fixed axis) is not
    // drawn and gets an empty box.
    static QList<QRectF> captionBoxes(const ChartData &data, const QList<QPointF> &dots,
                                      const QFontMetricsF &metrics, const QRectF &frame);
    // The label boxes of the marks of `data` as paint() lays them out on a canvas of `canvas` units.
    static QList<QRectF> captionBoxes(const ChartData &data, const QSizeF &canvas);
    // The radius of a mark's dot in a font of `metrics`.
    static double markRadius(const QFontMetricsF &metrics);
    // Pixel size of the texts of a chart on a canvas of `canvas` units.
    static int textPixelSize(const QSizeF &canvas);
    // The chart font for a canvas of `canvas` units.
    static QFont chartFont(const QSizeF &canvas, bool bold = false);
};
