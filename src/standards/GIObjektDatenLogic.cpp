/*
 * Computes test surface, wetted area, allowed loss and test time of object 1 from its separate
 * parts. A click on a check box opens or empties the fields of the parts, and a changed dimension
 * leads to Berechnen, which computes the parts, adds up their heights and hands the sum to
 * writeResults. That method writes to the separator window and the shared test data by the chosen
 * standard. The values of each part stay in the instance, so a half-entered part keeps its last
 * areas.
 */
#include "standards/GIObjektDatenLogic.h"

#include "common/Dimensioning.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "platform/Messages.h"
#include "standards/Geometry.h"

#include <cmath>

using TextForms::formatFixed;

namespace {

// Control names of one part. The rows of partFields must keep the order of the enum Part, since
// the table is indexed by it. For a square part the diameter field takes the length.
struct PartFields {
    const char *present;
    const char *square;
    const char *diameter;
    const char *height;
    const char *width;
};

// Cover, shaft rings, slab, adjusting rings, monolith.
const PartFields partFields[] = {
    {"CheckDeckelJA1", "CheckDeckelEckig1", "EditDurchmesserDeckel1", "EditHöheDeckel1", "EditDeckelBreite1"},
    {"CheckSchachtringJA1", "CheckSchachtringEckig1", "EditSchachtringDurchmesser1", "EditSchachtringHöhe1",
     "EditSchachtringBreite1"},
    {"CheckDeckenplatteJA1", "CheckDeckenplatteEckig1", "EditDeckenplatteDurchmesser", "EditDeckenplatteHöhe1",
     "EditDeckenplatteBreite1"},
    {"CheckAusgleichsringeJA1", "CheckAusgleichsringeEckig1", "EditAusgleichsringeDurchmesser1",
     "EditAusgleichsringeHöhe1", "EditAusgleichsringeBreite1"},
    {"CheckMonolithJA1", "CheckMonolithEckig1", "EditMonolithDurchmesser1", "EditMonolithHöhe1", "EditMonolithBreite1"},
};

QString name(const char *text)
{
    // Decoded as UTF-8 because control names such as EditHöheDeckel1 hold umlauts.
    return QString::fromUtf8(text);
}

const QString coneLower = QStringLiteral("EditKonusUnten1");
const QString coneUpper = QStringLiteral("EditKonusOben1");
// Holds the slant length of a full cone, but the height once "halber Konus" is ticked; computeCone
// reads it accordingly.
const QString coneThird = QStringLiteral("EditKonusSchrägeHöhe1");
const QString coneThirdLabel = QStringLiteral("LabelKonusSchrägeHöhe1");
const QString fillHeight = QStringLiteral("EditFüllHöhe1");

} // namespace

FormState GIObjektDatenLogic::initialControls()
{
    FormState form;
    auto add = [&form](const QString &controlName, const QString &text, bool enabled, bool checked = false) {
        FormState::Control control;
        control.text = text;
        control.enabled = enabled;
        control.checked = checked;
        form.load(controlName, control);
    };
    // Indexed by Part like partFields, so both lists must keep the same order.
    const char *presentTexts[] = {"Deckel vorhanden", "Schachtringe vorhanden", "Deckenplatte vorhanden",
                                  "Ausgleichsringe vorhanden", "Monolith vorhanden"};
    for (int part = 0; part < PartCount; ++part) {
        const PartFields &fields = partFields[part];
        // The enabled states set here are those CheckDeckelJA1Click arrives at when only the
        // monolith is present and nothing is square. A change to the rules there has to be
        // repeated here.
        const bool monolith = part == Monolith;
        add(name(fields.present), name(presentTexts[part]), !monolith, monolith);
        add(name(fields.square), QStringLiteral("Eckig"), monolith);
        add(name(fields.diameter), QString(), monolith);
        add(name(fields.height), QString(), monolith);
        add(name(fields.width), QString(), false);
    }
    add(QStringLiteral("CheckKonusJA1"), QStringLiteral("Konus vorhanden"), true);
    add(QStringLiteral("CheckhalberKonus1"), QStringLiteral("halber Konus"), false);
    add(coneLower, QString(), false);
    add(coneUpper, QString(), false);
    add(coneThird, QString(), false);
    add(coneThirdLabel, QStringLiteral("Länge Schräge (mm):"), true);
    add(fillHeight, QString(), true);
    FormState::Control openings;
    openings.items = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    openings.index = 0;
    openings.text = openings.items.first();
    form.load(QStringLiteral("ComboAnzahlÖffnungen"), openings);
    return form;
}

QStringList GIObjektDatenLogic::separatorControls()
{
    // These are the names writeResults and ButtonOKClick use on the separator window. A further
    // control used there has to be added here.
    return {QStringLiteral("ComboPrüfnorm"),      QStringLiteral("EditPrüfoberfläche"),
            QStringLiteral("EditBenetzteFläche"), QStringLiteral("EditZulWasserverlustML"),
            QStringLiteral("EditPrüfzeit"),       QStringLiteral("PanelPrüfzeit"),
            QStringLiteral("PanelPrüfzeit2")};
}

void GIObjektDatenLogic::CheckDeckelJA1Click()
{
    entry([&] {
        // One pass brings all parts in line, whichever box was clicked, so the handler need not
        // know its sender.
        for (int part = 0; part < PartCount; ++part) {
            const PartFields &fields = partFields[part];
            // The monolith counts as present without looking at its box.
            const bool present = part == Monolith || m_form.checked(name(fields.present));
            for (const char *field : {fields.diameter, fields.height}) {
                m_form.setEnabled(name(field), present);
                // A part that is switched off loses its sizes too, so ticking it again starts with
                // empty fields.
                if (!present)
                    setEdit(name(field), QString());
            }
            m_form.setEnabled(name(fields.square), present);
            // The width needs both a present part and the square shape; a round part has its width
            // emptied.
            const bool width = present && m_form.checked(name(fields.square));
            m_form.setEnabled(name(fields.width), width);
            if (!width)
                setEdit(name(fields.width), QString());
        }
        const bool cone = m_form.checked(QStringLiteral("CheckKonusJA1"));
        for (const QString &field : {coneLower, coneUpper, coneThird}) {
            m_form.setEnabled(field, cone);
            if (!cone)
                setEdit(field, QString());
        }
        m_form.setEnabled(QStringLiteral("CheckhalberKonus1"), cone);
        // The caption has to match what computeCone takes from the third field: the height for a
        // half cone, the slant for a full one.
        m_form.setText(coneThirdLabel, m_form.checked(QStringLiteral("CheckhalberKonus1"))
                                           ? QStringLiteral("Höhe (mm):")
                                           : QStringLiteral("Länge Schräge (mm):"));
    });
}

void GIObjektDatenLogic::editChanged(const QString &changed)
{
    // The cone's third field recomputes only when it is left, not on each change.
    if (changed == coneLower || changed == coneUpper) {
        Berechnen();
        return;
    }
    for (const PartFields &fields : partFields) {
        // Other names end without a computation, such as the fill height, which writeResults sets
        // itself.
        if (changed == name(fields.diameter) || changed == name(fields.height) || changed == name(fields.width)) {
            Berechnen();
            return;
        }
    }
}

// Computes one part and adds its height to `fill`; true means that both were done. With a size
// missing, the stored areas stay as they were but the height adds nothing.
bool GIObjektDatenLogic::computePart(Part part, double &fill)
{
    const PartFields &fields = partFields[part];
    if (part != Monolith && !m_form.checked(name(fields.present))) {
        // A part switched off counts for nothing; only a part still being filled in keeps
        // what it had.
        m_parts[part] = PartValues();
        return false;
    }
    const bool square = m_form.checked(name(fields.square));
    const QString diameter = name(fields.diameter);
    const QString height = name(fields.height);
    const QString width = name(fields.width);
    if (!filled(diameter) || !filled(height) || (square && !filled(width)))
        return false;
    PartValues &values = m_parts[part];
    const double h = number(height);
    if (square) {
        const double length = number(diameter);
        const double breadth = number(width);
        // Sizes in mm give areas in m², hence the division by 1000000. A length of 1000, a width
        // of 600 and a height of 500 give a wall of 1.6 and a cross-section of 0.6.
        values.wall = (2.0 * length * h + 2.0 * breadth * h) / 1000000.0;
        values.crossSection = length * breadth / 1000000.0;
    } else {
        values.radius = number(diameter) / 2.0;
        values.wall = Geometry::cylinderWall(h, values.radius);
        values.crossSection = Geometry::circleArea(values.radius);
    }
    fill += h;
    return true;
}

void GIObjektDatenLogic::computeCone(double &fill)
{
    if (!m_form.checked(QStringLiteral("CheckKonusJA1"))) {
        m_coneWall = 0.0;
        m_coneHeight = 0.0;
        return;
    }
    // An incomplete cone keeps its last wall area and adds no height to `fill`.
    if (!filled(coneLower) || !filled(coneUpper) || !filled(coneThird))
        return;
    TShaftGeometry &shaft = Shafts[1];
    const double R = number(coneLower) / 2.0;
    const double r = number(coneUpper) / 2.0;
    const double third = number(coneThird);
    // Radius difference, height and slant form a right triangle, so the third field and `dr` yield
    // the missing side. With R = 500 and r = 300, `dr` is 200: a half cone 300 high has a slant of
    // about 360.6, and a full cone with a slant of 250 is 150 high.
    const double dr = R - r;
    double slant = third;
    if (m_form.checked(QStringLiteral("CheckhalberKonus1"))) {
        m_coneHeight = third;
        slant = std::sqrt(third * third + dr * dr);
    } else if (third * third < dr * dr) {
        ShowMessage(QStringLiteral("Konusschräge kann rechnerisch nicht übereinstimmen! "));
    } else {
        m_coneHeight = std::sqrt(third * third - dr * dr);
    }
    m_coneWall = Geometry::frustumWall(slant, R, r);
    fill += m_coneHeight;
    shaft.ConeBottomRadius = R;
    shaft.ConeTopRadius = r;
    shaft.ConeSlant = slant;
    shaft.ConeWallArea = m_coneWall;
    GIConeTopArea = Geometry::circleArea(r);
}

void GIObjektDatenLogic::Berechnen()
{
    entry([&] {
        // Starts at zero on each run, so repeated computations do not add the heights up again.
        double fill = 0.0;
        computePart(Cover, fill);
        computePart(Rings, fill);
        computeCone(fill);
        computePart(Slab, fill);
        // The ring values of Shafts[1] are replaced only when the rings were computed in this run.
        if (computePart(AdjustingRings, fill)) {
            Shafts[1].RingRadius = m_parts[AdjustingRings].radius;
            Shafts[1].RingWallArea = m_parts[AdjustingRings].wall;
            Shafts[1].RingArea = m_parts[AdjustingRings].crossSection;
        }
        // The result tells writeResults whether the monolith's cross-section is fresh enough for
        // the slab correction.
        const bool monolith = computePart(Monolith, fill);
        writeResults(fill, monolith);
    });
}

void GIObjektDatenLogic::writeResults(double fill, bool monolithComputed)
{
    const int standard = m_separator.itemIndex(QStringLiteral("ComboPrüfnorm"));
    // Only the first four standards have a computation here; with another choice no result is
    // written.
    if (standard < 0 || standard > 3)
        return;
    // The sum of the part heights less 20, without decimals: 3200 becomes 3180.
    const QString fillText = formatFixed(fill - 20.0, 0);
    const QString lossField = QStringLiteral("EditZulWasserverlustML");
    const QString testTimeField = QStringLiteral("EditPrüfzeit");
    const double coverCross = m_parts[Cover].crossSection;
    if (standard == 2) {
        m_form.setText(fillHeight, fillText);
        m_form.setEnabled(fillHeight, false);
        m_separator.setText(QStringLiteral("EditPrüfoberfläche"), formatFixed(coverCross, 3));
        // The slab rests on the monolith: its wall takes the monolith's floor less its own
        // opening. Worked out from the slab's own wall each time, so that repeated
        // computations do not pile the correction up.
        double slabWall = m_parts[Slab].wall;
        // With a slab wall of 1.2, a monolith floor of 5.0 and a slab cross-section of 0.3, the
        // slab counts 1.2 + 4.7 = 5.9. The correction is left out unless the monolith was computed
        // in this run.
        if (monolithComputed && m_form.checked(name(partFields[Slab].present)))
            slabWall += m_parts[Monolith].crossSection - m_parts[Slab].crossSection;
        const double wetted =
            m_parts[Cover].wall + m_parts[Rings].wall + m_coneWall + slabWall + m_parts[AdjustingRings].wall;
        m_separator.setText(QStringLiteral("EditBenetzteFläche"), formatFixed(wetted, 3));
        // The loss is worked out from the rounded area on display, so the two figures agree. A
        // shown area of 12.346 at a rate of 0.4 gives 4938.
        const double shown = TextForms::numberOr(m_separator.text(QStringLiteral("EditBenetzteFläche")), 0.0);
        m_separator.setText(lossField, formatFixed(shown * AllowedLossRate * 1000.0, 0));
    } else {
        double area = coverCross;
        if (standard == 1) {
            // Under this standard the fill height is the user's entry, which ButtonOKClick asks
            // for. Each computation empties it, so it has to be entered after the sizes. The test
            // surface is the monolith's cross-section instead of the cover's.
            m_form.setEnabled(fillHeight, true);
            m_form.setText(fillHeight, QString());
            area = m_parts[Monolith].crossSection;
        } else {
            m_form.setText(fillHeight, fillText);
            m_form.setEnabled(fillHeight, false);
        }
        m_separator.setText(QStringLiteral("EditPrüfoberfläche"), formatFixed(area, 3));
        // An area of 7 gives 0.7 hours, thus 42 minutes and a loss of 350. An area of 3 gives 0.3
        // hours and falls back to the minimum of half an hour and 250, the same loss the formula
        // gives at exactly 0.5 hours.
        const double hours = 0.1 * area;
        if (hours < 0.5) {
            m_separator.setText(testTimeField, QStringLiteral("00:30:00"));
            m_separator.setText(lossField, QStringLiteral("250"));
        } else {
            m_separator.setText(lossField, formatFixed(hours * 500.0, 0));
            m_separator.setText(testTimeField,
                                TextForms::formatDuration(TextForms::dayFractionToSeconds(hours / 24.0)));
        }
        // Read back from the field, so the stored time is the displayed one; a text that is not a
        // time gives 0.
        TestRun.PlannedTestTime = TextForms::timeToDayFraction(m_separator.text(testTimeField)).value_or(0.0);
    }
    // The branch for standard 2 does not write the test time, so there the panels repeat what the
    // separator window already holds.
    m_separator.setText(QStringLiteral("PanelPrüfzeit"), m_separator.text(testTimeField));
    m_separator.setText(QStringLiteral("PanelPrüfzeit2"), m_separator.text(testTimeField));
    TestRun.Probes[1].AllowedLoss = TextForms::numberOr(m_separator.text(lossField), 0.0) / 10000.0;
}

GIObjektDatenLogic::OkResult GIObjektDatenLogic::ButtonOKClick()
{
    // Only this standard leaves the fill height to the user, so the dialog closes unchecked under
    // the others.
    if (m_separator.itemIndex(QStringLiteral("ComboPrüfnorm")) != 1)
        return {};
    if (m_form.text(fillHeight).isEmpty()) {
        MessageDlg(QStringLiteral("Bitte Füllhöhe angeben!"), MsgDlgType::Warning, mbOK);
        return {false, fillHeight};
    }
    // Written as a negated comparison so that a NaN is stopped as well as zero.
    if (!(m_parts[Cover].crossSection > 0.0)) {
        MessageDlg(QStringLiteral("Bitte Deckel-Maße angeben!"), MsgDlgType::Warning, mbOK);
        return {false, fillHeight};
    }
    return {};
}
