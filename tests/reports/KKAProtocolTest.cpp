/*
 * Fills the KKAReport template from a field source and compares the texts of its memos with what
 * is expected. Many expected texts look like field names because the fixture's fields answer with
 * their own name, so a memo shows which field it was taken from. A test first sets item indexes,
 * chamber values or run state, then calls build, then expectMemos; whatever is set after build has
 * no effect on the report already filled. Probe 0 stands for a single protocol, a higher number
 * for the protocol of that probe.
 */
#include "GIKKAProtocolFixture.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "reports/GIKKAProtocolParts.h"
#include "reports/KKAProtocol.h"

namespace {

class KKAProtocolTest : public GIKKAProtocolTest {
protected:
    // Each call fills a fresh template, so a test can build several probes without texts of one
    // showing up in the next. With the default 0 the protocol number is printed plain, with 3 it
    // ends in -3. The five company texts are in the order name, street, postal code, town, phone.
    ReportTemplate build(int probe = 0)
    {
        ReportTemplate report = fresh(QStringLiteral("KKAReport"));
        FillKKAReport(report, fields,
                      {probe,
                       GIKKAProtocol::testerText(fields, Databases.SQLConnection1.database()),
                       {QStringLiteral("Firma"), QStringLiteral("Straße"), QStringLiteral("PLZ"), QStringLiteral("Ort"),
                        QStringLiteral("Telefon")}});
        return report;
    }
};

TEST_F(KKAProtocolTest, SingleProtocolOfAConcreteCylinderWithInletPipe)
{
    // Index 1 is concrete and 0 plastic, and form 0 is the round one: its label reads Durchmesser
    // and the memo shows one measure instead of two.
    fields.indexes.insert(QStringLiteral("ComboMaterialSchacht"), 1);
    fields.indexes.insert(QStringLiteral("ComboForm"), 0);
    // The single protocol reads chamber 1. An area there makes Memo35 say Ja and puts the inlet's
    // wall area in Memo52, with three decimals and a decimal comma: 0.12345 becomes 0,123.
    KKAChambers[1].InletWallArea = 0.12345;
    ReportTemplate report = build();
    expectMemos(report, {
                            {"Memo1", "Protokollnummer: EditPrüfnummer"},
                            {"Memo87", "Protokollnummer: EditPrüfnummer"},
                            {"Memo88", "Prüfdatum: 17.12.2026"},
                            {"Memo4", "Firma"},
                            {"Memo71", "EditBetreiberAnscprechpartner"},
                            {"Memo89", "EditStandortAnsprechpartner"},
                            {"Memo16", "EditStandortPLZ EditStandortOrt"},
                            {"Memo23", "01.12.2026"},
                            {"Memo26", "EditObjektart"},
                            {"Memo32", "EditTyp"},
                            {"Memo97", "EditBaujahr"},
                            {"Memo39", "ComboMaterialSchacht"},
                            {"Memo41", "ComboForm"},
                            {"Memo36", "Durchmesser (mm):"},
                            {"Memo37", "EditSchachtDurchmesser"},
                            {"Memo101", "EditSchachtEinstauhöhe"},
                            {"Memo35", "Ja"},
                            {"Memo95", "EditLängeZuleitung"},
                            {"Memo55", "EditSonstiges"},
                            {"Memo45", "EditZulWasserverlustBehälter"},
                            {"Memo166", "EditZulässigerWasserVerlustGesamt"},
                            {"Memo161", "ComboVorfüllzeit"},
                            {"Memo163", "30:00"},
                            {"Memo165", "EditPrüfoberfläche"},
                            {"Memo61", "101,5"},
                            {"Memo65", "EditBeruhigungszeitIST"},
                            {"Memo67", "EditPrüfzeitIST"},
                            {"Memo75", "EditWasserverlustIST"},
                            {"Memo76", "Prüfung bestanden!"},
                            {"Memo78", "EditBemerkung"},
                            {"Memo80", "Schmidt / Sachkundiger"},
                            {"Memo82", "Keller / PR-36 / Kalibriert bis: 01.01.2028"},
                            {"Memo85", "EditAnwesendePersonen"},
                            {"Memo48", "EditGrundfläche"},
                            {"Memo50", "EditMantelflächeSchacht"},
                            {"Memo68", "EditBenetzteGesamtfläche"},
                            {"Memo51", "Mantelfäche Zuleitung (m²):"},
                            {"Memo52", "0,123"},
                            {"Memo130", "EditBemerkungFoto2"},
                            {"Memo28", "Prüfbericht erstellt mit PeloDP Ver. 2.3.4 - Software für Windows"},
                        });
}

// With plastic the single protocol leaves the prefill time, base area, shaft wall area and wetted
// area blank, although their fields hold text. No chamber area is set here, so Memo35 says Nein,
// and Memo51 and Memo52 show the cone's label and wall area instead.
TEST_F(KKAProtocolTest, PlasticCuboidWithoutInletKeepsTheConcreteValuesEmpty)
{
    fields.indexes.insert(QStringLiteral("ComboMaterialSchacht"), 0);
    fields.indexes.insert(QStringLiteral("ComboForm"), 1);
    ReportTemplate report = build();
    expectMemos(report, {
                            {"Memo36", "Länge / Breite (mm):"},
                            {"Memo37", "EditSchachtDurchmesser / EditSchachtBreite"},
                            {"Memo35", "Nein"},
                            {"Memo161", ""},
                            {"Memo48", ""},
                            {"Memo50", ""},
                            {"Memo68", ""},
                            {"Memo51", "Mantelfäche Konus (m²):"},
                            {"Memo52", "EditMantelflächeKonus"},
                        });
}

// The probe number is appended to the names of the probe's own fields, as in EditHersteller3,
// while operator and standard are shared and keep their plain names.
TEST_F(KKAProtocolTest, ProtocolOfProbeTakesItsChamberAndEndPageColumn)
{
    TestRun.Steps.TestAborted = true;
    // The time is kept as a fraction of a day: 1800 seconds go in as 1/48 and come out in Memo163
    // as 30:00.
    TestRun.PlannedTestTime = TextForms::secondsToDayFraction(30 * 60);
    fields.indexes.insert(QStringLiteral("ComboMaterialSchacht3"), 0); // plastic still shows its values
    fields.indexes.insert(QStringLiteral("ComboForm3"), 1);
    // Only chamber 2 gets an area. Probe 3 must therefore say Nein in Memo35, which would turn to
    // Ja if it read its neighbour's chamber.
    KKAChambers[2].InletWallArea = 0.5;
    ReportTemplate report = build(3);
    expectMemos(report, {
                            {"Memo1", "Protokollnummer: EditPrüfnummer-3"},
                            {"Memo87", "Protokollnummer: EditPrüfnummer-3"},
                            {"Memo9", "EditBetreiberBezeichnung"},
                            {"Memo113", "ComboPrüfnorm"},
                            {"Memo26", "EditObjektart3"},
                            {"Memo30", "EditHersteller3"},
                            {"Memo39", "ComboMaterialSchacht3"},
                            {"Memo36", "Länge / Breite (mm):"},
                            {"Memo37", "EditSchachtDurchmesser3 / EditSchachtBreite3"},
                            {"Memo43", "ComboMaterialZuleitung3"},
                            {"Memo55", "EditSonstiges3"},
                            {"Memo45", "EditZulWasserverlustBehälter3"},
                            {"Memo128", "EditZulWasserverlustZuleitung3"},
                            {"Memo161", "ComboVorfüllzeit3"},
                            {"Memo163", "30:00"},
                            {"Memo165", "EditPrüfoberfläche3"},
                            {"Memo61", "103,5"},
                            {"Memo70", "13,5"},
                            {"Memo65", "EditBeruhigungszeit3"},
                            {"Memo67", "EditPrüfzeit3"},
                            {"Memo75", "EditWasserverlustIST3"},
                            {"Memo76", "Prüfung durch Anwender abgebrochen!"},
                            {"Memo78", "EditAbschließendeBemerkung3"},
                            {"Memo85", "EditAnwesendePersonen3"},
                            {"Memo82", "Sonden_Form.EditHersteller3 / Sonden_Form.EditTYp3 / Kalibriert bis: "
                                       "Sonden_Form.EditGueltig3"},
                            {"Memo35", "Nein"},
                            {"Memo48", "EditGrundfläche3"},
                            {"Memo68", "EditBenetzteGesamtfläche3"},
                            {"Memo51", "Mantelfäche Konus (m²):"},
                            {"Memo52", "EditMantelflächeKonus3"},
                            {"Memo129", "EditBildBemerkungSonde3_1"},
                        });

    // Probe 2 finds the 0.5 set above and prints it as 0,500. Its sensor type is read from
    // EditTyp2, but that of probe 3 from EditTYp3, so the names can't be built from one pattern.
    ReportTemplate second = build(2);
    expectMemos(second, {{"Memo35", "Ja"},
                         {"Memo52", "0,500"},
                         {"Memo82", "Sonden_Form.EditHersteller2 / "
                                    "Sonden_Form.EditTyp2 / Kalibriert bis: "
                                    "Sonden_Form.EditGueltig2"}});
    // Probe 1 reads its object fields without a suffix, as in EditObjektart, but its end page
    // fields with one, as in EditPrüfzeit1. Appending the number everywhere would break this.
    ReportTemplate first = build(1);
    expectMemos(first, {{"Memo26", "EditObjektart"}, {"Memo67", "EditPrüfzeit1"}, {"Memo75", "EditWasserverlustIST1"}});
}

TEST_F(KKAProtocolTest, TwoPagesNumberedOneAndTwo)
{
    EXPECT_EQ(sheetCount(build()), 2);
}

} // namespace
