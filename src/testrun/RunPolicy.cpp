#include "testrun/RunPolicy.h"

#include "common/TextForms.h"

#include <charconv>
#include <cmath>

namespace RunText {

QString truncatedReading(double mbar)
{
    // The value went through its text form before it is cut; rounding the scaled value to a
    // millionth first keeps a reading such as 98.76 (stored as 98.7599999...) at 98.76.
    const double scaled = std::round(mbar * 100.0 * 1e6) / 1e6;
    return TextForms::formatShortest(std::trunc(scaled) / 100.0);
}

qint64 hundredthsHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double scaled = value * 100.0;
    const double lower = std::floor(scaled);
    const double fraction = scaled - lower;
    const double tolerance = std::max(1.0, std::fabs(scaled)) * 1e-9;
    double whole;
    if (std::fabs(fraction - 0.5) <= tolerance)
        whole = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    else
        whole = std::round(scaled);
    return static_cast<qint64>(whole);
}

bool atMost(double value, double limit)
{
    return value <= limit + std::fabs(limit) * 1e-12;
}

double probeMbar(double bar)
{
    const float delivered = static_cast<float>(bar);
    if (!std::isfinite(delivered))
        return bar * 1000.0;
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, delivered);
    double decimal = bar;
    if (written.ec == std::errc())
        std::from_chars(digits, written.ptr, decimal);
    return decimal * 1000.0;
}

} // namespace RunText

double startVolume(double mbar, double surface, bool waterColumn)
{
    return waterColumn ? mbar * WaterColumnFactor : mbar * VolumeFactor * surface;
}

SeparatorLoss separatorLoss(double start, double mbar, double surface, double allowedLoss, bool waterColumn)
{
    SeparatorLoss result;
    result.loss = start - startVolume(mbar, surface, waterColumn);
    double &loss = result.loss;
    if (waterColumn) {
        if (allowedLoss >= loss)
            result.colour = loss >= -0.2 ? RunColour::Green : RunColour::Blue;
        else
            result.colour = RunColour::Red;
    } else if (loss > allowedLoss + 0.0001) {
        result.colour = RunColour::Red;
    } else {
        result.colour = loss >= -0.0001 ? RunColour::Green : RunColour::Blue;
    }
    if (result.colour == RunColour::Blue)
        loss = std::fabs(loss);
    return result;
}

namespace {

double smoothed(std::optional<double> previous, double raw, double previousWeight)
{
    if (!previous)
        return raw;
    return (previousWeight * *previous + raw) / (previousWeight + 1.0);
}

RunPolicy makePolicy(RunKind kind)
{
    const QString failure = QStringLiteral("Messgerätefehler... Prüfung wurde abgebrochen abgebrochen...");
    switch (kind) {
    case RunKind::Water:
        return {kind,
                QStringLiteral("Panel20"),
                QStringLiteral("Beruhigung starten"),
                QString(),
                QStringLiteral("Beruhigungszeit läuft ..."),
                true,
                QStringLiteral("Prüfung beendet!"),
                QString(),
                0,
                3000,
                failure,
                QString(),
                QStringLiteral(" C°")};
    case RunKind::SmallPlant:
        return {kind,
                QStringLiteral("Panel20"),
                QStringLiteral("Beruhigung starten"),
                QString(),
                QStringLiteral("Beruhigungszeit läuft ..."),
                false,
                QStringLiteral("Prüfung beendet"),
                QString(),
                0,
                3000,
                failure,
                QStringLiteral("Prüfungen beendet!"),
                QStringLiteral(" C°")};
    case RunKind::Separator:
        break;
    }
    return {kind,
            QStringLiteral("PanelDruckwächter"),
            QStringLiteral("Stabilisier. starten"),
            QStringLiteral("Sonde eintauchen / Vorbereitung  ..."),
            QStringLiteral("Stabilisierungszeit läuft ..."),
            true,
            QStringLiteral("Prüfung beendet"),
            QStringLiteral("Windows-Hinweis.wav"),
            2000,
            2000,
            QStringLiteral("Messgerätefehler... Prüfung wurde abgebrochen ..."),
            QStringLiteral("Prüfung beendet"),
            QStringLiteral(" C°")};
}

} // namespace

// The smoothing goes on from the unrounded value of the previous tick: smoothing the rounded
// text would keep the reading where it is while the probe drifts slowly away, by up to the
// smoothing weight times half the last shown digit.
RunReading RunPolicy::singleReading(std::optional<double> previous, double rawMbar, const RunInputs &inputs) const
{
    switch (kind) {
    case RunKind::Water: {
        const double value = smoothed(previous, rawMbar, 3.0);
        return {value, RunText::truncatedReading(value)};
    }
    case RunKind::SmallPlant: {
        const double value = smoothed(previous, rawMbar, 7.0);
        return {value, TextForms::formatSignificant(value, 5, inputs.Concrete ? 2 : 1)};
    }
    case RunKind::Separator:
        break;
    }
    const int level = std::clamp(inputs.SmoothingLevel, 0, 4);
    const double value = level == 0 ? rawMbar : smoothed(previous, rawMbar, level + 1.0);
    return {value,
            TextForms::formatSignificant(value, 5, inputs.StandardIndex == SeparatorWaterColumnStandard ? 4 : 2)};
}

RunReading RunPolicy::multiReading(std::optional<double> previous, double rawMbar) const
{
    // The water and small-plant runs show each probe unsmoothed; the separator smooths every probe.
    const double value = kind == RunKind::Separator ? smoothed(previous, rawMbar, 3.0) : rawMbar;
    return {value, TextForms::formatReading(value)};
}

QString RunPolicy::markLabel(int chart, ChartRole role) const
{
    switch (role) {
    case ChartRole::RecordingStart:
        return QStringLiteral("Vorbereitung:");
    case ChartRole::SettlingStart:
        if (kind == RunKind::Separator && chart == 0)
            return QStringLiteral("Stabilisierung:");
        if (kind == RunKind::SmallPlant && chart == 3)
            return QStringLiteral("Beruhigung");
        return QStringLiteral("Beruhigung:");
    case ChartRole::TestStart:
        return kind == RunKind::Water && chart == 2 ? QStringLiteral("Start prüfung:")
                                                    : QStringLiteral("Start Prüfung:");
    case ChartRole::TestEnd:
        return QStringLiteral("Ende Prüfung:");
    case ChartRole::Abort:
        return QStringLiteral("Abgebrochen:");
    default:
        return QString();
    }
}

const RunPolicy &runPolicy(RunKind kind)
{
    static const RunPolicy water = makePolicy(RunKind::Water);
    static const RunPolicy smallPlant = makePolicy(RunKind::SmallPlant);
    static const RunPolicy separator = makePolicy(RunKind::Separator);
    switch (kind) {
    case RunKind::Water:
        return water;
    case RunKind::SmallPlant:
        return smallPlant;
    case RunKind::Separator:
        break;
    }
    return separator;
}
