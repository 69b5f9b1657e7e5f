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
    // The window writes the minutes as text and reads that text back: rounded once, to two
    // decimals or five significant digits, whichever keeps fewer.
    const std::optional<double> written = TextForms::parseNumber(TextForms::formatSignificant(minuten, 5, 2));
    return TextForms::hundredths(written.value_or(0.0));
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
