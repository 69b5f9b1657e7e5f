#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Planned settling and test times of the air window. The window shows them as minutes and
// seconds ("mm:ss"); a time of an hour or more keeps counting minutes ("64:00") instead of
// wrapping, so no width or rounding ever turns a long test into a zero-second one.
namespace LuftZeit {

// "mm:ss" of whole seconds: at least two digits of minutes, as many as needed beyond 99.
QString text(qint64 seconds);
// Reads "mm:ss" (minutes may exceed 59, seconds may not) back into seconds; nothing when the
// text is not such a time (empty, "kein Packer hinterlegt", ...).
std::optional<qint64> sekunden(const QString &text);

// A duration typed as "hh:mm:ss" (the free-entry dialog) as "mm:ss"; "00:00" when it is not one.
QString ausDauer(const QString &hhmmss);

// A time computed in minutes, as the window takes it: written with two decimals (at most five
// significant digits), then taken to the millisecond with the seconds cut, not rounded.
qint64 minutenAlsSekunden(double minuten);
// The same for a value written as a plain number (no rounding to two decimals first).
qint64 schlichteMinutenAlsSekunden(double minuten);
// The minutes of the two-decimal form in hundredths: what "0,66" is as a number.
qint64 minutenHundertstel(double minuten);

// The test-time rounding on whole seconds. Up to five full minutes: 45 s and more go to the next
// minute, 31 to 44 s become 30, below 30 s become 0 and 30 stays. From six minutes on: below
// 30 s become 0, 30 s and more go to the next minute.
qint64 gerundet(qint64 seconds);
// The same on a time given as a day fraction; milliseconds pass through unchanged.
double RoundTestTime(double dayFraction);

} // namespace LuftZeit
