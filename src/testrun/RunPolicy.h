#pragma once

#include "common/OneBased.h"
#include "testrun/RunOutcome.h"
#include "testrun/RunPorts.h"

#include <QString>
#include <optional>

// The three water-based tests share one run engine; what differs between them is gathered here.

enum class RunKind {
    Water,      // water pressure test of pipes and shafts
    SmallPlant, // small wastewater treatment plants
    Separator,  // separator systems and protective pipes
};

// What the window holds that a run reads, taken when the run starts.
struct RunInputs {
    // The test surface of object 1..4 in m² as typed (EditPrüfoberfläche, EditPrüfoberfläche2..4).
    OneBased<QString, 4> TestSurface;
    QString PlannedSettlingTime = QStringLiteral("00:05:00"); // caption of PanelBeruhigungszeit
    QString PlannedTestTime = QStringLiteral("00:30:00");     // caption of PanelPrüfzeit
    // Small plant: ComboMaterialSchacht on "Beton" shows readings with two decimals, else one.
    bool Concrete = false;
    // Allowed loss per m² of the standard (small plant; the abort shows the loss against it).
    double AllowedLossRate = 0.0;
    // Separator: ComboPrüfnorm index (6 measures a water column in mm), ComboMitNachfüllen on "Ja",
    // the allowed loss in ml as typed (EditZulWasserverlustML) and the smoothing level 0..4.
    int StandardIndex = 0;
    bool Refilling = false;
    QString RefillVolumeMl;
    int SmoothingLevel = 0; // the slider starts at "Glättung aus"
    // The test runs on probe 1 alone, however many probes were found (a water test of pipes
    // or of one shaft).
    bool SingleSource = false;
};

// Factors of the volume rule: p mbar over A m² holds p × VolumeFactor × A units of 10 litres. The
// allowed-drop line converts back with a slightly different constant; both are kept as they are
// so that lines and losses match the protocols already issued.
constexpr double VolumeFactor = 1.0197442889;
constexpr double DropFactor = 1.01971442889;
constexpr double WaterColumnFactor = 10.197162129779; // mm of water column per mbar
constexpr int SeparatorWaterColumnStandard = 6;

// The water above the reading `mbar` when a test starts: units of 10 litres over `surface` m², or
// mm of water column for the separator's water-column standard.
double startVolume(double mbar, double surface, bool waterColumn);

// The water loss a single separator run shows at the reading `mbar`, the test having started at
// `start` (startVolume()), with its colour in the live display. A rise beyond the tolerance shows as
// a loss of its size, in blue. The archive computes a stored test's loss with it again, as the
// stored column keeps only three decimals of units of 10 litres.
struct SeparatorLoss {
    double loss = 0.0;
    RunColour colour = RunColour::Green;
};
SeparatorLoss separatorLoss(double start, double mbar, double surface, double allowedLoss, bool waterColumn);

// The status line of a measuring page before its run has begun, and the one a single-source run
// leaves on it when its test ended or was aborted.
inline const QString RunPreparationStatus =
    QStringLiteral("Vorbereitungszeit, bitte Sonde aufstellen und eintauchen!");
inline const QString RunEndedStatus = QStringLiteral("Prüfung beendet.");
inline const QString RunAbortedStatus = QStringLiteral("Messung Abgebrochen !");

// A probe reading of a run: the smoothed value, which the next tick smooths on unrounded, and its
// text, the one form that is shown, stored and printed.
struct RunReading {
    double value = 0.0;
    QString text;
};

// Everything a kind fixes as a constant: texts, intervals, names.
struct RunPolicy {
    RunKind kind;
    QString singleGuardPanel;     // "Panel20" or "PanelDruckwächter"
    QString awaitSettleCaption;   // single-source run button while waiting for the settling
    QString recordingStatus;      // status line at the recording start (empty: unchanged)
    QString settlingStatus;       // status line during the settling
    bool settlingEndShowsBeendet; // a single-source settling panel shows "Beendet" when it has run out
    QString endMessage;           // message at the end of a single-source run
    QString endSound;             // sound at the end (empty: none)
    qint64 singleRowIntervalMs;   // 0: a row every tick; else only when more time has passed
    qint64 multiRowIntervalMs;
    QString deviceFailureMessage; // a source stopped answering: the run ends without a verdict
    QString multiEndMessage;      // empty: none
    QString multiTemperatureUnit;

    // A single-source reading from the probe: the new reading from the previous smoothed value
    // (none for the first reading of a run) and the raw value in mbar.
    RunReading singleReading(std::optional<double> previous, double rawMbar, const RunInputs &inputs) const;
    // The same for one probe of a multi-probe run.
    RunReading multiReading(std::optional<double> previous, double rawMbar) const;
    // The first line of the caption of an event mark on chart 0..4.
    QString markLabel(int chart, ChartRole role) const;
};

const RunPolicy &runPolicy(RunKind kind);

// Text forms a run uses besides those of TextForms.
namespace RunText {
// Water: the reading moves in steps of 0.01 mbar, cut toward zero, in its shortest form.
QString truncatedReading(double mbar);
// Whole hundredths of a value rounded to two decimals with halves going to the even neighbour.
qint64 hundredthsHalfEven(double value);
// Whether `value` is at most `limit`. Only the noise of binary fractions (a part in 10^12) is
// allowed for, so that 0.4 computed one way is not above 0.4 computed another; a value that is
// not a number is never within.
bool atMost(double value, double limit);
// A probe value in bar as the KELLER bus delivers it (single precision), in mbar: the shortest
// decimal that the float stands for, so that 0.11 bar (0.10999999940... as a float) gives
// 110 mbar and not 109.99999940...
double probeMbar(double bar);
} // namespace RunText
