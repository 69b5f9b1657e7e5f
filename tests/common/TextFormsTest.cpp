/*
 * Pins down how TextForms turns numbers, flags, dates and times into stored text and back. The
 * conversions follow a program-wide locale that setUpProgramLocale sets, so a test of
 * locale-dependent forms has to call it first: the NumberForms fixture does so for each of four
 * systems, while plain tests call it themselves. Most tests walk a table of inputs and expected
 * results; some compare a fast reader with a slower reference instead. The edges covered are
 * rounding, refused input, counts at the limit of 64 bits and spans across midnight.
 */
#include "common/TextForms.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

using namespace TextForms;

namespace {

// A system the program may run on, and the decimal separator its records are written with.
struct LocaleCase {
    const char *name;
    QLocale system;
    QChar decimalPoint;
};

// GoogleTest finds this through the namespace of LocaleCase when it prints a parameter; without
// it, a failure would show the raw bytes of the struct. It therefore has to stay in the same
// namespace as the type.
void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << c.name;
}

// The two German-language systems are expected to keep their own separator, comma for Germany and
// point for Switzerland. en_US and C use a point themselves, yet the program is expected to write
// a comma there.
const LocaleCase german{"de_DE", QLocale(QLocale::German, QLocale::Germany), QLatin1Char(',')};
const LocaleCase swiss{"de_CH", QLocale(QLocale::German, QLocale::Switzerland), QLatin1Char('.')};
const LocaleCase american{"en_US", QLocale(QLocale::English, QLocale::UnitedStates), QLatin1Char(',')};
const LocaleCase plain{"C", QLocale::c(), QLatin1Char(',')};

// Writes the expected text with "," and swaps in the separator of the case.
QString inLocale(const char *germanText, const LocaleCase &c)
{
    QString text = QString::fromUtf8(germanText);
    // Replaces every comma but leaves a point alone. "1.5" therefore reaches each locale
    // unchanged, a number for the Swiss case and no plain decimal for the others.
    text.replace(QLatin1Char(','), c.decimalPoint);
    return text;
}

// Every conversion after the program's own set-up on that system.
class NumberForms : public ::testing::TestWithParam<LocaleCase> {
protected:
    // The set-up is global, so what an earlier test chose would otherwise still be in force here.
    void SetUp() override { setUpProgramLocale(GetParam().system); }
};

} // namespace

TEST_P(NumberForms, FormatAndParse)
{
    const LocaleCase &locale = GetParam();
    struct Case {
        const char *form;
        double value;
        const char *expected;
    };
    // Rounding goes by the decimal digits a user sees, not by the binary value: 2.675 is stored
    // slightly below itself and still gives 2,68, while 12.3454999 must stay 12,345. A result that
    // rounds to zero loses its minus, as -0.001 does. "shortest" stops at 15 significant digits,
    // which turns 0.1 + 0.2 into 0,3. "reading" keeps five significant digits and shows two
    // decimals: 1234.567 becomes 1234.6 and is written 1234,60.
    const Case cases[] = {
        {"shortest", 12.5, "12,5"},
        {"shortest", 3.0, "3"},
        {"shortest", 0.1 + 0.2, "0,3"},
        {"shortest", 1234567.125, "1234567,125"},
        {"shortest", 1.23456789012345678, "1,23456789012346"},
        {"shortest", -0.0, "0"},
        {"fixed2", 0.125, "0,13"},
        {"fixed2", 2.675, "2,68"},
        {"fixed2", -2.675, "-2,68"},
        {"fixed2", 1.005, "1,01"},
        {"fixed2", 1200.0, "1200,00"},
        {"fixed2", -0.001, "0,00"},
        {"fixed3", 0.0005, "0,001"},
        {"fixed3", 3.14159, "3,142"},
        {"fixed3", 12.3454999, "12,345"},
        {"reading", 1234.567, "1234,60"},
        {"reading", 12.3456, "12,35"},
        {"reading", 99.9996, "100,00"},
        {"reading", 0.123456, "0,12"},
        {"reading", -45.6789, "-45,68"},
        {"reading", 0.0, "0,00"},
        {"reading", 98.7549, "98,75"},
        {"reading", 12.0049, "12,00"},
        {"temperature", 12.25, "12,3"},
        {"temperature", -3.04, "-3,0"},
    };
    for (const Case &c : cases) {
        const std::string form = c.form;
        QString actual;
        // A name that matches none of the four comparisons ends in the temperature branch, so a
        // new form needs a branch of its own here.
        if (form == "shortest")
            actual = formatShortest(c.value);
        else if (form == "fixed2")
            actual = formatFixed(c.value, 2);
        else if (form == "fixed3")
            actual = formatFixed(c.value, 3);
        else if (form == "reading")
            actual = formatReading(c.value);
        else
            actual = formatTemperature(c.value);
        EXPECT_EQ(actual, inLocale(c.expected, locale)) << c.form << " " << c.value;
    }
    // Too large to round: the digits as they are, never "inf".
    for (const double huge : {1e308, -1e308}) {
        const QString text = formatFixed(huge, 2);
        EXPECT_TRUE(text.startsWith(huge > 0 ? QStringLiteral("1000") : QStringLiteral("-1000"))) << text.toStdString();
        // 1e308 has 309 digits before the separator; with the separator and two decimals that is
        // 312 characters, and the minus makes 313.
        EXPECT_EQ(text.size(), huge > 0 ? 312 : 313) << text.toStdString();
    }

    EXPECT_EQ(parseNumber(inLocale("0,40", locale)), 0.4);
    // The device sends points whatever the locale; each one becomes the program's separator and
    // the "|" between the values stays.
    EXPECT_EQ(fromDeviceDecimals(QStringLiteral("98.76|22.5")), inLocale("98,76|22,5", locale));
    EXPECT_EQ(parseNumber(inLocale("12,5", locale)), 12.5);
    EXPECT_EQ(parseNumber(inLocale(" -0,75 ", locale)), -0.75);
    EXPECT_EQ(parseNumber(QStringLiteral("42")), 42.0);
    EXPECT_FALSE(parseNumber(QString()).has_value());
    EXPECT_FALSE(parseNumber(QStringLiteral("   ")).has_value());
    EXPECT_FALSE(parseNumber(QStringLiteral("12abc")).has_value());
    // The Swiss grouping mark is refused under all four systems, not skipped as if the text were
    // 1200.
    EXPECT_FALSE(parseNumber(QStringLiteral("1’200")).has_value());
    EXPECT_DOUBLE_EQ(numberOr(QStringLiteral("x"), 7.0), 7.0);
}

// Plain decimals are read without QLocale; every text must still read as QLocale reads it, bit
// for bit, and what QLocale refuses stays refused.
TEST_P(NumberForms, ReadingAgreesWithTheLocale)
{
    QLocale locale; // the program's forms after its set-up on this system
    // Without the rejection, QLocale would take the point in "1.000" as German grouping and read
    // one thousand.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    // Besides odd signs and separators, the list holds texts that are hard to convert exactly:
    // 9007199254740993 is 2^53 + 1 and lies between two doubles, 0,30000000000000004 needs all 17
    // digits, and a 1 with 400 zeros exceeds the largest double.
    for (const std::string &text :
         std::initializer_list<std::string>{"0",
                                            "-0",
                                            "7",
                                            "007",
                                            "-007,25",
                                            "0,1",
                                            "10,5",
                                            "-4989,4",
                                            "1,",
                                            ",5",
                                            "-,5",
                                            "1,2,3",
                                            "1.000",
                                            "1.5",
                                            "+5",
                                            "1e3",
                                            "1,5e3",
                                            "-",
                                            "--1",
                                            "1-",
                                            "0,30000000000000004",
                                            "9007199254740993",
                                            "12345678901234567890123456789012345678901234567890123456789012345",
                                            "1" + std::string(400, '0'),
                                            "1,23456789012345678901",
                                            "١٢",
                                            "1 5",
                                            "12abc"}) {
        const QString input = inLocale(text.c_str(), GetParam());
        bool ok = false;
        const double expected = locale.toDouble(input, &ok);
        const std::optional<double> read = parseNumber(input);
        // A value past the range of double counts as refused, even if QLocale were to report
        // infinity as a success. ASSERT ends the test at the first text on which the two disagree.
        ASSERT_EQ(read.has_value(), ok && std::isfinite(expected)) << text;
        if (read) {
            EXPECT_EQ(*read, expected) << text;
            // 0.0 and -0.0 compare equal, so "-0" needs this separate look at the sign.
            EXPECT_EQ(std::signbit(*read), std::signbit(expected)) << text;
        }
    }
}

// Runs each NumberForms test once per system. The names become part of the test names, where
// GoogleTest takes no hyphen; hence "de_DE" with an underscore.
INSTANTIATE_TEST_SUITE_P(Locales, NumberForms, ::testing::Values(german, swiss, american, plain),
                         [](const auto &info) { return std::string(info.param.name); });

// One rounding to whichever limit keeps fewer digits; each case below would come out one last
// digit higher if it were rounded to the significant digits first and to the decimals after.
TEST(TextForms, SignificantDigitsAndDecimalsRoundOnce)
{
    setUpProgramLocale(QLocale(QLocale::German, QLocale::Germany));
    // 0.994996 shows the trap: at five significant digits it is 0.99500, and rounding that again
    // to two decimals would give 1,00 instead of 0,99. A carry may also add a digit in front:
    // 9999.96 becomes 10000,00.
    struct Case {
        double value;
        int significant, decimals;
        const char *expected;
    } const cases[] = {
        {98.7549, 5, 2, "98,75"},
        {12.0049, 5, 2, "12,00"},
        {0.994996, 5, 2, "0,99"},
        {-98.7549, 5, 2, "-98,75"},
        {123.449, 5, 1, "123,4"},
        {0.123449, 5, 4, "0,1234"},
        // the significant digits are the tighter limit: the remaining places are zeros
        {98.76543, 5, 4, "98,7650"},
        {1234.567, 5, 2, "1234,60"},
        {12345.6, 5, 2, "12346,00"},
        {123456.0, 5, 2, "123460,00"},
        {9999.96, 5, 2, "10000,00"},
        {999.995, 5, 2, "1000,00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(formatSignificant(c.value, c.significant, c.decimals), QString::fromUtf8(c.expected))
            << c.value << " " << c.significant << "/" << c.decimals;
    }
}

TEST(TextForms, GermanRefusesGroupedAndDotDecimals)
{
    // The German point is a grouping mark, so "1.200" could mean 1200 or 1.2; it is refused rather
    // than guessed. After the switch to the Swiss system the same sign is the decimal separator
    // and the comma is refused.
    setUpProgramLocale(german.system);
    EXPECT_FALSE(parseNumber(QStringLiteral("1.200")).has_value());
    EXPECT_FALSE(parseNumber(QStringLiteral("1.200,5")).has_value());
    EXPECT_EQ(parseNumber(QStringLiteral("1200,5")), 1200.5);
    setUpProgramLocale(swiss.system);
    EXPECT_EQ(parseNumber(QStringLiteral("1.5")), 1.5);
    EXPECT_FALSE(parseNumber(QStringLiteral("1,5")).has_value());
}

// Only the forms the program writes: the parser's exponents and plus sign would be printed as
// stored ("1e2"); the point is the locale's.
TEST(TextForms, WrittenNumbersAreTheFormsTheProgramWrites)
{
    setUpProgramLocale(german.system);
    const struct {
        const char *text;
        // An empty value means that the text must be refused.
        std::optional<double> value;
    } cases[] = {
        {"12,5", 12.5}, {" -0,5 ", -0.5}, {"0", 0.0},    {"0,120000000000005", 0.120000000000005},
        {"1e2", {}},    {"1E+2", {}},     {"+5", {}},    {"-", {}},
        {",5", {}},     {"5,", {}},       {"1,2,3", {}}, {"1.5", {}},
        {"inf", {}},    {"nan", {}},      {"", {}},      {"1 2", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseWrittenNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    setUpProgramLocale(swiss.system);
    EXPECT_EQ(parseWrittenNumber(QStringLiteral("1.5")), 1.5);
    EXPECT_FALSE(parseWrittenNumber(QStringLiteral("1,5")).has_value());
}

// A quote of a stored text fits a line of a box, and its control characters show.
TEST(TextForms, AQuoteShowsItsControlCharactersAndIsCutToItsLine)
{
    // A control character below 0x20 becomes the Unicode picture at 0x2400 plus its code, so a
    // line feed (0x0A) shows as U+240A. DEL has its own picture at U+2421, and U+0085, which has
    // none, shows as U+2426.
    EXPECT_EQ(quotedStart(QStringLiteral("a\nb\tc\u007f\u0085\u0007")),
              QStringLiteral("a\u240ab\u2409c\u2421\u2426\u2407"));
    // 41 characters are cut to 40 plus an ellipsis; exactly 40 stay whole, as the next line
    // checks. Each control character becomes one picture, so replacing them does not change the
    // length.
    EXPECT_EQ(quotedStart(QString(41, QLatin1Char('9'))), QString(40, QLatin1Char('9')) + QChar(0x2026));
    EXPECT_EQ(quotedStart(QString(40, QLatin1Char('\n'))), QString(40, QChar(0x240a)));
    EXPECT_EQ(quotedStart(QStringLiteral("Prüfung ok")), QStringLiteral("Prüfung ok"));
}

TEST(TextForms, HundredthsCompareValuesAtTheirLimit)
{
    // 0.1 + 0.2 is 0.30000000000000004 as a double; at two decimals it equals 0.3.
    EXPECT_EQ(hundredths(0.1 + 0.2), hundredths(0.3));
    // The same decimal rounding as in formatFixed: 2.675 gives 268, and -1.005 gives -101, away
    // from zero.
    EXPECT_EQ(hundredths(2.675), 268);
    EXPECT_EQ(hundredths(-1.005), -101);
    // Values far beyond the integer range must at least keep their sign, so that comparisons with
    // a limit still come out right.
    EXPECT_GT(hundredths(1e300), 0);
    EXPECT_LT(hundredths(-1e300), 0);
    EXPECT_DOUBLE_EQ(roundTo(1.2345, 3), 1.235);
}

TEST(TextForms, BooleansAndComboIndexes)
{
    EXPECT_EQ(boolText(true), QStringLiteral("-1"));
    EXPECT_EQ(boolText(false), QStringLiteral("0"));
    EXPECT_TRUE(parseBoolText(QStringLiteral("-1")));
    EXPECT_TRUE(parseBoolText(QStringLiteral("1")));
    // The fallback counts for text that is no number; a readable "0" beats a fallback of true.
    EXPECT_FALSE(parseBoolText(QStringLiteral("0"), true));
    EXPECT_TRUE(parseBoolText(QStringLiteral("false"), true)); // not a number: the fallback
    EXPECT_EQ(comboIndexText(-1), QStringLiteral("-1"));
    EXPECT_EQ(comboIndexText(3), QStringLiteral("3"));
    EXPECT_EQ(parseComboIndex(QStringLiteral("2")), 2);
    // -1 is the index of a combo box without a selection, so unreadable text ends as no choice
    // rather than as the first entry.
    EXPECT_EQ(parseComboIndex(QString()), -1);
    EXPECT_EQ(parseComboIndex(QStringLiteral("x")), -1);
}

TEST(TextForms, DatesAndTimes)
{
    for (const LocaleCase &lc : {german, swiss, american, plain}) {
        setUpProgramLocale(lc.system);
        EXPECT_EQ(formatDate(QDate(2026, 3, 7)), QStringLiteral("07.03.2026")) << lc.name;
        EXPECT_EQ(parseDate(QStringLiteral("7.3.2026")), QDate(2026, 3, 7)) << lc.name;
        EXPECT_EQ(parseDate(QStringLiteral("17.12.2027")), QDate(2027, 12, 17)) << lc.name;
        // An impossible day is refused and does not roll over into March.
        EXPECT_FALSE(parseDate(QStringLiteral("31.02.2026")).isValid()) << lc.name;
        EXPECT_EQ(formatTime(QTime(9, 5, 3)), QStringLiteral("09:05:03")) << lc.name;
        EXPECT_EQ(parseTime(QStringLiteral("23:59:59")), QTime(23, 59, 59)) << lc.name;
        EXPECT_FALSE(parseTime(QStringLiteral("24:00:00")).isValid()) << lc.name;
        EXPECT_FALSE(parseTime(QStringLiteral("12:60:00")).isValid()) << lc.name;
    }
}

// Plain times are read without splitting the text; every text must still give the time the
// duration reading gives, and nothing where that reading refuses it.
TEST(TextForms, TimesAgreeWithTheDurationReading)
{
    setUpProgramLocale(german.system);
    for (const char *text :
         {"0:00",    "00:00:00", "9:5",      "9:05:7",   "23:59:59",   "24:00:00", "12:60:00", "12:00:60",
          "1:2:3:4", ":00",      "00:",      "00::00",   " 14:30:05 ", "14 :30",   "+1:00",    "-0:00",
          "001:00",  "1:002",    "99:59:59", "14.30.05", "",           "::",       "1:00:00x", "١:٠٠"}) {
        // parseDurationSeconds serves as the reference. It takes hours past a day, but a clock
        // time ends before 86400 s: "99:59:59" is 359999 s and must give an invalid QTime. The
        // limit also has to be checked before addSecs, which would wrap around midnight.
        const std::optional<qint64> seconds = parseDurationSeconds(QString::fromUtf8(text));
        const QTime expected = seconds && *seconds < 86400 ? QTime(0, 0).addSecs(int(*seconds)) : QTime();
        EXPECT_EQ(parseTime(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(TextForms, DayFractionsAndDurations)
{
    setUpProgramLocale(german.system);
    struct Case {
        qint64 seconds;
        const char *text;
    };
    const Case cases[] = {{0, "00:00:00"}, {1, "00:00:01"}, {59, "00:00:59"}, {3661, "01:01:01"}, {86399, "23:59:59"}};
    for (const Case &c : cases) {
        const double fraction = secondsToDayFraction(c.seconds);
        EXPECT_EQ(dayFractionToTime(fraction), QString::fromLatin1(c.text));
        // The way back through the text must give the same second, so neither direction may cut
        // off a fraction that lies just below a whole second.
        EXPECT_EQ(dayFractionToSeconds(*timeToDayFraction(QString::fromLatin1(c.text))), c.seconds);
    }
    EXPECT_DOUBLE_EQ(secondsToDayFraction(1), 1.0 / 86400.0);

    // Counting down one second at a time loses nothing to rounding.
    double left = *timeToDayFraction(QStringLiteral("00:30:00"));
    // 1799 of the 1800 seconds are taken off, each step with its own small error. The rest is only
    // about 1/86400 and shows as one second because it is rounded, not truncated.
    for (int i = 0; i < 1799; ++i)
        left -= 1.0 / 86400.0;
    EXPECT_EQ(dayFractionToTime(left), QStringLiteral("00:00:01"));

    // A clock wraps; a duration does not.
    EXPECT_EQ(dayFractionToTime(1.5), QStringLiteral("12:00:00"));
    EXPECT_EQ(formatDuration(26 * 3600), QStringLiteral("26:00:00"));
    EXPECT_EQ(parseDurationSeconds(QStringLiteral("48:00:00")), 48 * 3600);
    // Two fields are hours and minutes here: 3600 + 2 * 60 = 3720. parseStoredDuration reads two
    // fields as minutes and seconds, so the two are not interchangeable.
    EXPECT_EQ(parseDurationSeconds(QStringLiteral("1:02")), 3720);
    EXPECT_FALSE(parseDurationSeconds(QStringLiteral("ab:00:00")).has_value());
    EXPECT_FALSE(timeToDayFraction(QString()).has_value());

    EXPECT_EQ(formatMinutesSeconds(-125), QStringLiteral("02:05"));
}

// A test of an hour or more keeps its hours in its minutes; a shorter one reads as it always did.
// Every form a record holds an actual time in is read back as the span it was written for.
TEST(TextForms, MinutesAndSecondsKeepTheHours)
{
    setUpProgramLocale(german.system);
    // The minutes run on past 59 instead of wrapping: 6120 s is 102 * 60 and reads "102:00".
    const struct {
        qint64 seconds;
        const char *text;
    } written[] = {{0, "00:00"},     {59, "00:59"},      {125, "02:05"},     {1800, "30:00"},
                   {3599, "59:59"},  {3600, "60:00"},    {3725, "62:05"},    {6120, "102:00"},
                   {6000, "100:00"}, {86400, "1440:00"}, {360000, "6000:00"}};
    for (const auto &c : written) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatMinutesSeconds(c.seconds), QString::fromLatin1(c.text));
        EXPECT_EQ(formatMinutesSeconds(-c.seconds), QString::fromLatin1(c.text)) << "a span's amount";
        EXPECT_EQ(parseMinutesSeconds(QString::fromLatin1(c.text)), c.seconds);
        EXPECT_EQ(parseStoredDuration(QString::fromLatin1(c.text)), c.seconds);
    }

    // The number of fields decides the unit: "30:00" is 1800 s and "00:30:00" is the same span.
    // Below the first field, 60 is refused. The long entries sit at the edge of qint64:
    // 153722867280912930 * 60 + 7 is exactly its largest value, and one second more must be
    // refused rather than overflow.
    const struct {
        const char *text;
        std::optional<qint64> seconds;
    } stored[] = {
        {"30:00", 1800},     // minutes and seconds, not hours and minutes
        {"102:00", 6120},    // the whole minutes of a longer test
        {"00:30:00", 1800},  // hours, minutes and seconds
        {"01:42:00", 6120},  //
        {"26:00:00", 93600}, // hours past a day
        {" 05:30 ", 330},    // blanks around it
        {"5:07", 307},       //
        {"", std::nullopt},  // no time at all
        {"kaputt", std::nullopt},
        {"05:60", std::nullopt},
        {"01:60:00", std::nullopt},
        {"5", std::nullopt},
        {"-1:00", std::nullopt},
        {"+1:00", std::nullopt},
        {"1,5:00", std::nullopt},
        {"05 :00", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {"30.00", std::nullopt},
        {"٣٠:٠٠", std::nullopt},
        {"153722867280912930:07", std::numeric_limits<qint64>::max()},
        {"153722867280912930:08", std::nullopt}, // past the largest count: none
        {"2562047788015215:30:07", std::numeric_limits<qint64>::max()},
        {"2562047788015215:30:08", std::nullopt},
        {"9999999999999999999:00", std::nullopt},
    };
    for (const auto &c : stored) {
        SCOPED_TRACE(c.text);
        // fromUtf8 because one entry is written in Arabic digits, which must be refused even
        // though they are digits to Unicode.
        EXPECT_EQ(parseStoredDuration(QString::fromUtf8(c.text)), c.seconds);
    }
    EXPECT_FALSE(parseMinutesSeconds(QStringLiteral("00:30:00")).has_value()) << "minutes and seconds only";
}

// Separator dimensions typed by the user reach these with any size; none may overflow.
TEST(TextForms, DurationsOutOfRangeAreNoDurations)
{
    setUpProgramLocale(german.system);
    EXPECT_FALSE(parseDurationSeconds(QStringLiteral("66666666666666666:00")).has_value());
    EXPECT_FALSE(parseDurationSeconds(QStringLiteral("2562047788015215:30:08")).has_value());
    EXPECT_FALSE(parseDurationSeconds(QStringLiteral("99999999999999999999:00")).has_value());
    EXPECT_FALSE(timeToDayFraction(QStringLiteral("66666666666666666:00")).has_value());
    EXPECT_EQ(parseDurationSeconds(QStringLiteral("2562047788015215:30:07")), std::numeric_limits<qint64>::max());

    // Each of these has to come back as zero. A day has 86400000 ms, so the fifth value reaches
    // the lowest qint64 when counted in milliseconds; infinity and NaN have no integer at all.
    for (const double fraction : {1e300, -1e300, std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::lowest(), -9223372036854775808.0 / 86400000.0,
                                  std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(fraction);
        EXPECT_EQ(dayFractionToSeconds(fraction), 0);
        EXPECT_EQ(dayFractionToTime(fraction), QStringLiteral("00:00:00"));
    }
    // A million days is still in range, so the guard against overflow must not cut in here.
    EXPECT_EQ(dayFractionToSeconds(1e6), qint64(86400) * 1000000);
    EXPECT_EQ(dayFractionToSeconds(-1e6), -qint64(86400) * 1000000);

    // The lowest qint64 has no positive counterpart in its type, so plain negation would overflow.
    // The expected amount is 2^63 s, one second more than the largest value that can be parsed.
    EXPECT_EQ(formatDuration(std::numeric_limits<qint64>::min()), QStringLiteral("2562047788015215:30:08"));
    EXPECT_EQ(formatMinutesSeconds(std::numeric_limits<qint64>::min()), QStringLiteral("153722867280912930:08"));
}

TEST(TextForms, EverySecondOfADaySurvivesItsDayFraction)
{
    setUpProgramLocale(german.system);
    int wrong = 0;
    // Stops once five failures are counted; a general rounding error would otherwise report up to
    // 172800 of them, two for each second of the day.
    for (qint64 second = 0; second < 86400 && wrong < 5; ++second) {
        // As a clock time is stored, and as a test time in hours arrives (hours / 24).
        const double fractions[] = {secondsToDayFraction(second), second / 3600.0 / 24.0};
        for (const double fraction : fractions) {
            if (dayFractionToSeconds(fraction) != second || dayFractionToTime(fraction) != formatDuration(second)) {
                ++wrong;
                ADD_FAILURE() << second << " s comes back as " << dayFractionToSeconds(fraction) << " s";
            }
        }
    }
}

TEST(TextForms, DurationsAcrossMidnight)
{
    // The dates have to take part: by clock time alone the end would lie before the start. Here 30
    // s remain until midnight and 60 s follow, 90 in all.
    const QDateTime before(QDate(2026, 12, 17), QTime(23, 59, 30));
    const QDateTime after(QDate(2026, 12, 18), QTime(0, 1, 0));
    EXPECT_EQ(secondsBetween(before, after), 90);
    EXPECT_EQ(formatDuration(secondsBetween(before, after)), QStringLiteral("00:01:30"));
    const QDateTime nextDay(QDate(2026, 12, 18), QTime(23, 59, 30));
    // The same clock time a day later is a full 24 hours, not zero.
    EXPECT_EQ(formatDuration(secondsBetween(before, nextDay)), QStringLiteral("24:00:00"));
}
