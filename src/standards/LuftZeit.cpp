#include "standards/LuftZeit.h"

#include "common/TextForms.h"

#include <algorithm>
#include <cmath>

namespace LuftZeit {

QString text(qint64 seconds)
{
    return TextForms::formatMinutesSeconds(std::max<qint64>(seconds, 0));
}

std::optional<qint64> sekunden(const QString &text)
{
    return TextForms::parseMinutesSeconds(text);
}

QString ausDauer(const QString &hhmmss)
{
    return text(TextForms::parseDurationSeconds(hhmmss).value_or(0));
}

qint64 minutenHundertstel(double minuten)
{
    if (!std::isfinite(minuten) || minuten == 0.0)
        return 0;
    // Five significant digits first: below 1000 minutes this is the two-decimal form itself.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(minuten))));
    const int decimals = 4 - magnitude;
    const double significant =
        decimals >= 0 ? TextForms::roundTo(minuten, decimals)
                      : TextForms::roundTo(minuten / std::pow(10.0, -decimals), 0) * std::pow(10.0, -decimals);
    return TextForms::hundredths(significant);
}

qint64 minutenAlsSekunden(double minuten)
{
    // A hundredth of a minute is exactly 600 ms, so the cut works on whole numbers.
    return minutenHundertstel(minuten) * 600 / 1000;
}

qint64 schlichteMinutenAlsSekunden(double minuten)
{
    return std::llround(minuten * 60000.0) / 1000;
}

qint64 gerundet(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds % 60;
    qint64 neu;
    if (minutes <= 5) {
        if (rest >= 45)
            neu = 60;
        else if (rest >= 30)
            neu = 30;
        else
            neu = 0;
    } else {
        neu = rest >= 30 ? 60 : 0;
    }
    return minutes * 60 + neu;
}

double RoundTestTime(double dayFraction)
{
    const qint64 ms = std::llround(dayFraction * TextForms::SecondsPerDay * 1000.0);
    const qint64 seconds = gerundet(ms / 1000);
    return static_cast<double>(seconds * 1000 + ms % 1000) / (TextForms::SecondsPerDay * 1000.0);
}

} // namespace LuftZeit
