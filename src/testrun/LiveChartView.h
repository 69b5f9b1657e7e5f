#pragma once

#include "testrun/ChartModel.h"

#include <QtCharts/QChartView>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;
class ChartMarksItem;

// The live chart of a test window on Qt Charts. It follows its ChartModel and shows what the
// protocol's chart shows: the same ranges, colours, axis texts and mark labels.
class LiveChartView : public QChartView {
    Q_OBJECT
public:
    explicit LiveChartView(ChartModel *model, QWidget *parent = nullptr);

    ChartModel *model() const { return m_model; }
    QDateTimeAxis *timeAxis() const { return m_timeAxis; }
    QValueAxis *pressureAxis() const { return m_pressureAxis; }
    QLineSeries *curveSeries() const { return m_curve; }
    QLineSeries *limitSeries() const { return m_limit; }
    // The label boxes of the marks as drawn over the plot, in the chart's coordinates.
    QList<QRectF> captionBoxes() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void modelChanged();
    void applyFonts();

    ChartModel *m_model;
    QLineSeries *m_curve;
    QLineSeries *m_limit;
    QDateTimeAxis *m_timeAxis;
    QValueAxis *m_pressureAxis;
    ChartMarksItem *m_markLabels;
};
