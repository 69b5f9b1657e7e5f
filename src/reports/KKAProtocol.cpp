/*
 * Fills a small treatment plant protocol from the window's fields, the shared chamber dimensions
 * and the run records. The probe number in the input steers everything: it picks the controls a
 * value is read from, the chamber whose dimensions count and the rows that get printed. Head and
 * parties come first, then object, test data, results and the page 2 areas. Several memos are
 * written under a condition and otherwise keep what the template holds, so a report that was
 * filled before would show old values there.
 */
#include "reports/KKAProtocol.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "reports/GIKKAProtocolParts.h"
#include "reports/ProtocolTexts.h"
#include "reports/ReportTemplate.h"
#include "testrun/RecordFieldSource.h"

using GIKKAProtocol::probeField;

namespace {

constexpr int ConcreteTank = 1; // "Beton" of ComboMaterialSchacht
constexpr int CuboidTank = 1;   // "Quader" of ComboForm

} // namespace

void FillKKAReport(ReportTemplate &report, const RecordFieldSource &fields, const KKAProtocolInput &input)
{
    const int probe = input.probe;
    // The single-test protocol (probe 0) takes the dimensions of chamber 1, probe 3 those of
    // chamber 3. Field names go by `probe` itself, since 0 and 1 lead to the same controls there.
    const int slot = qMax(1, probe);
    const bool perProbe = probe > 0;
    const auto text = [&fields](const QString &control) { return fields.text(control); };
    // Probe 0 and 1 both give "EditTyp", probe 3 gives "EditTyp3".
    const auto chamber = [&](const char *control) { return probeField(QString::fromUtf8(control), probe); };
    const auto chamberText = [&](const char *control) { return text(chamber(control)); };
    const auto set = [&report](const char *memo, const QString &value) {
        report.setPlainText(QString::fromUtf8(memo), value);
    };

    const QString number = ProtocolTexts::numberLine(fields, probe);
    const QString date = ProtocolTexts::dateLine(fields);
    set("Memo1", number);
    set("Memo87", number);
    set("Memo2", date);
    set("Memo88", date);
    const QString version = ProtocolTexts::versionLine(AppSettings.ProgramVersionText);
    set("Memo194", version);
    set("Memo28", version);

    GIKKAProtocol::writeParties(report, fields, input.company);
    set("Memo71", text(QStringLiteral("EditBetreiberAnscprechpartner")));
    set("Memo89", text(QStringLiteral("EditStandortAnsprechpartner")));

    // Object: the chamber of the protocol.
    set("Memo26", chamberText("EditObjektart"));
    set("Memo30", chamberText("EditHersteller"));
    set("Memo32", chamberText("EditTyp"));
    set("Memo97", chamberText("EditBaujahr"));
    set("Memo39", chamberText("ComboMaterialSchacht"));
    set("Memo41", chamberText("ComboForm"));
    // A cuboid prints two sides in one memo, 2000 and 1500 as "2000 / 1500", so its caption has to
    // change too. For other forms Memo36 is left alone and shows the template's caption.
    if (fields.itemIndex(chamber("ComboForm")) == CuboidTank) {
        set("Memo37", chamberText("EditSchachtDurchmesser") + QStringLiteral(" / ") + chamberText("EditSchachtBreite"));
        set("Memo36", QStringLiteral("Länge / Breite (mm):"));
    } else {
        set("Memo37", chamberText("EditSchachtDurchmesser"));
    }
    set("Memo34", chamberText("EditSchachthöhe"));
    set("Memo101", chamberText("EditSchachtEinstauhöhe"));
    // Decides two things that must agree: the yes or no here and which area row page 2 prints.
    // Zero and negative values both count as no inlet area.
    const double inletWallArea = KKAChambers[slot].InletWallArea;
    set("Memo35", inletWallArea > 0 ? QStringLiteral("Ja") : QStringLiteral("Nein"));
    set("Memo43", chamberText("ComboMaterialZuleitung"));
    set("Memo95", chamberText("EditLängeZuleitung"));
    set("Memo105", chamberText("EditZuleitungNennweite"));
    set("Memo55", chamberText("EditSonstiges"));

    // Test data.
    const bool concrete = fields.itemIndex(chamber("ComboMaterialSchacht")) == ConcreteTank;
    set("Memo113", text(QStringLiteral("ComboPrüfnorm")));
    set("Memo45", chamberText("EditZulWasserverlustBehälter"));
    set("Memo128", chamberText("EditZulWasserverlustZuleitung"));
    set("Memo166", chamberText("EditZulässigerWasserVerlustGesamt"));
    // A per-probe protocol prints the pre-filling time whatever the tank's material; the single
    // test prints it for concrete alone.
    if (perProbe || concrete)
        set("Memo161", chamberText("ComboVorfüllzeit"));
    set("Memo163", perProbe ? TextForms::formatMinutesSeconds(TextForms::dayFractionToSeconds(TestRun.PlannedTestTime))
                            : QStringLiteral("30:00"));
    set("Memo165", chamberText("EditPrüfoberfläche"));

    // Data after the test.
    const auto endPage = [&](const char *single, const char *ofProbe) {
        // Here probe 1 carries its number as well, unlike the chamber controls: the pair for the
        // test time reads "EditPrüfzeitIST" for probe 0 and "EditPrüfzeit1" for probe 1.
        // chamberText would therefore ask for the wrong control.
        return perProbe ? text(QString::fromUtf8(ofProbe) + QString::number(probe)) : text(QString::fromUtf8(single));
    };
    set("Memo65", endPage("EditBeruhigungszeitIST", "EditBeruhigungszeit"));
    set("Memo67", endPage("EditPrüfzeitIST", "EditPrüfzeit"));
    GIKKAProtocol::writeGps(report);
    GIKKAProtocol::writeRunAndPhotos(report, fields, probe);

    // Result.
    set("Memo75", endPage("EditWasserverlustIST", "EditWasserverlustIST"));
    set("Memo78", endPage("EditBemerkung", "EditAbschließendeBemerkung"));
    set("Memo80", input.testerText);
    set("Memo85", endPage("EditAnwesendePersonen", "EditAnwesendePersonen"));

    // Page 2: construction data and photo captions.
    if (perProbe || concrete) {
        set("Memo48", chamberText("EditGrundfläche"));
        set("Memo50", chamberText("EditMantelflächeSchacht"));
        set("Memo68", chamberText("EditBenetzteGesamtfläche"));
    }
    // Caption and value change together. The inlet area is a computed number and is formatted to
    // three decimals, while the cone's area is printed as its field shows it.
    if (inletWallArea > 0) {
        set("Memo51", QStringLiteral("Mantelfäche Zuleitung (m²):"));
        set("Memo52", TextForms::formatFixed(inletWallArea, 3));
    } else {
        set("Memo51", QStringLiteral("Mantelfäche Konus (m²):"));
        set("Memo52", chamberText("EditMantelflächeKonus"));
    }
}
