#include "reports/StoredRunChart.h"

#include "common/TextForms.h"
#include "data/MeasurementSeries.h"
#include "reports/LuftReport.h"
#include "testrun/ChartCurve.h"
#include "testrun/ChartMarks.h"
#include "testrun/RunChartRules.h"
#include "testrun/RunPolicy.h"

#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using RunChartRules::TimedPoint;

// A moment of the run as the record keeps it: its time of day and the pressure then.
struct Moment {
    QDateTime at;
    double mbar = 0.0;
    QString timeText;
};

struct Failure {
    QString text;
};

// Rows read between two reports of the progress: a few milliseconds of reading.
constexpr qint64 ProgressRows = 2000;

ChartPoint point(const QDateTime &at, double mbar)
{
    return ChartPoint(double(at.toMSecsSinceEpoch()), mbar);
}

QList<ChartPoint> points(const QList<TimedPoint> &timed)
{
    QList<ChartPoint> result;
    for (const auto &[at, mbar] : timed)
        result.append(point(at, mbar));
    return result;
}

RunKind runKindOf(StoredRunKind kind)
{
    switch (kind) {
    case StoredRunKind::SmallPlant:
        return RunKind::SmallPlant;
    case StoredRunKind::Separator:
        return RunKind::Separator;
    default:
        return RunKind::Water;
    }
}

// The columns of one kind's record that hold the moments of its run.
struct MomentColumns {
    const char *time;
    const char *mbar;
};
struct RunColumns {
    MomentColumns recording, settling, testStart, testEnd;
    const char *table;
};

const RunColumns &columnsOf(StoredRunKind kind)
{
    static const RunColumns water{{"Start_Aufzeichnung", "Start_Mbar_Aufzeichnung"},
                                  {"Start_Beruhigungszeit", "Start_Mbar_Beruhigung"},
                                  {"Start_Prüfzeit", "Start_Mbar_Prufung"},
                                  {"Ende_Prüfzeit", "Ende_Mbar_Prufung"},
                                  "Messdaten_TableName"};
    static const RunColumns separator{{"Start_Aufzeichnung", "Mbar_Aufzeichnung"},
                                      {"Start_Beruhigungszeit", "Start_Mbar_Beruhigung"},
                                      {"Start_Prüfzeit", "Start_Mbar_Prufung"},
                                      {"Ende_Prüfzeit", "Ende_Mbar_Prufung"},
                                      "Messdaten_TableName"};
    static const RunColumns air{{"MessungVorbereitungsZeit", "VorbereitungMbar"},
                                {"BeruhigungSTARTZeit", "BeruhigungStartMbar"},
                                {"MessungStartZeit", "MbarSonde1Start"},
                                {"MessungEndZeit", "MbarSonde1End"},
                                "Messdateiname"};
    switch (kind) {
    case StoredRunKind::Separator:
        return separator;
    case StoredRunKind::AirPressure:
    case StoredRunKind::AirVacuum:
        return air;
    default:
        return water;
    }
}

class Rebuild {
public:
    Rebuild(StoredRunKind kind, ArchiveUse use, const QSqlRecord &record, double allowedDrop)
        : m_kind(kind)
        , m_use(use)
        , m_record(record)
        , m_columns(columnsOf(kind))
        , m_air(kind == StoredRunKind::AirPressure || kind == StoredRunKind::AirVacuum)
        , m_vacuum(kind == StoredRunKind::AirVacuum)
        , m_allowedDrop(allowedDrop)
    {
    }

    ChartData run(const QSqlDatabase &series, const SeriesProgress &progress)
    {
        curve(series, progress);
        m_recording = moment(m_columns.recording);
        m_settling = moment(m_columns.settling);
        m_testStart = moment(m_columns.testStart);
        m_testEnd = moment(m_columns.testEnd);
        m_aborted = TextForms::parseBoolText(text("PrufungAbgebrochen"));
        if (m_air)
            airChart();
        else
            waterChart();
        return m_data;
    }

private:
    QString text(const char *column) const { return m_record.value(QString::fromUtf8(column)).toString(); }

    double number(const QString &value, const char *column) const
    {
        const std::optional<double> parsed = TextForms::parseNumber(value);
        if (!parsed)
            throw Failure{QString::fromUtf8(column) + QStringLiteral(": ") + TextForms::invalidNumberMessage(value)};
        return *parsed;
    }
    // The run's day: that of its first row (the record's test date when the series is empty).
    void findDay(const QString &firstRowDate)
    {
        m_day = TextForms::parseDate(firstRowDate);
        if (!m_day.isValid())
            m_day = TextForms::parseDate(text("PrufDatum"));
        m_recordingTime = TextForms::parseTime(text(m_columns.recording.time));
    }

    // A time of day of this run; one earlier than the recording start lies after midnight.
    QDateTime at(const QTime &time) const
    {
        const QDateTime moment(m_day, time);
        return m_recordingTime.isValid() && time < m_recordingTime ? moment.addDays(1) : moment;
    }

    std::optional<Moment> moment(const MomentColumns &columns) const
    {
        const QString time = text(columns.time);
        const QString mbar = text(columns.mbar);
        if (time.trimmed().isEmpty() || mbar.trimmed().isEmpty())
            return std::nullopt;
        const QTime parsed = TextForms::parseTime(time);
        if (!parsed.isValid())
            throw Failure{QString::fromUtf8(columns.time) + QStringLiteral(": \"") + time +
                          QStringLiteral("\" ist keine gültige Zeit.")};
        return Moment{at(parsed), number(mbar, columns.mbar), time};
    }

    void curve(const QSqlDatabase &series, const SeriesProgress &progress)
    {
        const QString table = text(m_columns.table);
        // A name the series helper refuses reaches no statement: its series is as lost as one
        // whose table is gone.
        const QString owner = QStringLiteral("der Prüfung");
        if (!MeasurementSeries::isValidTableName(table))
            throw Failure{MeasurementSeries::lostSeriesText(table, owner)};
        MeasurementSeries::RowReader reader(series, table, false);
        MeasurementSeries::Row row;
        ChartCurve curve;
        qint64 done = 0;
        while (reader.next(row)) {
            if (done == 0)
                findDay(row.Datum);
            const QTime time = TextForms::parseTime(row.Uhrzeit);
            const std::optional<double> mbar = TextForms::parseNumber(row.Messwert);
            if (time.isValid() && mbar)
                curve.append(ChartPoint(rowMoment(row.Datum, time), *mbar));
            if (++done % ProgressRows == 0 && progress)
                progress(done, reader.count());
        }
        if (!reader.error().isEmpty())
            throw Failure{MeasurementSeries::lostSeriesText(table, owner, reader.error())};
        if (done == 0)
            findDay(QString());
        m_data.curve = curve.points();
    }

    // The moment of a row in ms since the epoch. A row nearly always shares its date and hour
    // with the row before, and local time moves its offset on the hour: each date and hour is
    // converted to local time once, as a conversion costs more than reading a row.
    double rowMoment(const QString &dateText, const QTime &time)
    {
        if (!m_rowDate.isValid() || dateText != m_rowDateText) {
            m_rowDateText = dateText;
            const QDate date = TextForms::parseDate(dateText);
            m_rowDate = date.isValid() ? date : m_day;
            m_rowHour = -1;
            if (!m_rowDate.isValid())
                return double(QDateTime(m_rowDate, time).toMSecsSinceEpoch());
        }
        if (time.hour() != m_rowHour) {
            m_rowHour = time.hour();
            m_rowHourMs = QDateTime(m_rowDate, QTime(m_rowHour, 0)).toMSecsSinceEpoch();
        }
        return double(m_rowHourMs + time.msecsSinceStartOfDay() - qint64(m_rowHour) * 3600000);
    }

    void mark(ChartMarkRole role, const std::optional<Moment> &moment, const QString &caption)
    {
        if (moment)
            m_data.marks.append({role, point(moment->at, moment->mbar), caption, moment->timeText});
    }

    qint64 testMs() const { return m_testStart && m_testEnd ? m_testStart->at.msecsTo(m_testEnd->at) : 0; }

    void waterChart()
    {
        // A probe's record of a multi-probe run is a test of its own: it is drawn as a single
        // test's chart, with the single chart's captions.
        const RunPolicy &policy = runPolicy(runKindOf(m_kind));
        const auto caption = [&](ChartRole role) { return policy.markLabel(0, role); };
        const bool separator = m_kind == StoredRunKind::Separator;
        // A moment never taken has no mark: the separator's probes have no settling, for instance.
        mark(ChartMarkRole::RecordingStart, m_recording, caption(ChartRole::RecordingStart));
        mark(ChartMarkRole::SettlingStart, m_settling, caption(ChartRole::SettlingStart));
        mark(ChartMarkRole::TestStart, m_testStart, caption(ChartRole::TestStart));
        const ChartRole end = m_aborted ? ChartRole::Abort : ChartRole::TestEnd;
        mark(*markRole(end), m_testEnd, caption(end));
        if (!m_testEnd)
            return;

        // The lowest allowed pressure over the test phase, a test with refilling included.
        if (m_testStart) {
            const double level = m_testStart->mbar - m_allowedDrop;
            m_data.limitLine = {point(m_testStart->at, level), point(limitLineEnd(), level)};
        }

        // Over the test start pressure; a test without its start counts as one of no length at
        // its end pressure.
        const double pEnd = m_testEnd->mbar;
        const double pStart = m_testStart ? m_testStart->mbar : pEnd;
        const QDateTime start = m_testStart ? m_testStart->at : QDateTime();
        if (!separator) {
            m_data.rangePoints = points(RunChartRules::storedRange(recordingStart(), start, m_testEnd->at, pStart));
            return;
        }
        // The protocol lifts the point after the end less than the reopened window does; the
        // separator's fixed axis leaves either out of sight.
        const double endLift = m_use == ArchiveUse::Reissue ? 1.0 : 2.0;
        m_data.rangePoints =
            points(RunChartRules::storedSeparatorRange(recordingStart(), start, m_testEnd->at, pStart, endLift));
        // The separator's chart ends on a fixed axis around start and end pressure.
        const auto [minimum, maximum] = RunChartRules::storedSeparatorAxis(pStart, pEnd);
        m_data.pressureAxis = {false, false, minimum, maximum};
    }

    // The separator's limit line ends at the test end; a water or small-plant one after the stored
    // actual test time. An older text kept minutes and seconds only, so the whole hours it lacks
    // come from the test's times; a text that is no time leaves the line ending at the test end.
    QDateTime limitLineEnd() const
    {
        const std::optional<qint64> stored = StoredActualTestSeconds(text("Prufzeit_Gesamt"), testMs() / 1000);
        if (m_kind == StoredRunKind::Separator || !stored)
            return m_testEnd->at;
        return m_testStart->at.addSecs(*stored);
    }

    QDateTime recordingStart() const { return m_recording ? m_recording->at : QDateTime(); }

    void airChart()
    {
        const auto caption = [](ChartMarkRole role) { return LuftMarkCaption(role); };
        mark(ChartMarkRole::RecordingStart, m_recording, caption(ChartMarkRole::RecordingStart));
        mark(ChartMarkRole::SettlingStart, m_settling, caption(ChartMarkRole::SettlingStart));
        mark(ChartMarkRole::TestStart, m_testStart, caption(ChartMarkRole::TestStart));
        const ChartMarkRole end = m_aborted ? ChartMarkRole::Abort : ChartMarkRole::TestEnd;
        mark(end, m_testEnd, caption(end));

        m_data.pressureAxis = RunChartRules::airPressureAxis(m_vacuum);
        m_data.pressureDecimals = RunChartRules::AirPressureDecimals;
        if (!m_recording || !m_testEnd)
            return;

        const double testPressure = number(text("PrufdruckSOLL"), "PrufdruckSOLL");
        const double tolerance = std::fabs(number(text("DruckabfallSOLL"), "DruckabfallSOLL"));
        const double target = RunChartRules::airPumpingTarget(testPressure, m_vacuum);
        const double start = m_testStart ? m_testStart->mbar : m_testEnd->mbar;

        // The pumping target up to the test start, then the allowed pressure up to the test end.
        if (m_testStart) {
            const double allowed = RunChartRules::airAllowedPressure(start, tolerance, m_vacuum);
            m_data.limitLine = {point(m_recording->at, target), point(m_testStart->at, target),
                                point(m_testStart->at, allowed), point(m_testEnd->at, allowed)};
        } else {
            m_data.limitLine = {point(m_recording->at, target), point(m_testEnd->at, target)};
        }
        // The stored actual test time; without one, the test's span.
        const std::optional<qint64> stored = TextForms::parseStoredDuration(text("PrufzeitIST"));
        const qint64 storedMs = stored ? *stored * 1000 : testMs();
        m_data.rangePoints =
            points(RunChartRules::storedAirRange(m_recording->at, m_testEnd->at, storedMs, start, m_vacuum));
    }

    StoredRunKind m_kind;
    ArchiveUse m_use;
    const QSqlRecord &m_record;
    const RunColumns &m_columns;
    bool m_air;
    bool m_vacuum;
    double m_allowedDrop = 0.0;
    QDate m_day;
    QTime m_recordingTime;
    QString m_rowDateText;
    QDate m_rowDate;
    int m_rowHour = -1;
    qint64 m_rowHourMs = 0;
    std::optional<Moment> m_recording, m_settling, m_testStart, m_testEnd;
    bool m_aborted = false;
    ChartData m_data;
};

} // namespace

std::optional<qint64> StoredActualTestSeconds(const QString &counted, qint64 span)
{
    const std::optional<qint64> stored = TextForms::parseStoredDuration(counted);
    if (!stored || span < 0)
        return std::nullopt;
    // The hours the text may lack: the whole hours nearest to what the span has beyond it. Both
    // are counts of at most a qint64, so neither the difference nor the rounding may overflow.
    constexpr qint64 Hour = 3600;
    const qint64 beyond = span - *stored;
    if (beyond <= 0)
        return *stored;
    qint64 hours = beyond / Hour + (beyond % Hour >= Hour / 2 ? 1 : 0);
    if (hours > (std::numeric_limits<qint64>::max() - *stored) / Hour)
        --hours; // the nearer hour lies past the largest count: the one before it
    return *stored + hours * Hour;
}

std::optional<ChartData> RebuildRunChart(StoredRunKind kind, ArchiveUse use, const QSqlRecord &record,
                                         const QSqlDatabase &series, double allowedDropMbar, QString *error,
                                         const SeriesProgress &progress)
{
    try {
        return Rebuild(kind, use, record, allowedDropMbar).run(series, progress);
    } catch (const Failure &failure) {
        if (error)
            *error = failure.text;
        return std::nullopt;
    }
}
