/*
 * Drives GeneralinspektionLogic through a form without a window and checks how each standard opens
 * fields and turns geometry into test surface, allowed loss and test time for up to four objects.
 * Choosing a standard empties the geometry, so it comes first, then the shape of an opening, then
 * its dimensions, and typed input triggers the calculation. Results go into the form, partly into
 * a second form, logger, and into globals indexed by object from 1. Because those globals outlive
 * a form, tests that loop over cases call resetDimensioning before each one.
 */
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "common/Dimensioning.h"
#include "common/TestRun.h"
#include "standards/GeneralinspektionStandards.h"

using GeneralinspektionStandards::objectName;
using GeneralinspektionStandards::openingName;
using GeneralinspektionStandards::testTimeName;

namespace {

// The order is part of the contract: typeStructure pairs values with these names by position, and
// index 0 is taken to be the container diameter.
const QStringList structure = GeneralinspektionStandards::structureFieldNames();

class GIStandards : public TempHomeTest {
protected:
    FormState form = GeneralinspektionStandards::initialControls();
    // Second form that receives a copy of the allowed loss. It is passed by pointer and must be
    // declared before logic, since members are initialised in declaration order.
    FormState logger;
    GeneralinspektionLogic logic{form, &logger};

    // Runs the change handler as well as setting the index. Setting the index alone changes
    // neither the locks nor the results.
    void chooseStandard(int standard)
    {
        form.setItemIndex(QStringLiteral("ComboPrüfnorm"), standard);
        logic.ComboPrüfnormChange();
    }
    // Shape 0 is round and takes a diameter, 1 is rectangular and takes length and width, -1 is no
    // choice. Call it before typeOpening, because the shape decides which fields are open and how
    // the area is computed.
    void chooseShape(int object, int opening, int shape)
    {
        form.setItemIndex(openingName(QStringLiteral("ComboEinstieg"), opening, object), shape);
        logic.einstiegChange(object);
    }
    void typeOpening(int object, int opening, const QString &diameter, const QString &width = QString())
    {
        logic.userTyped(openingName(QStringLiteral("EditDurchmesserEinstieg"), opening, object), diameter);
        // An empty width is skipped, not typed. A test that wants to empty the width has to call
        // userTyped itself.
        if (!width.isEmpty())
            logic.userTyped(openingName(QStringLiteral("EditBreiteEinstieg"), opening, object), width);
    }
    // Fills the eight structure fields (and the inlet of object 1) in order.
    void typeStructure(int object, const QStringList &values, const QStringList &inlet = {})
    {
        // The fields are typed one at a time, so the logic also runs on half-filled structures on
        // the way. values needs an entry for each name in structure, as QStringList::at must not
        // be given an index past the end.
        for (int i = 0; i < structure.size(); ++i)
            logic.userTyped(objectName(structure.at(i), object), values.at(i));
        if (!inlet.isEmpty()) {
            // Height first, then diameter. Only object 1 has an inlet, so these names carry no
            // object number.
            logic.userTyped(QStringLiteral("EditHoeheZulaufSchachtaufbau"), inlet.at(0));
            logic.userTyped(QStringLiteral("EditDurchmZulaufSchachtaufbau"), inlet.at(1));
        }
    }
    QString text(const QString &name, int object = 1) const { return form.text(objectName(name, object)); }
};

// Expected state after switching to one standard. The flags hold for each of the four objects,
// except inletEnabled, which concerns the single inlet of object 1.
struct SetUpCase {
    int standard;
    bool shapesEnabled;
    bool containerDiameterEnabled;
    bool restEnabled; // the other seven structure fields
    bool inletEnabled;
    const char *rateLabel;
    const char *rateText;
    bool wettedShown;
    double rate; // 0 when the standard sets none
};

} // namespace

TEST_F(GIStandards, StandardSetUpOfTheFourObjects)
{
    const SetUpCase cases[] = {
        {0, true, false, false, false, "zul. Wasserverlust (ml/h):", "500", false, 0.0},
        {1, false, true, false, false, "zul. Wasserverlust (ml/h):", "500", false, 0.0},
        {2, false, true, true, false, "zul. Wasserverlust (ml/m²):", "400", true, 0.4},
        {3, true, false, false, false, "zul. Wasserverlust (ml/h):", "500", false, 0.0},
        {5, false, true, true, true, "zul. Wasserverlust (ml/m²):", "400", true, 0.4},
    };
    for (const SetUpCase &c : cases) {
        SCOPED_TRACE(c.standard);
        resetDimensioning();
        // Zeroed so that the half hour expected below can only come from this switch and not from
        // the case before.
        TestRun.PlannedTestTime = 0.0;
        // Assigned into the same object on purpose: logic was built on form and keeps working on
        // it.
        form = GeneralinspektionStandards::initialControls();
        for (int object = 1; object <= 4; ++object) {
            // Leftovers of an earlier entry: a chosen shape, an opening's diameter and a cone
            // height. The switch must remove all three, even where the field ends up locked.
            form.setItemIndex(openingName(QStringLiteral("ComboEinstieg"), 1, object), 1);
            form.setText(openingName(QStringLiteral("EditDurchmesserEinstieg"), 2, object), QStringLiteral("600"));
            form.setText(objectName(QStringLiteral("EditKonusHöhe"), object), QStringLiteral("300"));
        }
        chooseStandard(c.standard);
        for (int object = 1; object <= 4; ++object) {
            SCOPED_TRACE(object);
            const QString combo = openingName(QStringLiteral("ComboEinstieg"), 1, object);
            EXPECT_EQ(form.enabled(combo), c.shapesEnabled);
            EXPECT_EQ(form.itemIndex(combo), -1);
            const QString opening = openingName(QStringLiteral("EditDurchmesserEinstieg"), 2, object);
            EXPECT_FALSE(form.enabled(opening));
            EXPECT_EQ(form.text(opening), QString());
            EXPECT_EQ(form.enabled(objectName(structure.at(0), object)), c.containerDiameterEnabled);
            EXPECT_EQ(form.enabled(objectName(QStringLiteral("EditKonusHöhe"), object)), c.restEnabled);
            EXPECT_EQ(text(QStringLiteral("EditKonusHöhe"), object), QString());
            EXPECT_EQ(text(QStringLiteral("LabelZulWasserverlustHoM"), object), QString::fromUtf8(c.rateLabel));
            EXPECT_EQ(text(QStringLiteral("EditZulWasserverlustHoM"), object), QString::fromUtf8(c.rateText));
            EXPECT_EQ(form.visible(objectName(QStringLiteral("EditBenetzteFläche"), object)), c.wettedShown);
            // Only the standards with a loss per m² bring a fixed test time. The others derive it
            // later from the surface, so there is nothing to check for them yet.
            if (c.rate > 0.0) {
                EXPECT_EQ(form.text(testTimeName(object)), QStringLiteral("00:30:00"));
            }
        }
        EXPECT_EQ(form.enabled(QStringLiteral("EditHoeheZulaufSchachtaufbau")), c.inletEnabled);
        EXPECT_DOUBLE_EQ(AllowedLossRate, c.rate);
        // The rate is kept per object too; 400 ml/m² is stored as 0.4. Object 1's planned time
        // sits in TestRun, that of the others in GIPlannedTestTime.
        EXPECT_DOUBLE_EQ(GILossRate[4], c.rate);
        if (c.rate > 0.0) {
            EXPECT_DOUBLE_EQ(TestRun.PlannedTestTime, 1800.0 / 86400.0);
            EXPECT_DOUBLE_EQ(GIPlannedTestTime[3], 1800.0 / 86400.0);
            EXPECT_EQ(form.text(QStringLiteral("PanelPrüfzeit2")), QStringLiteral("00:30:00"));
        }
    }
}

TEST_F(GIStandards, ProtectivePipeLocksObjectOneOnlyAndFloatTaringChangesNothing)
{
    chooseStandard(2);
    form.setItemIndex(QStringLiteral("ComboMitNachfüllen"), 0);
    // The handler for a user's choice copies it from object 1 to the others. This gives object 3 a
    // known 0 that the switch to standard 6 below must not disturb.
    logic.ComboVorfüllzeitChange();
    EXPECT_EQ(form.itemIndex(QStringLiteral("ComboMitNachfüllen3")), 0);

    chooseStandard(6);
    EXPECT_EQ(form.text(QStringLiteral("EditObjektart")), QStringLiteral("Schutzrohr f. hydr. Aufzuganlagen"));
    for (const char *name : {"EditObjektart", "EditHersteller", "EditPrüfzeichen", "EditKomponenten",
                             "ComboMitNachfüllen", "EditBehälterDurchmesser", "EditDurchmZulaufSchachtaufbau"})
        EXPECT_FALSE(form.enabled(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(form.enabled(QStringLiteral("ComboEinstieg3")));
    EXPECT_EQ(form.itemText(QStringLiteral("ComboMitNachfüllen")), QStringLiteral("Nein"));
    EXPECT_EQ(form.itemIndex(QStringLiteral("ComboMitNachfüllen3")), 0); // set from code: no copy
    EXPECT_EQ(form.text(QStringLiteral("LabelZulWasserverlustHoM")), QStringLiteral("zul. Verlust:"));
    EXPECT_EQ(form.text(QStringLiteral("EditZulWasserverlustHoM")), QStringLiteral("0,1"));
    EXPECT_FALSE(form.visible(QStringLiteral("EditBenetzteFläche")));
    // Objects 2 to 4 are not locked. They get the shaft structure setup with 400 ml/m², while
    // object 1 has the protective pipe's own limit.
    EXPECT_TRUE(form.enabled(QStringLiteral("EditKonusHöhe2")));
    EXPECT_EQ(form.text(QStringLiteral("EditZulWasserverlustHoM2")), QStringLiteral("400"));
    EXPECT_DOUBLE_EQ(GILossRate[2], 0.4);

    form.setItemIndex(QStringLiteral("ComboPrüfnorm"), 4);
    // Discards the change recorded by setting the index, so that the next takeChanged shows only
    // what the handler did. chooseStandard would not allow this step in between.
    form.takeChanged();
    logic.ComboPrüfnormChange();
    EXPECT_TRUE(form.takeChanged().isEmpty());

    chooseStandard(0);
    EXPECT_TRUE(form.enabled(QStringLiteral("EditObjektart")));
    // Leaving standard 6 unlocks the fields but keeps the texts it had filled in.
    EXPECT_EQ(form.text(QStringLiteral("EditObjektart")), QStringLiteral("Schutzrohr f. hydr. Aufzuganlagen"));
    EXPECT_TRUE(form.enabled(QStringLiteral("ComboMitNachfüllen")));
    EXPECT_EQ(form.itemText(QStringLiteral("ComboMitNachfüllen")), QStringLiteral("Nein"));
}

namespace {
// One or two openings of object 1 with the expected results. A null size1b means no width is
// typed, a null size2 leaves the second opening out, and shape2 is then unused.
struct OpeningCase {
    const char *title;
    int shape1;
    const char *size1a, *size1b;
    int shape2;
    const char *size2;
    const char *testSurface, *allowedLoss, *testTime;
    double planned; // day fraction
};
} // namespace

TEST_F(GIStandards, OpeningStandardWorkedCases)
{
    // The time is 0,2 h per m² but at least half an hour, and the loss is 500 ml per hour of it.
    // Two round openings of 600 and 800 mm have 0,283 + 0,503 = 0,785 m², which asks for 0,157 h;
    // this is raised to 0,5 h and gives 250 ml. 2,5 m² lands exactly on the minimum.
    const OpeningCase cases[] = {
        {"two round", 0, "600", nullptr, 0, "800", "0,785", "250", "00:30:00", 1800.0 / 86400.0},
        {"exactly half an hour", 1, "2500", "1000", -1, nullptr, "2,500", "250", "00:30:00", 1800.0 / 86400.0},
        {"one hour", 1, "5000", "1000", -1, nullptr, "5,000", "500", "01:00:00", 1.0 / 24.0},
        // 2,8 m² gives 0,56 h = 2016 s, a whole second that a cut instead of a rounding of
        // 0,56 / 24 of a day would show as 00:33:35.
        {"800 x 3500", 1, "3500", "800", -1, nullptr, "2,800", "280", "00:33:36", 2016.0 / 86400.0},
        // 125 m²: 25 hours, counted down in full rather than as one hour past midnight.
        {"past a day", 1, "25000", "5000", -1, nullptr, "125,000", "12500", "25:00:00", 25.0 / 24.0},
    };
    for (const OpeningCase &c : cases) {
        SCOPED_TRACE(c.title);
        resetDimensioning();
        form = GeneralinspektionStandards::initialControls();
        chooseStandard(3);
        // Index 1 means no refilling. With refilling the probe gets no allowed loss, as the test
        // of objects two to four shows, and the last check here needs one.
        form.setItemIndex(QStringLiteral("ComboMitNachfüllen"), 1);
        chooseShape(1, 1, c.shape1);
        typeOpening(1, 1, QString::fromUtf8(c.size1a), QString::fromUtf8(c.size1b));
        if (c.size2) {
            chooseShape(1, 2, c.shape2);
            typeOpening(1, 2, QString::fromUtf8(c.size2));
        }
        EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QString::fromUtf8(c.testSurface));
        EXPECT_EQ(form.text(QStringLiteral("EditZulWasserverlustML")), QString::fromUtf8(c.allowedLoss));
        EXPECT_EQ(form.text(QStringLiteral("EditPrüfzeit")), QString::fromUtf8(c.testTime));
        EXPECT_EQ(form.text(QStringLiteral("PanelPrüfzeit")), QString::fromUtf8(c.testTime));
        EXPECT_EQ(form.text(QStringLiteral("PanelPrüfzeit2")), QString::fromUtf8(c.testTime));
        EXPECT_EQ(form.text(QStringLiteral("PanelDruckabfallSOLL")), QString::fromUtf8(c.allowedLoss));
        EXPECT_EQ(logger.text(QStringLiteral("PanelDruckabfallSOLL")), QString::fromUtf8(c.allowedLoss));
        EXPECT_EQ(form.text(QStringLiteral("Panel40")), QStringLiteral("zul. Wasserverlust (ml):"));
        EXPECT_DOUBLE_EQ(TestRun.PlannedTestTime, c.planned);
        // Taken from the text shown: 250 ml becomes 0.025, 12500 ml becomes 1.25.
        EXPECT_DOUBLE_EQ(TestRun.Probes[1].AllowedLoss, QString::fromUtf8(c.allowedLoss).toDouble() / 10000.0);
    }
}

TEST_F(GIStandards, OpeningsKeepAHalfEnteredAreaButNotAnEmptyOne)
{
    chooseStandard(0);
    chooseShape(1, 1, 1);
    typeOpening(1, 1, QStringLiteral("2000"), QStringLiteral("1000"));
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("2,000"));
    // A rectangular opening with one side missing keeps its last area of 2 m × 1 m. The round
    // opening below behaves differently: without its diameter the area drops to 0.
    logic.userTyped(QStringLiteral("EditBreiteEinstieg1"), QString()); // width emptied, length still there
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("2,000"));

    chooseShape(1, 1, 0); // "rund": width emptied, area from the diameter
    EXPECT_FALSE(form.enabled(QStringLiteral("EditBreiteEinstieg1")));
    // The length field now serves as the diameter, so 2000 gives a radius of 1000 mm and 3,1416 ×
    // 1² = 3,142 m².
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("3,142"));
    EXPECT_DOUBLE_EQ(GIOpeningRadius[1][1], 1000.0);

    logic.userTyped(QStringLiteral("EditDurchmesserEinstieg1"), QString());
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,000"));

    // A new standard empties the openings; the old areas do not survive into the results.
    typeOpening(1, 1, QStringLiteral("1000"));
    chooseStandard(3);
    // The field must be recalculated as well as the stored area cleared, or the surface of the
    // 1000 mm opening would stay on display.
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,000"));
    EXPECT_DOUBLE_EQ(GIOpeningArea[1][1], 0.0);
}

// A reopened test starts from the geometry of a window that never held one: nothing of the four
// objects the test shown before filled stays, neither a field nor an area computed from it.
TEST_F(GIStandards, ClearingTheGeometryEmptiesEveryOpeningStructureAndInletOfTheFourObjects)
{
    chooseStandard(0);
    QStringList fields;
    for (int object = 1; object <= 4; ++object) {
        for (int k = 1; k <= 3; ++k) {
            chooseShape(object, k, 1); // "eckig": diameter and width
            typeOpening(object, k, QStringLiteral("1000"), QStringLiteral("500"));
            fields << openingName(QStringLiteral("EditDurchmesserEinstieg"), k, object)
                   << openingName(QStringLiteral("EditBreiteEinstieg"), k, object);
        }
        for (const QString &field : structure) {
            // Written straight into the form, because these fields are locked under standard 0 and
            // no calculation is wanted here.
            form.setText(objectName(field, object), QStringLiteral("1200"));
            fields << objectName(field, object);
        }
    }
    for (const char *inlet : {"EditHoeheZulaufSchachtaufbau", "EditDurchmZulaufSchachtaufbau"}) {
        form.setText(QString::fromUtf8(inlet), QStringLiteral("300"));
        fields << QString::fromUtf8(inlet);
    }
    // These globals are filled by hand since rectangular openings under standard 0 give no walls,
    // cone or radius. Different objects are used so that clearing only object 1 would be noticed.
    Shafts[3].WallArea = 2.5;
    GITestHours[4] = 1.0;
    GIConeTopArea = 0.3;
    GIOpeningRadius[2][2] = 400.0; // a round opening's
    ASSERT_GT(GIOpeningArea[4][3], 0.0);
    // Guards the test itself: if a field were still empty here, finding it empty after
    // clearGeometry would prove nothing.
    for (const QString &field : fields)
        ASSERT_FALSE(form.text(field).isEmpty()) << field.toStdString();

    logic.clearGeometry();

    for (int object = 1; object <= 4; ++object) {
        SCOPED_TRACE(object);
        for (int k = 1; k <= 3; ++k) {
            // Clearing must also take back the choice of shape, to -1; 0 would mean round.
            EXPECT_EQ(form.itemIndex(openingName(QStringLiteral("ComboEinstieg"), k, object)), -1) << k;
            EXPECT_EQ(GIOpeningArea[object][k], 0.0) << k;
            EXPECT_EQ(GIOpeningRadius[object][k], 0.0) << k;
        }
        EXPECT_EQ(Shafts[object].WallArea, 0.0);
        EXPECT_EQ(GITestHours[object], 0.0);
    }
    for (const QString &field : fields)
        EXPECT_TRUE(form.text(field).isEmpty()) << field.toStdString();
    EXPECT_EQ(GIConeTopArea, 0.0);
}

TEST_F(GIStandards, RefillingAndObjectsTwoToFour)
{
    chooseStandard(0);
    // The refilling choice without a number also decides for object 2 here. No handler copies it,
    // and below Berechnen2 alone picks up the change.
    form.setItemIndex(QStringLiteral("ComboMitNachfüllen"), 0);
    // A marker text. Object 2 has its own time field, and its calculation must leave object 1's
    // panel as it is.
    form.setText(QStringLiteral("PanelPrüfzeit"), QStringLiteral("unverändert"));
    chooseShape(2, 1, 1);
    typeOpening(2, 1, QStringLiteral("5000"), QStringLiteral("1000"));
    // 5 m × 1 m = 5 m², at 0,2 h per m² one hour, at 500 ml/h 500 ml. Time and loss are shown even
    // with refilling; only the probe's limit stays 0.
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche2")), QStringLiteral("5,000"));
    EXPECT_EQ(form.text(QStringLiteral("EditZulWasserverlustML2")), QStringLiteral("500"));
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfzeit2_Objektdaten")), QStringLiteral("01:00:00"));
    EXPECT_DOUBLE_EQ(GIPlannedTestTime[2], 1.0 / 24.0);
    EXPECT_DOUBLE_EQ(GITestHours[2], 1.0);
    EXPECT_DOUBLE_EQ(TestRun.Probes[2].AllowedLoss, 0.0); // refilling
    EXPECT_EQ(form.text(QStringLiteral("PanelPrüfzeit")), QStringLiteral("unverändert"));

    form.setItemIndex(QStringLiteral("ComboMitNachfüllen"), 1);
    logic.Berechnen2();
    EXPECT_DOUBLE_EQ(TestRun.Probes[2].AllowedLoss, 0.05);
}

TEST_F(GIStandards, MonolithicContainer)
{
    chooseStandard(1);
    form.setItemIndex(QStringLiteral("ComboMitNachfüllen"), 1);
    logic.userTyped(QStringLiteral("EditBehälterDurchmesser"), QStringLiteral("3000"));
    // Floor area 3,1416 × 1,5² = 7,069 m². At 0,2 h per m² that is 1,4137 h or 5089,4 s, and at
    // 500 ml/h 706,9 ml, shown as 707.
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("7,069"));
    EXPECT_EQ(form.text(QStringLiteral("EditZulWasserverlustML")), QStringLiteral("707"));
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfzeit")), QStringLiteral("01:24:49")); // seconds cut
    // Both stored values follow the figures shown: 707 ml and not 706,86, and whole seconds.
    EXPECT_DOUBLE_EQ(TestRun.Probes[1].AllowedLoss, 0.0707);
    EXPECT_DOUBLE_EQ(TestRun.PlannedTestTime, 5089.0 / 86400.0);

    // An emptied diameter keeps the floor area.
    logic.userTyped(QStringLiteral("EditBehälterDurchmesser"), QString());
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("7,069"));
}

TEST_F(GIStandards, ShaftStructureOfDin1999)
{
    chooseStandard(2);
    const QStringList values{QStringLiteral("2000"), QStringLiteral("1500"), QStringLiteral("2000"),
                             QStringLiteral("200"),  QStringLiteral("500"),  QStringLiteral("625"),
                             QStringLiteral("600"),  QStringLiteral("100")};
    // One missing value is enough to hold back the whole result: neither a partial area nor a
    // limit for the probe may appear.
    typeStructure(2, values.mid(0, 7) << QString()); // cover height missing
    EXPECT_EQ(form.text(QStringLiteral("EditBenetzteFläche2")), QString());
    EXPECT_DOUBLE_EQ(TestRun.Probes[2].AllowedLoss, 0.0);

    for (int object : {1, 2}) {
        SCOPED_TRACE(object);
        typeStructure(object, values);
        // Floor 3,142 + container wall 9,425 + slab 1,257 + cone 3,763 + rings 0,982 + cover
        // 0,196. The cone's slope is the root of 0,6² + 0,6875² = 0,9125 m, and rings and cover
        // use the cone's top diameter of 625 mm. The test surface is the circle at that top.
        EXPECT_EQ(text(QStringLiteral("EditBenetzteFläche"), object), QStringLiteral("18,764"));
        EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche"), object), QStringLiteral("0,307"));
        // The loss follows from the area as rounded for display: 18,764 × 400 = 7505,6 becomes
        // 7506. The unrounded 18,76365 would give 7505.
        EXPECT_EQ(text(QStringLiteral("EditZulWasserverlustML"), object), QStringLiteral("7506"));
        EXPECT_EQ(form.text(testTimeName(object)), QStringLiteral("00:30:00"));
        EXPECT_DOUBLE_EQ(TestRun.Probes[object].AllowedLoss, 0.7506);
    }
    EXPECT_EQ(form.text(QStringLiteral("PanelDruckabfallSOLL")), QStringLiteral("7506"));
}

TEST_F(GIStandards, ShaftStructureOfDin4040)
{
    ScriptedMessages messages;
    chooseStandard(5);
    const QStringList values{QStringLiteral("2000"), QStringLiteral("1500"), QStringLiteral("2000"),
                             QStringLiteral("200"),  QStringLiteral("500"),  QStringLiteral("625"),
                             QStringLiteral("600"),  QStringLiteral("100")};
    const QStringList inlet{QStringLiteral("300"), QStringLiteral("150")};
    typeStructure(1, values, inlet);
    // Same parts as under standard 2, but the container wall is wetted only up to 1500 - (300 +
    // 150 + 100) = 950 mm: 5,969 m² in place of 9,425.
    EXPECT_EQ(form.text(QStringLiteral("EditBenetzteFläche")), QStringLiteral("15,308"));
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,307"));
    EXPECT_EQ(form.text(QStringLiteral("EditZulWasserverlustML")), QStringLiteral("6123"));

    // Slab and cone given as "0": the test surface is the container's cross-section.
    logic.userTyped(QStringLiteral("EditDeckenplatteDurchmesser"), QStringLiteral("0"));
    logic.userTyped(QStringLiteral("EditKonusOben"), QStringLiteral("0"));
    // A typed "0" means the part isn't there, unlike an empty field, which holds the result back.
    // Rings and cover then go round the container: 3,142 + 5,969 + 3,142 + 0,628 = 12,881 m².
    EXPECT_EQ(form.text(QStringLiteral("EditBenetzteFläche")), QStringLiteral("12,881"));
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("3,142"));
    EXPECT_EQ(form.text(QStringLiteral("EditZulWasserverlustML")), QStringLiteral("5152"));
    EXPECT_TRUE(messages.texts().isEmpty());

    // A container lower than inlet + 100 mm has no wetted wall, and the user hears of it once.
    logic.userTyped(QStringLiteral("EditBehälterHöhe"), QStringLiteral("40"));
    logic.userTyped(QStringLiteral("EditBehälterHöhe"), QStringLiteral("400"));
    // Floor 3,142 + rings 3,142 + cover 0,628. The container wall counts as 0 and must not go
    // negative.
    EXPECT_EQ(form.text(QStringLiteral("EditBenetzteFläche")), QStringLiteral("6,912"));
    EXPECT_EQ(form.text(QStringLiteral("EditZulWasserverlustML")), QStringLiteral("2765"));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.shown().first().type, MsgDlgType::Warning);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("Die Behälterhöhe ist kleiner")));

    // Objects 2 to 4 get no results under this standard.
    typeStructure(2, values);
    EXPECT_EQ(form.text(QStringLiteral("EditBenetzteFläche2")), QString());
}

TEST_F(GIStandards, ProtectivePipe)
{
    chooseStandard(6);
    chooseShape(1, 1, 0);
    typeOpening(1, 1, QStringLiteral("150"));
    // 3,1416 × 0,075² = 0,0177 m². The surface is for display only: the loss shown is a fixed 0,1
    // mm and the time half an hour, whatever the size.
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,018"));
    EXPECT_EQ(form.text(QStringLiteral("EditZulWasserverlustML")), QStringLiteral("0,1"));
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfzeit")), QStringLiteral("00:30:00"));
    EXPECT_EQ(form.text(QStringLiteral("PanelDruckabfallSOLL")), QStringLiteral("0,1"));
    EXPECT_EQ(logger.text(QStringLiteral("PanelDruckabfallSOLL")), QStringLiteral("0,1"));
    EXPECT_EQ(form.text(QStringLiteral("Panel40")), QStringLiteral("zul. Verlust (mm):"));
    EXPECT_EQ(form.text(QStringLiteral("Panel31")), QStringLiteral("Verlust (mm):"));
    EXPECT_EQ(form.text(QStringLiteral("LabelWasserverlustIST")), QStringLiteral("Verlust (mm):"));
    // Not derived from the text shown, unlike under the other standards: the field says 0,1 while
    // the probe's limit is 0.11.
    EXPECT_DOUBLE_EQ(TestRun.Probes[1].AllowedLoss, 0.11);

    // The other two openings count as well.
    chooseShape(1, 2, 1);
    typeOpening(1, 2, QStringLiteral("200"), QStringLiteral("100"));
    // 0,0177 + 0,2 × 0,1 = 0,0377 m².
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,038"));

    chooseShape(2, 1, 1);
    typeOpening(2, 1, QStringLiteral("5000"), QStringLiteral("1000"));
    // Standard 6 calculates object 1 only. Object 2 accepts its opening but shows no surface.
    EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche2")), QString());
}

TEST_F(GIStandards, ASlabNarrowerThanTheContainerLeavesTheContainerAndSlabWallsOnTheContainerRadius)
{
    // Container 2000 mm, slab 1000 mm: container and slab walls go round the container (r 1000),
    // the cone runs from the slab (r 500) to its top (r 312.5).
    const QStringList values{QStringLiteral("2000"), QStringLiteral("1500"), QStringLiteral("1000"),
                             QStringLiteral("200"),  QStringLiteral("500"),  QStringLiteral("625"),
                             QStringLiteral("600"),  QStringLiteral("100")};
    const struct {
        int standard;
        const char *wetted; // floor 3,142 + walls of container, slab, cone, rings and cover
        const char *allowedLoss;
        double probeLoss;
    } cases[] = {
        // 3,142 + 9,425 + 1,257 + 1,605 + 0,982 + 0,196
        {2, "16,606", "6642", 0.6642},
        // container wall over 1500 - (300 + 150 + 100) = 950 mm: 5,969
        {5, "13,150", "5260", 0.526},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.standard);
        resetDimensioning();
        form = GeneralinspektionStandards::initialControls();
        chooseStandard(c.standard);
        typeStructure(1, values, {QStringLiteral("300"), QStringLiteral("150")});
        // Taking the slab's own radius for its wall would give 0,628 instead of 1,257 and miss
        // both totals. With a slab as wide as the container, as in the two tests above, the mix-up
        // would not show.
        EXPECT_EQ(form.text(QStringLiteral("EditBenetzteFläche")), QString::fromLatin1(c.wetted));
        EXPECT_EQ(form.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,307"));
        EXPECT_EQ(form.text(QStringLiteral("EditZulWasserverlustML")), QString::fromLatin1(c.allowedLoss));
        EXPECT_DOUBLE_EQ(TestRun.Probes[1].AllowedLoss, c.probeLoss);
        // The stored shaft radius must remain the container's, not the slab's 500.
        EXPECT_DOUBLE_EQ(Shafts[1].Radius, 1000.0);
    }
}
