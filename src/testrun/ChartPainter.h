#pragma once

#include "testrun/ChartModel.h"

#include <QColor>
#include <QRectF>
#include <QSize>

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
    // One mark: its circle at `at` and its label box above it, kept inside `bounds`.
    static void paintMark(QPainter &painter, const QPointF &at, const QString &label, const QRectF &bounds);
    // Pixel size of the texts of a chart on a canvas of `canvas` units.
    static int textPixelSize(const QSizeF &canvas);
};
