/*
 * Runs the shared shaft computation on the fields of the additional-shaft dialog. The control
 * states arrive with each call as a FormState, while the geometry values stay in the object. A
 * choice handler passes a new Kontext to WasserSchacht, whose callbacks lead back into
 * setEntryText and BerechnenWerte_1 of the same object. Loading a stored shaft bypasses those
 * handlers and sets up the fields itself.
 */
#include "standards/ZusatzSchacht.h"

#include "platform/Messages.h"
#include "standards/WasserSchacht.h"

namespace {

// Membership in this list decides whether a changed text recomputes the dialog. The names must
// match those WasserSchacht builds with an empty suffix.
const QStringList Eintraege = {
    QStringLiteral("EditSchachtDurchmesser"), QStringLiteral("EditSchachtBreite"),
    QStringLiteral("EditSchachthöhe"),        QStringLiteral("EditSchachtEinstauhöhe"),
    QStringLiteral("EditKonusOben"),          QStringLiteral("EditKonusUnten"),
    QStringLiteral("EditKonusHöhe"),          QStringLiteral("EditAusgleichringeDurchmesser"),
    QStringLiteral("EditAusgleichringeHöhe")};

const QStringList KonusFelder = {QStringLiteral("EditKonusOben"), QStringLiteral("EditKonusUnten"),
                                 QStringLiteral("EditKonusHöhe")};
const QStringList RingFelder = {QStringLiteral("EditAusgleichringeDurchmesser"),
                                QStringLiteral("EditAusgleichringeHöhe")};

// The pointer and both callbacks refer to the dialog object, so a Kontext must not outlive it; the
// handlers below use it only for the duration of one call. The suffix stays empty because the
// dialog uses the plain page-1 names.
WasserSchacht::Kontext kontext(TZusatzSchacht &dialog)
{
    WasserSchacht::Kontext k;
    k.seite = WasserSchacht::Seite::Zusatz;
    k.geometrie = &dialog.Geometrie;
    k.setzeEintrag = [&dialog](FormState &form, const QString &name, const QString &text) {
        dialog.setEntryText(form, name, text);
    };
    k.neuBerechnen = [&dialog](FormState &form) { dialog.BerechnenWerte_1(form); };
    return k;
}

} // namespace

FormState TZusatzSchacht::anfangszustand()
{
    FormState form;
    const QStringList jaNein = {QStringLiteral("Ja"), QStringLiteral("Nein")};
    form.setText(QStringLiteral("EditBezeichnung"), QString());
    form.setItems(QStringLiteral("ComboForm"), {QStringLiteral("Zylinder"), QStringLiteral("Quader")});
    form.setItemIndex(QStringLiteral("ComboForm"), -1);
    form.setItems(QStringLiteral("ComboKonus"), jaNein);
    form.setItemIndex(QStringLiteral("ComboKonus"), -1);
    form.setEnabled(QStringLiteral("ComboKonus"), false);
    form.setItems(QStringLiteral("ComboAusgleichringe"), jaNein);
    form.setItemIndex(QStringLiteral("ComboAusgleichringe"), -1);
    form.setEnabled(QStringLiteral("ComboAusgleichringe"), false);
    form.setText(QStringLiteral("LabelSchachtDurchmesser"), QStringLiteral("Durchmesser (mm):"));
    // The entries stay locked until formGewaehlt or laden opens those that fit the shape.
    for (const QString &name : Eintraege) {
        form.setText(name, QString());
        form.setEnabled(name, false);
    }
    for (const char *feld : {"EditGrundfläche", "EditMantelflächeSchacht", "EditMantelflächeKonus",
                             "EditMantelflächeAusgleichringe", "EditGesamtfläche", "EditPrüfoberfläche"})
        form.setText(QString::fromUtf8(feld), QString());
    form.takeChanged();
    return form;
}

bool TZusatzSchacht::istEintrag(const QString &name)
{
    return Eintraege.contains(name);
}

// Refreshes the part areas first and then the two totals. If a number cannot be used, the error is
// shown here and the totals keep their previous texts.
void TZusatzSchacht::BerechnenWerte_1(FormState &form)
{
    try {
        WasserSchacht::Regeln regeln;
        regeln.konusOhneKoerper = true;
        regeln.pegelRegel = true;
        WasserSchacht::berechnen(form, regeln, Geometrie);
        const TShaftGeometry &g = Geometrie;
        // The wetted area is the floor plus the walls; the open water surface is shown separately
        // as the test surface. A floor of 0.7854 and a wall of 6.2832 without cone or rings give
        // 7.069 m².
        const double gesamt = g.FloorArea + g.WallArea + g.ConeWallArea + g.RingWallArea;
        Feld::endlich(gesamt);
        form.setText(QStringLiteral("EditGesamtfläche"), WasserSchacht::flaechenText(gesamt));
        form.setText(QStringLiteral("EditPrüfoberfläche"), WasserSchacht::flaechenText(g.TestSurfaceArea));
    } catch (const Feld::Fehler &fehler) {
        MessageDlg(fehler.text, MsgDlgType::Error, mbOK);
    }
}

void TZusatzSchacht::ComboFormChange(FormState &form)
{
    WasserSchacht::formGewaehlt(form, kontext(*this));
}

void TZusatzSchacht::ComboKonusChange(FormState &form)
{
    WasserSchacht::konusGewaehlt(form, kontext(*this));
}

void TZusatzSchacht::ComboAusgleichringeChange(FormState &form)
{
    WasserSchacht::ringeGewaehlt(form, kontext(*this));
}

void TZusatzSchacht::EditSchachthöheKeyUp(FormState &form)
{
    WasserSchacht::schachthoeheEingegeben(form, kontext(*this));
}

void TZusatzSchacht::setEntryText(FormState &form, const QString &name, const QString &text)
{
    // An unchanged text ends here, which saves a recomputation and the error message it might
    // repeat.
    if (form.text(name) == text)
        return;
    form.setText(name, text);
    if (istEintrag(name))
        BerechnenWerte_1(form);
}

void TZusatzSchacht::laden(FormState &form, const TSchachtZeile &z)
{
    // The fields are filled as the stored texts; each filled entry recomputes, as typing does.
    form.setText(QStringLiteral("EditBezeichnung"), z.Bezeichnung);
    // The choice is set before the dimensions because each filled entry below already computes
    // with the current shape. The same holds for the cone and ring choices further down. Setting
    // an index here runs no choice handler.
    form.setItemIndex(QStringLiteral("ComboForm"), z.Form);
    setEntryText(form, QStringLiteral("EditSchachtDurchmesser"), z.Durch_Unten);
    setEntryText(form, QStringLiteral("EditSchachtBreite"), z.Breite_Unten);
    setEntryText(form, QStringLiteral("EditSchachthöhe"), z.Hoehe_Unten);
    setEntryText(form, QStringLiteral("EditSchachtEinstauhöhe"), z.Einstau);
    form.setItemIndex(QStringLiteral("ComboKonus"), z.Konus);
    setEntryText(form, QStringLiteral("EditKonusOben"), z.Durch_Kon_Oben);
    setEntryText(form, QStringLiteral("EditKonusUnten"), z.Durch_Kon_Unten);
    setEntryText(form, QStringLiteral("EditKonusHöhe"), z.Hoehe_Kon);
    form.setItemIndex(QStringLiteral("ComboAusgleichringe"), z.Ring);
    setEntryText(form, QStringLiteral("EditAusgleichringeDurchmesser"), z.Durch_Aus);
    setEntryText(form, QStringLiteral("EditAusgleichringeHöhe"), z.Hoehe_Aus);

    // The set-up of the stored shape, without running the shape handler (which would reset
    // the stored cone and ring choices).
    const bool zylinder = z.Form == 0;
    form.setText(QStringLiteral("LabelSchachtDurchmesser"),
                 zylinder ? QStringLiteral("Durchmesser (mm):") : QStringLiteral("Länge (mm):"));
    form.setEnabled(QStringLiteral("EditSchachtDurchmesser"), true);
    form.setEnabled(QStringLiteral("EditSchachtBreite"), !zylinder);
    form.setEnabled(QStringLiteral("EditSchachthöhe"), true);
    form.setEnabled(QStringLiteral("ComboKonus"), zylinder);
    form.setEnabled(QStringLiteral("ComboAusgleichringe"), zylinder);
    // Index 0 is "Ja" in both lists; a cuboid never opens these fields, whatever choice was stored
    // with it.
    const bool konus = zylinder && z.Konus == 0;
    const bool ringe = zylinder && z.Ring == 0;
    for (const QString &feld : KonusFelder)
        form.setEnabled(feld, konus);
    for (const QString &feld : RingFelder)
        form.setEnabled(feld, ringe);
    // Looser than the rule in WasserSchacht: a missing choice leaves the field open, which a
    // cuboid needs because its lists stand at -1.
    form.setEnabled(QStringLiteral("EditSchachtEinstauhöhe"), !konus && !ringe);
    // The choices themselves do not compute. A stored ring choice with empty ring fields, for
    // example, switches off the cone's level rule, and only this last call takes that into
    // account.
    BerechnenWerte_1(form);
}
