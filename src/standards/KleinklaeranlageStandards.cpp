/*
 * Supplies the small-plant window's start-up controls and the handlers that dimension its four
 * chambers. Choosing a standard, material, form or cone first enables, locks or empties fields,
 * and computeChamber then turns the remaining measures into areas and allowed losses. Edits
 * written with setEdit come back through editChanged and can recompute a chamber in the middle of
 * a handler, while plain setText and setItemIndex calls run no rule. Results live both in the form
 * and in the shared Shafts, KKAChambers and TestRun.Probes, and one AllowedLossRate serves all
 * chambers, so it must be set before the computation that uses it.
 */
#include "standards/KleinklaeranlageStandards.h"

#include "common/Dimensioning.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "standards/Geometry.h"

#include <QRegularExpression>
#include <cmath>

using TextForms::formatFixed;
using TextForms::formatShortest;

namespace KleinklaeranlageStandards {

// The position in this list is the standard's number: it picks the row of chamberOneRules, and the
// handlers compare it with 0 and 3. Reordering the items would attach the wrong rules.
QStringList pruefnormItems()
{
    return {QStringLiteral("DIN EN 12566-3 v. 2013-09"), QStringLiteral("DIN 1986-30 Kleinkläranlage v. 2012-02"),
            QStringLiteral("DIN 1986-30 + DIN 1986-30 DR2 Kleinkläranlage v. 2012-02"),
            QStringLiteral("DIN 1986-30 Abflusslose Sammelgrube v. 2012-02"),
            QStringLiteral("DIN 4261 Kleinkläranlage v. 2010-10")};
}

// Chamber 1 has the plain name and the others append their number, so "ComboForm" for chamber 3 is
// "ComboForm3". editChanged reverses this by splitting off a final 2, 3 or 4.
QString chamberName(const QString &name, int chamber)
{
    return chamber == 1 ? name : name + QString::number(chamber);
}

FormState initialControls()
{
    FormState form;
    auto combo = [&form](const QString &name, const QStringList &items) {
        FormState::Control control;
        control.items = items;
        form.load(name, control);
    };
    auto plain = [&form](const QString &name, const QString &text = QString()) {
        FormState::Control control;
        control.text = text;
        form.load(name, control);
    };
    // "Ja" must stay first, because the cone rules test the indices yes = 0 and no = 1 and not the
    // texts.
    const QStringList yesNo{QStringLiteral("Ja"), QStringLiteral("Nein")};
    combo(QStringLiteral("ComboPrüfnorm"), pruefnormItems());
    for (int c = 1; c <= 4; ++c) {
        // The handlers recognise plastic by index 0 here, and likewise cylinder and cuboid by
        // indices 0 and 1 of the next list, so the order of both lists is fixed.
        combo(chamberName(QStringLiteral("ComboMaterialSchacht"), c),
              {QStringLiteral("Kunststoff"), QStringLiteral("Beton")});
        combo(chamberName(QStringLiteral("ComboForm"), c), {QStringLiteral("Zylinder"), QStringLiteral("Quader")});
        combo(chamberName(QStringLiteral("ComboKonus"), c), yesNo);
        combo(chamberName(QStringLiteral("ComboMaterialZuleitung"), c),
              {QStringLiteral("KG"), QStringLiteral("HT"), QStringLiteral("Steinzeug"), QStringLiteral("Beton"),
               QStringLiteral("Guss"), QStringLiteral("Stahl")});
        plain(chamberName(QStringLiteral("LabelSchachtDurchmesser"), c), QStringLiteral("Durchmesser (mm):"));
        // The names contain umlauts, so they are decoded as UTF-8 below; otherwise they would not
        // match the names the handlers look up.
        for (const char *edit :
             {"EditSchachtDurchmesser", "EditSchachtBreite", "EditSchachthöhe", "EditSchachtEinstauhöhe",
              "EditKonusOben", "EditKonusUnten", "EditKonusHöhe", "EditLängeZuleitung", "EditZuleitungNennweite",
              "EditGrundfläche", "EditMantelflächeSchacht", "EditMantelflächeKonus", "EditBenetzteGesamtfläche",
              "EditPrüfoberfläche", "EditZulWasserverlustBehälter", "EditZulWasserverlustZuleitung",
              "EditZulässigerWasserVerlustGesamt"})
            plain(chamberName(QString::fromUtf8(edit), c));
    }
    plain(QStringLiteral("Label25"), QStringLiteral("Vorfüllzeit:"));
    combo(QStringLiteral("ComboVorfüllzeit"), yesNo);
    for (const char *panel :
         {"PanelDruckabfallSOLL", "PanelBeruhigungszeit", "PanelBeruhigungszeit2", "PanelPrüfzeit", "PanelPrüfzeit2"})
        plain(QString::fromUtf8(panel));
    return form;
}

} // namespace KleinklaeranlageStandards

namespace {

// What a standard does to one of chamber 1's fields.
enum class Put { Keep, Clear, Zero, Zylinder };

// Enabling and content are independent: a field can be locked and still keep its text, or stay
// open and be emptied.
struct FieldRule {
    bool enabled;
    Put put;
};

// Chamber 1 per standard: material, form, diameter, width, tank height, fill height, cone
// choice, inlet pipe. The cone edits are disabled and kept under every standard.
struct ChamberOneRules {
    FieldRule material, form, diameter, width, height, fill, cone, inlet;
};

constexpr FieldRule E(Put put)
{
    return {true, put};
}
constexpr FieldRule D(Put put)
{
    return {false, put};
}

// Indexed by the choice in ComboPrüfnorm. Row 0 fixes the form to the cylinder and starts diameter
// and heights at 0. Rows 1, 2 and 4 differ only in the inlet pipe, which row 2 alone leaves open.
// The cone choice is cleared in every row.
const ChamberOneRules chamberOneRules[5] = {
    {E(Put::Clear), D(Put::Zylinder), E(Put::Zero), E(Put::Clear), E(Put::Zero), D(Put::Zero), E(Put::Clear),
     D(Put::Clear)},
    {E(Put::Keep), E(Put::Clear), D(Put::Keep), D(Put::Keep), D(Put::Keep), D(Put::Keep), D(Put::Clear), D(Put::Clear)},
    {E(Put::Keep), E(Put::Clear), D(Put::Keep), D(Put::Keep), D(Put::Keep), D(Put::Keep), D(Put::Clear), E(Put::Clear)},
    {E(Put::Clear), E(Put::Clear), D(Put::Clear), D(Put::Clear), D(Put::Clear), D(Put::Clear), E(Put::Clear),
     D(Put::Clear)},
    {E(Put::Keep), E(Put::Clear), D(Put::Keep), D(Put::Keep), D(Put::Keep), D(Put::Keep), D(Put::Clear), D(Put::Clear)},
};

const QStringList inletFields{QStringLiteral("EditLängeZuleitung"), QStringLiteral("EditZuleitungNennweite")};
const QStringList coneEdits{QStringLiteral("EditKonusOben"), QStringLiteral("EditKonusUnten"),
                            QStringLiteral("EditKonusHöhe")};
// The fill height comes last on purpose of the table order too: diameter, width, tank height, fill
// height are the same four edits that the rules treat one by one for chamber 1.
const QStringList tankEdits{QStringLiteral("EditSchachtDurchmesser"), QStringLiteral("EditSchachtBreite"),
                            QStringLiteral("EditSchachthöhe"), QStringLiteral("EditSchachtEinstauhöhe")};

const QStringList chamberLists{QStringLiteral("ComboMaterialSchacht"), QStringLiteral("ComboForm"),
                                QStringLiteral("ComboKonus"), QStringLiteral("ComboMaterialZuleitung")};
const QStringList resultFields{
    QStringLiteral("EditZulWasserverlustBehälter"), QStringLiteral("EditZulWasserverlustZuleitung"),
    QStringLiteral("EditZulässigerWasserVerlustGesamt"), QStringLiteral("EditPrüfoberfläche"),
    QStringLiteral("EditGrundfläche"), QStringLiteral("EditMantelflächeSchacht"),
    QStringLiteral("EditMantelflächeKonus"), QStringLiteral("EditBenetzteGesamtfläche")};

// These constants are positions in the lists built by initialControls. A cleared list has index -1
// and matches none of them, so a chamber without a material is computed as not plastic.
constexpr int plastic = 0; // "Kunststoff"
constexpr int cylinder = 0;
constexpr int cuboid = 1;
constexpr int yes = 0;
constexpr int no = 1;
constexpr double inletRate = 0.1; // l/m², whatever the standard and material

} // namespace

// Applies the chosen table row to chamber 1 and one common reset to chambers 2 to 4. List choices
// change without running their own rules, whereas changed edits do run theirs, so a chamber may be
// recomputed while only part of the row is applied.
void KleinklaeranlageLogic::ComboPrüfnormChange(bool archiveEditKKA)
{
    entry([&] {
        const int standard = m_form.itemIndex(QStringLiteral("ComboPrüfnorm"));
        // With nothing chosen the window stays as it is; the check also keeps the index within the
        // five rows of the table.
        if (standard < 0 || standard > 4)
            return;
        const ChamberOneRules &rules = chamberOneRules[standard];
        auto combo = [&](const QString &name, FieldRule rule) {
            m_form.setEnabled(name, rule.enabled);
            if (rule.put == Put::Clear)
                m_form.setItemIndex(name, -1);
            else if (rule.put == Put::Zylinder)
                m_form.setItemIndex(name, cylinder);
        };
        // The field is locked or opened before its text changes, so a handler started by setEdit
        // already sees the new state.
        auto edit = [&](const QString &name, FieldRule rule) {
            m_form.setEnabled(name, rule.enabled);
            if (rule.put == Put::Clear)
                setEdit(name, QString());
            else if (rule.put == Put::Zero)
                setEdit(name, QStringLiteral("0"));
        };
        combo(QStringLiteral("ComboMaterialSchacht"), rules.material);
        combo(QStringLiteral("ComboForm"), rules.form);
        edit(QStringLiteral("EditSchachtDurchmesser"), rules.diameter);
        edit(QStringLiteral("EditSchachtBreite"), rules.width);
        edit(QStringLiteral("EditSchachthöhe"), rules.height);
        // Comes after the tank height, whose handler may copy the height into a locked fill field;
        // this way the table's own value has the last word.
        edit(QStringLiteral("EditSchachtEinstauhöhe"), rules.fill);
        combo(QStringLiteral("ComboKonus"), rules.cone);
        // Their texts stay, but with the cone choice cleared above dropRemovedParts treats the
        // cone as absent and removes its stored values at the next computation.
        for (const QString &name : coneEdits)
            m_form.setEnabled(name, false);
        combo(QStringLiteral("ComboMaterialZuleitung"), rules.inlet);
        for (const QString &name : inletFields)
            edit(name, rules.inlet);

        // Chambers 2 to 4 are treated alike under each standard. The material choice is kept, and
        // the tank edits are locked with their texts until the form or material rule opens them
        // again.
        for (int c = 2; c <= 4; ++c) {
            m_form.setEnabled(n(QStringLiteral("ComboMaterialSchacht"), c), true);
            combo(n(QStringLiteral("ComboForm"), c), E(Put::Clear));
            for (const QString &name : tankEdits)
                m_form.setEnabled(n(name, c), false);
            combo(n(QStringLiteral("ComboKonus"), c), D(Put::Clear));
            for (const QString &name : coneEdits)
                m_form.setEnabled(n(name, c), false);
            combo(n(QStringLiteral("ComboMaterialZuleitung"), c), E(Put::Clear));
            for (const QString &name : inletFields)
                edit(n(name, c), E(Put::Clear));
        }

        // Each standard starts with this rate; materialChange replaces it with 0 for plastic.
        AllowedLossRate = 0.1;
        // With archiveEditKKA set, the times already shown and the planned time in TestRun are
        // left untouched.
        if (!archiveEditKKA) {
            const QString settling = QStringLiteral("00:05:00");
            const QString test = QStringLiteral("00:30:00");
            m_form.setText(QStringLiteral("PanelBeruhigungszeit"), settling);
            m_form.setText(QStringLiteral("PanelBeruhigungszeit2"), settling);
            m_form.setText(QStringLiteral("PanelPrüfzeit"), test);
            m_form.setText(QStringLiteral("PanelPrüfzeit2"), test);
            // Derived from the same text as the panels, so the shown and the planned test time
            // agree; a failed conversion would give 0.
            TestRun.PlannedTestTime = TextForms::timeToDayFraction(test).value_or(0.0);
        }
    });
}

// Empties all four chambers and leaves enabled states, labels and time panels alone.
void KleinklaeranlageLogic::clearChambers()
{
    // Nothing is recomputed: what the emptied measures would compute is what is set here.
    for (int c = 1; c <= 4; ++c) {
        for (const QString &list : chamberLists)
            m_form.setItemIndex(n(list, c), -1);
        // Written with setText and not setEdit, since each emptied edit would otherwise start a
        // computation on a half-cleared chamber.
        for (const QString &name : tankEdits + coneEdits + inletFields + resultFields)
            m_form.setText(n(name, c), QString());
        // computeChamber keeps the last stored geometry when measures are missing, so old areas
        // would return in the next totals if these records were not reset as well.
        Shafts[c] = TShaftGeometry();
        KKAChambers[c] = TKKAChamber();
        TestRun.Probes[c].AllowedLoss = 0.0;
    }
    AllowedLossRate = 0.0;
}

// Only standards 0 and 3 change which fields are open here. The loss rate follows the material
// under all five standards, and it is set before the closing computation because that multiplies
// the areas by it.
void KleinklaeranlageLogic::materialChange(int chamber)
{
    entry([&] {
        const int standard = m_form.itemIndex(QStringLiteral("ComboPrüfnorm"));
        const bool isPlastic = m_form.itemIndex(n(QStringLiteral("ComboMaterialSchacht"), chamber)) == plastic;
        const QString form = n(QStringLiteral("ComboForm"), chamber);
        const QString cone = n(QStringLiteral("ComboKonus"), chamber);
        const QString fill = n(QStringLiteral("EditSchachtEinstauhöhe"), chamber);
        if (standard == 0) {
            // Plastic under standard 0 needs no tank measures, so they are locked and emptied.
            // Each setEdit that changes a text starts a nested round; the computeChamber call at
            // the end settles the figures.
            if (isPlastic) {
                m_form.setEnabled(form, false);
                m_form.setItemIndex(form, -1);
                for (const QString &name : tankEdits) {
                    m_form.setEnabled(n(name, chamber), false);
                    setEdit(n(name, chamber), QString());
                }
                m_form.setEnabled(cone, false);
                m_form.setItemIndex(cone, -1);
                for (const QString &name : coneEdits) {
                    m_form.setEnabled(n(name, chamber), false);
                    setEdit(n(name, chamber), QString());
                }
            } else {
                // Selected from code: the form rule does not run.
                m_form.setItemIndex(form, cylinder);
                // Reopens what the plastic branch locked. The width stays closed because a
                // cylinder does not use it.
                m_form.setEnabled(n(QStringLiteral("EditSchachtDurchmesser"), chamber), true);
                m_form.setEnabled(n(QStringLiteral("EditSchachthöhe"), chamber), true);
                m_form.setEnabled(n(QStringLiteral("EditSchachtBreite"), chamber), false);
                // A locked fill height follows the tank height through schachthoeheChange.
                m_form.setEnabled(fill, false);
                m_form.setEnabled(cone, true);
                // The cone edits open only when konusChange finds "Ja".
                for (const QString &name : coneEdits)
                    m_form.setEnabled(n(name, chamber), false);
            }
        } else if (standard == 3) {
            m_form.setEnabled(fill, false);
        }
        if (standard >= 0 && standard <= 4) {
            AllowedLossRate = isPlastic ? 0.0 : 0.1;
            // The pre-fill controls exist once for the whole window and follow chamber 1's
            // material.
            if (chamber == 1) {
                m_form.setEnabled(QStringLiteral("Label25"), !isPlastic);
                m_form.setEnabled(QStringLiteral("ComboVorfüllzeit"), !isPlastic);
            }
        }
        computeChamber(chamber);
    });
}

// Recomputes a chamber without changing any choice. The entry wrapper turns an unreadable number
// into the error box, or passes it to the outer handler when the call is nested.
void KleinklaeranlageLogic::berechnenWerte(int chamber)
{
    entry([&] { computeChamber(chamber); });
}

// Opens the edits the chosen form needs and recomputes. With no form chosen, no field changes and
// only the computation runs.
void KleinklaeranlageLogic::formChange(int chamber)
{
    entry([&] {
        const int form = m_form.itemIndex(n(QStringLiteral("ComboForm"), chamber));
        const bool collectingPit = m_form.itemIndex(QStringLiteral("ComboPrüfnorm")) == 3;
        const QString label = n(QStringLiteral("LabelSchachtDurchmesser"), chamber);
        if (form == cylinder || form == cuboid) {
            // One edit serves as a cylinder's diameter and a cuboid's length, so only its label
            // changes; computeChamber reads it according to the form.
            m_form.setText(label,
                           form == cylinder ? QStringLiteral("Durchmesser (mm):") : QStringLiteral("Länge (mm):"));
            m_form.setEnabled(n(QStringLiteral("EditSchachtDurchmesser"), chamber), true);
            const QString width = n(QStringLiteral("EditSchachtBreite"), chamber);
            m_form.setEnabled(width, form == cuboid);
            if (form == cylinder)
                setEdit(width, QString());
            m_form.setEnabled(n(QStringLiteral("EditSchachthöhe"), chamber), true);
            // Under the collecting pit standard the fill height stays locked and is taken from the
            // tank height.
            m_form.setEnabled(n(QStringLiteral("EditSchachtEinstauhöhe"), chamber), !collectingPit);
        }
        if (form == cuboid) {
            const QString cone = n(QStringLiteral("ComboKonus"), chamber);
            // A cuboid has no cone. The choice is cleared before the edits are emptied, so the
            // computations these start already see a chamber without one.
            m_form.setEnabled(cone, false);
            m_form.setItemIndex(cone, -1);
            for (const QString &name : coneEdits)
                setEdit(n(name, chamber), QString());
            clearCone(chamber);
        }
        computeChamber(chamber);
    });
}

// Stored cone values are dropped on any change of the choice, and computeChamber rebuilds them if
// "Ja" is set and the three cone edits are filled.
void KleinklaeranlageLogic::konusChange(int chamber)
{
    entry([&] {
        const int cone = m_form.itemIndex(n(QStringLiteral("ComboKonus"), chamber));
        if (cone == yes) {
            for (const QString &name : coneEdits)
                m_form.setEnabled(n(name, chamber), true);
            // Puts the fill height back to the bare tank height, because computeChamber adds the
            // cone height itself. A tank of 1500 mm with a 700 mm cone then ends at 2200 mm.
            setEdit(n(QStringLiteral("EditSchachtEinstauhöhe"), chamber),
                    m_form.text(n(QStringLiteral("EditSchachthöhe"), chamber)));
        } else if (cone >= 0) {
            for (const QString &name : coneEdits) {
                m_form.setEnabled(n(name, chamber), false);
                setEdit(n(name, chamber), QString());
            }
        }
        clearCone(chamber);
        computeChamber(chamber);
    });
}

// Copies the tank height into a locked fill height; an open one is the user's own entry and stays.
// No computation is called here: it follows from the changed fill text, so a height change that
// leaves the fill alone recomputes nothing.
void KleinklaeranlageLogic::schachthoeheChange(int chamber)
{
    entry([&] {
        const QString fill = n(QStringLiteral("EditSchachtEinstauhöhe"), chamber);
        const QString height = n(QStringLiteral("EditSchachthöhe"), chamber);
        if (!m_form.enabled(fill) && filled(n(QStringLiteral("EditSchachtDurchmesser"), chamber)) && filled(height))
            setEdit(fill, m_form.text(height));
    });
}

void KleinklaeranlageLogic::editChanged(const QString &name)
{
    // The lazy group leaves a final 2, 3 or 4 to the second group: "EditKonusOben3" gives
    // "EditKonusOben" and 3. The Unicode option lets \w match umlauts, without which names such as
    // "EditSchachthöhe" would not be recognised.
    static const QRegularExpression pattern(QStringLiteral("^(Edit\\w+?)([234]?)$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const auto match = pattern.match(name);
    if (!match.hasMatch())
        return;
    const QString base = match.captured(1);
    const int chamber = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
    // The tank height enters the figures through the fill height, so it goes to the copying rule
    // and not straight to the computation.
    if (base == QStringLiteral("EditSchachthöhe"))
        schachthoeheChange(chamber);
    else if (base == QStringLiteral("EditSchachtDurchmesser") || base == QStringLiteral("EditSchachtBreite") ||
             base == QStringLiteral("EditSchachtEinstauhöhe") || coneEdits.contains(base) || inletFields.contains(base))
        berechnenWerte(chamber);
}

void KleinklaeranlageLogic::clearCone(int chamber)
{
    TShaftGeometry &shaft = Shafts[chamber];
    shaft.ConeWallArea = 0.0;
    shaft.ConeTopRadius = 0.0;
    shaft.ConeBottomRadius = 0.0;
    // dropRemovedParts compares the field with this same one-decimal format to see whether the
    // cone is shown as cleared, so both places must change together.
    m_form.setText(n(QStringLiteral("EditMantelflächeKonus"), chamber), formatFixed(0.0, 1));
}

void KleinklaeranlageLogic::dropRemovedParts(int chamber)
{
    // A standard choice clears the cone choice and empties the inlet pipe without running
    // their rules; what they held must not stay in the totals and the protocol. A part whose
    // fields are only partly filled keeps its last values while the user is typing.
    auto empty = [this, chamber](const QStringList &names) {
        for (const QString &name : names) {
            if (filled(n(name, chamber)))
                return false;
        }
        return true;
    };
    // One filled field is enough to keep the stored inlet values; they go to zero only when length
    // and width are both empty.
    if (empty(inletFields)) {
        TKKAChamber &inlet = KKAChambers[chamber];
        inlet.InletRadius = 0.0;
        inlet.InletCrossSection = 0.0;
        inlet.InletWallArea = 0.0;
    }
    const TShaftGeometry &shaft = Shafts[chamber];
    const int cone = m_form.itemIndex(n(QStringLiteral("ComboKonus"), chamber));
    // Anything but "Ja" removes the cone, and so does "Ja" while all three edits are empty.
    const bool coneOff = cone != yes || empty(coneEdits);
    // A stored "Nein" is loaded without the cone rule; the chamber shows it as the rule does.
    const bool coneShownOff = cone != no || m_form.text(n(QStringLiteral("EditMantelflächeKonus"), chamber)) ==
                                                formatFixed(0.0, 1);
    // Clears only if something is left to remove, so a chamber that never had a cone choice keeps
    // an empty area field instead of showing a zero.
    if (coneOff &&
        (shaft.ConeWallArea != 0.0 || shaft.ConeTopRadius != 0.0 || shaft.ConeBottomRadius != 0.0 || !coneShownOff))
        clearCone(chamber);
}

// Length is in metres and width in millimetres. A pipe of 10 m and 110 mm has a radius of 55 mm
// and a wall of 3.456 m². Returning early keeps the previous values, since zeroing them is the
// task of dropRemovedParts.
void KleinklaeranlageLogic::computeInlet(int chamber)
{
    if (m_form.itemIndex(n(QStringLiteral("ComboMaterialZuleitung"), chamber)) < 0)
        return;
    const QString length = n(QStringLiteral("EditLängeZuleitung"), chamber);
    const QString width = n(QStringLiteral("EditZuleitungNennweite"), chamber);
    if (!filled(length) || !filled(width))
        return;
    TKKAChamber &inlet = KKAChambers[chamber];
    inlet.InletRadius = number(width) / 2.0;
    inlet.InletCrossSection = Geometry::circleArea(inlet.InletRadius);
    inlet.InletWallArea = Geometry::pipeWall(number(length), inlet.InletRadius);
}

// Works in stages: remove dropped parts, settle plastic chambers early, derive the areas from the
// form, then write totals and losses. Missing measures leave the stored areas in place, and the
// totals use those. An unreadable number leaves by exception, with everything written so far kept.
void KleinklaeranlageLogic::computeChamber(int chamber)
{
    TShaftGeometry &shaft = Shafts[chamber];
    TKKAChamber &values = KKAChambers[chamber];
    double &allowedLoss = TestRun.Probes[chamber].AllowedLoss;
    const bool isPlastic = m_form.itemIndex(n(QStringLiteral("ComboMaterialSchacht"), chamber)) == plastic;
    const QString tankLossField = n(QStringLiteral("EditZulWasserverlustBehälter"), chamber);
    const QString totalLossField = n(QStringLiteral("EditZulässigerWasserVerlustGesamt"), chamber);
    const QString zeroLoss = QStringLiteral("0 / 0");

    dropRemovedParts(chamber);

    // These chambers have no allowed loss, so both loss fields and the probe are set to zero and
    // no area is computed.
    if (chamber > 1 && isPlastic && m_form.itemIndex(QStringLiteral("ComboPrüfnorm")) == 0) {
        m_form.setText(tankLossField, zeroLoss);
        m_form.setText(totalLossField, zeroLoss);
        allowedLoss = 0.0;
        return;
    }

    const QString diameter = n(QStringLiteral("EditSchachtDurchmesser"), chamber);
    const QString width = n(QStringLiteral("EditSchachtBreite"), chamber);
    const QString fill = n(QStringLiteral("EditSchachtEinstauhöhe"), chamber);
    const QString floorField = n(QStringLiteral("EditGrundfläche"), chamber);
    const QString wallField = n(QStringLiteral("EditMantelflächeSchacht"), chamber);
    if (!m_form.itemText(n(QStringLiteral("ComboForm"), chamber)).isEmpty()) {
        const int form = m_form.itemIndex(n(QStringLiteral("ComboForm"), chamber));
        if (form == cylinder) {
            if (filled(diameter) && filled(fill)) {
                // A diameter of 2000 mm filled to 1500 mm gives a radius of 1000 mm, a floor of
                // 3.142 m² and a wall of 9.425 m².
                shaft.Radius = number(diameter) / 2.0;
                shaft.FloorArea = Geometry::circleArea(shaft.Radius);
                shaft.WallArea = Geometry::cylinderWall(number(fill), shaft.Radius);
                m_form.setText(floorField, formatFixed(shaft.FloorArea, 3));
                m_form.setText(wallField, formatFixed(shaft.WallArea, 3));
                shaft.TestSurfaceArea = shaft.FloorArea;
            }
            const QString top = n(QStringLiteral("EditKonusOben"), chamber);
            const QString bottom = n(QStringLiteral("EditKonusUnten"), chamber);
            const QString coneHeight = n(QStringLiteral("EditKonusHöhe"), chamber);
            // Writing the fill height below starts a nested round of this method. There the text
            // already holds the sum, so nothing changes and the recursion ends. The outer round
            // then goes on with the areas the nested one stored in the same shaft.
            if (m_form.itemIndex(n(QStringLiteral("ComboKonus"), chamber)) == yes && filled(top) && filled(bottom) &&
                filled(coneHeight)) {
                shaft.ConeTopRadius = number(top) / 2.0;
                shaft.ConeBottomRadius = number(bottom) / 2.0;
                const double h = number(coneHeight);
                shaft.ConeSlant = Geometry::coneSlant(h, shaft.ConeBottomRadius, shaft.ConeTopRadius);
                // With radii of 1000 and 300 mm and a height of 700 mm the slant is 989.9 mm and
                // the wall 4.043 m².
                shaft.ConeWallArea =
                    Geometry::frustumWall(shaft.ConeSlant, shaft.ConeBottomRadius, shaft.ConeTopRadius);
                m_form.setText(n(QStringLiteral("EditMantelflächeKonus"), chamber), formatFixed(shaft.ConeWallArea, 3));
                // Replaces the floor area set above: with a cone, the test surface is the circle
                // at its top, here 0.283 m² for a top diameter of 600 mm.
                shaft.TestSurfaceArea = Geometry::circleArea(shaft.ConeTopRadius);
                // The tank height is read even when empty: that is the conversion error of a
                // cone on a chamber whose tank height was cleared.
                shaft.FillHeight = number(n(QStringLiteral("EditSchachthöhe"), chamber)) + h;
                // Writing the fill height recomputes the chamber with the cone's height included.
                setEdit(fill, formatShortest(shaft.FillHeight));
            }
            computeInlet(chamber);
        } else if (form == cuboid) {
            // The diameter edit holds the length here. For 2000 by 1500 mm filled to 1000 mm the
            // floor is 3.000 m² and the four walls 7.000 m².
            if (filled(diameter) && filled(fill) && filled(width)) {
                const double length = number(diameter);
                const double breadth = number(width);
                const double height = number(fill);
                shaft.FloorArea = length * breadth / 1000000.0;
                shaft.WallArea = (2.0 * breadth * height + 2.0 * length * height) / 1000000.0;
                m_form.setText(floorField, formatFixed(shaft.FloorArea, 3));
                m_form.setText(wallField, formatFixed(shaft.WallArea, 3));
                shaft.TestSurfaceArea = shaft.FloorArea;
            }
            // A cuboid tank's inlet pipe counts as a cylinder's does, instead of adding
            // whatever an earlier computation left in the inlet values.
            computeInlet(chamber);
        }
    }

    const QString testSurfaceField = n(QStringLiteral("EditPrüfoberfläche"), chamber);
    // Applies under any standard and comes after the geometry because the test surface is still
    // shown. Only the floor and wall texts are emptied; the areas stay in Shafts.
    if (chamber == 1 && isPlastic) {
        m_form.setText(tankLossField, zeroLoss);
        m_form.setText(totalLossField, zeroLoss);
        m_form.setText(QStringLiteral("PanelDruckabfallSOLL"), QStringLiteral("0"));
        allowedLoss = 0.0;
        m_form.setText(testSurfaceField, formatFixed(shaft.TestSurfaceArea, 3));
        m_form.setText(floorField, QString());
        m_form.setText(wallField, QString());
        return;
    }

    const QString totalAreaField = n(QStringLiteral("EditBenetzteGesamtfläche"), chamber);
    // The inlet is kept out of this sum because it has its own fixed rate, while the tank uses
    // AllowedLossRate.
    const double tankArea = shaft.FloorArea + shaft.WallArea + shaft.ConeWallArea;
    m_form.setText(totalAreaField, formatFixed(tankArea + values.InletWallArea, 3));
    m_form.setText(testSurfaceField, formatFixed(shaft.TestSurfaceArea, 3));
    values.AllowedLossTank = tankArea * AllowedLossRate;
    m_form.setText(tankLossField,
                   formatFixed(values.AllowedLossTank, 3) + QStringLiteral(" / ") + formatShortest(AllowedLossRate));
    values.AllowedLossInlet = values.InletWallArea * inletRate;
    m_form.setText(n(QStringLiteral("EditZulWasserverlustZuleitung"), chamber),
                   formatFixed(values.AllowedLossInlet, 3) + QStringLiteral(" / ") + formatShortest(inletRate));
    // For a tank of 12.566 m² and an inlet of 3.456 m², both at 0.1, this is 1.257 + 0.346, shown
    // as 1.60.
    const double total = values.AllowedLossTank + values.AllowedLossInlet;
    // The quotient uses the area as displayed, rounded to three decimals. The check below prevents
    // a division by zero and leaves the old total text in place when the area is 0.
    const double shownArea = TextForms::numberOr(m_form.text(totalAreaField), 0.0);
    if (shownArea > 0.0)
        m_form.setText(totalLossField,
                       formatFixed(total, 2) + QStringLiteral(" / ") + formatFixed(total / shownArea, 2));
    // The panel exists once and shows chamber 1's total alone.
    if (chamber == 1)
        m_form.setText(QStringLiteral("PanelDruckabfallSOLL"), formatFixed(total, 2));
    // The probe stores a tenth of the total, so 1.60 in the window is 0.16 here.
    allowedLoss = total / 10.0;
}
