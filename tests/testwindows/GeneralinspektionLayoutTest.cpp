#include "testwindows/TestWindowLayout.h"

#include <gtest/gtest.h>

using TestWindowLayout::Placement;
using TestWindowLayout::Window;

namespace {

std::optional<Placement> find(const QList<Placement> &list, const QString &name)
{
    for (const Placement &p : list) {
        if (p.name == name)
            return p;
    }
    return std::nullopt;
}

// "Einstieg" captions 91 wide, photo images 465, the back arrow 57, the delete button 140.
int widthOf(const QString &name)
{
    if (name.startsWith(QLatin1String("LabelEinstieg")))
        return 91;
    if (name.startsWith(QLatin1String("Image")))
        return 465;
    if (name.startsWith(QLatin1String("ButtonBildZ")))
        return 57;
    if (name.startsWith(QLatin1String("ButtonBildL")))
        return 140;
    return 120;
}

} // namespace

TEST(SeparatorLayout, PlacesTheFieldsOfEveryPageByTheGridWidth)
{
    struct Case {
        bool tablet;
        const char *name;
        std::optional<int> left;
        std::optional<int> width;
    };
    const Case cases[] = {
        // Master data: halves and quarters, rnd(316.5) = 316.
        {false, "EditPrüfnummer", 25, 266},
        {false, "ComboPrüfnorm", 25, 583},
        {false, "EditStandortOrt", 155, 1086},
        // Object pages: thirds, the tablet margins half as wide again (rnd(459.5) = 460).
        {false, "EditKomponenten", 447, 382},
        {true, "EditKomponenten", 460, 362},
        {false, "EditObjektart3", 25, 382},
        {true, "EditObjektart3", 38, 362},
        {false, "ComboMitNachfüllen2", 869, 372},
        {false, "ComboEinstieg2_4", 126, 281},
        {true, "ComboEinstieg1", 144, 256},
        {false, "EditBreiteEinstieg3_2", 869, 372},
        // Quarters of the structure rows, the inlet row on page 1 only.
        {false, "EditKonusOben", 342, 266},
        {true, "EditDeckelhöhe4", 987, 242},
        {false, "EditDurchmZulaufSchachtaufbau", 342, 266},
        // Test data columns.
        {false, "EditZulWasserverlustML", 240, 368},
        {true, "EditZulWasserverlustML2", 360, 236},
        {false, "EditPrüfzeit2_Objektdaten", 873, 368},
        // End pages and the taring page.
        {false, "EditPrüfzeitIST", 25, 583},
        {false, "EditEnddruck3", 341, 266},
        {false, "EditTarierungSonstiges", 25, 583},
        // A picture 465 wide stands centred, its arrows 40 beside it.
        {false, "Image2", 400, std::nullopt},
        {false, "ButtonBildZURÜCK", 303, std::nullopt},
        {false, "ButtonBildVorSonde2", 905, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.tablet ? " tablet" : " desktop"));
        const QList<Placement> list = TestWindowLayout::placements(Window::Separator, 1266, 1266, c.tablet, widthOf);
        const std::optional<Placement> p = find(list, QString::fromUtf8(c.name));
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->left, c.left);
        EXPECT_EQ(p->width, c.width);
    }
    // Pages 2 to 4 have no inlet row.
    const QList<Placement> list = TestWindowLayout::placements(Window::Separator, 1266, 1266, false, widthOf);
    EXPECT_FALSE(find(list, QStringLiteral("EditHoeheZulaufSchachtaufbau2")).has_value());
}
