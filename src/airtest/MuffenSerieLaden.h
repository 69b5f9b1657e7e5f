#pragma once

#include "reports/StoredRunChart.h"
#include "testrun/MuffenSerie.h"
#include "testrun/RunOutcome.h"
#include "testrun/RunPorts.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace MuffenSerie {

// Loads joint `nummer` of `key` into AirRun and TestRun, draws its series from `series` into
// chart 0 and returns the texts of the selection window (names with "MuffenAuswahlenForm." in
// front) and of the air window's result panels and fields. `tolerance` is the allowed drop of
// the test (EditToleranzZulässig). Nothing (with the reason) when no such joint can be read.
// The series is read in one pass into a bounded curve, as the joint protocol draws it; `progress`
// is told now and then while it is read.
std::optional<RunView> loadJoint(const QSqlDatabase &db, const QSqlDatabase &series, const QString &key,
                                 const QString &nummer, double tolerance, RunChartSink &chart, QString *error,
                                 const SeriesProgress &progress = {});

} // namespace MuffenSerie
