#include "testwindows/RunAdapters.h"

#include "instruments/KellerBus.h"
#include "testrun/ChartMarks.h"
#include "testrun/ChartModel.h"

std::optional<double> KellerRunProbes::read(int address, int channel)
{
    if (!m_bus || !m_bus->isOpen())
        return std::nullopt;
    float value = 0;
    quint8 state = 0;
    if (m_bus->F73(address, channel, value, state) != KellerBus::Ok)
        return std::nullopt;
    return value;
}

ChartModelRunSink::ChartModelRunSink(const QList<ChartModel *> &charts)
    : m_charts(charts)
    , m_limit(charts.size())
    , m_range(charts.size())
{
}

ChartModel *ChartModelRunSink::model(int chart) const
{
    return chart >= 0 && chart < m_charts.size() ? m_charts.at(chart) : nullptr;
}

void ChartModelRunSink::clearChart(int chart)
{
    if (ChartModel *m = model(chart)) {
        m->clear();
        m_limit[chart].clear();
        m_range[chart].clear();
    }
}

void ChartModelRunSink::clearSeries(int chart, ChartRole role)
{
    ChartModel *m = model(chart);
    if (!m)
        return;
    if (const std::optional<ChartMarkRole> mark = markRole(role)) {
        m->clearMarks(*mark);
    } else if (role == ChartRole::LimitLine) {
        m_limit[chart].clear();
        m->clearLimitLine();
    } else if (role == ChartRole::Range) {
        m_range[chart].clear();
        m->setRangePoints({});
    } else {
        ChartData data = m->data();
        data.curve.clear();
        m->setData(data);
    }
}

void ChartModelRunSink::appendPoint(int chart, ChartRole role, const QDateTime &at, double mbar)
{
    ChartModel *m = model(chart);
    if (!m)
        return;
    switch (role) {
    case ChartRole::Curve:
        m->appendPoint(at, mbar);
        break;
    case ChartRole::LimitLine:
        m_limit[chart].append({at, mbar});
        m->setLimitLine(m_limit[chart]);
        break;
    case ChartRole::Range:
        m_range[chart].append({at, mbar});
        m->setRangePoints(m_range[chart]);
        break;
    default:
        appendMark(chart, role, at, mbar, QString());
        break;
    }
}

void ChartModelRunSink::appendPoints(int chart, ChartRole role, const QList<QPair<QDateTime, double>> &points)
{
    ChartModel *m = model(chart);
    if (m && role == ChartRole::Curve)
        m->appendPoints(points);
    else
        RunChartSink::appendPoints(chart, role, points);
}

void ChartModelRunSink::appendMark(int chart, ChartRole role, const QDateTime &at, double mbar, const QString &caption)
{
    ChartModel *m = model(chart);
    const std::optional<ChartMarkRole> mark = markRole(role);
    if (!m || !mark)
        return;
    const qsizetype split = caption.indexOf(QStringLiteral("\r\n"));
    m->addMark(*mark, at, mbar, split < 0 ? caption : caption.left(split),
               split < 0 ? QString() : caption.mid(split + 2));
}

void ChartModelRunSink::setPressureRange(int chart, std::optional<double> minimum, std::optional<double> maximum)
{
    ChartModel *m = model(chart);
    if (!m)
        return;
    ChartAxisRule rule = m->data().pressureAxis;
    if (minimum) {
        rule.autoMinimum = false;
        rule.minimum = *minimum;
    }
    if (maximum) {
        rule.autoMaximum = false;
        rule.maximum = *maximum;
    }
    m->setPressureAxis(rule);
}
