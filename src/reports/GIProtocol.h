#pragma once

#include "common/SettingsOptions.h"
#include "reports/StoredRunChart.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class RecordFieldSource;
class ReportTemplate;

// The protocol of a separator inspection (GIReport) or of a protective-pipe test
// (MantelschutzrohrREPORT), filled from the separator window's fields and the run records.

// Standards of the separator window's "ComboPrüfnorm" with a protocol of their own shape.
inline constexpr int GIShaftStructureStandard = 5; // prints the construction data page
inline constexpr int GIProtectivePipeStandard = 6; // protective-pipe template

// The template of a single-test protocol under the chosen standard.
QString GIReportTemplateFor(int standardIndex);

// The measured-value page: about one reading per minute of test time.
struct GIMeasuredValues {
    QList<QMap<QString, QString>> rows; // fields "Nr", "Uhrzeit", "Messwert"
    QString error;                      // why the table stays empty; empty when nothing failed
    bool seriesLost = false;            // the series is missing or cannot be read
};

// Which of `rowCount` series rows print for a test of `totalMinutes` minutes: every S-th row from
// the first, S being rowCount / totalMinutes rounded half away from zero (at least 1). A short
// series (40 rows or fewer) or a test under two minutes prints none.
QList<int> GIMeasuredValuePositions(int rowCount, int totalMinutes);

// The rows of the series `table` from the first row taken at `testStart` ("hh:mm:ss"; from the
// first row when none was) for a test of `totalMinutes` (nothing when the test time could not be
// read). A name that is not a series table's gives an empty table and never reaches a statement.
// The series is read in one pass holding only the printed rows; `progress` is told now and then.
// A row at a printed position that holds no time or no reading gives its place to the next row
// that does. A series whose times run backwards (more than once past midnight) prints none, and
// `error` says so.
GIMeasuredValues GIMeasuredValuesOf(const QSqlDatabase &measurements, const QString &table, const QString &testStart,
                                    std::optional<int> totalMinutes, const SeriesProgress &progress = {});

// Whole minutes of an actual test time, "hh:nn:ss" or "mm:ss" (TextForms::parseStoredDuration;
// hours count); nothing when it is not a time.
std::optional<int> GITotalMinutes(const QString &actualTestTime);

struct GIProtocolInput {
    int probe = 0;      // 0: the single-test protocol; 1..4: the protocol of that probe
    QString testerText; // tester and qualification, looked up for this build
    TCompany company;   // "Auftragnehmer"
    QList<QMap<QString, QString>> measuredValues;
};

// Writes every memo of `report` (a fresh GIReport or MantelschutzrohrREPORT) from the window's
// fields, the run of probe 1 (or of probe n), the probe data and the settings, sets the
// visibility of the construction-data page and the rows of the measured-value page.
void FillGIReport(ReportTemplate &report, const RecordFieldSource &fields, const GIProtocolInput &input);
