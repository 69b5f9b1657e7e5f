/*
 * Holds the table of selectable water test standards and applies the chosen row to the window.
 * ComboPrüfnormChange sets the program-wide loss rate first, then switches the pipe, shaft and
 * container controls, whose emptied entries go through WasserGeometrie::setEntryText and so
 * recompute with the new rate, and fills in the planned times last. For SIA 190 it also sets
 * SiaPressureDivisor and SiaBaseLossRate, from which ComboPruefdruckChange turns a chosen pressure
 * into a rate. Row numbers double as combo indexes, so the table, the index tests and the Norm
 * constants have to stay in step.
 */
#include "standards/WasserPruefnorm.h"

#include "common/Dimensioning.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "platform/Messages.h"
#include "standards/WasserGeometrie.h"

#include <cmath>

namespace {

using S = TWasserNorm::Schacht;
using B = TWasserNorm::Behaelter;

QString t(const char *text)
{
    return QString::fromUtf8(text);
}

const QString Halbe = QStringLiteral("00:30:00");
const QString Viertel = QStringLiteral("00:15:00");
const QString Beruhigungszeit = QStringLiteral("00:05:00");

// SIA 190 test pressures in bar: first tests up to 0.5, repeat tests up to 0.2.
struct SiaDruck {
    const char *text;
    double bar;
};
// The highest pressure comes first: item 0 is preselected and stands for the unscaled base rate.
const SiaDruck SiaErst[] = {{"0,5", 0.5}, {"0,4", 0.4}, {"0,3", 0.3}, {"0,2", 0.2}, {"0,1", 0.1}};
const SiaDruck SiaWiederholung[] = {{"0,2", 0.2}, {"0,1", 0.1}};

bool istSia(int norm)
{
    // These are rows of wasserNormen(): 12 and 13 for pipes, 14 and 15 for shafts, each pair with
    // the first test before the repeat test.
    return norm >= 12 && norm <= 15;
}

bool istSiaErstpruefung(int norm)
{
    return norm == 12 || norm == 14;
}

// Two decimals with exact halves going to the even neighbour.
double aufHundertstelGerade(double value)
{
    const double scaled = value * 100.0;
    const double unten = std::floor(scaled);
    const double rest = scaled - unten;
    double ganz;
    // 0.125 scales to 12.5; the 12 below is even and stays, giving 0.12, whereas 13.5 has the odd
    // 13 below it and goes up to 14. The tolerance is there because the multiplication by 100 can
    // miss an exact half by a tiny amount.
    if (std::fabs(rest - 0.5) < 1e-9)
        ganz = std::fmod(unten, 2.0) == 0.0 ? unten : unten + 1.0;
    else
        ganz = std::round(scaled);
    return ganz / 100.0;
}

void felderSchalten(FormState &form, const QStringList &namen, bool an)
{
    for (const QString &name : namen)
        form.setEnabled(name, an);
}

QStringList rohrtypFelder(int typ)
{
    const QString k = QString::number(typ);
    return {QStringLiteral("EditNennweiteTyp") + k, QStringLiteral("EditLängeTyp") + k,
            QStringLiteral("EditFallsträngeTyp") + k};
}

// These names carry no page suffix, so the switching below reaches the shaft of page 1 and leaves
// pages 2 to 4 alone.
const QStringList SchachtMasse = {QStringLiteral("EditSchachtDurchmesser"), QStringLiteral("EditSchachtBreite"),
                                  QStringLiteral("EditSchachthöhe"), QStringLiteral("EditSchachtEinstauhöhe")};
const QStringList KonusUndRinge = {QStringLiteral("ComboKonus"),
                                   QStringLiteral("EditKonusOben"),
                                   QStringLiteral("EditKonusUnten"),
                                   QStringLiteral("EditKonusHöhe"),
                                   QStringLiteral("ComboAusgleichringe"),
                                   QStringLiteral("EditAusgleichringeDurchmesser"),
                                   QStringLiteral("EditAusgleichringeHöhe")};

void rohreSchalten(FormState &form, bool an)
{
    const QString material = QStringLiteral("ComboMaterialRohre");
    if (an) {
        form.setEnabled(material, true);
        felderSchalten(form, rohrtypFelder(1), true);
        felderSchalten(form, rohrtypFelder(2), false);
        felderSchalten(form, rohrtypFelder(3), false);
        return;
    }
    form.setEnabled(material, false);
    form.setItemIndex(material, -1);
    for (int typ = 1; typ <= 3; ++typ) {
        for (const QString &feld : rohrtypFelder(typ)) {
            form.setEnabled(feld, false);
            // Setting the text this way lets the recomputation drop the pipe from the stored
            // geometry as well. Type 1 is emptied first, so the recomputations keep types 2 and 3
            // locked. Under the special test page 1 is not recomputed and only the texts change.
            WasserGeometrie::setEntryText(form, feld, QString());
        }
    }
}

void schachtSchalten(FormState &form, S art)
{
    const QString knopf = QStringLiteral("Button_ZusatlicherSchacht");
    const QString material = QStringLiteral("ComboMaterialSchacht");
    const QString schachtForm = QStringLiteral("ComboForm");
    felderSchalten(form, SchachtMasse, false);
    felderSchalten(form, KonusUndRinge, false);
    switch (art) {
    case S::Aus:
    case S::AusHoeheAn:
        felderSchalten(form, {knopf, material, schachtForm}, false);
        // Both choices are reset before the sizes are emptied, since an emptied size can start a
        // recomputation that reads the material.
        form.setItemIndex(material, -1);
        form.setItemIndex(schachtForm, -1);
        for (const QString &feld : SchachtMasse)
            WasserGeometrie::setEntryText(form, feld, QString());
        if (art == S::AusHoeheAn)
            form.setEnabled(QStringLiteral("EditSchachthöhe"), true);
        break;
    case S::An:
    case S::AnKonusNein:
    case S::AnFormZurueckKonusNein:
        felderSchalten(form, {knopf, material, schachtForm}, true);
        break;
    case S::NurMaterial:
        form.setEnabled(material, true);
        felderSchalten(form, {knopf, schachtForm}, false);
        break;
    }
    if (art == S::AnFormZurueckKonusNein || art == S::NurMaterial) {
        form.setItemIndex(schachtForm, -1);
        WasserGeometrie::setEntryText(form, QStringLiteral("EditSchachtDurchmesser"), QString());
    }
    if (art == S::AnKonusNein || art == S::AnFormZurueckKonusNein || art == S::NurMaterial)
        form.setItemIndex(QStringLiteral("ComboKonus"), 1);
}

void behaelterSchalten(FormState &form, B art)
{
    const QString combo = QStringLiteral("ComboMessungFreispiegelbehälter");
    const QString durchmesser = QStringLiteral("EditDurchmesserFreispiegelBehälter");
    switch (art) {
    case B::AnNein:
        form.setEnabled(combo, true);
        // The handler called next reads this index, so it has to be set first; it then empties and
        // locks the diameter and recomputes page 1.
        form.setItemIndex(combo, 1);
        // "Nein" needs no default diameter.
        WasserGeometrie::ComboMessungFreispiegelbehälterChange(form, QString());
        break;
    case B::An:
        felderSchalten(form, {combo, durchmesser}, true);
        break;
    case B::Aus:
        // Choice and diameter keep their contents; seite1 leaves the container out because the
        // combo is disabled.
        felderSchalten(form, {combo, durchmesser}, false);
        break;
    case B::Unveraendert:
        break;
    }
}

} // namespace

const QList<TWasserNorm> &wasserNormen()
{
    // The columns are text, loss rate, test time, whether pipes are tested, and the shaft and
    // container modes. A row inserted in the middle would shift the SIA range and the Norm
    // constants. ComboPrüfnormChange does not use the rates of the SIA rows, taking
    // SiaBaseLossRate instead, nor that of the special test, where it leaves the current rate
    // alone.
    static const QList<TWasserNorm> normen = {
        {t("DIN EN 1610 Rohr v. 2015-12 -PEGEL-"), 0.15, Halbe, true, S::Aus, B::AnNein},
        {t("DIN EN 1610 Rohr + Schacht v. 2015-12"), 0.2, Halbe, true, S::AnKonusNein, B::Aus},
        {t("DIN EN 1610 Schacht v. 2015-12"), 0.4, Halbe, false, S::AnFormZurueckKonusNein, B::Aus},
        {t("DIN 1986-30 DR1 Rohr v. 2012-02"), 0.15, Halbe, true, S::Aus, B::An},
        {t("DIN 1986-30 DR1 Rohr + Schacht v. 2012-02"), 0.2, Halbe, true, S::An, B::Aus},
        {t("DIN 1986-30 DR1 Schacht v. 2012-02"), 0.4, Halbe, false, S::An, B::Aus},
        {t("DIN 1986-30 DR2 Rohr v. 2012-02"), 0.2, Viertel, true, S::Aus, B::An},
        {t("DIN 1986-30 DR2 Rohr + Schacht v. 2012-02"), 0.2, Viertel, true, S::An, B::Aus},
        {t("DIN 1986-30 DR2 Schacht v. 2012-02"), 0.4, Viertel, false, S::An, B::Aus},
        {t("DWA-A 139 Rohr"), 0.1, Halbe, true, S::Aus, B::An},
        {t("DWA-A 139 Rohr + Schacht"), 0.2, Halbe, true, S::An, B::Aus},
        {t("DWA-A 139 Schacht"), 0.3, Halbe, false, S::An, B::Aus},
        {t("SIA 190 Rohr Erstprüfung"), 0.1, Halbe, true, S::Aus, B::An},
        {t("SIA 190 Rohr Wiederholungsprüfung"), 0.1, Halbe, true, S::Aus, B::An},
        {t("SIA 190 Schacht Erstprüfung"), 0.2, Halbe, false, S::An, B::Aus},
        {t("SIA 190 Schacht Wiederholungsprüfung"), 0.2, Halbe, false, S::An, B::Aus},
        {t("Sonderprüfung - Freie Eingabe"), 0.0, QString(), false, S::NurMaterial, B::Aus},
        {t("DIN EN 1610 Rohr v. 2015-12 -DRUCK-"), 0.15, Halbe, true, S::AusHoeheAn, B::Unveraendert},
    };
    return normen;
}

QStringList wasserNormTexte()
{
    QStringList texte;
    for (const TWasserNorm &norm : wasserNormen())
        texte << norm.text;
    return texte;
}

QString TWasserPruefnorm::keinDosiergeraetMeldung()
{
    return QStringLiteral("Es ist keine Verbindung mit dem Prüfgerät \"QVLT01\" vorhanden. Bitte überprüfen Sie "
                          "Ihre Einstellungen oder setzen Sie sich mit Velkamo in Verbindung.");
}

void TWasserPruefnorm::ComboPrüfnormChange(FormState &form, bool archiveMode, bool dosingDeviceConnected)
{
    const QString prueform = QStringLiteral("ComboPrüfnorm");
    // Hidden ahead of the returns below, so the pressure choice of a SIA standard does not stay
    // visible after a change.
    form.setVisible(QStringLiteral("LabelGewaehlterPruefdruck"), false);
    form.setVisible(QStringLiteral("ComboPruefdruck"), false);

    const int index = form.itemIndex(prueform);
    if (index < 0 || index >= wasserNormen().size())
        return;
    if (index == NormDruckgesteuert && !dosingDeviceConnected && !archiveMode) {
        ShowMessage(keinDosiergeraetMeldung());
        // The choice is withdrawn before a rate, time or entry field has changed, so the values of
        // the previous standard remain. Archive mode skips this check and needs no device.
        form.setItemIndex(prueform, -1);
        return;
    }
    const TWasserNorm &norm = wasserNormen().at(index);

    // The SIA scale is set before the rate is taken from it, so the rate always belongs to
    // the standard now chosen.
    if (istSia(index)) {
        // 50 and 20 are a hundred times the highest pressure, 0.5 bar for first tests and 0.2 bar
        // for repeat tests, so that pressure scales the base rate by 1. ComboPruefdruckChange also
        // tells the two lists apart by this value.
        SiaPressureDivisor = istSiaErstpruefung(index) ? 50.0 : 20.0;
        SiaBaseLossRate = index <= 13 ? 0.1 : 0.2;
    }
    // The rate is in place before any recomputation that the field switching runs.
    if (index != NormSonderpruefung)
        AllowedLossRate = istSia(index) ? SiaBaseLossRate : norm.verlustrate;

    rohreSchalten(form, norm.rohre);
    schachtSchalten(form, norm.schacht);
    behaelterSchalten(form, norm.behaelter);
    if (index == NormSonderpruefung)
        return;

    if (istSia(index)) {
        form.setVisible(QStringLiteral("LabelGewaehlterPruefdruck"), true);
        form.setVisible(QStringLiteral("ComboPruefdruck"), true);
        QStringList items;
        if (istSiaErstpruefung(index)) {
            for (const SiaDruck &d : SiaErst)
                items << QString::fromUtf8(d.text);
        } else {
            for (const SiaDruck &d : SiaWiederholung)
                items << QString::fromUtf8(d.text);
        }
        form.setItems(QStringLiteral("ComboPruefdruck"), items);
        // Item 0 needs no call of ComboPruefdruckChange, because the rate set above is already the
        // one for the highest pressure.
        form.setItemIndex(QStringLiteral("ComboPruefdruck"), 0);
    }

    // "00:30:00" is 1800 of 86400 seconds, about 0.0208 of a day. The planned time is set in
    // archive mode as well, where the time panels keep their texts.
    TestRun.PlannedTestTime = TextForms::timeToDayFraction(norm.pruefzeit).value_or(0.0);
    if (!archiveMode) {
        form.setText(QStringLiteral("PanelBeruhigungszeit"), Beruhigungszeit);
        form.setText(QStringLiteral("PanelBeruhigungszeit2"), Beruhigungszeit);
        form.setText(QStringLiteral("PanelPrüfzeit"), norm.pruefzeit);
        form.setText(QStringLiteral("PanelPrüfzeit2"), norm.pruefzeit);
    }
}

void TWasserPruefnorm::ComboPruefdruckChange(FormState &form)
{
    const int item = form.itemIndex(QStringLiteral("ComboPruefdruck"));
    if (item == 0) {
        AllowedLossRate = SiaBaseLossRate;
    } else if (item > 0) {
        // The pressure is taken from the item list itself, not read back from the item text,
        // so the choice works whatever the locale's decimal separator.
        const bool erst = SiaPressureDivisor == 50.0;
        const int anzahl = erst ? int(std::size(SiaErst)) : int(std::size(SiaWiederholung));
        // The index is checked against the list in use, and the divisor because the next step
        // divides by it.
        if (item < anzahl && SiaPressureDivisor > 0.0) {
            const double bar = erst ? SiaErst[item].bar : SiaWiederholung[item].bar;
            // A first test at 0.3 bar with base rate 0.1 gives the root of 30 / 50, about 0.775,
            // times 0.1, which is 0.0775 and rounds to 0.08.
            AllowedLossRate = aufHundertstelGerade(std::sqrt(bar * 100.0 / SiaPressureDivisor) * SiaBaseLossRate);
        }
    }
    // Also runs when no pressure is chosen, then with the rate unchanged.
    WasserGeometrie::BerechnenWerte_1(form);
}
