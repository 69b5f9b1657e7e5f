/*
 * Turns the dimension texts of a shaft page into floor, wall, cone and ring areas, and sets up its
 * fields when a shape, cone or ring choice changes. The choice handlers adjust which fields are
 * open, zero the geometry values that no longer apply and finish with the page's own
 * recomputation, which the caller supplies in the Kontext. The results live in a TShaftGeometry
 * that outlasts the single call, so a part that is switched off has to be zeroed explicitly. Input
 * that cannot be computed leaves berechnen as a Feld::Fehler, and the caller shows it.
 */
#include "standards/WasserSchacht.h"

#include "common/TextForms.h"
#include "platform/Messages.h"
#include "standards/Geometry.h"

#include <array>
#include <cmath>

namespace WasserSchacht {

using Feld::endlich;
using Feld::Fehler;
using Feld::gefuellt;
using Feld::zahl;
namespace {

// Dimensions are entered in mm and areas are shown in m²: 1000 mm times 1000 mm is 1,000,000 mm²,
// which is 1 m².
constexpr double QuadratmillimeterJeQuadratmeter = 1000000.0;

// The names contain umlauts and ß, so they must be read as UTF-8; any other decoding would address
// a different field.
QString n(const char *name, const QString &suffix)
{
    return QString::fromUtf8(name) + suffix;
}

void konusWerteNullen(TShaftGeometry &g)
{
    g.ConeTopRadius = g.ConeBottomRadius = g.ConeSlant = g.ConeWallArea = 0.0;
}

void ringWerteNullen(TShaftGeometry &g)
{
    g.RingRadius = g.RingArea = g.RingWallArea = 0.0;
}

// Writes the field only when a value really has to be dropped. Repeated computations without a
// cone therefore leave an empty field empty instead of filling it with a zero.
void konusNullen(FormState &form, const QString &suffix, TShaftGeometry &g)
{
    if (g.ConeTopRadius == 0.0 && g.ConeBottomRadius == 0.0 && g.ConeSlant == 0.0 && g.ConeWallArea == 0.0)
        return;
    konusWerteNullen(g);
    form.setText(n("EditMantelflächeKonus", suffix), TextForms::formatFixed(0.0, 1));
}

void ringNullen(FormState &form, const QString &suffix, TShaftGeometry &g)
{
    if (g.RingRadius == 0.0 && g.RingArea == 0.0 && g.RingWallArea == 0.0)
        return;
    ringWerteNullen(g);
    form.setText(n("EditMantelflächeAusgleichringe", suffix), TextForms::formatFixed(0.0, 1));
}

constexpr std::array<const char *, 3> KonusFelder = {"EditKonusOben", "EditKonusUnten", "EditKonusHöhe"};
constexpr std::array<const char *, 2> RingFelder = {"EditAusgleichringeDurchmesser", "EditAusgleichringeHöhe"};

// The fill height can be typed only while both lists stand at "Nein". An index of -1 (nothing
// chosen) is not "Nein" and locks the field as well, so the cuboid branch of formGewaehlt must not
// come through here.
void einstauFreigeben(FormState &form, const QString &s)
{
    form.setEnabled(n("EditSchachtEinstauhöhe", s),
                    form.itemIndex(n("ComboKonus", s)) == Nein && form.itemIndex(n("ComboAusgleichringe", s)) == Nein);
}

// A round body of the given diameter (mm) filled to the given height (mm): its cross-section
// and wetted wall in m².
struct Kreiszylinder {
    double radius = 0.0;
    double flaeche = 0.0;
    double wand = 0.0;
};

// For a diameter of 1000 and a height of 2000 the radius is 500, the cross-section about 0.785 m²
// and the wall about 6.283 m². Both areas pass endlich before the caller can store or show them.
Kreiszylinder kreiszylinder(const FormState &form, const QString &durchmesser, const QString &hoehe)
{
    Kreiszylinder k;
    k.radius = zahl(form, durchmesser) / 2.0;
    const double h = zahl(form, hoehe);
    k.flaeche = Geometry::circleArea(k.radius);
    k.wand = Geometry::cylinderWall(h, k.radius);
    endlich(k.flaeche);
    endlich(k.wand);
    return k;
}

template <typename Felder> void felderLeeren(FormState &form, const Kontext &k, const Felder &felder)
{
    for (const char *feld : felder) {
        // Emptying goes through the caller's setter and may recompute the page after each field,
        // while the remaining ones are still filled.
        k.setzeEintrag(form, n(feld, k.suffix), QString());
        form.setEnabled(n(feld, k.suffix), false);
    }
}

// The rest of a cone or ring choice: "Ja" opens its fields and takes the shaft height as
// fill height, "Nein" empties and locks them; its values were zeroed and are computed anew.
template <typename Felder>
void aufsatzGewaehlt(FormState &form, const Kontext &k, const char *combo, const Felder &felder, const char *wandFeld)
{
    const QString &s = k.suffix;
    form.setText(n(wandFeld, s), TextForms::formatFixed(0.0, 1));
    // An index of -1 takes the same path as "Nein".
    if (form.itemIndex(n(combo, s)) == Ja) {
        for (const char *feld : felder)
            form.setEnabled(n(feld, s), true);
        // A fill height typed earlier is overwritten: with a shaft height of 2000 and a fill
        // height of 1500, the fill height becomes 2000. The field is then locked by
        // einstauFreigeben, because cone and rings stand on a shaft that is filled to its top.
        k.setzeEintrag(form, n("EditSchachtEinstauhöhe", s), form.text(n("EditSchachthöhe", s)));
    } else {
        felderLeeren(form, k, felder);
    }
    einstauFreigeben(form, s);
    // Needed even though the setter may already have recomputed: if no entry text changed, the new
    // choice would otherwise not reach the areas.
    k.neuBerechnen(form);
}

} // namespace

QString flaechenText(double squareMetres)
{
    // At most ten significant digits, as the fields always showed.
    if (std::isfinite(squareMetres) && squareMetres != 0.0) {
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(squareMetres))));
        // Below ten million, three decimals need at most ten digits anyway. From there on the
        // value is rounded to ten digits: 12345678.987 has magnitude 7, is divided by 0.01,
        // rounded to 1234567899 and scaled back to 12345678.99.
        if (magnitude >= 7)
            squareMetres =
                TextForms::roundTo(squareMetres / std::pow(10.0, magnitude - 9), 0) * std::pow(10.0, magnitude - 9);
    }
    return TextForms::formatFixed(squareMetres, 3);
}

QString literText(double litres)
{
    return TextForms::formatFixed(litres, 2);
}

QString verlustText(double litres, double rate)
{
    return literText(litres) + QStringLiteral(" / ") + TextForms::formatShortest(rate);
}

// Works upwards from the shaft body through the cone to the rings. Each complete part overwrites
// TestSurfaceArea, so in the end it holds the water surface of the topmost one. A part with an
// empty field is skipped and writes neither values nor texts.
void berechnen(FormState &form, const Regeln &regeln, TShaftGeometry &g)
{
    const QString &s = regeln.suffix;
    if (!form.enabled(n("ComboForm", s))) {
        g = TShaftGeometry{};
        for (const char *feld :
             {"EditGrundfläche", "EditMantelflächeSchacht", "EditMantelflächeKonus", "EditMantelflächeAusgleichringe"})
            form.setText(n(feld, s), QString());
        return;
    }
    // Only index 0 is the cylinder; -1 is handled like the cuboid, so cone and rings do not count
    // there either.
    const bool zylinder = form.itemIndex(n("ComboForm", s)) == 0;
    const bool konus = zylinder && form.itemIndex(n("ComboKonus", s)) == Ja;
    const bool ringe = zylinder && form.itemIndex(n("ComboAusgleichringe", s)) == Ja;
    // Must come before the early returns below, otherwise a cone or ring that was switched off
    // would stay in the caller's total.
    if (!konus)
        konusNullen(form, s, g);
    if (!ringe)
        ringNullen(form, s, g);

    const QString durchmesser = n("EditSchachtDurchmesser", s);
    const QString einstau = n("EditSchachtEinstauhöhe", s);
    // For a cuboid the diameter field holds the length. Length 2000, width 1000 and fill height
    // 1500 give a floor of 2 m² and a wall of (6,000,000 + 3,000,000) / 1,000,000 = 9 m².
    if (!zylinder) {
        const QString breite = n("EditSchachtBreite", s);
        if (gefuellt(form, durchmesser) && gefuellt(form, einstau) && gefuellt(form, breite)) {
            const double l = zahl(form, durchmesser);
            const double h = zahl(form, einstau);
            const double b = zahl(form, breite);
            const double boden = l * b / QuadratmillimeterJeQuadratmeter;
            const double wand = (2.0 * l * h + 2.0 * b * h) / QuadratmillimeterJeQuadratmeter;
            // Both results are checked before the first value is stored, so floor and wall change
            // together or not at all.
            endlich(boden);
            endlich(wand);
            g.FloorArea = boden;
            g.WallArea = wand;
            form.setText(n("EditGrundfläche", s), flaechenText(boden));
            form.setText(n("EditMantelflächeSchacht", s), flaechenText(wand));
            g.TestSurfaceArea = boden;
        }
        return;
    }

    const bool koerper = gefuellt(form, durchmesser) && gefuellt(form, einstau);
    if (koerper) {
        const Kreiszylinder k = kreiszylinder(form, durchmesser, einstau);
        g.Radius = k.radius;
        g.FloorArea = k.flaeche;
        g.WallArea = k.wand;
        form.setText(n("EditGrundfläche", s), flaechenText(k.flaeche));
        form.setText(n("EditMantelflächeSchacht", s), flaechenText(k.wand));
        // Provisional: a complete cone or ring below replaces it with the surface at its own upper
        // end.
        g.TestSurfaceArea = k.flaeche;
    }
    if (!koerper && !regeln.konusOhneKoerper)
        return;

    if (konus && gefuellt(form, n(KonusFelder[0], s)) && gefuellt(form, n(KonusFelder[1], s)) &&
        gefuellt(form, n(KonusFelder[2], s))) {
        const double oben = zahl(form, n(KonusFelder[0], s));
        const double unten = zahl(form, n(KonusFelder[1], s));
        const double hoehe = zahl(form, n(KonusFelder[2], s));
        const double bodenRadius = unten / 2.0;
        double kopfRadius = oben / 2.0;
        // Depends on the ring choice alone, even while the ring fields are still empty. With rings
        // the water stands above the cone, so its full upper diameter counts.
        if (regeln.pegelRegel && !ringe) {
            // The test level lies 100 mm below the cone's upper edge.
            if (hoehe == 0.0)
                throw Fehler{QStringLiteral("Gleitkommadivision durch Null.")};
            // Interpolates the diameter linearly from the upper edge down. Top 600, bottom 1000
            // and height 500 give 600 + 400 * 100 / 500 = 680, so a radius of 340 and a test
            // surface of about 0.363 m².
            kopfRadius = (oben + (unten - oben) * 100.0 / hoehe) / 2.0;
        }
        const double mantellinie = Geometry::coneSlant(hoehe, bodenRadius, kopfRadius);
        const double wand = Geometry::frustumWall(mantellinie, bodenRadius, kopfRadius);
        const double kopf = Geometry::circleArea(kopfRadius);
        endlich(wand);
        endlich(kopf);
        g.ConeTopRadius = kopfRadius;
        g.ConeBottomRadius = bodenRadius;
        g.ConeSlant = mantellinie;
        g.ConeWallArea = wand;
        form.setText(n("EditMantelflächeKonus", s), flaechenText(wand));
        g.TestSurfaceArea = kopf;
    }
    // Comes after the cone so that the ring's cross-section wins as the test surface.
    if (ringe && gefuellt(form, n(RingFelder[0], s)) && gefuellt(form, n(RingFelder[1], s))) {
        const Kreiszylinder k = kreiszylinder(form, n(RingFelder[0], s), n(RingFelder[1], s));
        g.RingRadius = k.radius;
        g.RingArea = k.flaeche;
        g.RingWallArea = k.wand;
        form.setText(n("EditMantelflächeAusgleichringe", s), flaechenText(k.wand));
        g.TestSurfaceArea = k.flaeche;
    }
}

QString einstauMeldung()
{
    return QStringLiteral("Bitte geben Sie mindestens die \"Einstauhöhe\" an.");
}

QString ausgleichringeMeldung()
{
    return QStringLiteral("Bitte beachten Sie:\r\nNach EN 1610 müssen die Ausgleichringe nicht mitgeprüft werden.\r\n"
                          "Die korrekte Ausführung liegt bei 10 cm unter oberer Konusfuge.\r\n"
                          "PeloDP errechnet Ihnen hierfür die korrekten Werte.");
}

void formGewaehlt(FormState &form, const Kontext &k)
{
    const QString &s = k.suffix;
    TShaftGeometry &g = *k.geometrie;
    form.setEnabled(n("EditSchachthöhe", s), true);
    form.setEnabled(n("EditSchachtEinstauhöhe", s), true);
    form.setEnabled(n("EditSchachtDurchmesser", s), true);
    if (form.itemIndex(n("ComboForm", s)) == 0) {
        form.setText(n("LabelSchachtDurchmesser", s), QStringLiteral("Durchmesser (mm):"));
        // The width has no meaning for a cylinder; it is emptied before it is locked so that no
        // stale number is stored with the shaft.
        k.setzeEintrag(form, n("EditSchachtBreite", s), QString());
        form.setEnabled(n("EditSchachtBreite", s), false);
        form.setEnabled(n("ComboKonus", s), true);
        form.setEnabled(n("ComboAusgleichringe", s), true);
        // The preset differs by window: page 1 sets both lists to "Nein", the dialog only the
        // cone, and the other pages keep both choices as they are.
        if (k.seite == Seite::Wasser1) {
            form.setItemIndex(n("ComboKonus", s), Nein);
            form.setItemIndex(n("ComboAusgleichringe", s), Nein);
        } else if (k.seite == Seite::Zusatz) {
            form.setItemIndex(n("ComboKonus", s), Nein);
        }
    } else {
        form.setText(n("LabelSchachtDurchmesser", s), QStringLiteral("Länge (mm):"));
        form.setEnabled(n("EditSchachtBreite", s), true);
        form.setEnabled(n("ComboKonus", s), false);
        // With -1 in both lists schachthoeheEingegeben no longer copies the shaft height, so a
        // cuboid's fill height is typed separately.
        form.setItemIndex(n("ComboKonus", s), -1);
        form.setEnabled(n("ComboAusgleichringe", s), false);
        form.setItemIndex(n("ComboAusgleichringe", s), -1);
        felderLeeren(form, k, KonusFelder);
        felderLeeren(form, k, RingFelder);
        // Follows the emptying above, because a recomputation started there may still work on the
        // old values.
        konusWerteNullen(g);
        ringWerteNullen(g);
        form.setText(n("EditMantelflächeKonus", s), TextForms::formatFixed(0.0, 1));
        form.setText(n("EditMantelflächeAusgleichringe", s), TextForms::formatFixed(0.0, 1));
    }
    k.neuBerechnen(form);
}

void konusGewaehlt(FormState &form, const Kontext &k)
{
    const QString &s = k.suffix;
    const bool pruefen = k.seite == Seite::Zusatz || (k.seite == Seite::Wasser1 && !k.archiv);
    // Without a fill height the choice falls back to "Nein" and the handler carries on, so the
    // cone fields are emptied and locked by the normal path.
    if (pruefen && !gefuellt(form, n("EditSchachtEinstauhöhe", s))) {
        ShowMessage(einstauMeldung());
        form.setItemIndex(n("ComboKonus", s), Nein);
    }
    konusWerteNullen(*k.geometrie);
    aufsatzGewaehlt(form, k, "ComboKonus", KonusFelder, "EditMantelflächeKonus");
}

void ringeGewaehlt(FormState &form, const Kontext &k)
{
    // Appears for "Ja" and "Nein" alike; unlike the cone, the rings do not require a fill height
    // first.
    if (k.seite == Seite::Zusatz || (k.seite == Seite::Wasser1 && !k.archiv))
        ShowMessage(ausgleichringeMeldung());
    ringWerteNullen(*k.geometrie);
    aufsatzGewaehlt(form, k, "ComboAusgleichringe", RingFelder, "EditMantelflächeAusgleichringe");
}

void schachthoeheEingegeben(FormState &form, const Kontext &k)
{
    const QString &s = k.suffix;
    if (form.itemIndex(n("ComboKonus", s)) == Nein && form.itemIndex(n("ComboAusgleichringe", s)) == Nein)
        k.setzeEintrag(form, n("EditSchachtEinstauhöhe", s), form.text(n("EditSchachthöhe", s)));
}

} // namespace WasserSchacht
