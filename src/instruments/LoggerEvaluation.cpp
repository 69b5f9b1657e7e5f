#include "instruments/LoggerEvaluation.h"

#include "common/TestRun.h"
#include "common/TextForms.h"
#include "testrun/RunPolicy.h"

#include <QDateTime>
#include <cmath>

namespace LoggerEvaluation {

namespace {

// mbar x m² to units of 10 litres, and the (slightly different) factor of the allowed drop; the
// two constants are those the program has always used, and stored protocols depend on them.
constexpr double VolumeFactor = 1.0197442889;
constexpr double DropFactor = 1.01971442889;

// A log without any readable date still needs a day to place its times on.
const QDate NoDate{2000, 1, 1};

QString invalidTimeMessage(const QString &text)
{
    return QStringLiteral("'%1' ist keine gültige Uhrzeit").arg(text);
}

struct Stop {
    QString message;
};

double number(const QString &text)
{
    const std::optional<double> value = TextForms::parseNumber(text);
    if (!value)
        throw Stop{TextForms::invalidNumberMessage(text)};
    return *value;
}

QTime timeOfDay(const QString &text)
{
    const QTime time = TextForms::parseTime(text);
    if (!time.isValid())
        throw Stop{invalidTimeMessage(text)};
    return time;
}

double ms(const QDateTime &moment)
{
    return static_cast<double>(moment.toMSecsSinceEpoch());
}

ChartPoint point(const QDateTime &moment, double mbar)
{
    return {ms(moment), mbar};
}

// The log's rows on a time line. A row whose date cannot be read takes the day of its neighbour,
// moving on a day where its time of day goes back.
class Timeline {
public:
    void add(const QTime &time, const QString &dateText)
    {
        m_times.append(time);
        m_dates.append(TextForms::parseDate(dateText));
    }

    void settle()
    {
        const int count = int(m_times.size());
        int first = 0;
        while (first < count && !m_dates.at(first).isValid())
            ++first;
        if (first == count) {
            first = 0;
            if (count > 0)
                m_dates[0] = NoDate;
        }
        for (int i = first - 1; i >= 0; --i)
            m_dates[i] = m_dates.at(i + 1).addDays(m_times.at(i) > m_times.at(i + 1) ? -1 : 0);
        for (int i = first + 1; i < count; ++i) {
            if (!m_dates.at(i).isValid())
                m_dates[i] = m_dates.at(i - 1).addDays(m_times.at(i) < m_times.at(i - 1) ? 1 : 0);
        }
        for (int i = 0; i < count; ++i)
            m_moments.append(QDateTime(m_dates.at(i), m_times.at(i)));
        m_first = count > 0 ? m_dates.at(0) : NoDate;
    }

    QDateTime moment(const Pick &pick) const
    {
        const QTime time = timeOfDay(pick.time);
        if (pick.date.isValid())
            return QDateTime(pick.date, time);
        for (const QDateTime &row : m_moments) {
            if (row.time() == time)
                return row;
        }
        return QDateTime(m_first, time);
    }

    const QList<QDateTime> &moments() const { return m_moments; }

private:
    QList<QTime> m_times;
    QList<QDate> m_dates;
    QList<QDateTime> m_moments;
    QDate m_first = NoDate;
};

class Evaluation {
public:
    Evaluation(const Input &input, Result &result)
        : in(input)
        , out(result)
        , separator(input.kind == Kind::GI)
    {
    }

    void run()
    {
        out.disableSettlingList = separator;
        if (!preconditionsMet()) {
            setStartAndEndPressures();
            return;
        }
        out.ran = true;
        try {
            steps();
            setStartAndEndPressures();
        } catch (const Stop &stop) {
            out.error = stop.message;
        }
    }

private:
    bool preconditionsMet() const
    {
        if (in.recordingStart.time.isEmpty() || in.testStart.time.isEmpty() || in.testEnd.time.isEmpty())
            return false;
        return separator || !in.settlingStart.time.isEmpty();
    }

    void steps()
    {
        out.chart = ChartData{};
        drawCurve();
        drawMarks();
        const double p0 = number(in.testStart.mbar);
        const double p1 = number(in.testEnd.mbar);
        importPanel(QStringLiteral("PanelStartdruck"), TextForms::formatShortest(p0));
        importPanel(QStringLiteral("PanelEnddruck"), TextForms::formatShortest(p1));
        if (separator) {
            testWindow(QStringLiteral("PanelStartdruck"), TextForms::formatShortest(p0));
            testWindow(QStringLiteral("PanelEnddruck"), TextForms::formatShortest(p1));
        } else {
            const QString settling = TextForms::formatDuration(settlingStart.secsTo(testStart));
            testWindow(QStringLiteral("EditBeruhigungszeitIST"), settling);
            importPanel(QStringLiteral("PanelBeruhigungszeit"), settling);
        }
        waterLoss(p0, p1);
        limitAndRange(p0);
        verdict();
    }

    void drawCurve()
    {
        for (const LogRow &row : in.rows)
            timeline.add(timeOfDay(row.time), row.date);
        timeline.settle();
        for (int i = 0; i < in.rows.size(); ++i)
            out.chart->curve.append(point(timeline.moments().at(i), number(in.rows.at(i).mbar)));
    }

    void drawMarks()
    {
        recordingStart = timeline.moment(in.recordingStart);
        mark(ChartMarkRole::RecordingStart, recordingStart, number(in.recordingStart.mbar));
        testStart = timeline.moment(in.testStart);
        mark(ChartMarkRole::TestStart, testStart, number(in.testStart.mbar));
        if (!separator) {
            settlingStart = timeline.moment(in.settlingStart);
            mark(ChartMarkRole::SettlingStart, settlingStart, number(in.settlingStart.mbar));
        }
        testEnd = timeline.moment(in.testEnd);
        mark(ChartMarkRole::TestEnd, testEnd, number(in.testEnd.mbar));
    }

    void mark(ChartMarkRole role, const QDateTime &moment, double mbar)
    {
        out.chart->marks.append(
            {role, point(moment, mbar), ChartTexts::markCaption(role), TextForms::formatTime(moment.time())});
    }

    void waterLoss(double p0, double p1)
    {
        const double surface = number(in.testSurface);
        const double startVolume = p0 * VolumeFactor * surface;
        const double loss = (startVolume - p1 * VolumeFactor * surface) * 10.0;
        if (!std::isfinite(loss * 1000.0)) // also as millilitres
            throw Stop{QStringLiteral("Der Wasserverlust kann nicht berechnet werden")};
        out.startVolume = startVolume;
        out.waterLoss = loss;
        if (separator) {
            const QString millilitres = TextForms::formatFixed(loss * 1000.0, 0);
            importPanel(QStringLiteral("PanelDruckabfall"), millilitres);
            testWindow(QStringLiteral("PanelDruckabfall"), millilitres);
            testWindow(QStringLiteral("EditWasserverlustIST"), millilitres);
        } else {
            const QString litres = TextForms::formatFixed(loss, 2);
            importPanel(QStringLiteral("PanelDruckabfall"), litres);
            testWindow(QStringLiteral("EditWasserverlustIST"), litres);
        }
        // Without a surface or a start pressure there is no volume to lose: the allowed drop
        // would be a division by zero.
        if (surface == 0.0)
            throw Stop{
                QStringLiteral("Die Prüfoberfläche ist 0: der zulässige Druckabfall kann nicht berechnet werden")};
        if (p0 == 0.0)
            throw Stop{QStringLiteral("Der Startdruck ist 0: der zulässige Druckabfall kann nicht berechnet werden")};
        const double drop = (p0 * in.allowedLoss) / (p0 * DropFactor * surface);
        if (!std::isfinite(drop))
            throw Stop{QStringLiteral("Der zulässige Druckabfall kann nicht berechnet werden")};
        out.allowedDropMbar = drop;
    }

    void limitAndRange(double p0)
    {
        const double limit = p0 - *out.allowedDropMbar;
        out.chart->limitLine.append(point(testStart, limit));

        const double actual = static_cast<double>(testEnd.msecsTo(testStart)) / 86400000.0;
        out.testDurationActual = actual;
        const double end = ms(testEnd);
        const double actualMs = ms(testStart) - end;
        out.chart->rangePoints = {{end + 1.05 * (ms(recordingStart) - end), p0 + 1.0},
                                  {end - 0.1 * actualMs, p0 + 1.0}};

        testSeconds = std::abs(testEnd.secsTo(testStart));
        const QString duration = TextForms::formatDuration(testSeconds);
        testWindow(QStringLiteral("EditPrüfzeitIST"), duration);
        importPanel(QStringLiteral("PanelPrüfzeit"), duration);
        if (separator)
            testWindow(QStringLiteral("PanelPrüfzeit"), duration);

        out.chart->limitLine.append(point(testStart, limit));
        out.chart->limitLine.append(point(testStart.addSecs(testSeconds), limit));
    }

    void verdict()
    {
        if (testSeconds > TextForms::dayFractionToSeconds(in.plannedTestTime)) {
            // The loss as computed, not as shown: 0.5049 l are shown as 0,50 and are more than 0.50.
            const bool failed = !RunText::atMost(*out.waterLoss, in.allowedLoss * 10.0);
            const QString text = failed ? QStringLiteral("nicht bestanden!") : QStringLiteral("bestanden!");
            importPanel(QStringLiteral("PanelPrüfergebnis"), text, NormalText);
            testWindow(QStringLiteral("LabelPrüfergebnis"), text, failed ? VerdictRed : VerdictGreen);
            out.testPassed = !failed;
        } else {
            // A test that is too short is never passed, whatever an earlier pick had found.
            importPanel(QStringLiteral("PanelPrüfergebnis"), QStringLiteral("Prüfzeit !"), VerdictRed);
            testWindow(QStringLiteral("LabelPrüfergebnis"), QString());
            out.testPassed = false;
        }
    }

    void setStartAndEndPressures()
    {
        testWindow(QStringLiteral("EditStartdruck"), in.testStart.mbar);
        testWindow(QStringLiteral("EditEnddruck"), in.testEnd.mbar);
    }

    void importPanel(const QString &name, const QString &text, const QColor &colour = {})
    {
        out.importWindow.append({name, text, colour});
    }

    void testWindow(const QString &name, const QString &text, const QColor &colour = {})
    {
        out.testWindow.append({name, text, colour});
    }

    const Input &in;
    Result &out;
    const bool separator;
    Timeline timeline;
    QDateTime recordingStart;
    QDateTime settlingStart;
    QDateTime testStart;
    QDateTime testEnd;
    qint64 testSeconds = 0;
};

} // namespace

std::optional<Kind> kindFromText(const QString &text)
{
    if (text == QLatin1String("Wasser"))
        return Kind::Wasser;
    if (text == QLatin1String("KKA"))
        return Kind::KKA;
    if (text == QLatin1String("GI"))
        return Kind::GI;
    return std::nullopt;
}

void Result::applyTo(TTestRunState &run) const
{
    TProbeRun &probe = run.Probes[1];
    if (startVolume)
        probe.StartVolume = *startVolume;
    if (waterLoss)
        probe.WaterLoss = *waterLoss;
    if (allowedDropMbar)
        probe.AllowedDropMbar = *allowedDropMbar;
    if (testDurationActual)
        run.TestDurationActual = *testDurationActual;
    if (testPassed)
        probe.TestPassed = *testPassed;
}

QString Result::textOf(const QList<ControlText> &controls, const QString &name)
{
    QString text;
    for (const ControlText &control : controls) {
        if (control.name == name)
            text = control.text;
    }
    return text;
}

Result evaluate(const Input &input)
{
    Result result;
    Evaluation(input, result).run();
    return result;
}

} // namespace LoggerEvaluation
