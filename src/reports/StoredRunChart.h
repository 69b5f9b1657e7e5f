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

// What the archive does with a stored test it loads into the test window of its kind: reopens
// it there for viewing and correcting, or issues its protocol again from the hidden window.
enum class ArchiveUse { Reopen, Reissue };

// Told now and then while a series is read, often enough to keep a window responsive: `done` of
// its `total` rows are read.
using SeriesProgress = std::function<void(qint64 done, qint64 total)>;

// Rebuilds the chart of a stored test from `record` (every column of its row of WasserPrufung,
// KKAPrufung, GIPrufung or RohrPrufung) and the rows of its measurement series (Messdaten_TableName,
// for air Messdateiname) in `series`: the curve through the rows of the series (read in one pass
// and kept as the live chart keeps it, so a series of any length takes little memory), the marks
// of the recording start, settling start, test start and test end or abort with their captions,
// the limit line, the invisible range points and the pressure axis.
//
// A water-based test's limit line lies `allowedDropMbar` (what the loader recomputed or the record
// kept) under the test start pressure, from the test start over the stored actual test time (the
// separator's: to the test end), also for a separator test with refilling. Its range points lie
// over the test start pressure (RunChartRules::storedRange, a separator's storedSeparatorRange, whose
// second point `use` lifts); the separator's axis is fixed 0.2 mbar around start and end pressure.
// The row of one probe of a multi-probe run (its series named "..._Sonde<n>") is a test of its own
// and is drawn as a single test is.
//
// An air test's limit line is its pumping target from the recording start to the test start, then
// its allowed pressure to the test end; its two range points lie 10 mbar over (vacuum: under) the
// test start pressure, a twentieth of the recording before its start and a tenth of the stored
// actual test time before the end. `allowedDropMbar` is not used.
//
// A mark whose time or pressure was never taken (a test aborted before its settling) is left out.
// Nothing is returned, with the reason in German in `error`, when a stored time or pressure cannot
// be read, or when the series is missing or cannot be read: a name that is not of the generated
// form (MeasurementSeries::isValidTableName) is never read and counts as missing. A joint series
// has no chart of its own: its protocol draws each joint from the stored joints.
std::optional<ChartData> RebuildRunChart(StoredRunKind kind, ArchiveUse use, const QSqlRecord &record,
                                         const QSqlDatabase &series, double allowedDropMbar, QString *error = nullptr,
                                         const SeriesProgress &progress = {});

// The actual test time of a stored water-based test in seconds. Its start and end times are cut to
// whole seconds, so their `span` may lie a second off what the run counted; the stored actual time
// `counted` (read by TextForms::parseStoredDuration) holds the count. Records written before the
// minutes went on past 59 lack its whole hours ("42:00" for 1 h 42 min): the span gives them.
// Nothing when `counted` is no time or the span is negative; any span gives a count, none overflows.
std::optional<qint64> StoredActualTestSeconds(const QString &counted, qint64 span);
