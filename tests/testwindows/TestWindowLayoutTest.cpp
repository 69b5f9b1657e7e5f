#include "testwindows/TestWindowLayout.h"

#include <gtest/gtest.h>

using TestWindowLayout::Placement;
using TestWindowLayout::Window;

namespace {

std::optional<Placement> find(const QList<Placement> &list, const char *name)
{
    for (const Placement &p : list) {
        if (p.name == QString::fromUtf8(name))
            return p;
    }
    return std::nullopt;
}

// Captions 120 wide, photo images 465, photo buttons 40 (arrows) and 140 (delete).
int widthOf(const QString &name)
{
    if (name.startsWith(QLatin1String("Image")))
        return 465;
    if (name.startsWith(QLatin1String("ButtonBildZ")))
        return 40;
    if (name.startsWith(QLatin1String("ButtonBildL")))
        return 140;
    return 120;
}

} // namespace

TEST(TestWindowLayout, RoundsExactHalvesToTheEvenNeighbour)
{
    EXPECT_EQ(TestWindowLayout::R(2.5), 2);
    EXPECT_EQ(TestWindowLayout::R(3.5), 4);
    EXPECT_EQ(TestWindowLayout::R(314.25), 314);
    EXPECT_EQ(TestWindowLayout::R(-0.5), 0);
}

TEST(TestWindowLayout, PlacesTheFieldsOfBothWindowsByTheGridWidths)
{
    struct Case {
        Window window;
        bool tablet;
        const char *name;
        int left;
        int width;
    };
    // Both grids at the design width of 1257 pixels.
    const Case cases[] = {
        {Window::SmallPlant, false, "EditPrüfnummer", 25, 264},
        {Window::Water, false, "ComboPrüfer", 339, 264},
        {Window::SmallPlant, false, "EditBetreiberAnscprechpartner", 25, 184},
        {Window::Water, false, "EditBetreiberAnsprechpartner", 25, 184},
        {Window::SmallPlant, false, "EditStandortOrt", 155, 1077},
        {Window::SmallPlant, false, "EditStandortEmail", 863, 369},
        {Window::Water, false, "ComboVorfüllzeit", 25, 369},
        {Window::Water, false, "EditSchachtDurchmesser3", 215, 194},
        {Window::Water, true, "EditSchachtDurchmesser3", 322, 82},
        {Window::Water, true, "EditKonusOben2", 352, 52},
        {Window::SmallPlant, false, "EditHersteller2", 25, 588},
        {Window::SmallPlant, true, "ComboVorfüllzeit4", 666, 554},
        {Window::SmallPlant, false, "ComboMaterialSchacht", 215, 194},
        {Window::SmallPlant, true, "EditKonusHöhe", 352, 52},
        {Window::SmallPlant, false, "EditLängeZuleitung3", 215, 184},
        {Window::SmallPlant, false, "EditPrüfoberfläche2", 315, 288},
        {Window::SmallPlant, false, "EditBenetzteGesamtfläche4", 974, 264},
        {Window::SmallPlant, false, "EditPrüfzeit3", 339, 264},
        {Window::SmallPlant, false, "LabelPrüfergebnisSonde2", 170, 448},
        {Window::SmallPlant, false, "EditAbschließendeBemerkung1", 25, 588},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = find(TestWindowLayout::placements(c.window, 1257, 1257, c.tablet, widthOf), c.name);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->left, c.left);
        EXPECT_EQ(placed->width, c.width);
    }
}

TEST(TestWindowLayout, CentresThePhotosAndHangsTheirButtonsOnThem)
{
    const QList<Placement> list = TestWindowLayout::placements(Window::SmallPlant, 1257, 1240, false, widthOf);
    const int imageLeft = TestWindowLayout::R(1257 / 2.0 - 465 / 2.0); // 396
    EXPECT_EQ(find(list, "Image3")->left, imageLeft);
    EXPECT_EQ(find(list, "ImageSonde4_2")->left, imageLeft);
    EXPECT_EQ(find(list, "ButtonBildZURÜCK")->left, imageLeft - 40 - 40);
    EXPECT_EQ(find(list, "ButtonBildVorSonde2")->left, imageLeft + 465 + 40);
    EXPECT_EQ(find(list, "ButtonBildLöschenSonde1")->left, imageLeft + 465 - 140);
    EXPECT_EQ(find(list, "EditBildBemerkungSonde3_4")->left, imageLeft);
    EXPECT_FALSE(find(list, "Image1")->width) << "the pictures keep their size";
}
