#pragma once

#include "reports/ReportTemplate.h"
#include "testrun/ChartPainter.h"

#include <QSize>
#include <utility>

// A chart frozen as it stood when a protocol was prepared, drawn into the protocol as vectors.
class ChartDrawing : public VectorDrawing {
public:
    ChartDrawing(ChartData data, QSize canvas)
        : m_data(std::move(data))
        , m_canvas(canvas)
    {
    }
    QSizeF canvasSize() const override { return QSizeF(m_canvas); }
    void paint(QPainter &painter) const override { ChartPainter::paint(painter, m_data, canvasSize()); }
    const ChartData &data() const { return m_data; }

private:
    ChartData m_data;
    QSize m_canvas;
};
