#include "common/TextForms.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>

namespace TextForms {
namespace {

QChar separatorOf(const QString &format, QChar fallback)
{
    for (const QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\''))
            return c;
    }
    return fallback;
}

// The default locale's forms as the functions below use them. Asking QLocale for them costs
// more than the reading they serve (a box log reads a number and a time per row), so they are
// taken once for each default locale.
struct LocaleForms {
    QLocale numbers; // the default locale with the program's number options
    // The decimal point when the locale writes plain numbers as ASCII digits, "-" and one decimal
    // point character; null otherwise.
    QChar plainPoint;
    QChar dateSeparator;
    QChar timeSeparator;
    QString decimalPoint;
};

LocaleForms formsOf(const QLocale &base)
{
    LocaleForms forms{base, QChar(), separatorOf(base.dateFormat(QLocale::ShortFormat), QLatin1Char('.')),
                      separatorOf(base.timeFormat(QLocale::ShortFormat), QLatin1Char(':')), base.decimalPoint()};
    forms.numbers.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    const QString point = base.decimalPoint();
    if (base.zeroDigit() == QLatin1String("0") && base.negativeSign() == QLatin1String("-") && point.size() == 1 &&
        !point.at(0).isDigit() && point.at(0) != QLatin1Char('-'))
        forms.plainPoint = point.at(0);
    return forms;
}

const LocaleForms &localeForms()
{
    thread_local QLocale base;
    thread_local LocaleForms forms = formsOf(base);
    const QLocale current;
    if (current != base) {
        base = current;
        forms = formsOf(current);
    }
    return forms;
}

QLocale numberLocale()
{
    return localeForms().numbers;
}

// A plain decimal ("-12,5": an optional minus, digits, and the decimal point followed by digits)
// read without QLocale, which takes many times longer for the same value. Nothing for any other
// form, which QLocale then reads.
std::optional<double> plainDecimal(QStringView text, QChar point)
{
    char ascii[64];
    if (point.isNull() || text.size() >= qsizetype(sizeof ascii))
        return std::nullopt;
    qsizetype length = 0;
    bool pointSeen = false;
    bool digitBefore = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ascii[length++] = char(c.unicode());
            digitBefore = true;
        } else if (c == QLatin1Char('-') && i == 0) {
            ascii[length++] = '-';
        } else if (c == point && !pointSeen && digitBefore) {
            ascii[length++] = '.';
            pointSeen = true;
            digitBefore = false;
        } else {
            return std::nullopt;
        }
    }
    if (!digitBefore)
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii, ascii + length, value);
    if (error != std::errc() || end != ascii + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Half away from zero on the decimal value the user sees: a value that is a decimal half up
// to binary representation error (2.675 is stored as 2.67499999...) still rounds up.
double roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::fabs(value) * scale;
    // Past 2^53 a double has no fraction left at this scale, and scaling it further overflows.
    if (!std::isfinite(scaled) || scaled >= 9007199254740992.0)
        return value;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    const double tolerance = std::max(1.0, scaled) * 1e-12;
    const double rounded = fraction >= 0.5 - tolerance ? whole + 1.0 : whole;
    return std::copysign(rounded / scale, value);
}

// "14:30:05" or "9:05" (one or two digits between the separators) read without splitting the
// text: a box log reads a time per row. Nothing for any other form, which parseDurationSeconds
// then reads.
std::optional<qint64> plainTimeOfDay(QStringView text, QChar separator)
{
    int values[3] = {0, 0, 0};
    int part = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits < 2) {
            values[part] = values[part] * 10 + (c.unicode() - u'0');
            ++digits;
        } else if (c == separator && digits > 0 && part < 2) {
            ++part;
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (part == 0 || digits == 0 || values[1] > 59 || values[2] > 59)
        return std::nullopt;
    return values[0] * 3600 + values[1] * 60 + values[2];
}

} // namespace

QLocale programLocale(const QLocale &system)
{
    // The forms of the language and country, not single LC_* variables that may say otherwise.
    QLocale locale = system.language() == QLocale::German
                         ? QLocale(system.language(), system.script(), system.territory())
                         : QLocale(QLocale::German, QLocale::Germany);
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

void setUpProgramLocale(const QLocale &system)
{
    QLocale::setDefault(programLocale(system));
}

QString fromDeviceDecimals(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    return text.replace(QLatin1Char('.'), decimalPoint());
}

QString formatShortest(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    if (value == 0.0)
        value = 0.0; // no "-0"
    return numberLocale().toString(value, 'g', 15);
}

QString formatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    double rounded = roundHalfAway(value, decimals);
    if (rounded == 0.0)
        rounded = 0.0;
    return numberLocale().toString(rounded, 'f', decimals);
}

QString formatSignificant(double value, int significant, int decimals)
{
    if (!std::isfinite(value) || value == 0.0)
        return formatFixed(0.0, decimals);
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int kept = std::min(decimals, significant - 1 - magnitude);
    const double rounded = kept >= 0 ? roundHalfAway(value, kept)
                                     : roundHalfAway(value / std::pow(10.0, -kept), 0) * std::pow(10.0, -kept);
    return formatFixed(rounded, decimals);
}

QString formatReading(double value)
{
    return formatSignificant(value, 5, 2);
}

QString formatTemperature(double value)
{
    return formatFixed(value, 1);
}

std::optional<double> parseNumber(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const LocaleForms &forms = localeForms();
    if (const std::optional<double> plain = plainDecimal(trimmed, forms.plainPoint))
        return plain;
    bool ok = false;
    const double value = forms.numbers.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseWrittenNumber(const QString &text)
{
    const QString point = decimalPoint();
    const QStringView trimmed = QStringView(text).trimmed();
    qsizetype at = trimmed.startsWith(QLatin1Char('-')) ? 1 : 0;
    bool digits = false;
    bool pointSeen = false;
    for (; at < trimmed.size(); ++at) {
        const QChar c = trimmed.at(at);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
        } else if (point == c && digits && !pointSeen) {
            pointSeen = true;
            digits = false;
        } else {
            return std::nullopt;
        }
    }
    return digits ? parseNumber(text) : std::nullopt;
}

QString invalidNumberMessage(const QString &text)
{
    return QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text);
}

QString quotedStart(const QString &text, qsizetype shown)
{
    QString quoted = text.size() <= shown ? text : text.left(shown) + QChar(0x2026);
    // A control character would show as nothing, or break the line of the box: its picture
    // stands for it ("␊" for a line feed, "␡" for delete, "␦" for any other).
    for (QChar &c : quoted) {
        if (c.category() != QChar::Other_Control)
            continue;
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else
            c = QChar(c.unicode() == 0x7f ? 0x2421 : 0x2426);
    }
    return quoted;
}

double numberOr(const QString &text, double fallback)
{
    return parseNumber(text).value_or(fallback);
}

qint64 hundredths(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double scaled = roundHalfAway(value * 100.0, 0);
    // Past the integer range the value saturates rather than wrapping to a wrong sign.
    constexpr double limit = 9.2e18;
    if (scaled >= limit)
        return std::numeric_limits<qint64>::max();
    if (scaled <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(scaled);
}

double roundTo(double value, int decimals)
{
    return roundHalfAway(value, decimals);
}

double readingDifference(const QString &from, const QString &to)
{
    // The fewest decimals that write a reading exactly; a reading has at most 15 significant digits.
    auto decimalsOf = [](double value) {
        int decimals = 0;
        while (decimals < 15 && roundHalfAway(value, decimals) != value)
            ++decimals;
        return decimals;
    };
    const double a = numberOr(from, 0.0);
    const double b = numberOr(to, 0.0);
    return roundHalfAway(a - b, std::max(decimalsOf(a), decimalsOf(b)));
}

double roundHalfEven(long double value)
{
    value = std::round(value * 1e6L) / 1e6L;
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double rounded = std::nearbyint(value);
    std::fesetround(mode);
    return double(rounded);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool parseBoolText(const QString &text, bool fallback)
{
    bool ok = false;
    const long long number = text.trimmed().toLongLong(&ok);
    if (!ok)
        return fallback;
    return number != 0;
}

QString comboIndexText(int index)
{
    return QString::number(index < 0 ? -1 : index);
}

int parseComboIndex(const QString &text)
{
    bool ok = false;
    const int index = text.trimmed().toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

QChar dateSeparator()
{
    return localeForms().dateSeparator;
}

QChar timeSeparator()
{
    return localeForms().timeSeparator;
}

QString decimalPoint()
{
    return localeForms().decimalPoint;
}

QString formatDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    const QChar sep = dateSeparator();
    return QStringLiteral("%1%2%3%4%5")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QDate parseDate(const QString &text)
{
    const QStringList parts = text.trimmed().split(dateSeparator());
    if (parts.size() != 3)
        return QDate();
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts[0].toInt(&okDay);
    const int month = parts[1].toInt(&okMonth);
    int year = parts[2].toInt(&okYear);
    if (!okDay || !okMonth || !okYear)
        return QDate();
    if (parts[2].size() <= 2)
        year += 2000;
    return QDate(year, month, day);
}

QString formatTime(const QTime &time)
{
    if (!time.isValid())
        return QString();
    const QChar sep = timeSeparator();
    return QStringLiteral("%1%2%3%4%5")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}

QTime parseTime(const QString &text)
{
    std::optional<qint64> seconds = plainTimeOfDay(QStringView(text).trimmed(), localeForms().timeSeparator);
    if (!seconds)
        seconds = parseDurationSeconds(text);
    if (!seconds || *seconds >= 86400)
        return QTime();
    return QTime(0, 0).addSecs(static_cast<int>(*seconds));
}

double secondsToDayFraction(qint64 seconds)
{
    return static_cast<double>(seconds) / SecondsPerDay;
}

namespace {

// The amount of a duration, unsigned so that the most negative count has one too.
quint64 amount(qint64 seconds)
{
    return seconds < 0 ? 0 - static_cast<quint64>(seconds) : static_cast<quint64>(seconds);
}

} // namespace

qint64 dayFractionToSeconds(double fraction)
{
    const double millis = std::round(fraction * SecondsPerDay * 1000.0);
    // Past 2^63 ms (292 million years) the count has no qint64: such a fraction is no duration.
    if (!(std::abs(millis) < 9223372036854775808.0))
        return 0;
    const qint64 ms = static_cast<qint64>(millis);
    return ms >= 0 ? ms / 1000 : -((-ms) / 1000);
}

QString formatDuration(qint64 duration)
{
    const quint64 seconds = amount(duration);
    const QChar sep = timeSeparator();
    return QStringLiteral("%1%2%3%4%5")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString dayFractionToTime(double fraction)
{
    qint64 seconds = dayFractionToSeconds(fraction) % 86400;
    if (seconds < 0)
        seconds += 86400;
    return formatDuration(seconds);
}

std::optional<qint64> parseDurationSeconds(const QString &text)
{
    const QStringList parts = text.trimmed().split(timeSeparator());
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    qint64 values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts[i].toLongLong(&ok);
        if (!ok || values[i] < 0 || parts[i].contains(QLatin1Char('+')))
            return std::nullopt;
    }
    if (values[1] > 59 || values[2] > 59)
        return std::nullopt;
    // A duration whose seconds have no qint64 is none either.
    const qint64 rest = values[1] * 60 + values[2];
    if (values[0] > (std::numeric_limits<qint64>::max() - rest) / 3600)
        return std::nullopt;
    return values[0] * 3600 + rest;
}

std::optional<double> timeToDayFraction(const QString &text)
{
    const auto seconds = parseDurationSeconds(text);
    if (!seconds)
        return std::nullopt;
    return secondsToDayFraction(*seconds);
}

QString formatMinutesSeconds(qint64 duration)
{
    const quint64 seconds = amount(duration);
    const QChar sep = timeSeparator();
    return QStringLiteral("%1%2%3")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

namespace {

// A group of a duration text: plain digits only (no sign, blank or group separator), as many as
// a qint64 holds whatever they are.
std::optional<qint64> durationGroup(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// `units` of `size` seconds and `rest` seconds, nothing when that has no qint64.
std::optional<qint64> unitsAndRest(qint64 units, qint64 size, qint64 rest)
{
    if (units > (std::numeric_limits<qint64>::max() - rest) / size)
        return std::nullopt;
    return units * size + rest;
}

} // namespace

std::optional<qint64> parseMinutesSeconds(const QString &text)
{
    const QList<QStringView> groups = QStringView(text).trimmed().split(timeSeparator());
    if (groups.size() != 2)
        return std::nullopt;
    const std::optional<qint64> minutes = durationGroup(groups[0]);
    const std::optional<qint64> seconds = durationGroup(groups[1]);
    if (!minutes || !seconds || *seconds > 59)
        return std::nullopt;
    return unitsAndRest(*minutes, 60, *seconds);
}

std::optional<qint64> parseStoredDuration(const QString &text)
{
    const QList<QStringView> groups = QStringView(text).trimmed().split(timeSeparator());
    if (groups.size() == 2)
        return parseMinutesSeconds(text);
    if (groups.size() != 3)
        return std::nullopt;
    const std::optional<qint64> hours = durationGroup(groups[0]);
    const std::optional<qint64> minutes = durationGroup(groups[1]);
    const std::optional<qint64> seconds = durationGroup(groups[2]);
    if (!hours || !minutes || !seconds || *minutes > 59 || *seconds > 59)
        return std::nullopt;
    return unitsAndRest(*hours, 3600, *minutes * 60 + *seconds);
}

qint64 secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return from.secsTo(to);
}

} // namespace TextForms
