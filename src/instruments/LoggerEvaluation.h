#pragma once

#include "testrun/ChartModel.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

struct TTestRunState;

// The evaluation of a water, small-plant or separator test from a log the measuring box
// recorded on its own: the same figures a live run ends with, computed from three rows the
// technician picks. It runs over plain values and returns every text and value it sets, so the
// import window and the opening test window only apply the result.
//
// Durations are measured on full date-times: a log that runs over midnight gives the right
// test time, and the chart's time axis runs on instead of jumping back.
namespace LoggerEvaluation {

enum class Kind { Wasser, KKA, GI };

// "Wasser", "KKA" or "GI", compared exactly; anything else runs no evaluation.
std::optional<Kind> kindFromText(const QString &text);

// A row of the log's series table as stored: `Uhrzeit`, `Messwert` (decimal comma), `Datum`.
struct LogRow {
    QString time;
    QString mbar;
    QString date;
};

// One moment of the log: its time and pressure texts as picked, and the date of its row when
// known (an invalid date: taken from the row of the same time, else from the first row).
struct Pick {
    QString time;
    QString mbar;
    QDate date;
};

struct Input {
    Kind kind = Kind::Wasser;
    QList<LogRow> rows;
    Pick recordingStart;
    Pick settlingStart;
    Pick testStart;
    Pick testEnd;
    QString testSurface;          // the test window's test surface in m², as typed
    double allowedLoss = 0.0;     // units of 10 litres
    double plannedTestTime = 0.0; // day fraction
};

// A text for one named control; an invalid colour leaves the control's colour as it is.
struct ControlText {
    QString name;
    QString text;
    QColor colour;
};

inline const QColor VerdictRed{0xFF, 0x00, 0x00};
inline const QColor VerdictGreen{0x00, 0x80, 0x00};
inline const QColor NormalText{0x00, 0x00, 0x00};

// What one evaluation sets, in the order it sets it. An evaluation that meets an unreadable or
// impossible input stops there: `error` says why, and only what was set before is present.
struct Result {
    bool ran = false;                  // false: the kind's preconditions were not met
    bool disableSettlingList = false;  // the separator does not use the settling start
    std::optional<ChartData> chart;    // replaces the whole chart when present
    QList<ControlText> importWindow;   // panels of the import window
    QList<ControlText> testWindow;     // controls of the opening test window
    std::optional<double> startVolume; // units of 10 litres
    std::optional<double> waterLoss;   // litres
    std::optional<double> allowedDropMbar;
    std::optional<double> testDurationActual; // day fraction, test start minus test end
    std::optional<bool> testPassed;
    QString error;

    // Writes the values that are present into the shared test state (probe slot 1).
    void applyTo(TTestRunState &run) const;
    // The text set for `name` in `controls`, empty when none was.
    static QString textOf(const QList<ControlText> &controls, const QString &name);
};

Result evaluate(const Input &input);

} // namespace LoggerEvaluation
