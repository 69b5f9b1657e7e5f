/*
 * Drives the water test window through its standard combo and checks what each choice leaves in
 * the form and in globals such as AllowedLossRate, TankSurfaceArea and TestRun. A table gives the
 * expected rate, test time and enabled field groups for the fixed standards; the tests after it
 * cover what a change from one standard to another clears, keeps or recomputes. The fixture
 * provides the form, the collected messages and the flags archiv and dosiergeraet. Those flags
 * must be set before a standard is chosen, because they decide whether standard 17 is accepted and
 * whether stored times survive.
 */
#include "WasserTestFenster.h"

#include "common/Dimensioning.h"
#include "common/TestRun.h"
#include "common/TextForms.h"

#include <QLocale>

namespace {

// Expected state after choosing one entry of ComboPrüfnorm; index is the position in that combo,
// not the position in the table.
struct NormFall {
    int index;
    const char *text;
    double rate;
    const char *pruefzeit;
    bool rohre;     // type-1 pipe fields and pipe material enabled
    bool schacht;   // shape combo enabled
    bool behaelter; // container combo enabled
};

// Index 16 is left out because the free-entry test brings no rate or times of its own. In these
// rows the container combo is open exactly where pipes are tested without a shaft, so a new row
// has to keep its three flags consistent with that.
const NormFall Normen[] = {
    {0, "DIN EN 1610 Rohr v. 2015-12 -PEGEL-", 0.15, "00:30:00", true, false, true},
    {1, "DIN EN 1610 Rohr + Schacht v. 2015-12", 0.2, "00:30:00", true, true, false},
    {2, "DIN EN 1610 Schacht v. 2015-12", 0.4, "00:30:00", false, true, false},
    {3, "DIN 1986-30 DR1 Rohr v. 2012-02", 0.15, "00:30:00", true, false, true},
    {4, "DIN 1986-30 DR1 Rohr + Schacht v. 2012-02", 0.2, "00:30:00", true, true, false},
    {5, "DIN 1986-30 DR1 Schacht v. 2012-02", 0.4, "00:30:00", false, true, false},
    {6, "DIN 1986-30 DR2 Rohr v. 2012-02", 0.2, "00:15:00", true, false, true},
    {7, "DIN 1986-30 DR2 Rohr + Schacht v. 2012-02", 0.2, "00:15:00", true, true, false},
    {8, "DIN 1986-30 DR2 Schacht v. 2012-02", 0.4, "00:15:00", false, true, false},
    {9, "DWA-A 139 Rohr", 0.1, "00:30:00", true, false, true},
    {10, "DWA-A 139 Rohr + Schacht", 0.2, "00:30:00", true, true, false},
    {11, "DWA-A 139 Schacht", 0.3, "00:30:00", false, true, false},
    {12, "SIA 190 Rohr Erstprüfung", 0.1, "00:30:00", true, false, true},
    {13, "SIA 190 Rohr Wiederholungsprüfung", 0.1, "00:30:00", true, false, true},
    {14, "SIA 190 Schacht Erstprüfung", 0.2, "00:30:00", false, true, false},
    {15, "SIA 190 Schacht Wiederholungsprüfung", 0.2, "00:30:00", false, true, false},
    {17, "DIN EN 1610 Rohr v. 2015-12 -DRUCK-", 0.15, "00:30:00", true, false, true},
};

} // namespace

TEST_F(WasserFenster, EachStandardSetsRateTimesAndFieldGroups)
{
    // Standard 17 is refused without the dosing device, so the last row would fail if this stayed
    // off.
    dosiergeraet = true;
    // An assertion that ends the test, since the at(16) below needs a list of at least 17 entries.
    ASSERT_EQ(form.items(QStringLiteral("ComboPrüfnorm")).size(), 18);
    EXPECT_EQ(form.items(QStringLiteral("ComboPrüfnorm")).at(16), QStringLiteral("Sonderprüfung - Freie Eingabe"));
    for (const NormFall &fall : Normen) {
        SCOPED_TRACE(fall.index);
        // Every row starts from a fresh form, so fields enabled or filled by the previous standard
        // cannot make this one pass.
        form = wasserFensterAnfangszustand();
        // No standard has a negative rate, so a choice that fails to set one shows up even where
        // neighbouring rows share a value, as 12 and 13 do with 0.1.
        AllowedLossRate = -1.0;
        waehleNorm(fall.index);
        EXPECT_EQ(form.itemText(QStringLiteral("ComboPrüfnorm")), QString::fromUtf8(fall.text));
        EXPECT_DOUBLE_EQ(AllowedLossRate, fall.rate);
        EXPECT_EQ(text(QStringLiteral("PanelPrüfzeit")), QString::fromLatin1(fall.pruefzeit));
        EXPECT_EQ(text(QStringLiteral("PanelPrüfzeit2")), QString::fromLatin1(fall.pruefzeit));
        EXPECT_EQ(text(QStringLiteral("PanelBeruhigungszeit")), QStringLiteral("00:05:00"));
        EXPECT_EQ(text(QStringLiteral("PanelBeruhigungszeit2")), QStringLiteral("00:05:00"));
        // Planned time is a fraction of a day. The fourth character tells the two durations apart:
        // "00:30:00" has '3' there and gives 1800 / 86400, while "00:15:00" has '1' and gives 900
        // / 86400. A row with another duration would need a different calculation here.
        EXPECT_DOUBLE_EQ(TestRun.PlannedTestTime, (fall.pruefzeit[3] == '3' ? 1800.0 : 900.0) / 86400.0);
        EXPECT_EQ(form.enabled(QStringLiteral("EditNennweiteTyp1")), fall.rohre);
        EXPECT_EQ(form.enabled(QStringLiteral("ComboMaterialRohre")), fall.rohre);
        EXPECT_FALSE(form.enabled(QStringLiteral("EditNennweiteTyp2")));
        EXPECT_EQ(form.enabled(QStringLiteral("ComboForm")), fall.schacht);
        EXPECT_EQ(form.enabled(QStringLiteral("ComboMaterialSchacht")), fall.schacht);
        EXPECT_EQ(form.enabled(QStringLiteral("Button_ZusatlicherSchacht")), fall.schacht);
        EXPECT_EQ(form.enabled(QStringLiteral("ComboMessungFreispiegelbehälter")), fall.behaelter);
        EXPECT_FALSE(form.enabled(QStringLiteral("ComboKonus")));
        EXPECT_FALSE(form.enabled(QStringLiteral("EditSchachtDurchmesser")));
        // Only the pressure-controlled test opens the shaft height (its set pressure).
        EXPECT_EQ(form.enabled(QStringLiteral("EditSchachthöhe")), fall.index == 17);
        // Only the four SIA rows, 12 to 15, show the test pressure combo and its label.
        const bool sia = fall.index >= 12 && fall.index <= 15;
        EXPECT_EQ(form.visible(QStringLiteral("ComboPruefdruck")), sia);
        EXPECT_EQ(form.visible(QStringLiteral("LabelGewaehlterPruefdruck")), sia);
    }
}

// Index 0 of the container combo is "Ja". Choosing standard 0 has to undo both that answer and the
// typed diameter, otherwise the container's level area would stay in the calculation.
TEST_F(WasserFenster, EN1610PipeByLevelSetsTheContainerToNeinAndRecomputes)
{
    form.setItemIndex(QStringLiteral("ComboMessungFreispiegelbehälter"), 0);
    tippe(QStringLiteral("EditDurchmesserFreispiegelBehälter"), QStringLiteral("94"));
    waehleNorm(0);
    EXPECT_EQ(form.itemText(QStringLiteral("ComboMessungFreispiegelbehälter")), QStringLiteral("Nein"));
    EXPECT_EQ(text(QStringLiteral("EditDurchmesserFreispiegelBehälter")), QString());
    EXPECT_FALSE(form.enabled(QStringLiteral("EditDurchmesserFreispiegelBehälter")));
    // With no pipes or shaft entered the wetted area is zero, so the total is 0,00 while the rate
    // of the standard already appears behind the slash.
    EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlust")), QStringLiteral("0,00 / 0,15"));
    EXPECT_EQ(TankSurfaceArea, 0.0);
}

TEST_F(WasserFenster, PipeAndShaftToShaftOnlyEmptiesPipesAndResetsTheShape)
{
    waehleNorm(1);
    waehleMaterial(QStringLiteral("ComboMaterialRohre"), QStringLiteral("KG"));
    tippe(QStringLiteral("EditNennweiteTyp1"), QStringLiteral("200"));
    tippe(QStringLiteral("EditLängeTyp1"), QStringLiteral("10"));
    tippe(QStringLiteral("EditFallsträngeTyp1"), QStringLiteral("1"));
    // A cylinder 1 m wide and 2 m high wets a wall of 6,283 m² and a floor of 0,785 m², together
    // 7,069. The pipe of 200 mm by 10 m adds π · 0,2 · 10 = 6,283.
    zylinder(1, QStringLiteral("1000"), QStringLiteral("2000"));
    EXPECT_EQ(text(QStringLiteral("EditGesamtfläche")), QStringLiteral("13,352")); // 6,283 pipes + 7,069 shaft

    waehleNorm(2);
    // The shaft diameter is emptied too, although standard 2 still tests a shaft: the shape is
    // reset to no selection, and its dimensions go with it.
    for (const char *feld :
         {"EditNennweiteTyp1", "EditLängeTyp1", "EditFallsträngeTyp1", "ComboMaterialRohre", "EditSchachtDurchmesser"})
        EXPECT_EQ(text(QString::fromUtf8(feld)), QString()) << feld;
    EXPECT_FALSE(form.enabled(QStringLiteral("EditLängeTyp1")));
    EXPECT_EQ(form.itemIndex(QStringLiteral("ComboForm")), -1);
    EXPECT_EQ(form.itemText(QStringLiteral("ComboKonus")), QStringLiteral("Nein"));
    // Emptying the fields recomputed page 1: the pipes are gone from the totals.
    EXPECT_EQ(Pipes[1].WettedArea, 0.0);
    EXPECT_EQ(text(QStringLiteral("EditGesamtflächeRohre")), QStringLiteral("0,000"));
}

// The combo may keep its "Ja" under a standard that disables it, so the calculation must not rely
// on the combo's text alone.
TEST_F(WasserFenster, ContainerLeftOnJaByAStandardThatDisablesItNoLongerCounts)
{
    waehleNorm(3);
    waehle(QStringLiteral("ComboMessungFreispiegelbehälter"), 0);
    EXPECT_EQ(text(QStringLiteral("EditDurchmesserFreispiegelBehälter")), QStringLiteral("94"));
    // A 94 mm circle has π / 4 · 0,094² = 0,00694 m², shown with three decimals as 0,007.
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,007"));

    waehleNorm(1);
    EXPECT_EQ(form.itemText(QStringLiteral("ComboMessungFreispiegelbehälter")), QStringLiteral("Ja"));
    EXPECT_FALSE(form.enabled(QStringLiteral("ComboMessungFreispiegelbehälter")));
    zylinder(1, QStringLiteral("1000"), QStringLiteral("2000"));
    // The shaft's floor is the test surface, not the disabled container's level area.
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,785"));
    EXPECT_EQ(TankSurfaceArea, 0.0);
}

// The first half leaves dosiergeraet untouched and expects a refusal; the second sets archiv and
// expects the same choice to go through without the device.
TEST_F(WasserFenster, PressureControlledTestNeedsTheDosingDeviceOutsideTheArchive)
{
    waehleNorm(17);
    EXPECT_EQ(messages.texts(), QStringList{TWasserPruefnorm::keinDosiergeraetMeldung()});
    EXPECT_EQ(messages.texts().value(0),
              QStringLiteral("Es ist keine Verbindung mit dem Prüfgerät \"QVLT01\" vorhanden. Bitte überprüfen Sie "
                             "Ihre Einstellungen oder setzen Sie sich mit Velkamo in Verbindung."));
    EXPECT_TRUE(messages.shown().value(0).plain);
    // A refused choice leaves no standard selected, and the empty time panel shows that none of
    // its values were applied.
    EXPECT_EQ(form.itemIndex(QStringLiteral("ComboPrüfnorm")), -1);
    EXPECT_TRUE(text(QStringLiteral("PanelPrüfzeit")).isEmpty());

    // Drops the refusal from the first half, so the emptiness check below speaks only for the
    // second choice.
    messages.clear();
    archiv = true;
    waehleNorm(17);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(form.itemIndex(QStringLiteral("ComboPrüfnorm")), 17);
    EXPECT_DOUBLE_EQ(AllowedLossRate, 0.15);
}

TEST_F(WasserFenster, ArchiveKeepsTheStoredTimesButTakesThePlannedTime)
{
    // Both times differ from the 00:15:00 and 00:05:00 that standard 6 would otherwise write, so
    // overwriting either one would be noticed.
    form.setText(QStringLiteral("PanelPrüfzeit"), QStringLiteral("00:20:00"));
    form.setText(QStringLiteral("PanelBeruhigungszeit"), QStringLiteral("00:03:00"));
    archiv = true;
    waehleNorm(6);
    EXPECT_EQ(text(QStringLiteral("PanelPrüfzeit")), QStringLiteral("00:20:00"));
    EXPECT_EQ(text(QStringLiteral("PanelBeruhigungszeit")), QStringLiteral("00:03:00"));
    // The planned time comes from the standard's 15 minutes, not from the 20 minutes shown in the
    // panel.
    EXPECT_DOUBLE_EQ(TestRun.PlannedTestTime, 900.0 / 86400.0);
}

// Standard 4 runs first so that there is a rate, a time, a material and a shaft to look at
// afterwards. Choosing 16 keeps the first three but closes and clears the shaft shape.
TEST_F(WasserFenster, SpecialTestSetsNoRateAndNoTimes)
{
    waehleNorm(4);
    waehleMaterial(QStringLiteral("ComboMaterialSchacht"), QStringLiteral("Beton"));
    zylinder(1, QStringLiteral("1000"), QStringLiteral("2000"));
    waehleNorm(16);
    EXPECT_DOUBLE_EQ(AllowedLossRate, 0.2);
    EXPECT_EQ(text(QStringLiteral("PanelPrüfzeit")), QStringLiteral("00:30:00"));
    EXPECT_TRUE(form.enabled(QStringLiteral("ComboMaterialSchacht")));
    EXPECT_EQ(text(QStringLiteral("ComboMaterialSchacht")), QStringLiteral("Beton"));
    EXPECT_FALSE(form.enabled(QStringLiteral("ComboForm")));
    EXPECT_FALSE(form.enabled(QStringLiteral("Button_ZusatlicherSchacht")));
    EXPECT_EQ(form.itemIndex(QStringLiteral("ComboForm")), -1);
    EXPECT_EQ(text(QStringLiteral("EditSchachtDurchmesser")), QString());
    EXPECT_FALSE(form.enabled(QStringLiteral("EditNennweiteTyp1")));
}

// The rate is the standard's base rate reduced by a factor for the chosen pressure, and the loss
// is that rate times the area. For {14, 3} the base 0,2 drops to 0,13, and 10 m² give 1,30. The
// same combo index means different pressures in the two lists: index 1 is 0,4 under standard 12
// but 0,1 under 13.
TEST_F(WasserFenster, SiaTestPressureScalesTheRate)
{
    struct Fall {
        int norm;
        int druck;
        const char *verlust; // allowed-loss text for a wetted area of 10 m²
    };
    const Fall faelle[] = {
        {12, 0, "1,00 / 0,1"},  {12, 1, "0,90 / 0,09"}, {12, 2, "0,80 / 0,08"},
        {12, 3, "0,60 / 0,06"}, {12, 4, "0,40 / 0,04"}, {13, 1, "0,70 / 0,07"},
        {14, 3, "1,30 / 0,13"}, {15, 1, "1,40 / 0,14"}, {15, 0, "2,00 / 0,2"},
    };
    // Supplies the wetted area directly, so no pipe or shaft has to be entered and each loss is
    // simply ten times the rate.
    BentzteFlaehceZusatz = 10.0;
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.norm * 10 + fall.druck);
        // The form is not reset between cases, so each choice must also restore the full base rate
        // after the reduced one before it; {15, 0} following {15, 1} depends on this.
        waehleNorm(fall.norm);
        EXPECT_EQ(form.items(QStringLiteral("ComboPruefdruck")), fall.norm == 12 || fall.norm == 14
                                                                     ? (QStringList{"0,5", "0,4", "0,3", "0,2", "0,1"})
                                                                     : (QStringList{"0,2", "0,1"}));
        // Choosing a standard puts the pressure back to the first entry, even when the same
        // standard is chosen again.
        EXPECT_EQ(form.itemIndex(QStringLiteral("ComboPruefdruck")), 0);
        waehle(QStringLiteral("ComboPruefdruck"), fall.druck);
        EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlust")), QString::fromLatin1(fall.verlust));
    }
}

// Going from 14 to 12 would leave 0.2 in place if the base rate were kept while moving within the
// SIA group.
TEST_F(WasserFenster, SiaStandardTakesItsOwnBaseRateAfterAnotherSiaStandard)
{
    waehleNorm(14);
    EXPECT_DOUBLE_EQ(AllowedLossRate, 0.2);
    waehleNorm(12);
    EXPECT_DOUBLE_EQ(AllowedLossRate, 0.1);
}

TEST_F(WasserFenster, SiaPressureWorksWithAPointAsDecimalSeparator)
{
    TextForms::setUpProgramLocale(QLocale(QLocale::German, QLocale::Switzerland)); // a Swiss system
    // Stops here if the locale still uses a comma, since the rest would then prove nothing about
    // the point.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
    waehleNorm(14);
    // Entry 3 is the pressure 0,2. It must still be read as a number under this locale and bring
    // the base rate of 0.2 down to 0.13.
    waehle(QStringLiteral("ComboPruefdruck"), 3);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_DOUBLE_EQ(AllowedLossRate, 0.13);
}
