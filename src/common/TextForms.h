#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

// The text forms of every number, date and time the program shows, stores or sends.
// All of them follow the program's locale, set once at start by setUpProgramLocale():
// no group separators in either direction, the locale's decimal separator, and the
// locale's date and time separators in "dd/MM/yyyy" and "hh:mm:ss".
namespace TextForms {

// The program's locale -------------------------------------------------------------------

// Stored records and protocols are written in German forms, whatever the system says: a
// German-language system keeps its own forms (a Swiss one writes "0.40"), any other gets
// German (Germany).
QLocale programLocale(const QLocale &system);

// Makes programLocale() of the system locale the default of every conversion and of the
// widgets created afterwards. The program and its tests call it first thing.
void setUpProgramLocale(const QLocale &system = QLocale::system());

// A device's number written with "." as decimal point ("12.5"), in the program's form.
QString fromDeviceDecimals(QString text);

// Numbers -------------------------------------------------------------------------------

// Shortest decimal form with up to 15 significant digits ("12,5").
QString formatShortest(double value);

// Fixed-point form with the given number of decimals; halves round away from zero
// (0,125 -> "0,13"; -2,675 -> "-2,68").
QString formatFixed(double value, int decimals);

// Fixed-point form with `decimals` decimals and at most `significant` significant digits. The
// value is rounded once (halves away from zero) to whichever of the two limits keeps fewer
// digits; places beyond the significant digits are zeros (98,76543 with 5 and 4 -> "98,7650";
// 1234,567 with 5 and 2 -> "1234,60"). Rounding to the digits first and to the decimals after
// would lift 98,7549 to "98,76".
QString formatSignificant(double value, int significant, int decimals);

// A pressure reading: two decimals, at most five significant digits (98,7549 -> "98,75";
// 1234,567 -> "1234,60").
QString formatReading(double value);

// A temperature: one decimal.
QString formatTemperature(double value);

// Reads a number typed or stored with the locale's decimal separator. Group separators,
// empty text and trailing garbage are refused; surrounding blanks are ignored.
std::optional<double> parseNumber(const QString &text);
// A number in the form the program writes one: an optional minus, digits and at most one decimal
// point of the locale with digits after it. parseNumber also takes exponents and a plus sign,
// which would be printed as they were typed.
std::optional<double> parseWrittenNumber(const QString &text);
// No field of a protocol is made for more digits than this: a measure, reading or entry past it
// can only be a mistyped or damaged one, and its products would overflow.
inline constexpr double LargestMagnitude = 1e6;

// The message shown when a field that must hold a number does not.
QString invalidNumberMessage(const QString &text);
// The beginning of a stored text as a message quotes it: no more than a line of a box holds
// (`shown` characters), with "…" where it is cut, every control character shown by its picture.
QString quotedStart(const QString &text, qsizetype shown = 40);

// Like parseNumber, but gives `fallback` for text that is not a number.
double numberOr(const QString &text, double fallback);

// Rounds to whole hundredths (half away from zero) and returns them as an integer, so that
// values shown with two decimals compare exactly.
qint64 hundredths(double value);

// Rounds half away from zero to the given number of decimals.
double roundTo(double value, int decimals);
// The difference `from` − `to` of two readings written as text, to the decimals of the finer one:
// 221,12 − 219,95 is 1,17 (in binary 1,1700000000000159) and 100 − 97 is 3, so that its
// shortest form is the difference on paper. Text that is not a number reads as 0.
double readingDifference(const QString &from, const QString &to);
// Rounds to a whole number with halves going to the even one; the value is cleaned of binary
// noise first (to a millionth), so that 50 + 50 × 0.11 is the 55.5 it is on paper.
double roundHalfEven(long double value);

// Booleans and combo indexes ------------------------------------------------------------

// "-1" for true, "0" for false.
QString boolText(bool value);
// "-1" and every other non-zero whole number read as true, "0" as false; anything else
// gives `fallback`.
bool parseBoolText(const QString &text, bool fallback = false);

// A combo choice as its item index ("-1" when nothing is chosen).
QString comboIndexText(int index);
// The stored index, or -1 when the text is not a whole number.
int parseComboIndex(const QString &text);

// Dates and times -----------------------------------------------------------------------

QChar dateSeparator();
QChar timeSeparator();
// The locale's decimal separator.
QString decimalPoint();

// "dd.MM.yyyy" (with the locale's date separator).
QString formatDate(const QDate &date);
// Reads "d.M.yyyy"; an invalid QDate when the text is not a date.
QDate parseDate(const QString &text);

// "hh:mm:ss" (with the locale's time separator).
QString formatTime(const QTime &time);
// Reads "h:mm:ss" or "h:mm"; an invalid QTime when the text is not a time of day.
QTime parseTime(const QString &text);

// Day fractions: one second is 1/86400 of a day.
constexpr double SecondsPerDay = 86400.0;
double secondsToDayFraction(qint64 seconds);
// Whole seconds of a day fraction (rounded to the millisecond first, so that sums of
// 1/86400 steps do not lose a second).
qint64 dayFractionToSeconds(double fraction);

// "hh:mm:ss" of a duration in seconds; hours grow past 24 ("26:00:00"); a negative
// duration is shown by its amount.
QString formatDuration(qint64 seconds);
// The time-of-day part of a day fraction as "hh:mm:ss" (wraps at 24 hours, like a clock).
QString dayFractionToTime(double fraction);
// Reads "h:mm:ss" (hours may exceed 23) into seconds; nothing when the text is not a duration.
std::optional<qint64> parseDurationSeconds(const QString &text);
// Reads "h:mm:ss" into a day fraction; nothing when the text is not a duration.
std::optional<double> timeToDayFraction(const QString &text);

// "mm:ss" of a span's amount: its whole minutes and its seconds. The minutes go on past 59, so
// 1 h 42 min is "102:00" and no hour is lost; below an hour it is the "nn:ss" of a clock.
QString formatMinutesSeconds(qint64 seconds);
// Reads "mm:ss" (the minutes may exceed 59, the seconds may not) into seconds; nothing when the
// text is not such a duration.
std::optional<qint64> parseMinutesSeconds(const QString &text);
// Reads a test or settling time in every form the records hold one: "mm:ss" as above ("30:00"
// is half an hour, "102:00" an hour and 42 minutes) or "h:mm:ss" (the hours may exceed 23);
// nothing when the text is neither.
std::optional<qint64> parseStoredDuration(const QString &text);

// Seconds from `from` to `to`, measured on full date-times so a span across midnight or
// longer than a day comes out right.
qint64 secondsBetween(const QDateTime &from, const QDateTime &to);

} // namespace TextForms
