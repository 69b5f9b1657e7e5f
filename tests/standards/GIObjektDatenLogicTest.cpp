/*
 * Feeds ticks, typed dimensions and button clicks into GIObjektDatenLogic and checks what the
 * logic derives from them. Input goes into one form, dialog, which also shows the fill height; the
 * standard is read from a second form, separator, where test surface, wetted area, allowed loss
 * and test time are written. Some results also land in globals such as TestRun, Shafts and
 * GIConeTopArea, which outlive a single calculation. The calculating tests choose the standard
 * first, then tick the parts they need and enter the dimensions in millimetres.
 */
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "common/Dimensioning.h"
#include "common/TestRun.h"
#include "standards/GIObjektDatenLogic.h"
#include "standards/GeneralinspektionStandards.h"

namespace {

class GIObjektDaten : public TempHomeTest {
protected:
    FormState dialog = GIObjektDatenLogic::initialControls();
    FormState separator = GeneralinspektionStandards::initialControls();
    // Has to stay below the two forms: members are initialised in declaration order, and the logic
    // works on these very objects, which is how the tests see its results.
    GIObjektDatenLogic logic{dialog, separator};

    // Sets only the index and runs no change handler. What switching the standard would prepare,
    // such as the loss rate, a test has to set itself.
    void standard(int index) { separator.setItemIndex(QStringLiteral("ComboPrüfnorm"), index); }
    // One click handler serves all the boxes and isn't told which one changed, so it must derive
    // the state of the fields from all boxes together.
    void tick(const char *box, bool on = true)
    {
        dialog.setChecked(QString::fromUtf8(box), on);
        logic.CheckDeckelJA1Click();
    }
    // Goes through the logic, so dependent results follow at once. A plain dialog.setText leaves
    // them alone until a handler or Berechnen is called.
    void type(const char *field, const char *value)
    {
        logic.userTyped(QString::fromUtf8(field), QString::fromUtf8(value));
    }
};

} // namespace

TEST_F(GIObjektDaten, CheckBoxesOpenAndEmptyThePartsFields)
{
    EXPECT_FALSE(dialog.enabled(QStringLiteral("EditDurchmesserDeckel1")));
    EXPECT_TRUE(dialog.enabled(QStringLiteral("EditMonolithDurchmesser1")));
    // The monolith's fields are open from the start and its box is locked, so no test here ticks
    // it.
    EXPECT_FALSE(dialog.enabled(QStringLiteral("CheckMonolithJA1")));

    tick("CheckDeckelJA1");
    EXPECT_TRUE(dialog.enabled(QStringLiteral("EditDurchmesserDeckel1")));
    EXPECT_TRUE(dialog.enabled(QStringLiteral("CheckDeckelEckig1")));
    EXPECT_FALSE(dialog.enabled(QStringLiteral("EditDeckelBreite1")));
    tick("CheckDeckelEckig1");
    EXPECT_TRUE(dialog.enabled(QStringLiteral("EditDeckelBreite1")));
    type("EditDeckelBreite1", "500");
    type("EditDurchmesserDeckel1", "800");
    // Unticking must empty a field as well as lock it, or the 500 typed above would linger in a
    // field the user can no longer reach.
    tick("CheckDeckelEckig1", false);
    EXPECT_FALSE(dialog.enabled(QStringLiteral("EditDeckelBreite1")));
    EXPECT_EQ(dialog.text(QStringLiteral("EditDeckelBreite1")), QString());
    tick("CheckDeckelJA1", false);
    EXPECT_FALSE(dialog.enabled(QStringLiteral("EditDurchmesserDeckel1")));
    EXPECT_FALSE(dialog.enabled(QStringLiteral("CheckDeckelEckig1")));
    EXPECT_EQ(dialog.text(QStringLiteral("EditDurchmesserDeckel1")), QString());

    tick("CheckKonusJA1");
    EXPECT_TRUE(dialog.enabled(QStringLiteral("EditKonusSchrägeHöhe1")));
    EXPECT_EQ(dialog.text(QStringLiteral("LabelKonusSchrägeHöhe1")), QStringLiteral("Länge Schräge (mm):"));
    // For a half cone the third field holds the vertical height instead of the length of the
    // slope, so the same number leads to a different cone wall.
    tick("CheckhalberKonus1");
    EXPECT_EQ(dialog.text(QStringLiteral("LabelKonusSchrägeHöhe1")), QStringLiteral("Höhe (mm):"));

    tick("CheckMonolithEckig1");
    EXPECT_TRUE(dialog.enabled(QStringLiteral("EditMonolithBreite1")));
}

TEST_F(GIObjektDaten, OpeningStandardsTakeTheCoverAndTheFillHeight)
{
    standard(0);
    // A value no calculation here yields, so the 0.025 below proves that the limit was
    // overwritten.
    TestRun.Probes[1].AllowedLoss = 1.0;
    tick("CheckDeckelJA1");
    tick("CheckSchachtringJA1");
    type("EditDurchmesserDeckel1", "800");
    type("EditHöheDeckel1", "200");
    type("EditSchachtringDurchmesser1", "1000");
    type("EditSchachtringHöhe1", "500");
    // Cover 200 + ring 500 - 20 = 680.
    EXPECT_EQ(dialog.text(QStringLiteral("EditFüllHöhe1")), QStringLiteral("680"));
    EXPECT_FALSE(dialog.enabled(QStringLiteral("EditFüllHöhe1")));
    // The cover alone gives the surface: 3,1416 × 0,4² = 0,503 m²; the ring's 1000 mm doesn't
    // enter. That little surface would need only minutes, so the half-hour minimum applies, and
    // 500 ml/h over 0,5 h gives 250 ml. The probe's limit is the ml value divided by 10000.
    EXPECT_EQ(separator.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,503"));
    EXPECT_EQ(separator.text(QStringLiteral("EditZulWasserverlustML")), QStringLiteral("250"));
    EXPECT_EQ(separator.text(QStringLiteral("EditPrüfzeit")), QStringLiteral("00:30:00"));
    EXPECT_EQ(separator.text(QStringLiteral("PanelPrüfzeit2")), QStringLiteral("00:30:00"));
    EXPECT_DOUBLE_EQ(TestRun.Probes[1].AllowedLoss, 0.025);

    // A rectangular cover of 50 m²: five hours.
    tick("CheckDeckelEckig1");
    type("EditDurchmesserDeckel1", "10000");
    type("EditDeckelBreite1", "5000");
    // 10 m × 5 m = 50 m², at 0,1 h per m² 5 h, and at 500 ml/h 2500 ml. The planned time is kept
    // as a fraction of a day.
    EXPECT_EQ(separator.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("50,000"));
    EXPECT_EQ(separator.text(QStringLiteral("EditZulWasserverlustML")), QStringLiteral("2500"));
    EXPECT_EQ(separator.text(QStringLiteral("EditPrüfzeit")), QStringLiteral("05:00:00"));
    EXPECT_DOUBLE_EQ(TestRun.PlannedTestTime, 5.0 / 24.0);
    EXPECT_DOUBLE_EQ(TestRun.Probes[1].AllowedLoss, 0.25);
}

TEST_F(GIObjektDaten, ShaftStructureSumsTheWallsOnce)
{
    standard(2);
    // Rate and test time are inputs under this standard. They are set by hand because standard()
    // runs no change handler.
    AllowedLossRate = 0.4;
    separator.setText(QStringLiteral("EditPrüfzeit"), QStringLiteral("00:30:00"));
    for (const char *box :
         {"CheckDeckelJA1", "CheckSchachtringJA1", "CheckKonusJA1", "CheckhalberKonus1", "CheckDeckenplatteJA1"})
        tick(box);
    type("EditDurchmesserDeckel1", "625");
    type("EditHöheDeckel1", "100");
    type("EditSchachtringDurchmesser1", "625");
    type("EditSchachtringHöhe1", "500");
    type("EditKonusUnten1", "1000");
    type("EditKonusOben1", "625");
    dialog.setText(QStringLiteral("EditKonusSchrägeHöhe1"), QStringLiteral("600"));
    logic.Berechnen(); // the cone's third field counts when it is left
    type("EditDeckenplatteDurchmesser", "1500");
    type("EditDeckenplatteHöhe1", "200");
    type("EditMonolithDurchmesser1", "2000");
    type("EditMonolithHöhe1", "1500");
    // The second pass must give the same figures: each calculation has to start its sums afresh
    // instead of adding to the last ones.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        logic.Berechnen();
        // 100 + 500 + 600 + 200 + 1500 - 20 = 2880. The 600 counts in full as it is the height of
        // a half cone.
        EXPECT_EQ(dialog.text(QStringLiteral("EditFüllHöhe1")), QStringLiteral("2880"));
        EXPECT_EQ(separator.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,307"));
        EXPECT_EQ(separator.text(QStringLiteral("EditBenetzteFläche")), QStringLiteral("5,100"));
        // 5,100 m² × 400 ml/m² = 2040 ml.
        EXPECT_EQ(separator.text(QStringLiteral("EditZulWasserverlustML")), QStringLiteral("2040"));
        EXPECT_EQ(separator.text(QStringLiteral("PanelPrüfzeit")), QStringLiteral("00:30:00"));
        EXPECT_DOUBLE_EQ(TestRun.Probes[1].AllowedLoss, 0.204);
    }
    // Parts switched off drop out of the wetted area and the test surface.
    tick("CheckKonusJA1", false);
    tick("CheckDeckelJA1", false);
    EXPECT_EQ(separator.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,000"));
    // Cone 1,605 and cover 0,196 are gone from 5,100. The cone's stored areas checked next keep
    // their last values, so the sums leave a part out by its box and not because its area is zero.
    EXPECT_EQ(separator.text(QStringLiteral("EditBenetzteFläche")), QStringLiteral("3,299"));
    EXPECT_NEAR(GIConeTopArea, 0.30679616, 1e-8);
    EXPECT_NEAR(Shafts[1].ConeWallArea, 1.60456631, 1e-8);
}

TEST_F(GIObjektDaten, ConeSlantShorterThanTheRadiusDifferenceIsReported)
{
    ScriptedMessages messages;
    standard(0);
    tick("CheckKonusJA1");
    type("EditKonusUnten1", "1000");
    type("EditKonusOben1", "200");
    // The radii differ by 500 - 100 = 400 mm, which a slope of 300 mm can't span.
    dialog.setText(QStringLiteral("EditKonusSchrägeHöhe1"), QStringLiteral("300"));
    logic.Berechnen();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Konusschräge kann rechnerisch nicht übereinstimmen! ")});
    EXPECT_EQ(dialog.text(QStringLiteral("EditFüllHöhe1")), QStringLiteral("-20")); // no height
    // The wall is still computed from the slope as entered: 3,1416 × (0,5 + 0,1) × 0,3 = 0,565 m².
    // Only the height falls to 0, which leaves the -20 above.
    EXPECT_NEAR(Shafts[1].ConeWallArea, 0.56548668, 1e-8);
}

TEST_F(GIObjektDaten, OkUnderTheMonolithStandardNeedsFillHeightAndCover)
{
    ScriptedMessages messages;
    standard(1);
    type("EditMonolithDurchmesser1", "3000");
    type("EditMonolithHöhe1", "1000");
    EXPECT_TRUE(dialog.enabled(QStringLiteral("EditFüllHöhe1")));
    EXPECT_EQ(dialog.text(QStringLiteral("EditFüllHöhe1")), QString());
    EXPECT_EQ(separator.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("7,069"));
    // 0.1 × 7,0686 m² = 0,7069 h
    EXPECT_EQ(separator.text(QStringLiteral("EditPrüfzeit")), QStringLiteral("00:42:24"));
    EXPECT_EQ(separator.text(QStringLiteral("EditZulWasserverlustML")), QStringLiteral("353"));

    // Each refused click reports one missing item, fill height before cover, and the first also
    // names the field to focus. The messages add up over both clicks.
    auto result = logic.ButtonOKClick();
    EXPECT_FALSE(result.close);
    EXPECT_EQ(result.focus, QStringLiteral("EditFüllHöhe1"));
    dialog.setText(QStringLiteral("EditFüllHöhe1"), QStringLiteral("900"));
    result = logic.ButtonOKClick();
    EXPECT_FALSE(result.close);
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("Bitte Füllhöhe angeben!"), QStringLiteral("Bitte Deckel-Maße angeben!")}));
    EXPECT_EQ(messages.shown().first().type, MsgDlgType::Warning);

    tick("CheckDeckelJA1");
    type("EditDurchmesserDeckel1", "600");
    type("EditHöheDeckel1", "100");
    // Entered again after the cover, so that closing doesn't depend on what the recalculations
    // left in the field.
    dialog.setText(QStringLiteral("EditFüllHöhe1"), QStringLiteral("900"));
    EXPECT_TRUE(logic.ButtonOKClick().close);
}
