/*
 * Checks the form logic that turns a standard, a tank, a cone and an inlet pipe into wetted areas
 * and allowed water losses for four chambers. The tests put entries into a FormState, call the
 * matching KleinklaeranlageLogic handler, and read back texts, indexes, enabled flags and the
 * globals AllowedLossRate, Shafts, KKAChambers and TestRun. Form and globals are separate state: a
 * fresh FormState renews the controls but not the computed areas, which is why the computing loops
 * also call resetDimensioning() or clearChambers(). The standard has to be chosen before the
 * shape, cone and inlet, because its handler clears those entries.
 */
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "common/Dimensioning.h"
#include "common/TestRun.h"
#include "standards/KleinklaeranlageStandards.h"

using KleinklaeranlageStandards::chamberName;

namespace {

// Holds one form and the logic that works on it. Several tests assign a fresh FormState to the
// form halfway through and go on using the same logic, so the logic must keep referring to this
// member and not to a copy.
class KKAStandards : public TempHomeTest {
protected:
    // Declared before the logic, because members are initialised in declaration order and the
    // logic is constructed from the form.
    FormState form = KleinklaeranlageStandards::initialControls();
    KleinklaeranlageLogic logic{form};

    // The reading helpers default to chamber 1, whose controls carry the plain name without a
    // chamber number. Fields that belong to no chamber, such as PanelPrüfzeit, are read through
    // the form directly.
    QString text(const QString &name, int chamber = 1) const { return form.text(chamberName(name, chamber)); }
    bool enabled(const QString &name, int chamber = 1) const { return form.enabled(chamberName(name, chamber)); }
    int index(const QString &name, int chamber = 1) const { return form.itemIndex(chamberName(name, chamber)); }

    // The choice is written before the handler runs, because the handler is not told the standard
    // and has to read it from the form. With archive set, the test times already in the form and
    // in TestRun stay as they are.
    void chooseStandard(int standard, bool archive = false)
    {
        form.setItemIndex(QStringLiteral("ComboPrüfnorm"), standard);
        logic.ComboPrüfnormChange(archive);
    }
    void chooseMaterial(int chamber, int material)
    {
        form.setItemIndex(chamberName(QStringLiteral("ComboMaterialSchacht"), chamber), material);
        logic.materialChange(chamber);
    }
    void chooseForm(int chamber, int shape)
    {
        form.setItemIndex(chamberName(QStringLiteral("ComboForm"), chamber), shape);
        logic.formChange(chamber);
    }
    void chooseCone(int chamber, int choice)
    {
        form.setItemIndex(chamberName(QStringLiteral("ComboKonus"), chamber), choice);
        logic.konusChange(chamber);
    }
    // Unlike the combo helpers, this hands the new text to the logic as a user entry, so that
    // storing it and reacting to it both happen behind the one call.
    void type(const QString &name, int chamber, const QString &value)
    {
        logic.userTyped(chamberName(name, chamber), value);
    }
    // An inlet pipe of 10 m with nominal width 150.
    void typeInlet(int chamber, int material)
    {
        // The material is set without calling a handler; the two typed entries that follow start
        // the computation. The pipe wall comes to π · 0.15 · 10 = 4.712 m².
        form.setItemIndex(chamberName(QStringLiteral("ComboMaterialZuleitung"), chamber), material);
        type(QStringLiteral("EditLängeZuleitung"), chamber, QStringLiteral("10"));
        type(QStringLiteral("EditZuleitungNennweite"), chamber, QStringLiteral("150"));
    }
    // A chamber as the previous test left it, loaded without running any handler.
    void preload(int chamber)
    {
        // Works on a copy of the control and changes nothing but its text, so the enabled flag
        // keeps its state when the copy is loaded back.
        auto put = [&](const char *name, const QString &value) {
            FormState::Control control = form.control(chamberName(QString::fromUtf8(name), chamber));
            control.text = value;
            form.load(chamberName(QString::fromUtf8(name), chamber), control);
        };
        // Index and text are set together, since load() is handed the whole control. value()
        // yields an empty text if the index lies outside the item list.
        auto pick = [&](const char *name, int choice) {
            FormState::Control control = form.control(chamberName(QString::fromUtf8(name), chamber));
            control.index = choice;
            control.text = control.items.value(choice);
            form.load(chamberName(QString::fromUtf8(name), chamber), control);
        };
        // The entries are not blank, so that keeping and clearing can be told apart after a
        // standard choice: a diameter still at "1000" was kept, an empty inlet length was cleared.
        pick("ComboMaterialSchacht", 1);
        pick("ComboForm", 1);
        pick("ComboKonus", 1);
        pick("ComboMaterialZuleitung", 0);
        put("EditSchachtDurchmesser", QStringLiteral("1000"));
        put("EditSchachtBreite", QStringLiteral("500"));
        put("EditSchachthöhe", QStringLiteral("2000"));
        put("EditSchachtEinstauhöhe", QStringLiteral("1500"));
        put("EditKonusOben", QStringLiteral("625"));
        put("EditLängeZuleitung", QStringLiteral("10"));
        put("EditZuleitungNennweite", QStringLiteral("150"));
    }
};

// Expected state of chamber 1 after preload() and a change to the given standard. An index of -1
// means that no item is chosen, so form -1 beside material 1 says that the shape was dropped and
// the material kept.
struct ChamberOneCase {
    int standard;
    int material; // index after the change
    // Flag and index are independent: standard 0 locks the shape but presets index 0, while the
    // other standards open it with nothing chosen.
    bool formEnabled;
    int form;
    bool tankEditsEnabled; // diameter
    const char *diameter, *width, *height, *fill;
    bool coneEnabled;
    bool inletEnabled;
};

} // namespace

TEST_F(KKAStandards, StandardChoiceSetsUpChamberOneAndTheOtherChambers)
{
    // Three patterns occur. Standard 0 resets the tank to zeros with an empty width, standard 3
    // empties it, and standards 1, 2 and 4 keep the preloaded tank but lock it. Only standard 2
    // opens the inlet controls of chamber 1.
    const ChamberOneCase cases[] = {
        {0, -1, false, 0, true, "0", "", "0", "0", true, false},
        {1, 1, true, -1, false, "1000", "500", "2000", "1500", false, false},
        {2, 1, true, -1, false, "1000", "500", "2000", "1500", false, true},
        {3, -1, true, -1, false, "", "", "", "", true, false},
        {4, 1, true, -1, false, "1000", "500", "2000", "1500", false, false},
    };
    for (const ChamberOneCase &c : cases) {
        SCOPED_TRACE(c.standard);
        // Without fresh controls, the enabled flags left by the previous standard would carry over
        // into the next case.
        form = KleinklaeranlageStandards::initialControls();
        for (int chamber = 1; chamber <= 4; ++chamber)
            preload(chamber);
        chooseStandard(c.standard);

        EXPECT_TRUE(enabled(QStringLiteral("ComboMaterialSchacht")));
        EXPECT_EQ(index(QStringLiteral("ComboMaterialSchacht")), c.material);
        EXPECT_EQ(enabled(QStringLiteral("ComboForm")), c.formEnabled);
        EXPECT_EQ(index(QStringLiteral("ComboForm")), c.form);
        EXPECT_EQ(enabled(QStringLiteral("EditSchachtDurchmesser")), c.tankEditsEnabled);
        EXPECT_EQ(enabled(QStringLiteral("EditSchachtBreite")), c.tankEditsEnabled);
        EXPECT_EQ(enabled(QStringLiteral("EditSchachthöhe")), c.tankEditsEnabled);
        EXPECT_FALSE(enabled(QStringLiteral("EditSchachtEinstauhöhe")));
        EXPECT_EQ(text(QStringLiteral("EditSchachtDurchmesser")), QString::fromUtf8(c.diameter));
        EXPECT_EQ(text(QStringLiteral("EditSchachtBreite")), QString::fromUtf8(c.width));
        EXPECT_EQ(text(QStringLiteral("EditSchachthöhe")), QString::fromUtf8(c.height));
        EXPECT_EQ(text(QStringLiteral("EditSchachtEinstauhöhe")), QString::fromUtf8(c.fill));
        EXPECT_EQ(enabled(QStringLiteral("ComboKonus")), c.coneEnabled);
        // The cone choice goes under each of these standards, but the top width belonging to it is
        // merely locked and keeps its preloaded 625.
        EXPECT_EQ(index(QStringLiteral("ComboKonus")), -1);
        EXPECT_FALSE(enabled(QStringLiteral("EditKonusOben")));
        EXPECT_EQ(text(QStringLiteral("EditKonusOben")), QStringLiteral("625"));
        EXPECT_EQ(enabled(QStringLiteral("ComboMaterialZuleitung")), c.inletEnabled);
        EXPECT_EQ(enabled(QStringLiteral("EditLängeZuleitung")), c.inletEnabled);
        EXPECT_EQ(index(QStringLiteral("ComboMaterialZuleitung")), -1);
        EXPECT_EQ(text(QStringLiteral("EditLängeZuleitung")), QString());
        EXPECT_EQ(text(QStringLiteral("EditZuleitungNennweite")), QString());

        // Chambers 2 to 4 come out the same under all five standards: the tank is kept but locked
        // while no shape is chosen, and the inlet is emptied but open, even where chamber 1 has it
        // locked.
        for (int chamber = 2; chamber <= 4; ++chamber) {
            EXPECT_TRUE(enabled(QStringLiteral("ComboMaterialSchacht"), chamber));
            EXPECT_EQ(index(QStringLiteral("ComboMaterialSchacht"), chamber), 1);
            EXPECT_EQ(index(QStringLiteral("ComboForm"), chamber), -1);
            EXPECT_FALSE(enabled(QStringLiteral("EditSchachtDurchmesser"), chamber));
            EXPECT_EQ(text(QStringLiteral("EditSchachtDurchmesser"), chamber), QStringLiteral("1000"));
            EXPECT_FALSE(enabled(QStringLiteral("ComboKonus"), chamber));
            EXPECT_TRUE(enabled(QStringLiteral("EditLängeZuleitung"), chamber));
            EXPECT_EQ(text(QStringLiteral("EditLängeZuleitung"), chamber), QString());
        }
        EXPECT_DOUBLE_EQ(AllowedLossRate, 0.1);
        EXPECT_EQ(form.text(QStringLiteral("PanelBeruhigungszeit2")), QStringLiteral("00:05:00"));
        EXPECT_EQ(form.text(QStringLiteral("PanelPrüfzeit")), QStringLiteral("00:30:00"));
        // The planned time is counted in days: 30 minutes are 1800 of 86400 seconds, about 0.0208.
        EXPECT_DOUBLE_EQ(TestRun.PlannedTestTime, 1800.0 / 86400.0);
    }
}

TEST_F(KKAStandards, ArchiveModeKeepsTheTimesAndNoStandardChangesNothing)
{
    form.setItemIndex(QStringLiteral("ComboPrüfnorm"), -1);
    // Discards the change recorded by setting the index, so that the next call reports only what
    // the handler itself touched.
    form.takeChanged();
    logic.ComboPrüfnormChange(false);
    EXPECT_TRUE(form.takeChanged().isEmpty());
    EXPECT_DOUBLE_EQ(AllowedLossRate, 0.0);

    // Panel and planned time disagree on purpose, 45 minutes against 0.25 days (six hours), and
    // neither equals the 30 minutes that a normal choice sets. A write to either of them would
    // therefore show.
    form.setText(QStringLiteral("PanelPrüfzeit"), QStringLiteral("00:45:00"));
    TestRun.PlannedTestTime = 0.25;
    chooseStandard(1, true);
    EXPECT_EQ(form.text(QStringLiteral("PanelPrüfzeit")), QStringLiteral("00:45:00"));
    EXPECT_EQ(form.text(QStringLiteral("PanelBeruhigungszeit")), QString());
    EXPECT_DOUBLE_EQ(TestRun.PlannedTestTime, 0.25);
    // The archive flag does not hold back the rate, which still goes from 0.0 to 0.1 with the
    // standard.
    EXPECT_DOUBLE_EQ(AllowedLossRate, 0.1);
}

namespace {
// Input and expected results of one chamber. Dimensions are in mm except the inlet length in m,
// areas are in m², and a loss text reads litres / litres per m². Null inlet pointers mean that no
// inlet is entered; the cylinders leave the width empty.
struct ComputationCase {
    const char *title;
    int chamber;
    int shape;
    const char *diameter, *width, *fill;
    const char *inletLength, *inletWidth; // inlet material "KG" when set
    const char *floor, *wall, *total, *testSurface, *tankLoss, *inletLoss, *totalLoss;
    // One tenth of the litre figure: the first cylinder loses 0.3927 l, which is stored as
    // 0.03927.
    double allowedLoss; // units of 10 l
};
} // namespace

TEST_F(KKAStandards, ChamberComputationWorkedCases)
{
    // The first cylinder has a floor of π · 0.5² = 0.785 and a wall of π · 1 · 1 = 3.142, together
    // 3.927 m², and at 0.1 loses 0.393 l. The cuboid has 2 · 1 = 2 and 2 · (2 + 1) · 1.5 = 9,
    // together 11 m² and 1.1 l. An inlet adds 4.712 m², so the cylinder goes up to 8.639 m² and
    // 0.864 l. Without a cone the test surface equals the floor.
    const ComputationCase cases[] = {
        {"cylinder", 1, 0, "1000", "", "1000", nullptr, nullptr, "0,785", "3,142", "3,927", "0,785", "0,393 / 0,1",
         "0,000 / 0,1", "0,39 / 0,10", 0.03926990817},
        {"cuboid", 3, 1, "2000", "1000", "1500", nullptr, nullptr, "2,000", "9,000", "11,000", "2,000", "1,100 / 0,1",
         "0,000 / 0,1", "1,10 / 0,10", 0.11},
        {"cylinder with inlet", 2, 0, "1000", "", "1000", "10", "150", "0,785", "3,142", "8,639", "0,785",
         "0,393 / 0,1", "0,471 / 0,1", "0,86 / 0,10", 0.08639379797},
        // A cuboid computes its inlet pipe too (4,712 m² and 0,471 l).
        {"cuboid with inlet", 4, 1, "2000", "1000", "1500", "10", "150", "2,000", "9,000", "15,712", "2,000",
         "1,100 / 0,1", "0,471 / 0,1", "1,57 / 0,10", 0.1571238898},
    };
    for (const ComputationCase &c : cases) {
        SCOPED_TRACE(c.title);
        // The areas live in globals outside the form, so a fresh form alone would leave the
        // previous case's results behind.
        resetDimensioning();
        form = KleinklaeranlageStandards::initialControls();
        // Supplies the rate of 0.1 that the losses are multiplied with, and clears the shape, so
        // it has to precede chooseForm().
        chooseStandard(1);
        chooseMaterial(c.chamber, 1);
        chooseForm(c.chamber, c.shape);
        type(QStringLiteral("EditSchachtDurchmesser"), c.chamber, QString::fromUtf8(c.diameter));
        type(QStringLiteral("EditSchachtBreite"), c.chamber, QString::fromUtf8(c.width));
        type(QStringLiteral("EditSchachtEinstauhöhe"), c.chamber, QString::fromUtf8(c.fill));
        // The inlet is entered last, when the tank has already been computed, so its area must be
        // added to the tank's and not replace it.
        if (c.inletLength) {
            form.setItemIndex(chamberName(QStringLiteral("ComboMaterialZuleitung"), c.chamber), 0);
            type(QStringLiteral("EditLängeZuleitung"), c.chamber, QString::fromUtf8(c.inletLength));
            type(QStringLiteral("EditZuleitungNennweite"), c.chamber, QString::fromUtf8(c.inletWidth));
        }
        EXPECT_EQ(text(QStringLiteral("EditGrundfläche"), c.chamber), QString::fromUtf8(c.floor));
        EXPECT_EQ(text(QStringLiteral("EditMantelflächeSchacht"), c.chamber), QString::fromUtf8(c.wall));
        EXPECT_EQ(text(QStringLiteral("EditBenetzteGesamtfläche"), c.chamber), QString::fromUtf8(c.total));
        EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche"), c.chamber), QString::fromUtf8(c.testSurface));
        EXPECT_EQ(text(QStringLiteral("EditZulWasserverlustBehälter"), c.chamber), QString::fromUtf8(c.tankLoss));
        EXPECT_EQ(text(QStringLiteral("EditZulWasserverlustZuleitung"), c.chamber), QString::fromUtf8(c.inletLoss));
        EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlustGesamt"), c.chamber), QString::fromUtf8(c.totalLoss));
        // The run receives the loss unrounded, hence the narrow tolerance: a value taken from the
        // text "0,39" would give 0.039 and miss 0.03927.
        EXPECT_NEAR(TestRun.Probes[c.chamber].AllowedLoss, c.allowedLoss, 1e-9);
        // The panel carries no chamber number. It is checked for chamber 1, whose total loss it
        // shows.
        if (c.chamber == 1) {
            EXPECT_EQ(form.text(QStringLiteral("PanelDruckabfallSOLL")), QStringLiteral("0,39"));
        }
    }
}

TEST_F(KKAStandards, ConeRaisesTheFillHeightAndItsRemovalKeepsIt)
{
    chooseStandard(0);
    chooseMaterial(2, 1); // concrete under standard 0: cylinder, fill height follows the tank height
    EXPECT_EQ(index(QStringLiteral("ComboForm"), 2), 0);
    EXPECT_FALSE(enabled(QStringLiteral("EditSchachtEinstauhöhe"), 2));
    EXPECT_TRUE(enabled(QStringLiteral("ComboKonus"), 2));

    // The order of entry matters: the fill height is derived when the tank height changes while a
    // diameter is present. Entering the diameter afterwards does not make up for it.
    type(QStringLiteral("EditSchachthöhe"), 2, QStringLiteral("2000")); // diameter still empty
    EXPECT_EQ(text(QStringLiteral("EditSchachtEinstauhöhe"), 2), QString());
    type(QStringLiteral("EditSchachtDurchmesser"), 2, QStringLiteral("1000"));
    EXPECT_EQ(text(QStringLiteral("EditSchachtEinstauhöhe"), 2), QString()); // until the next change
    // The field already holds 2000, so going through 200 makes the return to 2000 a real change
    // that fills in the fill height.
    type(QStringLiteral("EditSchachthöhe"), 2, QStringLiteral("200"));
    type(QStringLiteral("EditSchachthöhe"), 2, QStringLiteral("2000"));
    EXPECT_EQ(text(QStringLiteral("EditSchachtEinstauhöhe"), 2), QStringLiteral("2000"));

    // The fill height becomes 2000 + 600 = 2600 mm, which gives a tank wall of π · 1 · 2.6 =
    // 8.168. The cone's slant is √(187.5² + 600²) = 628.6 mm and its wall π · (0.3125 + 0.5) ·
    // 0.6286 = 1.605. With the floor of 0.785 the total is 10.558 m². The test surface is now the
    // cone's top opening, π · 0.3125² = 0.307.
    chooseCone(2, 0);
    type(QStringLiteral("EditKonusOben"), 2, QStringLiteral("625"));
    type(QStringLiteral("EditKonusUnten"), 2, QStringLiteral("1000"));
    type(QStringLiteral("EditKonusHöhe"), 2, QStringLiteral("600"));
    EXPECT_EQ(text(QStringLiteral("EditSchachtEinstauhöhe"), 2), QStringLiteral("2600"));
    EXPECT_EQ(text(QStringLiteral("EditMantelflächeSchacht"), 2), QStringLiteral("8,168"));
    EXPECT_EQ(text(QStringLiteral("EditMantelflächeKonus"), 2), QStringLiteral("1,605"));
    EXPECT_EQ(text(QStringLiteral("EditBenetzteGesamtfläche"), 2), QStringLiteral("10,558"));
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche"), 2), QStringLiteral("0,307"));
    EXPECT_EQ(text(QStringLiteral("EditZulWasserverlustBehälter"), 2), QStringLiteral("1,056 / 0,1"));
    EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlustGesamt"), 2), QStringLiteral("1,06 / 0,10"));
    // The derived height has to reach the shared shaft record as well as the field.
    EXPECT_DOUBLE_EQ(Shafts[2].FillHeight, 2600.0);
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,000")); // chamber 1's own

    // Index 1 takes the cone away. Its wall drops to zero and the floor is the test surface again,
    // but the raised fill height stays, so the total is 0.785 + 8.168 = 8.954 m² and not the
    // smaller area of a 2000 mm fill.
    chooseCone(2, 1);
    EXPECT_EQ(text(QStringLiteral("EditSchachtEinstauhöhe"), 2), QStringLiteral("2600"));
    EXPECT_EQ(text(QStringLiteral("EditKonusOben"), 2), QString());
    EXPECT_EQ(text(QStringLiteral("EditMantelflächeKonus"), 2), QStringLiteral("0,0"));
    EXPECT_EQ(text(QStringLiteral("EditBenetzteGesamtfläche"), 2), QStringLiteral("8,954"));
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche"), 2), QStringLiteral("0,785"));
    EXPECT_EQ(text(QStringLiteral("EditZulWasserverlustBehälter"), 2), QStringLiteral("0,895 / 0,1"));
}

TEST_F(KKAStandards, AStandardChoiceDropsTheConeAndInletItClears)
{
    chooseStandard(0);
    chooseMaterial(2, 1);
    // The diameter goes in first here, so the height entered next already sets the fill height.
    type(QStringLiteral("EditSchachtDurchmesser"), 2, QStringLiteral("1000"));
    type(QStringLiteral("EditSchachthöhe"), 2, QStringLiteral("2000"));
    chooseCone(2, 0);
    type(QStringLiteral("EditKonusOben"), 2, QStringLiteral("625"));
    type(QStringLiteral("EditKonusUnten"), 2, QStringLiteral("1000"));
    type(QStringLiteral("EditKonusHöhe"), 2, QStringLiteral("600"));
    typeInlet(2, 0);
    // 10.558 m² for the tank with its cone plus 4.712 m² for the inlet pipe.
    EXPECT_EQ(text(QStringLiteral("EditBenetzteGesamtfläche"), 2), QStringLiteral("15,270"));

    // The new standard clears the cone choice and the inlet pipe; the kept tank stays.
    chooseStandard(1);
    // The standard choice left no shape selected, and choosing the cylinder again starts the
    // computation. The fill height is still the 2600 mm that includes the former cone, hence 8.954
    // m² once more.
    chooseForm(2, 0);
    EXPECT_EQ(text(QStringLiteral("EditMantelflächeKonus"), 2), QStringLiteral("0,0"));
    EXPECT_EQ(text(QStringLiteral("EditBenetzteGesamtfläche"), 2), QStringLiteral("8,954"));
    EXPECT_EQ(text(QStringLiteral("EditZulWasserverlustZuleitung"), 2), QStringLiteral("0,000 / 0,1"));
    EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlustGesamt"), 2), QStringLiteral("0,90 / 0,10"));
    // The areas behind the fields are checked too, because a leftover 4.712 or 1.605 there would
    // outlast the emptied controls.
    EXPECT_DOUBLE_EQ(KKAChambers[2].InletWallArea, 0.0);
    EXPECT_DOUBLE_EQ(Shafts[2].ConeWallArea, 0.0);
}

TEST_F(KKAStandards, PlasticTanksAndTheSingleRate)
{
    chooseStandard(0);
    // Gives chamber 1 a test surface of π · 0.5² = 0.785 before the change to plastic; the check
    // for the kept value further down depends on it. No shape has to be chosen, since standard 0
    // presets the cylinder.
    type(QStringLiteral("EditSchachtDurchmesser"), 1, QStringLiteral("1000"));
    chooseMaterial(1, 0);
    // Plastic under standard 0 allows no loss: the rate falls to 0, and the tank controls are
    // emptied and locked. The loss fields then hold the fixed text "0 / 0" and not a formatted
    // result such as "0,000 / 0,1".
    EXPECT_DOUBLE_EQ(AllowedLossRate, 0.0);
    EXPECT_FALSE(enabled(QStringLiteral("ComboForm")));
    EXPECT_EQ(index(QStringLiteral("ComboForm")), -1);
    for (const char *name : {"EditSchachtDurchmesser", "EditSchachtBreite", "EditSchachthöhe", "EditSchachtEinstauhöhe",
                             "EditKonusOben"}) {
        EXPECT_FALSE(enabled(QString::fromUtf8(name))) << name;
        EXPECT_EQ(text(QString::fromUtf8(name)), QString()) << name;
    }
    EXPECT_FALSE(enabled(QStringLiteral("ComboKonus")));
    EXPECT_FALSE(enabled(QStringLiteral("Label25")));
    EXPECT_FALSE(enabled(QStringLiteral("ComboVorfüllzeit")));
    EXPECT_EQ(text(QStringLiteral("EditZulWasserverlustBehälter")), QStringLiteral("0 / 0"));
    EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlustGesamt")), QStringLiteral("0 / 0"));
    EXPECT_EQ(form.text(QStringLiteral("PanelDruckabfallSOLL")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("EditGrundfläche")), QString());
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,785")); // kept from before
    EXPECT_DOUBLE_EQ(TestRun.Probes[1].AllowedLoss, 0.0);

    // Going back to concrete restores the rate, the cylinder and the open controls, but not the
    // dimensions, which stay empty until they are entered again.
    chooseMaterial(1, 1);
    EXPECT_DOUBLE_EQ(AllowedLossRate, 0.1);
    EXPECT_EQ(index(QStringLiteral("ComboForm")), 0);
    EXPECT_TRUE(enabled(QStringLiteral("EditSchachtDurchmesser")));
    EXPECT_TRUE(enabled(QStringLiteral("EditSchachthöhe")));
    EXPECT_TRUE(enabled(QStringLiteral("ComboKonus")));
    EXPECT_TRUE(enabled(QStringLiteral("ComboVorfüllzeit")));
    EXPECT_EQ(text(QStringLiteral("EditSchachtDurchmesser")), QString());

    // Standard 0 and a plastic chamber 2: no allowed loss; then concrete chamber 3 sets the rate.
    TestRun.Probes[2].AllowedLoss = 5.0;
    // The loss of 5.0 was planted so that the zero expected below must have been written by this
    // choice and cannot be a leftover initial value.
    chooseMaterial(2, 0);
    EXPECT_EQ(text(QStringLiteral("EditZulWasserverlustBehälter"), 2), QStringLiteral("0 / 0"));
    EXPECT_DOUBLE_EQ(TestRun.Probes[2].AllowedLoss, 0.0);
    // The rate is one global shared by the chambers, so a material choice in chamber 3 is enough
    // to set it.
    chooseMaterial(3, 1);
    EXPECT_DOUBLE_EQ(AllowedLossRate, 0.1);
}

TEST_F(KKAStandards, PlasticChamberTwoOutsideStandardZeroStillCountsItsInlet)
{
    // Under standard 1 plastic removes only the tank's share, shown as "0,000 / 0". The inlet
    // keeps its own rate of 0.1, so 4.712 m² still allow 0.471 l, and the run gets 0.0471 from the
    // inlet alone.
    chooseStandard(1);
    chooseMaterial(2, 0);
    chooseForm(2, 0);
    type(QStringLiteral("EditSchachtDurchmesser"), 2, QStringLiteral("1000"));
    type(QStringLiteral("EditSchachtEinstauhöhe"), 2, QStringLiteral("1000"));
    typeInlet(2, 2);
    EXPECT_EQ(text(QStringLiteral("EditZulWasserverlustBehälter"), 2), QStringLiteral("0,000 / 0"));
    EXPECT_EQ(text(QStringLiteral("EditZulWasserverlustZuleitung"), 2), QStringLiteral("0,471 / 0,1"));
    EXPECT_NEAR(TestRun.Probes[2].AllowedLoss, 0.04712388980, 1e-9);
}

TEST_F(KKAStandards, NoStandardMaterialOnlyRecomputesAndAZeroAreaKeepsTheTotalText)
{
    // A marker text. With a zero area no total loss is written, so the marker must survive, while
    // the panel is still rewritten to "0,00".
    form.setText(QStringLiteral("EditZulässigerWasserVerlustGesamt"), QStringLiteral("alt"));
    chooseMaterial(1, 1);
    // With no standard chosen the material does not set a rate; under standard 0 the same choice
    // gives 0.1.
    EXPECT_DOUBLE_EQ(AllowedLossRate, 0.0);
    EXPECT_TRUE(enabled(QStringLiteral("ComboVorfüllzeit")));
    EXPECT_EQ(text(QStringLiteral("EditBenetzteGesamtfläche")), QStringLiteral("0,000"));
    EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlustGesamt")), QStringLiteral("alt"));
    EXPECT_EQ(form.text(QStringLiteral("PanelDruckabfallSOLL")), QStringLiteral("0,00"));
}

TEST_F(KKAStandards, ConeOnAnEmptyTankHeightStopsWithTheConversionError)
{
    // Created before the first handler runs, so the check for no messages after the diameter
    // covers the earlier steps as well.
    ScriptedMessages messages;
    chooseStandard(3); // empties the tank height
    chooseMaterial(1, 1);
    chooseForm(1, 0);
    chooseCone(1, 0);
    type(QStringLiteral("EditSchachtDurchmesser"), 1, QStringLiteral("1000"));
    EXPECT_TRUE(messages.texts().isEmpty());
    // The last of these three entries completes the cone. Its height is then to be added to the
    // tank height, and reading that empty field raises the error. While the cone is incomplete the
    // tank height is not needed, so exactly one message appears.
    type(QStringLiteral("EditKonusOben"), 1, QStringLiteral("625"));
    type(QStringLiteral("EditKonusUnten"), 1, QStringLiteral("1000"));
    type(QStringLiteral("EditKonusHöhe"), 1, QStringLiteral("600"));
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("'' ist kein gültiger Gleitkommawert")});
    EXPECT_EQ(messages.shown().first().type, MsgDlgType::Error);
    // Computed until the failing read, nothing after it.
    EXPECT_EQ(text(QStringLiteral("EditMantelflächeKonus")), QStringLiteral("1,605"));
    EXPECT_EQ(text(QStringLiteral("EditSchachtEinstauhöhe")), QString());
    // A complete computation gives 0,307 for this cone, so "0,000" shows that it ended before the
    // test surface was written.
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,000"));
}

namespace {

// A chamber 1 as a stored record holds it; loaded as the archive loads it.
struct StoredChamber {
    // The indexes are written to the combos as they stand, so -1 leaves a combo without a choice.
    int standard, material, shape; // -1: none chosen
    const char *diameter, *width, *height, *fill;
    // Both flags come last and have defaults, so cases without a cone or an inlet can leave them
    // out.
    bool cone = false; // "Ja" with 625 / 1000 / 600 mm, else "Nein"
    bool inlet = false; // "KG", 10 m of 150 mm
};

// Only computed fields are listed. The input fields would prove nothing, because loading a chamber
// overwrites them anyway.
const char *const ChamberResults[] = {"EditGrundfläche",          "EditMantelflächeSchacht",
                                      "EditMantelflächeKonus",    "EditBenetzteGesamtfläche",
                                      "EditPrüfoberfläche",       "EditZulWasserverlustBehälter",
                                      "EditZulWasserverlustZuleitung", "EditZulässigerWasserVerlustGesamt"};

} // namespace

// The chambers as a new test (or a stored test loaded by the archive) finds them: whatever another
// test computed before, a chamber loaded after clearChambers() shows what it shows in a window that
// never held a test, its own values or empty fields, and a zero area gives zero losses.
TEST_F(KKAStandards, AClearedChamberShowsOnlyTheTestLoadedIntoIt)
{
    // The standard comes first because its handler clears the shape, cone and inlet that the
    // following lines fill. Those are then set on the form directly, so nothing is computed from a
    // half-filled chamber before berechnenWerte() runs.
    const auto load = [this](const StoredChamber &c) {
        auto put = [this](const char *name, const QString &value) { form.setText(QString::fromUtf8(name), value); };
        form.setItemIndex(QStringLiteral("ComboPrüfnorm"), c.standard);
        logic.ComboPrüfnormChange(true);
        form.setItemIndex(QStringLiteral("ComboMaterialSchacht"), c.material);
        form.setItemIndex(QStringLiteral("ComboForm"), c.shape);
        put("EditSchachtDurchmesser", QString::fromUtf8(c.diameter));
        put("EditSchachtBreite", QString::fromUtf8(c.width));
        put("EditSchachthöhe", QString::fromUtf8(c.height));
        put("EditSchachtEinstauhöhe", QString::fromUtf8(c.fill));
        form.setItemIndex(QStringLiteral("ComboKonus"), c.cone ? 0 : 1);
        put("EditKonusOben", c.cone ? QStringLiteral("625") : QString());
        put("EditKonusUnten", c.cone ? QStringLiteral("1000") : QString());
        put("EditKonusHöhe", c.cone ? QStringLiteral("600") : QString());
        form.setItemIndex(QStringLiteral("ComboMaterialZuleitung"), c.inlet ? 0 : -1);
        put("EditLängeZuleitung", c.inlet ? QStringLiteral("10") : QString());
        put("EditZuleitungNennweite", c.inlet ? QStringLiteral("150") : QString());
        logic.berechnenWerte(1);
        // Runs after the computation so that the material has the last word: a plastic tank ends
        // with "0 / 0" and not with a computed loss.
        logic.materialChange(1);
    };
    struct Shown {
        QStringList fields;
        double allowedLoss, testSurface, inletWall;
        // The defaulted comparison takes the doubles exactly. No tolerance is needed, since the
        // same input must go through the same arithmetic whatever was loaded before.
        bool operator==(const Shown &) const = default;
    };
    const auto shown = [this] {
        // The values outside the form are compared along with the texts, because a stale area need
        // not show in a field at once.
        Shown s{{}, TestRun.Probes[1].AllowedLoss, Shafts[1].TestSurfaceArea, KKAChambers[1].InletWallArea};
        for (const char *name : ChamberResults)
            s.fields << QString::fromUtf8(name) + QLatin1Char('=') + text(QString::fromUtf8(name));
        s.fields << QStringLiteral("PanelDruckabfallSOLL=") + form.text(QStringLiteral("PanelDruckabfallSOLL"));
        return s;
    };
    // Both chambers leave non-zero globals behind: the first a test surface of 3 · 1 = 3 m² and an
    // inlet wall of 4.712 m², the second a cone wall.
    const StoredChamber before[] = {
        {2, 1, 1, "3000", "1000", "1500", "1500", false, true}, // a cuboid with an inlet pipe
        {1, 1, 0, "2000", "", "1500", "1500", true, false},     // a cylinder with a cone
    };
    // Diameter 0 gives no area, so no total loss is written and the field has to be empty already.
    // Width 0 still leaves two walls, 2 · (2 + 0) · 1.5 = 6 m², and thus 0.6 l. The plastic tank
    // has no dimensions at all and gets its fixed zero texts.
    const struct {
        const char *what;
        StoredChamber chamber;
        const char *testSurface, *totalArea, *totalLoss, *panel;
    } cases[] = {
        {"a cylinder of diameter 0", {1, 1, 0, "0", "", "1500", "1500"}, "0,000", "0,000", "", "0,00"},
        {"a cuboid of width 0", {1, 1, 1, "2000", "0", "1500", "1500"}, "0,000", "6,000", "0,60 / 0,10", "0,60"},
        {"a plastic tank without a shape", {1, 0, -1, "", "", "", ""}, "0,000", "", "0 / 0", "0"},
        {"a cylinder without an inlet pipe", {2, 1, 0, "1000", "", "1000", "1000"}, "0,785", "3,927", "0,39 / 0,10",
         "0,39"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh controls and reset globals stand for a window that never held a test; what it
        // shows is the reference for the comparisons below.
        form = KleinklaeranlageStandards::initialControls();
        resetDimensioning();
        load(c.chamber);
        const Shown alone = shown();
        // Ties the reference to known numbers, since the later comparison proves only that two
        // runs agree.
        EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QString::fromUtf8(c.testSurface));
        EXPECT_EQ(text(QStringLiteral("EditBenetzteGesamtfläche")), QString::fromUtf8(c.totalArea));
        EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlustGesamt")), QString::fromUtf8(c.totalLoss));
        EXPECT_EQ(form.text(QStringLiteral("PanelDruckabfallSOLL")), QString::fromUtf8(c.panel));
        // Between the two loads clearChambers() alone does the clearing. Neither the form nor the
        // globals are renewed in this loop, so remains of the first predecessor could still
        // surface after the second.
        for (const StoredChamber &other : before) {
            load(other);
            logic.clearChambers();
            load(c.chamber);
            EXPECT_EQ(shown(), alone) << "after " << other.diameter << " mm";
        }
    }
}
