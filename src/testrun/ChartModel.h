#pragma once

#include "testrun/ChartCurve.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

// The event marks of a run chart, each a series of its own in the windows' charts.
enum class ChartMarkRole { RecordingStart, SettlingStart, TestStart, TestEnd, Abort };

// A point of a chart: x is the moment in milliseconds since the epoch, y the pressure in mbar.
using ChartPoint = QPointF;

struct ChartMark {
    ChartMarkRole role = ChartMarkRole::RecordingStart;
    ChartPoint point;
    QString caption;  // first line, e.g. "Start Prüfung:"
    QString timeText; // second line, e.g. "10:15:00"

    QString label() const { return caption + QLatin1Char('\n') + timeText; }
};

// How the pressure axis finds its range: each end either follows the points or is fixed.
struct ChartAxisRule {
    bool autoMinimum = true;
    bool autoMaximum = true;
    double minimum = 0.0;
    double maximum = 0.0;
};

struct ChartRanges {
    qint64 timeFrom = 0; // ms since the epoch
    qint64 timeTo = 0;
    qint64 timeStep = 0; // ms between the time axis's ticks, which stand at timeFrom, + step, ... timeTo
    double mbarFrom = 0.0;
    double mbarTo = 0.0;

    int timeTickCount() const { return timeStep > 0 ? int((timeTo - timeFrom) / timeStep) + 1 : 2; }
};

// Everything one chart shows, as a value: the live view draws it on screen, the protocol
// painter draws a copy taken when the protocol is prepared.
struct ChartData {
    QList<ChartPoint> curve;       // measured pressure (green), as a ChartCurve keeps it
    QList<ChartPoint> limitLine;   // "Mindestdruck" (red)
    QList<ChartPoint> rangePoints; // "Chart Erweitern": never drawn, they only widen the axes
    QList<ChartMark> marks;
    ChartAxisRule pressureAxis;
    int pressureDecimals = 1; // labels "0.0"; the air chart shows whole numbers

    // The ranges both views use: every point of every series (range points included) inside,
    // the pressure axis's fixed ends applied. An empty or flat range is widened so it can be drawn.
    // The automatic pressure ends and the time axis keep a margin, so that no mark or line at an
    // end of the range is cut by the plot's frame.
    // The time axis reaches out to round times of day (a whole number of 1, 2, 5, 10, 15 or 30
    // seconds or minutes, or of hours), so that its ticks name round times.
    ChartRanges ranges() const;
};

// The axis titles and time format the charts share.
namespace ChartTexts {
inline const QString TimeAxisTitle = QStringLiteral("Zeit");
inline const QString PressureAxisTitle = QStringLiteral("Druck (mbar)");
inline const QString TimeFormat = QStringLiteral("hh:mm:ss");
// The fixed first line of a mark. `probe` is 0 for the single chart and 1..4 for a probe's
// chart; probe 2's test-start mark is spelt "Start prüfung:" as the windows have always shown it.
QString markCaption(ChartMarkRole role, int probe = 0);
} // namespace ChartTexts

// Nice steps for the pressure axis's grid and labels, shared by screen and paper; labels with
// `decimals` decimals each read differently.
struct ChartTicks {
    double first = 0.0;
    double step = 1.0;
    int count = 0;
};
ChartTicks pressureTicks(double from, double to, int decimals, int maxTicks = 8);

// The chart of one run (or of one probe of a run). The run feeds it point by point; a live view
// follows `changed`, and a protocol takes data() when it is prepared. The curve is held as a
// ChartCurve, so a run of any length holds a bounded number of points.
class ChartModel : public QObject {
    Q_OBJECT
public:
    explicit ChartModel(QObject *parent = nullptr);

    const ChartData &data() const { return m_data; }

    void appendPoint(const QDateTime &time, double mbar);
    // Appends several points with one change: every change redraws the whole curve.
    void appendPoints(const QList<QPair<QDateTime, double>> &points);
    // Replaces the limit line by the line through `points`.
    void setLimitLine(const QList<QPair<QDateTime, double>> &points);
    void clearLimitLine();
    // Replaces the invisible range points.
    void setRangePoints(const QList<QPair<QDateTime, double>> &points);
    // Adds a mark; its label is `caption` and, on a second line, `timeText`.
    void addMark(ChartMarkRole role, const QDateTime &time, double mbar, const QString &caption,
                 const QString &timeText);
    void clearMarks(ChartMarkRole role);
    void setPressureAxis(const ChartAxisRule &rule);
    void setPressureDecimals(int decimals);
    // Empties every series (the axis rule stays).
    void clear();
    // Replaces everything at once (reloading a stored run); the curve is kept as appended points are.
    void setData(const ChartData &data);

signals:
    void changed();

private:
    void takeCurve();

    ChartData m_data;
    ChartCurve m_curve;
};
