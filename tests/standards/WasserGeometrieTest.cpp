/*
 * Checks the geometry behind the water test: pipes, shafts with cones and rings, additional areas,
 * and the allowed loss that follows from the wetted area and the standard's rate. The tests choose
 * a standard first and then enter values through the window helpers, whose handlers recompute
 * along the way, so the order of entries decides which intermediate states occur. Results are read
 * from the form's texts and from the globals Pipes, Shafts, TotalPipeLength and TestRun. Where a
 * conversion or calculation fails, one message is expected, the recomputation ends there, and the
 * values after that point keep their previous state.
 */
#include "WasserTestFenster.h"

#include "common/Dimensioning.h"
#include "common/TestRun.h"

#include <cmath>

class WasserGeometrie1 : public WasserFenster {
protected:
    // Enters nominal width in mm, length in m and number of stacks, one field at a time. The row
    // is therefore incomplete until the last entry, and a higher type can be filled in only after
    // the type below it has unlocked it.
    void rohr(int typ, const QString &dn, const QString &laenge, const QString &straenge)
    {
        const QString k = QString::number(typ);
        tippe(QStringLiteral("EditNennweiteTyp") + k, dn);
        tippe(QStringLiteral("EditLängeTyp") + k, laenge);
        tippe(QStringLiteral("EditFallsträngeTyp") + k, straenge);
    }
};

TEST_F(WasserGeometrie1, OnePipeTypeWithAStack)
{
    // The wall is π · 0.2 · 10 = 6.283 m², and the one stack gives a test surface of π · 0.1² =
    // 0.031 m². At 0.15 l per m² the loss is 0.942 l, shown as 0,94.
    waehleNorm(3);
    rohr(1, QStringLiteral("200"), QStringLiteral("10"), QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("EditGesamtflächeRohre")), QStringLiteral("6,283"));
    EXPECT_EQ(text(QStringLiteral("EditGesamtfläche")), QStringLiteral("6,283"));
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,031"));
    EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlust")), QStringLiteral("0,94 / 0,15"));
    EXPECT_EQ(text(QStringLiteral("PanelDruckabfallSOLL")), QStringLiteral("0,94"));
    EXPECT_EQ(TotalPipeLength, 10.0);
    // The run works with the loss as shown, exactly.
    EXPECT_EQ(TestRun.Probes[1].AllowedLoss, 0.094);
    // A complete type opens the next one and no further.
    EXPECT_TRUE(form.enabled(QStringLiteral("EditLängeTyp2")));
    EXPECT_FALSE(form.enabled(QStringLiteral("EditLängeTyp3")));
}

TEST_F(WasserGeometrie1, PipeTypesUnlockInOrderAndTheLastCompleteTypeSumsTheLengths)
{
    waehleNorm(3);
    rohr(1, QStringLiteral("200"), QStringLiteral("10"), QStringLiteral("1"));
    // Zero stacks is a valid entry that completes the row, so type 3 opens. The wall adds π · 0.1
    // · 5 = 1.571 m².
    rohr(2, QStringLiteral("100"), QStringLiteral("5"), QStringLiteral("0"));
    EXPECT_EQ(TotalPipeLength, 15.0);
    EXPECT_TRUE(form.enabled(QStringLiteral("EditNennweiteTyp3")));
    EXPECT_EQ(text(QStringLiteral("EditGesamtflächeRohre")), QStringLiteral("7,854")); // 6,283 + 1,571

    // Emptying the width of type 1 drops its area and locks the higher types, but their texts stay
    // and type 2 still counts with 1.571. The total length remains 10 + 5 = 15, because the length
    // of type 1 is still entered.
    tippe(QStringLiteral("EditNennweiteTyp1"), QString());
    EXPECT_EQ(Pipes[1].WettedArea, 0.0);
    for (const char *feld : {"EditNennweiteTyp2", "EditLängeTyp2", "EditNennweiteTyp3", "EditFallsträngeTyp3"})
        EXPECT_FALSE(form.enabled(QString::fromUtf8(feld))) << feld;
    EXPECT_EQ(text(QStringLiteral("EditGesamtflächeRohre")), QStringLiteral("1,571"));
    EXPECT_EQ(TotalPipeLength, 15.0);
    EXPECT_EQ(text(QStringLiteral("EditLängeTyp2")), QStringLiteral("5"));
}

TEST_F(WasserGeometrie1, EmptyLengthOfALowerTypeSumsThePresentLengths)
{
    waehleNorm(3);
    rohr(1, QStringLiteral("200"), QStringLiteral("10"), QStringLiteral("1"));
    rohr(2, QStringLiteral("100"), QStringLiteral("5"), QStringLiteral("1"));
    // An empty length counts as nothing and is no conversion error, so the 5 m of type 2 remain.
    // The stack of type 1 drops out with it: the test surface is π · 0.05² = 0.008 and not 0.031 +
    // 0.008.
    tippe(QStringLiteral("EditLängeTyp1"), QString());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(TotalPipeLength, 5.0);
    // The recomputation went on to the totals.
    EXPECT_EQ(text(QStringLiteral("EditGesamtflächeRohre")), QStringLiteral("1,571"));
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,008"));
}

TEST_F(WasserGeometrie1, LengthWithTheWrongDecimalSeparatorEndsTheRecomputation)
{
    waehleNorm(3);
    rohr(1, QStringLiteral("200"), QStringLiteral("10"), QStringLiteral("1"));
    // The comma is the decimal separator here, so a point makes the text unreadable. Unlike an
    // empty length, this stops the recomputation before the sums.
    tippe(QStringLiteral("EditLängeTyp1"), QStringLiteral("1.5"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("'1.5' ist kein gültiger Gleitkommawert")});
    EXPECT_EQ(messages.shown().value(0).type, MsgDlgType::Error);
    // Later values and displays keep their previous state.
    EXPECT_EQ(text(QStringLiteral("EditGesamtfläche")), QStringLiteral("6,283"));
    EXPECT_EQ(TotalPipeLength, 10.0);
    // Correcting the entry is enough to recover; nothing has to be reset after the error.
    tippe(QStringLiteral("EditLängeTyp1"), QStringLiteral("1,5"));
    EXPECT_EQ(TotalPipeLength, 1.5);
}

TEST_F(WasserGeometrie1, AnOverflowingPipeEndsTheRecomputationAndNeverReachesARecord)
{
    waehleNorm(3);
    rohr(1, QStringLiteral("200"), QStringLiteral("10"), QStringLiteral("1"));
    // Drops whatever the setup reported, so that the list below holds the overflow alone.
    messages.clear();
    // A nominal width of 160 digits: its cross-section is beyond the range of a double.
    tippe(QStringLiteral("EditNennweiteTyp1"), QStringLiteral("1") + QString(159, QLatin1Char('0')));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Gleitkommaüberlauf.")});
    EXPECT_EQ(messages.shown().value(0).type, MsgDlgType::Error);
    // A width of 10^159 squared is about 10^318, while a double ends near 1.8 · 10^308. The
    // infinite result must not be stored, because sums built on it later would become infinite as
    // well.
    EXPECT_TRUE(std::isfinite(Pipes[1].StackSurfaceArea));
    EXPECT_TRUE(std::isfinite(Pipes[1].WettedArea));
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,031"));
    // The run still holds the last good loss, 0.94 l divided by ten.
    EXPECT_EQ(TestRun.Probes[1].AllowedLoss, 0.094);
}

TEST_F(WasserGeometrie1, ShaftsOfEveryShapeAndTheLevelRuleOfTheCone)
{
    // The level rule puts the test level 100 mm down a cone whose radius grows by 187.5 mm over
    // 600 mm: 312.5 + 187.5 · 100 / 600 = 343.75 mm. The test surface is then π · 0.34375² = 0.371
    // m² and not 0.307. The total adds the floor of 0.785, the wall of 6.283, the cone and, where
    // chosen, 0.393 for the rings; 8.712 m² · 0.4 gives 3.48 l.
    struct Fall {
        int norm;
        int seite;
        bool ringe;
        const char *kegelwand;
        const char *pruefoberflaeche;
        const char *gesamt;
        const char *verlust;
    };
    // Cylinder 1000/2000 with a cone 625/1000/600; rings 625/200 where chosen.
    const Fall faelle[] = {
        // EN 1610: test level 100 mm below the cone's edge, top radius 343.75 mm
        {2, 1, false, "1,643", "0,371", "8,712", "3,48 / 0,4"},
        // DIN 1986-30 on page 1: no level rule, top radius 312.5 mm
        {5, 1, false, "1,605", "0,307", "8,673", "3,47 / 0,4"},
        // pages 2 to 4 take the level rule under every standard
        {5, 2, false, "1,643", "0,371", "8,712", "3,48 / 0,4"},
        // with rings the level rule is off and the ring area is the test surface
        {2, 1, true, "1,605", "0,307", "9,066", "3,63 / 0,4"},
        {5, 3, true, "1,605", "0,307", "9,066", "3,63 / 0,4"},
    };
    for (const Fall &fall : faelle) {
        // Packs standard and page into one number for the failure output: 52 is standard 5 on page
        // 2.
        SCOPED_TRACE(fall.norm * 10 + fall.seite);
        // Each case gets fresh controls, so cone and ring choices of the case before cannot
        // influence it.
        form = wasserFensterAnfangszustand();
        messages.clear();
        waehleNorm(fall.norm);
        // Controls on page 1 have no number in their names; those on later pages end in the page
        // number.
        const QString s = fall.seite == 1 ? QString() : QString::number(fall.seite);
        if (fall.seite > 1)
            form.setEnabled(QStringLiteral("ComboForm") + s, true);
        zylinder(fall.seite, QStringLiteral("1000"), QStringLiteral("2000"));
        // Pins down the bare cylinder before the cone goes on: floor π · 0.5² = 0.785, wall π · 1
        // · 2 = 6.283, and the floor as test surface.
        EXPECT_EQ(text(QStringLiteral("EditGrundfläche") + s), QStringLiteral("0,785"));
        EXPECT_EQ(text(QStringLiteral("EditMantelflächeSchacht") + s), QStringLiteral("6,283"));
        EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche") + s), QStringLiteral("0,785"));
        if (fall.seite > 1)
            waehle(QStringLiteral("ComboKonus") + s, 1); // pages 2 to 4 keep the choices after the shape
        konus(fall.seite, QStringLiteral("625"), QStringLiteral("1000"), QStringLiteral("600"));
        // The rings come after the cone and add π · 0.625 · 0.2 = 0.393. Under standard 2 the cone
        // has just been computed with the level rule, so choosing rings must compute it again
        // without the rule.
        if (fall.ringe) {
            waehle(QStringLiteral("ComboAusgleichringe") + s, 0);
            tippe(QStringLiteral("EditAusgleichringeDurchmesser") + s, QStringLiteral("625"));
            tippe(QStringLiteral("EditAusgleichringeHöhe") + s, QStringLiteral("200"));
            EXPECT_EQ(text(QStringLiteral("EditMantelflächeAusgleichringe") + s), QStringLiteral("0,393"));
        }
        EXPECT_EQ(text(QStringLiteral("EditMantelflächeKonus") + s), QString::fromLatin1(fall.kegelwand));
        EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche") + s), QString::fromLatin1(fall.pruefoberflaeche));
        EXPECT_EQ(text(QStringLiteral("EditGesamtfläche") + s), QString::fromLatin1(fall.gesamt));
        EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlust") + s), QString::fromLatin1(fall.verlust));
    }
}

TEST_F(WasserGeometrie1, CuboidOnEveryPage)
{
    waehleNorm(5);
    for (int seite = 1; seite <= 4; ++seite) {
        SCOPED_TRACE(seite);
        const QString s = seite == 1 ? QString() : QString::number(seite);
        form.setEnabled(QStringLiteral("ComboForm") + s, true);
        // Index 1 is the cuboid. The diameter field now takes the length, as its label says, the
        // width opens and the cone is locked.
        waehle(QStringLiteral("ComboForm") + s, 1);
        EXPECT_EQ(text(QStringLiteral("LabelSchachtDurchmesser") + s), QStringLiteral("Länge (mm):"));
        EXPECT_TRUE(form.enabled(QStringLiteral("EditSchachtBreite") + s));
        EXPECT_FALSE(form.enabled(QStringLiteral("ComboKonus") + s));
        // The floor is 1 · 0.8 = 0.8 m² and the wall 2 · (1 + 0.8) · 1.5 = 5.4 m², together 6.2
        // m², which at 0.4 gives 2.48 l.
        tippe(QStringLiteral("EditSchachtDurchmesser") + s, QStringLiteral("1000"));
        tippe(QStringLiteral("EditSchachtBreite") + s, QStringLiteral("800"));
        tippe(QStringLiteral("EditSchachtEinstauhöhe") + s, QStringLiteral("1500"));
        EXPECT_EQ(text(QStringLiteral("EditGrundfläche") + s), QStringLiteral("0,800"));
        EXPECT_EQ(text(QStringLiteral("EditMantelflächeSchacht") + s), QStringLiteral("5,400"));
        EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche") + s), QStringLiteral("0,800"));
        EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlust") + s), QStringLiteral("2,48 / 0,4"));
    }
    // Pages 2 to 4 hand the run the loss as computed, page 1 the loss as shown.
    EXPECT_DOUBLE_EQ(TestRun.Probes[4].AllowedLoss, 6.2 * 0.4 / 10.0);
    // An exact comparison holds here, because the value comes from the displayed 2,48; the
    // computed product for page 4 is compared with a rounding margin.
    EXPECT_EQ(TestRun.Probes[1].AllowedLoss, 0.248);
}

TEST_F(WasserGeometrie1, ConeAndRingsThatAreSwitchedOffNoLongerCount)
{
    waehleNorm(5);
    zylinder(1, QStringLiteral("1000"), QStringLiteral("2000"));
    konus(1, QStringLiteral("625"), QStringLiteral("1000"), QStringLiteral("600"));
    EXPECT_EQ(text(QStringLiteral("EditGesamtfläche")), QStringLiteral("8,673"));

    // Emptying the cone height: the floor is the test surface again, the cone wall keeps its value.
    tippe(QStringLiteral("EditKonusHöhe"), QString());
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,785"));
    EXPECT_EQ(text(QStringLiteral("EditMantelflächeKonus")), QStringLiteral("1,605"));
    EXPECT_EQ(text(QStringLiteral("EditGesamtfläche")), QStringLiteral("8,673"));
    // Completes the cone again, so that the next step switches off a cone that counts in full.
    tippe(QStringLiteral("EditKonusHöhe"), QStringLiteral("600"));

    // Switching the cone off, unlike emptying one of its fields, sets its wall to zero. Floor and
    // wall of the cylinder remain, 7.069 m² from the unrounded values, and the fill height can be
    // edited again.
    waehle(QStringLiteral("ComboKonus"), 1);
    EXPECT_EQ(text(QStringLiteral("EditMantelflächeKonus")), QStringLiteral("0,0"));
    EXPECT_EQ(text(QStringLiteral("EditKonusOben")), QString());
    EXPECT_FALSE(form.enabled(QStringLiteral("EditKonusOben")));
    EXPECT_EQ(text(QStringLiteral("EditGesamtfläche")), QStringLiteral("7,069"));
    EXPECT_TRUE(form.enabled(QStringLiteral("EditSchachtEinstauhöhe")));

    // The cone goes on once more so that the change to a cuboid has something to drop. The cone
    // combo then stands at -1 and not at "Nein", because a cuboid has no cone choice.
    konus(1, QStringLiteral("625"), QStringLiteral("1000"), QStringLiteral("600"));
    waehle(QStringLiteral("ComboForm"), 1);
    EXPECT_EQ(Shafts[1].ConeWallArea, 0.0);
    EXPECT_EQ(text(QStringLiteral("EditMantelflächeKonus")), QStringLiteral("0,0"));
    EXPECT_EQ(text(QStringLiteral("EditMantelflächeAusgleichringe")), QStringLiteral("0,0"));
    EXPECT_EQ(form.itemIndex(QStringLiteral("ComboKonus")), -1);
    EXPECT_EQ(text(QStringLiteral("EditKonusHöhe")), QString());

    // A standard without shafts disables the shape: the shaft's values are gone from the totals.
    waehleNorm(3);
    // A width alone does not complete a pipe; it merely starts the recomputation. The total can
    // therefore be zero only if the shaft's areas are gone.
    tippe(QStringLiteral("EditNennweiteTyp1"), QStringLiteral("200"));
    EXPECT_EQ(Shafts[1].FloorArea, 0.0);
    EXPECT_EQ(Shafts[1].WallArea, 0.0);
    EXPECT_EQ(text(QStringLiteral("EditGesamtfläche")), QStringLiteral("0,000"));
}

TEST_F(WasserGeometrie1, ConeHeightZeroUnderTheLevelRuleIsAnErrorNeverANumber)
{
    waehleNorm(2);
    zylinder(1, QStringLiteral("1000"), QStringLiteral("2000"));
    konus(1, QStringLiteral("625"), QStringLiteral("1000"), QStringLiteral("600"));
    messages.clear();
    // The level rule takes 100 mm as a share of the cone height, so a height of 0 means dividing
    // by zero.
    tippe(QStringLiteral("EditKonusHöhe"), QStringLiteral("0"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Gleitkommadivision durch Null.")});
    // The cone keeps its last values; nothing after it changed.
    EXPECT_EQ(text(QStringLiteral("EditMantelflächeKonus")), QStringLiteral("1,643"));
    EXPECT_EQ(text(QStringLiteral("EditGesamtfläche")), QStringLiteral("8,712"));
    // Intact texts are not enough: no infinity or NaN may remain in the shared values that later
    // computations and the run read.
    EXPECT_TRUE(std::isfinite(Shafts[1].ConeTopRadius));
    EXPECT_TRUE(std::isfinite(TestRun.Probes[1].AllowedLoss));

    // Without the level rule a flat cone is computed.
    waehle(QStringLiteral("ComboAusgleichringe"), 0);
    // Choosing rings on page 1 can bring up a notice of its own; it is dropped so that the check
    // below concerns the cone alone.
    messages.clear();
    // With no height the slant is just the difference of the radii, 500 − 312.5 mm, and the wall
    // is π · (0.3125 + 0.5) · 0.1875 = 0.479 m².
    konus(1, QStringLiteral("625"), QStringLiteral("1000"), QStringLiteral("0"));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(text(QStringLiteral("EditMantelflächeKonus")), QStringLiteral("0,479")); // s = 187,5 mm
}

TEST_F(WasserGeometrie1, ContainerLevelAreaIsTheTestSurface)
{
    waehleNorm(3);
    rohr(1, QStringLiteral("200"), QStringLiteral("10"), QStringLiteral("1"));
    // The additional areas are written straight into the globals and take effect with the next
    // recomputation, which the choice below starts.
    BentzteFlaehceZusatz = 4.0;
    PruefOberflaecheZusatz = 0.5;
    // With the level measured in the container, its area replaces both the stack's 0.031 and the
    // additional 0.5. The wetted area still adds up to 6.283 + 4 = 10.283.
    waehle(QStringLiteral("ComboMessungFreispiegelbehälter"), 0);
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,007"));
    EXPECT_EQ(text(QStringLiteral("EditGesamtfläche")), QStringLiteral("10,283"));
    // Without the container the test surface is the sum again: 0.031 + 0.5 = 0.531.
    waehle(QStringLiteral("ComboMessungFreispiegelbehälter"), 1);
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,531"));
    EXPECT_FALSE(form.enabled(QStringLiteral("EditDurchmesserFreispiegelBehälter")));
}

TEST_F(WasserGeometrie1, DwaMaterialRule)
{
    struct Fall {
        int norm;
        const char *combo;
        const char *material;
        const char *verlust; // for a wetted area of 10 m²
    };
    // Standard 9 goes by the pipe material and standard 11 by the shaft material. The higher rate
    // needs the exact text "Beton"; in lower case it counts as another material. Under standard 10
    // both combos lead to 0.2.
    const Fall faelle[] = {
        {9, "ComboMaterialRohre", "Beton", "1,50 / 0,15"},        {9, "ComboMaterialRohre", "KG", "1,00 / 0,1"},
        {9, "ComboMaterialRohre", "beton", "1,00 / 0,1"},         {11, "ComboMaterialSchacht", "Beton", "4,00 / 0,4"},
        {11, "ComboMaterialSchacht", "Kunststoff", "3,00 / 0,3"}, {10, "ComboMaterialRohre", "Beton", "2,00 / 0,2"},
        {10, "ComboMaterialSchacht", "Beton", "2,00 / 0,2"},
    };
    // With no pipe or shaft entered, this area is the whole wetted area, so the loss is ten times
    // the rate: 0.15 gives 1,50. It is set once before the loop, so a standard choice must leave
    // it alone.
    BentzteFlaehceZusatz = 10.0;
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(std::string(fall.material) + " " + std::to_string(fall.norm));
        waehleNorm(fall.norm);
        waehleMaterial(QString::fromUtf8(fall.combo), QString::fromUtf8(fall.material));
        EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlust")), QString::fromLatin1(fall.verlust));
        // section() takes the part before the first space, "1,50" out of "1,50 / 0,15".
        EXPECT_EQ(text(QStringLiteral("PanelDruckabfallSOLL")), QString::fromLatin1(fall.verlust).section(' ', 0, 0));
    }
    // Belongs to the last row: 2,00 l as shown, divided by ten.
    EXPECT_EQ(TestRun.Probes[1].AllowedLoss, 0.2);
}

TEST_F(WasserGeometrie1, DwaShaftRuleOfTheLaterPagesUsesTheirOwnMaterial)
{
    waehleNorm(11);
    form.setEnabled(QStringLiteral("ComboForm2"), true);
    // The two pages get different materials on purpose. With the plastic of page 1 the rate would
    // be 0.3 and the loss 6.2 · 0.3 = 1.86 l; the concrete of page 2 gives 2.48 l.
    waehleMaterial(QStringLiteral("ComboMaterialSchacht"), QStringLiteral("Kunststoff"));
    waehleMaterial(QStringLiteral("ComboMaterialSchacht2"), QStringLiteral("Beton"));
    waehle(QStringLiteral("ComboForm2"), 1);
    tippe(QStringLiteral("EditSchachtDurchmesser2"), QStringLiteral("1000"));
    tippe(QStringLiteral("EditSchachtBreite2"), QStringLiteral("800"));
    tippe(QStringLiteral("EditSchachtEinstauhöhe2"), QStringLiteral("1500"));
    EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlust2")), QStringLiteral("2,48 / 0,4"));
    EXPECT_DOUBLE_EQ(TestRun.Probes[2].AllowedLoss, 0.248);
}

TEST_F(WasserGeometrie1, SpecialTestKeepsWhatItsDialogSet)
{
    waehleNorm(16);
    // None of the three values follows from the 1000 mm entered below, so a recomputation that
    // wrote to them would be noticed.
    form.setText(QStringLiteral("EditGesamtfläche"), QStringLiteral("12,5"));
    form.setText(QStringLiteral("EditPrüfoberfläche"), QStringLiteral("1,234"));
    TestRun.Probes[1].AllowedLoss = 0.5;
    form.setEnabled(QStringLiteral("EditSchachtDurchmesser"), true);
    // Both ways into the computation are tried, the handler of an entry and the direct call after
    // it.
    tippe(QStringLiteral("EditSchachtDurchmesser"), QStringLiteral("1000"));
    WasserGeometrie::BerechnenWerte_1(form);
    EXPECT_EQ(text(QStringLiteral("EditGesamtfläche")), QStringLiteral("12,5"));
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("1,234"));
    EXPECT_EQ(TestRun.Probes[1].AllowedLoss, 0.5);
}

TEST_F(WasserGeometrie1, PageOneConeAndRingMessagesAndTheirSilenceInTheArchive)
{
    waehleNorm(5);
    waehle(QStringLiteral("ComboForm"), 0);
    // No fill height has been entered yet, so the cone is refused: the message appears, the choice
    // falls back to "Nein" and the cone fields stay locked.
    waehle(QStringLiteral("ComboKonus"), 0);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Bitte geben Sie mindestens die \"Einstauhöhe\" an.")});
    EXPECT_EQ(form.itemText(QStringLiteral("ComboKonus")), QStringLiteral("Nein"));
    EXPECT_FALSE(form.enabled(QStringLiteral("EditKonusOben")));

    messages.clear();
    tippe(QStringLiteral("EditSchachthöhe"), QStringLiteral("1800"));
    // Copying the tank height into the fill height is the work of this key-up handler, so it is
    // called explicitly after the entry.
    WasserGeometrie::EditSchachthöheKeyUp(form);
    EXPECT_EQ(text(QStringLiteral("EditSchachtEinstauhöhe")), QStringLiteral("1800"));
    waehle(QStringLiteral("ComboAusgleichringe"), 0);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "Bitte beachten Sie:\r\nNach EN 1610 müssen die Ausgleichringe nicht mitgeprüft werden.\r\n"
                  "Die korrekte Ausführung liegt bei 10 cm unter oberer Konusfuge.\r\n"
                  "PeloDP errechnet Ihnen hierfür die korrekten Werte.")});
    EXPECT_TRUE(form.enabled(QStringLiteral("EditAusgleichringeHöhe")));
    // Choosing rings locks the fill height, even though it has just been filled in.
    EXPECT_FALSE(form.enabled(QStringLiteral("EditSchachtEinstauhöhe")));

    // From the archive and on the later pages the handlers stay silent.
    messages.clear();
    // Repeats the opening situation, a cone without a fill height, but as a load from the archive.
    // No message comes and the choice is not taken back, which is why the combo reads "Ja" at the
    // end.
    archiv = true;
    tippe(QStringLiteral("EditSchachtEinstauhöhe"), QString());
    waehle(QStringLiteral("ComboKonus"), 0);
    waehle(QStringLiteral("ComboAusgleichringe"), 1);
    // Switched off before page 2 is used, so that the silence there is owed to the page and not to
    // the archive flag.
    archiv = false;
    form.setEnabled(QStringLiteral("ComboForm2"), true);
    waehle(QStringLiteral("ComboForm2"), 0);
    waehle(QStringLiteral("ComboKonus2"), 0);
    waehle(QStringLiteral("ComboAusgleichringe2"), 0);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(form.itemText(QStringLiteral("ComboKonus")), QStringLiteral("Ja"));
}
