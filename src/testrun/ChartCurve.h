#pragma once

#include <QList>
#include <QPointF>
#include <vector>

// The measured curve of a chart in a fixed budget, however long the run. Time is cut into at most
// ColumnBudget columns of equal width (a power of two of milliseconds, doubled whenever the curve
// outgrows the budget), and each column keeps its first, last, lowest and highest point: no peak
// is lost, the axes' ranges stay those of every point, and the line through what is kept looks
// like the line through every point on any chart narrower than the columns. A column holding two
// points or fewer keeps them all, so a short run keeps its every point.
//
// For points in time order, what is kept depends only on the points, not on how they were handed
// over: the kept points fed again keep them all, so a live chart and the chart rebuilt from the
// run's stored rows keep the same.
class ChartCurve {
public:
    // More columns than a chart has pixel columns on any screen or sheet; a run of an hour at a
    // reading a second still keeps every point.
    static constexpr int ColumnBudget = 4096;

    // x is the moment in milliseconds since the epoch, y the pressure. A point that is not
    // finite, or lies beyond any moment of a run, is not drawn and is left out.
    void append(const QPointF &point);
    void clear();
    // The kept points in the order they were appended.
    QList<QPointF> points() const;

private:
    struct Kept {
        QPointF point;
        quint64 order = 0;
    };
    // First, last, lowest and highest point of one column; a point may hold several of the roles.
    struct Column {
        bool used = false;
        Kept first, last, low, high;
        void take(const Kept &kept);
        void take(const Column &other);
    };

    qint64 columnOf(double x) const;
    void coarsen();

    std::vector<Column> m_columns; // consecutive columns, the first of them m_firstColumn
    qint64 m_firstColumn = 0;      // index of m_columns[0] counted from the epoch in columns of m_width
    double m_width = 1.0;          // ms
    quint64 m_appended = 0;
};
