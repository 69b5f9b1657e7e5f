#include "testrun/FloatTaring.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Event = FloatTaring::Event;
using Reading = FloatTaring::Reading;

class FloatTaringTest : public ::testing::Test {
protected:
    // Feeds readings and returns the event of the last tick.
    Event feed(const std::vector<float> &values)
    {
        Event last = Event::None;
        for (float v : values)
            last = taring.tick(v).event;
        return last;
    }
    void accept(float value, double diameter = 600)
    {
        ASSERT_TRUE(taring.startReading(diameter));
        ASSERT_EQ(feed({value, value, value, value}), Event::Accepted);
    }

    FloatTaring taring;
};

TEST_F(FloatTaringTest, FourEqualReadingsThatBeginAWindowAreNeeded)
{
    ASSERT_TRUE(taring.startReading(600));
    EXPECT_TRUE(taring.running(Reading::H0));
    // One unequal reading discards the whole window of four.
    EXPECT_EQ(feed({12.34f, 12.34f, 12.35f, 12.34f}), Event::None);
    EXPECT_EQ(taring.readingIndex(), 1);
    // Three equal ones after the discarded window are not yet enough.
    EXPECT_EQ(feed({12.34f, 12.34f, 12.34f}), Event::None);
    EXPECT_EQ(feed({12.34f}), Event::Accepted);
    EXPECT_TRUE(taring.done(Reading::H0));
    EXPECT_FALSE(taring.running(Reading::H0));
    EXPECT_FLOAT_EQ(taring.h0(), 12.34f);
    EXPECT_EQ(taring.next(), Reading::H1);
}

TEST_F(FloatTaringTest, NoDiameterStartsNoReading)
{
    EXPECT_FALSE(taring.startReading(std::nullopt));
    EXPECT_TRUE(taring.ready());
    EXPECT_EQ(feed({1, 1, 1, 1}), Event::None);
}

TEST_F(FloatTaringTest, WeightVolumeAndDensityOfTheWorkedExample)
{
    accept(10.0f);
    accept(12.0f);
    EXPECT_EQ(taring.weightText(), QStringLiteral("5654,867 g"));
    accept(12.5f);
    EXPECT_EQ(taring.volumeMlText(), QStringLiteral("7069 ml"));
    EXPECT_EQ(taring.densityText(), QStringLiteral("0,800 g/ml"));
    EXPECT_EQ(taring.densityTwoDecimalsText(), QStringLiteral("0,80 g/ml"));
    EXPECT_FALSE(taring.next().has_value());
    EXPECT_EQ(FloatTaring::verdict(taring.density(), 0), QStringLiteral("Schwimmerdichte zu niedrig"));
    EXPECT_EQ(FloatTaring::verdict(taring.density(), 1), QStringLiteral("Schwimmerdichte zu niedrig"));
    EXPECT_EQ(FloatTaring::verdict(taring.density(), 2), QStringLiteral("Schwimmerdichte OK"));
}

// The protocol of a stored taring gives the density as the taring's own protocol did, also where
// the stored three decimals end in a 5 and rounding them once more would go the wrong way.
TEST_F(FloatTaringTest, AStoredDensityIsPrintedAsTheTaringPrintedIt)
{
    const struct {
        float h1, h2;
        const char *stored, *printed;
    } cases[] = {
        {12.0f, 12.5f, "0,800 g/ml", "0,80 g/ml"},
        {94.49f, 110.0f, "0,845 g/ml", "0,84 g/ml"},
        {94.51f, 110.0f, "0,845 g/ml", "0,85 g/ml"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.h1);
        taring.reset();
        accept(10.0f);
        accept(c.h1);
        accept(c.h2);
        ASSERT_EQ(taring.densityText(), QString::fromUtf8(c.stored));
        ASSERT_EQ(taring.densityTwoDecimalsText(), QString::fromUtf8(c.printed));
        EXPECT_EQ(
            FloatTaring::storedDensityTwoDecimalsText(taring.densityText(), taring.weightText(), taring.volumeMlText()),
            QString::fromUtf8(c.printed));
    }
    // Without a weight or volume to go by, the stored density is rounded; one that is no number
    // is printed as it stands.
    EXPECT_EQ(
        FloatTaring::storedDensityTwoDecimalsText(QStringLiteral("0,846 g/ml"), QString(), QStringLiteral("0 ml")),
        QStringLiteral("0,85 g/ml"));
    EXPECT_EQ(FloatTaring::storedDensityTwoDecimalsText(QStringLiteral("leicht"), QStringLiteral("5654,867 g"),
                                                        QStringLiteral("7069 ml")),
              QStringLiteral("leicht"));
}

TEST_F(FloatTaringTest, H2EqualToH0RestartsAtH0)
{
    accept(10.0f);
    accept(12.0f);
    ASSERT_TRUE(taring.startReading(600));
    EXPECT_EQ(feed({10.0f, 10.0f, 10.0f, 10.0f}), Event::DensityFailed);
    EXPECT_TRUE(taring.ready());
    EXPECT_EQ(taring.next(), Reading::H0);
    EXPECT_EQ(taring.readingIndex(), 1);
}

TEST_F(FloatTaringTest, AFloatThatDoesNotSwimGivesNoWeightAndH1CanBeRepeated)
{
    accept(10.0f);
    ASSERT_TRUE(taring.startReading(600));
    EXPECT_EQ(feed({10.0f, 10.0f, 10.0f, 10.0f}), Event::WeightFailed);
    EXPECT_FALSE(taring.running(Reading::H1));
    EXPECT_TRUE(taring.done(Reading::H0));
    EXPECT_EQ(taring.next(), Reading::H1);
    accept(12.0f);
    EXPECT_TRUE(taring.done(Reading::H1));
}

TEST_F(FloatTaringTest, DensityVerdictPerClass)
{
    struct Case {
        float density;
        int densityClass;
        const char *verdict;
    };
    const Case cases[] = {
        // The nearest float to 0.9 lies just below 0.90, although the panel shows 0,900.
        {0.9f, 0, "Schwimmerdichte zu niedrig"},
        {0.97f, 0, "Schwimmerdichte OK"},
        {0.95f, 1, "Schwimmerdichte OK"},
        {0.86f, 1, "Schwimmerdichte OK"},
        {0.84f, 1, "Schwimmerdichte zu niedrig"},
        {0.86f, 2, "Schwimmerdichte OK"},
        // The band from 0.80 up to 0.85 of the lightest class is judged, never left unjudged.
        {0.82f, 2, "Schwimmerdichte OK"},
        {0.79f, 2, "Schwimmerdichte zu niedrig"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.density << " class " << c.densityClass);
        EXPECT_EQ(FloatTaring::verdict(c.density, c.densityClass), QString::fromUtf8(c.verdict));
    }
}

} // namespace
