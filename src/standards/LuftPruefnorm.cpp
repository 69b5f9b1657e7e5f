/*
 * Holds the table of air-test standards and turns a chosen standard, a width and a length into
 * test and settling times. The index of ComboPrüfnorm selects a row; ComboPrüfnormChange copies
 * that row's fixed values into the form and into AirRun, and Berechnen later picks the formula by
 * the row's rule. The SIA factor passes between the two through AirRun.SIATimeFactor, so the
 * choice handler has to run before the calculation. Helpers reject unusable values by throwing
 * Feld::Fehler, which Berechnen catches and shows.
 */
#include "standards/LuftPruefnorm.h"

#include "common/AirRun.h"
#include "common/TextForms.h"
#include "platform/Messages.h"
#include "standards/Feld.h"
#include "standards/LuftZeit.h"

#include <cmath>
#include <numbers>

namespace {

using R = TLuftNorm::Regel;

QString t(const char *text)
{
    return QString::fromUtf8(text);
}

const QString Fuenf = QStringLiteral("05:00");
// Goes into the test time field in place of a time, so EditPrüfzeitSOLL may hold text that is no
// duration.
const QString KeinPacker = QStringLiteral("kein Packer hinterlegt");

// Text and its control, for the captions that switch between drop and rise.
struct Beschriftung {
    const char *name;
    const char *abfall;
    const char *zunahme;
};
const Beschriftung Beschriftungen[] = {
    {"LabelDruckabfall", "Druckabfall (mbar):", "Druckzunahme (mbar)"},
    {"LabelDruckabfallSOLL", "zul. Druckabfall (mbar):", "zul. Druckzun. (mbar)"},
    {"LabelToleranzZulässig", "zulässiger Druckabfall (mbar):", "zulässige Druckzunahme (mbar):"},
};

// The default settling time suits rows with a fixed value; a row passes an empty string when the
// calculation has to supply it, as DIN 1986-30 does.
TLuftNorm zeitregel(const char *text, const char *druckText, double druck, const char *toleranz, R regel, double faktor,
                    const QString &beruhigungszeit = Fuenf, bool vakuum = false)
{
    TLuftNorm n;
    n.text = t(text);
    n.pruefdruck = t(druckText);
    n.druck = druck;
    n.toleranz = t(toleranz);
    n.beruhigungszeit = beruhigungszeit;
    n.regel = regel;
    n.faktor = faktor;
    n.vakuum = vakuum;
    return n;
}

// The factor stays 0 because these rows derive their time from p1 and p2. The flag muffe sets both
// the rule and the row's marker, so the two can't disagree.
TLuftNorm din1610(const char *text, const char *druckText, double druck, const char *toleranz, double p1, double p2,
                  const char *mindestzeit, bool muffe = false)
{
    TLuftNorm n = zeitregel(text, druckText, druck, toleranz, muffe ? R::Muffe : R::DinEn1610, 0.0);
    n.p1 = p1;
    n.p2 = p2;
    n.mindestzeit = t(mindestzeit);
    n.muffe = muffe;
    return n;
}

TLuftNorm sonderpruefung()
{
    TLuftNorm n;
    n.text = t("Sonderprüfung");
    n.regel = R::Sonder;
    return n;
}

// Gives null when nothing is chosen (index -1) or the index lies past the table. Otherwise the
// pointer stays valid, as the table is a static that is never changed.
const TLuftNorm *normBei(const FormState &luft)
{
    const int index = luft.itemIndex(QStringLiteral("ComboPrüfnorm"));
    if (index < 0 || index >= luftNormen().size())
        return nullptr;
    return &luftNormen().at(index);
}

void zeitenSetzen(FormState &luft, const QString &pruefzeit, const QString &beruhigungszeit)
{
    luft.setText(QStringLiteral("EditPrüfzeitSOLL"), pruefzeit);
    luft.setText(QStringLiteral("EditBeruhigungszeitSOLL"), beruhigungszeit);
}

double minutenPruefen(double minuten)
{
    // Has to come before the limit: a NaN compares false with every bound, so the check below
    // would let it through.
    Feld::endlich(minuten);
    if (std::fabs(minuten) > TLuftPruefnorm::LaengsteMinuten)
        throw Feld::Fehler{QStringLiteral("Gleitkommaüberlauf.")};
    return minuten;
}

[[noreturn]] void divisionDurchNull()
{
    throw Feld::Fehler{QStringLiteral("Gleitkommadivision durch Null.")};
}

// Seconds of the DIN EN 1610 rule for the width; a narrow pipe gets the fixed minimum.
qint64 din1610Sekunden(const TLuftNorm &norm, double dn)
{
    // Tested before the narrow-pipe branch, since 0 is also below 231 and would otherwise get the
    // fixed minimum time.
    if (dn == 0.0)
        divisionDurchNull();
    if (dn < 231.0)
        return LuftZeit::sekunden(norm.mindestzeit).value_or(0);
    const double basis = std::log(2.7172);
    // Dividing by basis turns the natural logarithm into one to base 2.7172. For LA (p1 = 1, p2 =
    // 0.75) and a width of 300 the bracket is about 0.2878, times 300 / 12 gives about 7.19
    // minutes.
    const double minuten = minutenPruefen((std::log(norm.p1) / basis - std::log(norm.p2) / basis) * dn / 12.0);
    return LuftZeit::gerundet(LuftZeit::minutenAlsSekunden(minuten));
}

// The packer's core takes its share of the volume: the time shrinks with the free annulus,
// but never below half a minute.
qint64 mitKern(qint64 sekunden, const QString &aussendimension, double dn)
{
    const auto aussen = TextForms::parseNumber(aussendimension);
    if (!aussen)
        throw Feld::Fehler{TextForms::invalidNumberMessage(aussendimension)};
    // The width can't be 0 here because din1610Sekunden has already refused it. With an outer
    // dimension of 160 in a width of 200 the share is 1 - 0.64 = 0.36, so 300 seconds become 1.8
    // minutes or 108 seconds. A packer as wide as the pipe or wider gives a share of 0 or less,
    // which the lower bound below lifts to 30 seconds.
    const double anteil = 1.0 - (*aussen / dn) * (*aussen / dn);
    const double minuten = minutenPruefen(static_cast<double>(sekunden) / 60.0 * anteil);
    qint64 hundertstel = LuftZeit::minutenHundertstel(minuten);
    if (hundertstel < 50)
        hundertstel = 50;
    // One hundredth of a minute is 0.6 seconds; the integer division drops the fraction, so 51
    // hundredths give 30 seconds.
    return hundertstel * 600 / 1000;
}

// Minutes to the nearest half minute, an exact quarter going to the even half.
qint64 aufHalbeMinuteGerade(qint64 hundertstel)
{
    // Doubling makes each 100 stand for one half minute, which keeps the rounding in exact
    // integers. 125 hundredths give 250: two halves with rest 50, and as 2 is even it stays at 60
    // seconds. 175 give 350: three halves with rest 50, and the odd 3 goes up to 4, which is 120
    // seconds.
    const qint64 doppelt = 2 * hundertstel;
    qint64 halbe = doppelt / 100;
    const qint64 rest = doppelt % 100;
    if (rest > 50 || (rest == 50 && halbe % 2 != 0))
        ++halbe;
    return halbe * 30;
}

} // namespace

const QList<TLuftNorm> &luftNormen()
{
    // A row's position is its item index in ComboPrüfnorm and must match the Norm constants of
    // TLuftPruefnorm, such as 7 for the special test and 8 and 9 for the vacuum rows. Inserting or
    // moving a row shifts those meanings.
    static const QList<TLuftNorm> normen = {
        zeitregel("DIN 1986-30 v. 2012-02", "100", 100, "15", R::Din1986, 0.01, QString()),
        din1610("DIN EN 1610 LA v. 2015-12", "10", 10, "2,5", 1, 0.75, "05:00"),
        din1610("DIN EN 1610 LB v. 2015-12", "50", 50, "10", 5, 4, "04:00"),
        din1610("DIN EN 1610 LC v. 2015-12", "100", 100, "15", 10, 8.5, "03:00"),
        din1610("DIN EN 1610 LD v. 2015-12", "200", 200, "15", 20, 18.5, "01:30"),
        din1610("Muffenprüfung DIN EN 1610 LD v. 2015-12", "200", 200, "15", 20, 18.5, "01:30", true),
        din1610("Muffenprüfung DIN EN 1610 LC v. 2015-12", "100", 100, "15", 10, 8.5, "01:30", true),
        sonderpruefung(),
        zeitregel("DWA-A-139 LEu", "-100", -100, "11", R::Dwa, 0.015, Fuenf, true),
        zeitregel("DWA-A-139 LFu", "-200", -200, "11", R::Dwa, 0.01, Fuenf, true),
        zeitregel("DWA-A-139 LE", "100", 100, "15", R::Dwa, 0.015),
        zeitregel("DWA-A-139 LF ", "200", 200, "15", R::Dwa, 0.01),
        zeitregel("SIA 190 - Erstprüfung", "200", 200, "15", R::Sia, 64),
        zeitregel("SIA 190 - Wiederholungsprüfung", "200", 200, "15", R::Sia, 32),
        zeitregel("SIA 190 - Grundwasserschutzzonen", "200", 200, "15", R::Sia, 128),
    };
    return normen;
}

QStringList luftNormTexte()
{
    QStringList texte;
    for (const TLuftNorm &norm : luftNormen())
        texte << norm.text;
    return texte;
}

FormState luftPruefnormAnfangszustand()
{
    FormState form;
    form.setItems(QStringLiteral("ComboPrüfnorm"), luftNormTexte());
    // With -1 normBei finds no row, so both the choice handler and the calculation leave the form
    // untouched until a standard is chosen.
    form.setItemIndex(QStringLiteral("ComboPrüfnorm"), -1);
    form.setItems(QStringLiteral("Combo_ArtderPruefung"), {t("Leitungsprüfung"), t("Schachtprüfung")});
    form.setItemIndex(QStringLiteral("Combo_ArtderPruefung"), TLuftPruefnorm::ArtLeitung);
    form.setVisible(QStringLiteral("Combo_ArtderPruefung"), false);
    form.setText(QStringLiteral("LabelArtderPruefung"), t("Art der Prüfung:"));
    form.setVisible(QStringLiteral("LabelArtderPruefung"), false);
    for (const Beschriftung &b : Beschriftungen)
        form.setText(t(b.name), t(b.abfall));
    for (const char *feld : {"EditPrüfdruckSOLL", "EditToleranzZulässig", "PanelDruckabfallSOLL",
                             "EditBeruhigungszeitSOLL", "EditPrüfzeitSOLL", "EditNennweite", "EditLänge"})
        form.setText(t(feld), QString());
    form.setText(QStringLiteral("Label15"), t("LEITUNGEN / ROHRE"));
    form.setText(QStringLiteral("LabelLänge"), t("Länge (m):"));
    form.takeChanged();
    return form;
}

bool TLuftPruefnorm::istSchacht(const FormState &luft)
{
    return luft.itemIndex(QStringLiteral("Combo_ArtderPruefung")) == ArtSchacht;
}

TLuftPruefnorm::Druckachse TLuftPruefnorm::ComboPrüfnormChange(FormState &luft)
{
    const int index = luft.itemIndex(QStringLiteral("ComboPrüfnorm"));
    const TLuftNorm *norm = normBei(luft);
    if (!norm)
        return Druckachse::MinimumNull;

    // Outside the vacuum rows the variant goes back to pipe, so a shaft chosen earlier doesn't
    // linger behind the hidden list. The special test is left out and keeps the variant and its
    // visibility as they were.
    if (index != NormSonderpruefung && !norm->vakuum) {
        luft.setVisible(QStringLiteral("Combo_ArtderPruefung"), false);
        luft.setVisible(QStringLiteral("LabelArtderPruefung"), false);
        luft.setItemIndex(QStringLiteral("Combo_ArtderPruefung"), ArtLeitung);
    }
    // The special test has no values of its own in the table, so pressure, tolerance and settling
    // time keep what they held instead of being emptied.
    if (index != NormSonderpruefung) {
        luft.setText(QStringLiteral("EditPrüfdruckSOLL"), norm->pruefdruck);
        luft.setText(QStringLiteral("EditToleranzZulässig"), norm->toleranz);
        if (!norm->beruhigungszeit.isEmpty())
            luft.setText(QStringLiteral("EditBeruhigungszeitSOLL"), norm->beruhigungszeit);
        AirRun.TestPressure = norm->druck;
        // Berechnen reads this shared value and not the row's factor; other standards leave the
        // last SIA factor standing.
        if (norm->regel == R::Sia)
            AirRun.SIATimeFactor = norm->faktor;
    }
    MuffenpruefungActive = norm->muffe;

    if (norm->vakuum) {
        luft.setVisible(QStringLiteral("Combo_ArtderPruefung"), true);
        luft.setVisible(QStringLiteral("LabelArtderPruefung"), true);
    }
    for (const Beschriftung &b : Beschriftungen)
        luft.setText(t(b.name), t(norm->vakuum ? b.zunahme : b.abfall));

    // Has to follow the tolerance assignment above, because it copies the field. For the special
    // test it therefore repeats whatever tolerance the field already holds.
    luft.setText(QStringLiteral("PanelDruckabfallSOLL"), luft.text(QStringLiteral("EditToleranzZulässig")));
    return norm->vakuum ? Druckachse::MaximumNull : Druckachse::MinimumNull;
}

bool TLuftPruefnorm::schachtDialogOeffnen(const FormState &luft, bool seite2Sichtbar, bool archiv)
{
    return istSchacht(luft) && seite2Sichtbar && !archiv;
}

void TLuftPruefnorm::Combo_ArtderPruefungChange(FormState &luft, const FormState &freieEingabe)
{
    rohrblockBeschriften(luft);
    // Going back to pipes empties the width, so for a vacuum standard the calculation below stops
    // at the empty field and the former times stay until a width is entered.
    luft.setText(QStringLiteral("EditNennweite"), istSchacht(luft) ? QStringLiteral("1000") : QString());
    Berechnen(luft, freieEingabe);
}

void TLuftPruefnorm::rohrblockBeschriften(FormState &luft)
{
    const bool schacht = istSchacht(luft);
    luft.setText(QStringLiteral("Label15"), schacht ? t("SCHACHT") : t("LEITUNGEN / ROHRE"));
    luft.setText(QStringLiteral("LabelLänge"), schacht ? t("Höhe (m):") : t("Länge (m):"));
}

void TLuftPruefnorm::Berechnen(FormState &luft, const FormState &freieEingabe)
{
    const int index = luft.itemIndex(QStringLiteral("ComboPrüfnorm"));
    const TLuftNorm *norm = normBei(luft);
    if (!norm)
        return;
    // The free-entry times need no width: without this a special test would keep the times of
    // the standard chosen before it.
    if (norm->regel == R::Sonder || (istVakuum(index) && istSchacht(luft))) {
        zeitenSetzen(luft, LuftZeit::ausDauer(freieEingabe.text(QStringLiteral("EditPrüfzeit"))),
                     LuftZeit::ausDauer(freieEingabe.text(QStringLiteral("EditBeruhigungszeit"))));
        return;
    }
    if (luft.text(QStringLiteral("EditNennweite")).isEmpty())
        return;

    // Each branch finishes its calculation before it writes, so a Feld::Fehler thrown on the way
    // leaves the time fields unchanged.
    try {
        const double dn = Feld::zahl(luft, QStringLiteral("EditNennweite"));
        switch (norm->regel) {
        case R::Muffe: {
            // A search that was never set counts the same as a packer that wasn't found.
            const auto aussendimension =
                packerSuche ? packerSuche(TextForms::formatShortest(dn)) : std::optional<QString>();
            if (!aussendimension) {
                luft.setText(QStringLiteral("EditPrüfzeitSOLL"), KeinPacker);
                return;
            }
            qint64 sekunden = din1610Sekunden(*norm, dn);
            if (MuffenpackerWithCore)
                sekunden = mitKern(sekunden, *aussendimension, dn);
            luft.setText(QStringLiteral("EditPrüfzeitSOLL"), LuftZeit::text(sekunden));
            return;
        }
        case R::DinEn1610:
            luft.setText(QStringLiteral("EditPrüfzeitSOLL"), LuftZeit::text(din1610Sekunden(*norm, dn)));
            return;
        case R::Din1986:
        case R::Dwa: {
            // One result serves as both test and settling time: a width of 150 with factor 0.01
            // gives 1.5 minutes for each. For DWA this replaces the 05:00 set when the standard
            // was chosen.
            const QString zeit = LuftZeit::text(LuftZeit::minutenAlsSekunden(minutenPruefen(dn * norm->faktor)));
            zeitenSetzen(luft, zeit, zeit);
            return;
        }
        case R::Sia: {
            if (luft.text(QStringLiteral("EditLänge")).isEmpty())
                return;
            const double laenge = Feld::zahl(luft, QStringLiteral("EditLänge"));
            // Volume in cubic metres and wall area in square metres, from a width in mm and a
            // length in m. Their ratio is width / 4000, so the length cancels out, but a length of
            // 0 yields 0 / 0 and reaches minutenPruefen as NaN. Width 300 with factor 64 gives
            // 0.075 * 64 = 4.8 minutes, rounded to 5.
            const double volumen = (dn / 2.0) * (dn / 2.0) / 1000.0 * std::numbers::pi * laenge / 1000.0;
            const double flaeche = dn / 2.0 / 1000.0 * 2.0 * std::numbers::pi * laenge;
            const double minuten = minutenPruefen(AirRun.SIATimeFactor * volumen / flaeche);
            const qint64 pruefzeit = aufHalbeMinuteGerade(LuftZeit::minutenHundertstel(minuten));
            // Both times are worked out before zeitenSetzen is entered, so a refused settling time
            // keeps the test time from being written too. The settling time is a hundredth of the
            // width in minutes, 3 for a width of 300.
            zeitenSetzen(luft, LuftZeit::text(pruefzeit),
                         LuftZeit::text(LuftZeit::schlichteMinutenAlsSekunden(minutenPruefen(dn * 10.0 / 1000.0))));
            return;
        }
        // Already handled by the early return above the width check; the case only completes the
        // switch.
        case R::Sonder:
            return;
        }
    } catch (const Feld::Fehler &fehler) {
        MessageDlg(fehler.text, MsgDlgType::Error, mbOK);
    }
}
