/*
 * Turns the entry fields of an object page into areas and an allowed water loss, written both to
 * the result fields and to the program-wide values. A changed entry goes through setEntryText,
 * which finds the page with seiteDesEintrags and calls BerechnenWerte; that runs seite1 or
 * weitereSeite and shows a Feld::Fehler as a message. Shape, cone and ring choices go to
 * WasserSchacht with a context whose callbacks lead back to setEntryText and BerechnenWerte. The
 * sums are written with plain setText, which bypasses that path, so they start no further
 * recomputation.
 */
#include "standards/WasserGeometrie.h"

#include "common/Dimensioning.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "platform/Messages.h"
#include "standards/Geometry.h"
#include "standards/WasserSchacht.h"


namespace WasserGeometrie {
namespace {


QString seitenSuffix(int page)
{
    return page <= 1 ? QString() : QString::number(page);
}

QString typFeld(const char *name, int typ)
{
    return QString::fromUtf8(name) + QString::number(typ);
}

const char *const RohrFelder[] = {"EditNennweiteTyp", "EditLängeTyp", "EditFallsträngeTyp"};

void rohrtypFreigeben(FormState &form, int typ, bool frei)
{
    for (const char *feld : RohrFelder)
        form.setEnabled(typFeld(feld, typ), frei);
}

bool rohrtypVollstaendig(const FormState &form, int typ)
{
    for (const char *feld : RohrFelder) {
        if (!Feld::gefuellt(form, typFeld(feld, typ)))
            return false;
    }
    return true;
}

// The page indexes Shafts directly and must lie in 1 to 4. The recompute callback captures it by
// value, so it stays valid after this function returns.
WasserSchacht::Kontext kontext(int page, bool archiveMode)
{
    WasserSchacht::Kontext k;
    k.suffix = seitenSuffix(page);
    k.seite = page <= 1 ? WasserSchacht::Seite::Wasser1 : WasserSchacht::Seite::WasserWeitere;
    k.archiv = archiveMode;
    k.geometrie = &Shafts[page];
    k.setzeEintrag = setEntryText;
    k.neuBerechnen = [page](FormState &form) { BerechnenWerte(form, page); };
    return k;
}

// The order is fixed: pipes, container, shaft, loss rate, then the sums, because the sums read
// what the earlier steps stored in Pipes, TankSurfaceArea, Shafts[1] and AllowedLossRate.
void seite1(FormState &form)
{
    const int norm = form.itemIndex(QStringLiteral("ComboPrüfnorm"));

    // Pipes: each type unlocks the next once it is complete.
    bool vollstaendig[4] = {false, false, false, false};
    for (int typ = 1; typ <= 3; ++typ) {
        vollstaendig[typ] = rohrtypVollstaendig(form, typ);
        if (vollstaendig[typ]) {
            const double r = Feld::zahl(form, typFeld("EditNennweiteTyp", typ)) / 2.0;
            const double laenge = Feld::zahl(form, typFeld("EditLängeTyp", typ));
            const double straenge = Feld::zahl(form, typFeld("EditFallsträngeTyp", typ));
            const double mantel = Geometry::pipeWall(laenge, r);
            const double straengeFlaeche = straenge * Geometry::circleArea(r);
            // Both areas are checked before Pipes[typ] is touched, so a throw here cannot leave a
            // new radius beside old areas.
            Feld::endlich(mantel);
            Feld::endlich(straengeFlaeche);
            Pipes[typ].Radius = r;
            Pipes[typ].WettedArea = mantel;
            Pipes[typ].StackSurfaceArea = straengeFlaeche;
        } else {
            // Zeroed so that an incomplete type adds nothing to the area sums below and no earlier
            // entry survives.
            Pipes[typ] = TPipeGeometry{};
        }
        if (typ == 1) {
            rohrtypFreigeben(form, 2, vollstaendig[1]);
            if (!vollstaendig[1])
                rohrtypFreigeben(form, 3, false);
        } else if (typ == 2) {
            rohrtypFreigeben(form, 3, vollstaendig[1] && vollstaendig[2]);
        }
    }

    // The last complete type decides how many lengths are summed; a lower type's length
    // that was left empty adds nothing.
    int letzter = 0;
    for (int typ = 1; typ <= 3; ++typ) {
        if (vollstaendig[typ])
            letzter = typ;
    }
    if (letzter > 0) {
        // With type 1 at length 12, type 2 at length 5 but without a diameter, and type 3 complete
        // at length 8, letzter is 3 and the sum is 25: a length below the last complete type
        // counts even if its own type is incomplete.
        double summe = 0.0;
        for (int typ = 1; typ <= letzter; ++typ) {
            const QString feld = typFeld("EditLängeTyp", typ);
            if (!form.text(feld).trimmed().isEmpty())
                summe += Feld::zahl(form, feld);
        }
        Feld::endlich(summe);
        TotalPipeLength = summe;
    }

    // A container that the standard disabled is not part of the test.
    const QString behaelter = QStringLiteral("ComboMessungFreispiegelbehälter");
    const QString behaelterDurchmesser = QStringLiteral("EditDurchmesserFreispiegelBehälter");
    // Index 0 is "Ja". The choice can still stand while the combo is disabled, hence both tests.
    const bool mitBehaelter = form.enabled(behaelter) && form.itemIndex(behaelter) == 0;
    if (mitBehaelter && Feld::gefuellt(form, behaelterDurchmesser)) {
        const double d = Feld::zahl(form, behaelterDurchmesser);
        const double pegelFlaeche = Geometry::circleArea(d / 2.0);
        Feld::endlich(pegelFlaeche);
        TankSurfaceArea = pegelFlaeche;
    } else {
        TankSurfaceArea = 0.0;
    }

    WasserSchacht::Regeln regeln;
    regeln.konusOhneKoerper = true;
    // True for the first three rows of the standards; no choice (-1) and the EN 1610 pressure row
    // at the end of the list fall outside.
    regeln.pegelRegel = norm >= NormEN1610Rohr && norm <= NormEN1610Schacht;
    WasserSchacht::berechnen(form, regeln, Shafts[1]);

    const bool schachtBeton = form.text(QStringLiteral("ComboMaterialSchacht")) == QLatin1String("Beton");
    const bool rohreBeton = form.text(QStringLiteral("ComboMaterialRohre")) == QLatin1String("Beton");
    // Only the two DWA standards tested here take their rate from the material, and anything but
    // "Beton", a missing choice included, gets the lower one. The other standards keep the rate
    // that their selection or the chosen SIA pressure has set.
    if (norm == NormDWASchacht)
        AllowedLossRate = schachtBeton ? 0.4 : 0.3;
    if (norm == NormDWARohr)
        AllowedLossRate = rohreBeton ? 0.15 : 0.1;

    const TShaftGeometry &s = Shafts[1];
    const double rohre = Pipes[1].WettedArea + Pipes[2].WettedArea + Pipes[3].WettedArea;
    const double benetzt = rohre + s.FloorArea + s.WallArea + s.ConeWallArea + s.RingWallArea + BentzteFlaehceZusatz;
    // The container replaces the other water surfaces instead of adding to them; with "Ja" but no
    // diameter the test surface is therefore 0.
    const double pruefoberflaeche = mitBehaelter
                                        ? TankSurfaceArea
                                        : Pipes[1].StackSurfaceArea + Pipes[2].StackSurfaceArea +
                                              Pipes[3].StackSurfaceArea + s.TestSurfaceArea + PruefOberflaecheZusatz;
    const double verlust = benetzt * AllowedLossRate;
    // All sums are checked before the first one is written, so a failing sum does not leave new
    // and old totals side by side.
    for (const double summe : {rohre, benetzt, pruefoberflaeche, verlust})
        Feld::endlich(summe);
    form.setText(QStringLiteral("EditGesamtflächeRohre"), WasserSchacht::flaechenText(rohre));
    form.setText(QStringLiteral("EditGesamtfläche"), WasserSchacht::flaechenText(benetzt));
    form.setText(QStringLiteral("EditPrüfoberfläche"), WasserSchacht::flaechenText(pruefoberflaeche));
    form.setText(QStringLiteral("EditZulässigerWasserVerlust"), WasserSchacht::verlustText(verlust, AllowedLossRate));
    form.setText(QStringLiteral("PanelDruckabfallSOLL"), WasserSchacht::literText(verlust));
    // The run works with the loss as shown: whole hundredths of a litre, in units of 10 litres.
    TestRun.Probes[1].AllowedLoss = static_cast<double>(TextForms::hundredths(verlust)) / 1000.0;
}

// Covers a shaft only: pipes, container and the two additional areas enter on page 1. The call to
// berechnen has to refill Shafts[page] before the sums read it.
void weitereSeite(FormState &form, int page)
{
    const QString s = seitenSuffix(page);
    WasserSchacht::Regeln regeln;
    regeln.suffix = s;
    regeln.konusOhneKoerper = false;
    regeln.pegelRegel = true;
    WasserSchacht::berechnen(form, regeln, Shafts[page]);

    // The standard is chosen once for all pages, but the material is the page's own.
    // AllowedLossRate is shared between pages, so it is set again right before its use.
    if (form.itemIndex(QStringLiteral("ComboPrüfnorm")) == NormDWASchacht)
        AllowedLossRate = form.text(QStringLiteral("ComboMaterialSchacht") + s) == QLatin1String("Beton") ? 0.4 : 0.3;

    const TShaftGeometry &g = Shafts[page];
    const double benetzt = g.FloorArea + g.WallArea + g.ConeWallArea + g.RingWallArea;
    const double verlust = benetzt * AllowedLossRate;
    Feld::endlich(benetzt);
    Feld::endlich(verlust);
    form.setText(QStringLiteral("EditGesamtfläche") + s, WasserSchacht::flaechenText(benetzt));
    form.setText(QStringLiteral("EditPrüfoberfläche") + s, WasserSchacht::flaechenText(g.TestSurfaceArea));
    form.setText(QStringLiteral("EditZulässigerWasserVerlust") + s,
                 WasserSchacht::verlustText(verlust, AllowedLossRate));
    // Litres become units of 10 litres, 1.5 giving 0.15; unlike on page 1 the value is not taken
    // to whole hundredths first.
    TestRun.Probes[page].AllowedLoss = verlust / 10.0;
}

} // namespace

// The special test stops page 1 only; pages 2 to 4 are still computed. Only Feld::Fehler is
// caught, and whatever the run stored before the failure stays stored.
void BerechnenWerte(FormState &form, int page)
{
    if (page <= 1 && form.itemIndex(QStringLiteral("ComboPrüfnorm")) == NormSonderpruefung)
        return; // the special test's values come from its dialog
    try {
        if (page <= 1)
            seite1(form);
        else
            weitereSeite(form, page);
    } catch (const Feld::Fehler &fehler) {
        MessageDlg(fehler.text, MsgDlgType::Error, mbOK);
    }
}

void BerechnenWerte_1(FormState &form)
{
    BerechnenWerte(form, 1);
}

void BerechnenWerte_2(FormState &form)
{
    BerechnenWerte(form, 2);
}

void BerechnenWerte_3(FormState &form)
{
    BerechnenWerte(form, 3);
}

void BerechnenWerte_4(FormState &form)
{
    BerechnenWerte(form, 4);
}

void ComboFormChange(FormState &form, int page)
{
    WasserSchacht::formGewaehlt(form, kontext(page, false));
}

void ComboKonusChange(FormState &form, int page, bool archiveMode)
{
    WasserSchacht::konusGewaehlt(form, kontext(page, archiveMode));
}

void ComboAusgleichringeChange(FormState &form, int page, bool archiveMode)
{
    WasserSchacht::ringeGewaehlt(form, kontext(page, archiveMode));
}

void ComboMaterialRohreChange(FormState &form)
{
    BerechnenWerte_1(form);
}

void ComboMaterialSchachtChange(FormState &form, int page)
{
    BerechnenWerte(form, page);
}

void ComboMessungFreispiegelbehälterChange(FormState &form, const QString &defaultDiameter)
{
    const QString durchmesser = QStringLiteral("EditDurchmesserFreispiegelBehälter");
    if (form.itemIndex(QStringLiteral("ComboMessungFreispiegelbehälter")) == 0) {
        setEntryText(form, durchmesser, defaultDiameter);
        form.setEnabled(durchmesser, true);
    } else {
        setEntryText(form, durchmesser, QString());
        form.setEnabled(durchmesser, false);
    }
    // Needed although setEntryText recomputes too: that call returns early when the text is
    // unchanged, for instance on "Nein" with an already empty diameter, while the choice itself
    // also affects the result.
    BerechnenWerte_1(form);
}

void EditSchachthöheKeyUp(FormState &form)
{
    WasserSchacht::schachthoeheEingegeben(form, kontext(1, false));
}

int seiteDesEintrags(const QString &name)
{
    static const QStringList seite1Nur = {
        QStringLiteral("EditNennweiteTyp1"),   QStringLiteral("EditNennweiteTyp2"),
        QStringLiteral("EditNennweiteTyp3"),   QStringLiteral("EditLängeTyp1"),
        QStringLiteral("EditLängeTyp2"),       QStringLiteral("EditLängeTyp3"),
        QStringLiteral("EditFallsträngeTyp1"), QStringLiteral("EditFallsträngeTyp2"),
        QStringLiteral("EditFallsträngeTyp3"), QStringLiteral("EditDurchmesserFreispiegelBehälter")};
    static const QStringList schacht = {
        QStringLiteral("EditSchachtDurchmesser"), QStringLiteral("EditSchachtBreite"),
        QStringLiteral("EditSchachthöhe"),        QStringLiteral("EditSchachtEinstauhöhe"),
        QStringLiteral("EditKonusOben"),          QStringLiteral("EditKonusUnten"),
        QStringLiteral("EditKonusHöhe"),          QStringLiteral("EditAusgleichringeDurchmesser"),
        QStringLiteral("EditAusgleichringeHöhe")};
    // Bare names are tested first. "EditKonusOben3" is then split into a known shaft field and
    // page 3, while "EditGesamtfläche2" is a result field and gives 0.
    if (seite1Nur.contains(name) || schacht.contains(name))
        return 1;
    for (int page = 2; page <= 4; ++page) {
        const QString s = QString::number(page);
        if (name.endsWith(s) && schacht.contains(name.left(name.size() - s.size())))
            return page;
    }
    return 0;
}

void setEntryText(FormState &form, const QString &name, const QString &text)
{
    // An equal text ends here, which also keeps a handler that sets the same value again from
    // starting another recomputation.
    if (form.text(name) == text)
        return;
    form.setText(name, text);
    if (const int page = seiteDesEintrags(name))
        BerechnenWerte(form, page);
}

} // namespace WasserGeometrie
