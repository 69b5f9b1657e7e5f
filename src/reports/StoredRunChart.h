#pragma once

#include "testrun/ChartModel.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <optional>

// The kinds of stored test whose chart is rebuilt; an air test is a pressure or a vacuum test by
// its standard (the caller knows the standards: TLuftPruefnorm::istVakuum of its Prufnorm).
enum class StoredRunKind { Water, SmallPlant, Separator, AirPressure, AirVacuum };

// Told now and then while a series is read, often enough to keep a window responsive: `done` of
// its `total` rows are read.
using SeriesProgress = std::function<void(qint64 done, qint64 total)>;

// Rebuilds the chart the technician saw at the end of a stored test from `record` (every column
// of its row of WasserPrufung, KKAPrufung, GIPrufung or RohrPrufung) and the rows of its
// measurement series (Messdaten_TableName, for air Messdateiname) in `series`: the curve through
// the rows of the series (read in one pass and kept as the live chart keeps it, so a series of
// any length takes little memory), the marks of the recording start, settling start, test start and test
// end or abort with their captions, the limit line, the invisible range points and the pressure
// axis, each placed as the run placed it, but for three rules of a test shown again: a water or
// small-plant chart's range points lie one mbar over the test start pressure, not the end
// pressure, and its limit line ends after the stored actual test time; the single separator
// chart's axis keeps 0.2 mbar around start and end pressure also for a rise under 0.1 mbar. The
// row of one probe of a multi-probe run (its series named "..._Sonde<n>") gives the chart of
// that probe.
//
// A mark whose time or pressure was never taken (a test aborted before its settling) is left out.
// Nothing is returned, with the reason in German in `error`, when a stored time or pressure cannot
// be read, or when the series is missing or cannot be read: a name that is not of the generated
// form (MeasurementSeries::isValidTableName) is never read and counts as missing. A joint series
// has no chart of its own: its protocol draws each joint from the stored joints.
std::optional<ChartData> RebuildRunChart(StoredRunKind kind, const QSqlRecord &record, const QSqlDatabase &series,
                                         QString *error = nullptr, const SeriesProgress &progress = {});

// The actual test time of a stored water-based test in seconds. Its start and end times are cut to
// whole seconds, so their `span` may lie a second off what the run counted; the stored actual time
// `counted` (read by TextForms::parseStoredDuration) holds the count. Records written before the
// minutes went on past 59 lack its whole hours ("42:00" for 1 h 42 min): the span gives them.
// Nothing when `counted` is no time or the span is negative; any span gives a count, none overflows.
std::optional<qint64> StoredActualTestSeconds(const QString &counted, qint64 span);
