#include "testrun/FloatTaring.h"

#include "common/TextForms.h"

#include <algorithm>
#include <cmath>

void FloatTaring::reset()
{
    for (int i = 0; i < 3; ++i)
        m_running[i] = m_done[i] = false;
    m_slot = 1;
}

bool FloatTaring::ready() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_running[i] || m_done[i])
            return false;
    }
    return true;
}

std::optional<FloatTaring::Reading> FloatTaring::next() const
{
    if (!m_done[0])
        return Reading::H0;
    if (!m_done[1])
        return Reading::H1;
    if (!m_done[2])
        return Reading::H2;
    return std::nullopt;
}

bool FloatTaring::startReading(std::optional<double> diameterMm)
{
    if (!diameterMm)
        return false;
    m_diameter = static_cast<float>(*diameterMm) * 0.01f;
    const std::optional<Reading> due = next();
    if (!due || m_running[index(*due)])
        return true;
    m_slot = 1;
    m_running[index(*due)] = true;
    return true;
}

bool FloatTaring::collect(float value)
{
    m_window[m_slot - 1] = value;
    if (m_slot < 4) {
        ++m_slot;
        return false;
    }
    m_slot = 1;
    return m_window[1] == m_window[0] && m_window[2] == m_window[0] && m_window[3] == m_window[0];
}

FloatTaring::TickResult FloatTaring::tick(float value)
{
    TickResult result;
    if (m_running[0] && !m_done[0]) {
        result.reading = Reading::H0;
        if (!collect(value))
            return result;
        m_h0 = value;
        m_running[0] = false;
        m_done[0] = true;
        result.event = Event::Accepted;
        return result;
    }
    if (m_running[1] && !m_done[1]) {
        result.reading = Reading::H1;
        if (!collect(value))
            return result;
        m_deltaH1 = (value - m_h0) * 0.1f;
        const float weight = m_diameter * m_diameter * QuarterPi * m_deltaH1 * 1.0f * 1000.0f;
        // A float that does not lift the water does not swim: no weight can be taken from it.
        if (!std::isfinite(weight) || !(weight > 0.0f)) {
            m_running[1] = false;
            result.event = Event::WeightFailed;
            return result;
        }
        m_weight = weight;
        m_running[1] = false;
        m_done[1] = true;
        result.event = Event::Accepted;
        return result;
    }
    if (m_running[2] && !m_done[2]) {
        result.reading = Reading::H2;
        if (!collect(value))
            return result;
        m_deltaH2 = (value - m_h0) * 0.1f;
        const float volume = m_diameter * m_diameter * m_deltaH2 * QuarterPi;
        // A volume of zero (h2 equal to h0) would be divided by: the float was not under water.
        if (!std::isfinite(volume) || !(volume > 0.0f)) {
            reset();
            result.event = Event::DensityFailed;
            return result;
        }
        m_volume = volume;
        m_density = m_weight / 1000.0f / m_volume;
        m_running[2] = false;
        m_done[2] = true;
        result.event = Event::Accepted;
        return result;
    }
    return result;
}

QString FloatTaring::mbarText(float mbar)
{
    return TextForms::formatFixed(mbar, 2) + QStringLiteral(" mbar");
}

QString FloatTaring::weightText() const
{
    return TextForms::formatFixed(m_weight, 3) + QStringLiteral(" g");
}

QString FloatTaring::volumeMlText() const
{
    return TextForms::formatFixed(m_volume * 1000.0f, 0) + QStringLiteral(" ml");
}

QString FloatTaring::densityText() const
{
    return TextForms::formatFixed(m_density, 3) + QStringLiteral(" g/ml");
}

QString FloatTaring::densityTwoDecimalsText() const
{
    return TextForms::formatFixed(m_density, 2) + QStringLiteral(" g/ml");
}

namespace {

// The number of a stored result text such as "0,800 g/ml".
std::optional<double> numberBeforeUnit(const QString &text)
{
    return TextForms::parseNumber(text.trimmed().section(QLatin1Char(' '), 0, 0));
}

} // namespace

QString FloatTaring::storedDensityTwoDecimalsText(const QString &density, const QString &weight,
                                                  const QString &volumeMl)
{
    const std::optional<double> stored = numberBeforeUnit(density);
    if (!stored)
        return density;
    double value = *stored;
    const std::optional<double> grams = numberBeforeUnit(weight);
    const std::optional<double> millilitres = numberBeforeUnit(volumeMl);
    // The taring's density lies within half a thousandth of the stored one.
    if (grams && millilitres && *millilitres > 0.0)
        value = std::clamp(*grams / *millilitres, *stored - 0.0005, *stored + 0.0005);
    return TextForms::formatFixed(value, 2) + QStringLiteral(" g/ml");
}

QString FloatTaring::verdict(float density, int densityClass)
{
    // The bounds are exact decimals; the density stays at float width, so a computed 0.9 lies
    // just below 0.90.
    const double d = density;
    const QString ok = QStringLiteral("Schwimmerdichte OK");
    const QString low = QStringLiteral("Schwimmerdichte zu niedrig");
    switch (densityClass) {
    case 0:
        return d >= 0.90 ? ok : low;
    case 1:
        return d >= 0.85 ? ok : low;
    case 2:
        // For liquids lighter than 0.85 the float's lower bound is 0.80: from there on it passes.
        return d >= 0.80 ? ok : low;
    default:
        return QString();
    }
}
