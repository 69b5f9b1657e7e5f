/*
 * Takes the freely entered values of a special test into the water window and the run values. The
 * "Weiter" path checks the texts first, one message per attempt, then sets the planned test time,
 * hands the three numbers to WerteUebernehmen and finally copies both times to the panels.
 * WerteUebernehmen can also run alone and then parses the numbers itself. Both write to the shared
 * TestRun, and the numbers also go to AllowedLossRate and to entry 1 of Shafts.
 */
#include "standards/WasserSonderpruefung.h"

#include "common/Dimensioning.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "platform/Messages.h"

#include <cmath>
#include <optional>

namespace WasserSonderpruefung {
namespace {

// A text that is no duration counts as zero, so an unreadable time is refused with the same
// message as a missing one.
bool istNullzeit(const QString &text)
{
    const auto sekunden = TextForms::parseDurationSeconds(text);
    return !sekunden || *sekunden == 0;
}

} // namespace

bool FreieEingabeUebernehmen(const FormState &dialog, FormState &wasser)
{
    const QString flaeche = dialog.text(QStringLiteral("EditBenetzteFläche"));
    const QString rate = dialog.text(QStringLiteral("EditZulWasserverlust"));
    const QString pruefzeit = dialog.text(QStringLiteral("EditPrüfzeit"));
    const QString beruhigungszeit = dialog.text(QStringLiteral("EditBeruhigungszeit"));
    const QString oberflaeche = dialog.text(QStringLiteral("EditMessoberfläche"));

    if (flaeche.isEmpty()) {
        ShowMessage(QStringLiteral("Bitte geben Sie die benetzte Fläche an!"));
        return false;
    }
    if (rate.isEmpty()) {
        ShowMessage(QStringLiteral("Bitte geben Sie einen zulässigen Wasserverlust an!"));
        return false;
    }
    if (istNullzeit(pruefzeit) || istNullzeit(beruhigungszeit)) {
        ShowMessage(QStringLiteral("Bitte geben Sie eine Prüfzeit und/oder Beruhigungszeitan!"));
        return false;
    }
    if (oberflaeche.isEmpty()) {
        ShowMessage(QStringLiteral("Bitte geben Sie den Messoberfläche an !"));
        return false;
    }

    // Every entry is read before anything is taken over, so a typing error leaves the window
    // as it was.
    const QString texte[3] = {rate, flaeche, oberflaeche};
    // Only numbers as the record stores and the protocol prints them, within what a protocol's
    // field holds.
    for (const QString &text : texte) {
        // Stricter than mere parsing, since the texts themselves go into the window's fields and
        // not just their values.
        const std::optional<double> value = TextForms::parseWrittenNumber(text);
        if (!value) {
            MessageDlg(TextForms::invalidNumberMessage(text), MsgDlgType::Error, mbOK);
            return false;
        }
        // Zero is accepted and so is the upper limit itself; only values outside are refused.
        if (*value < 0.0 || *value > TextForms::LargestMagnitude) {
            MessageDlg(QStringLiteral("'%1' liegt nicht im Bereich von 0 bis %2")
                           .arg(text, TextForms::formatShortest(TextForms::LargestMagnitude)),
                       MsgDlgType::Error, mbOK);
            return false;
        }
    }
    // The run keeps its time as a fraction of a day: "00:30:00" is 30 / 1440, about 0.0208.
    TestRun.PlannedTestTime = TextForms::timeToDayFraction(pruefzeit).value_or(0.0);
    WerteUebernehmen(dialog, wasser);
    wasser.setText(QStringLiteral("PanelBeruhigungszeit"), beruhigungszeit);
    wasser.setText(QStringLiteral("PanelBeruhigungszeit2"), beruhigungszeit);
    wasser.setText(QStringLiteral("PanelPrüfzeit"), pruefzeit);
    wasser.setText(QStringLiteral("PanelPrüfzeit2"), pruefzeit);
    return true;
}

bool WerteUebernehmen(const FormState &dialog, FormState &wasser)
{
    const QString rate = dialog.text(QStringLiteral("EditZulWasserverlust"));
    const QString flaeche = dialog.text(QStringLiteral("EditBenetzteFläche"));
    const QString oberflaeche = dialog.text(QStringLiteral("EditMessoberfläche"));
    const std::optional<double> rateWert = TextForms::parseNumber(rate);
    const std::optional<double> flaecheWert = TextForms::parseNumber(flaeche);
    const std::optional<double> oberflaecheWert = TextForms::parseNumber(oberflaeche);
    // The product is tested too, because two finite factors can still overflow. Nothing has been
    // written up to this point.
    if (!rateWert || !flaecheWert || !oberflaecheWert || !std::isfinite(*rateWert * *flaecheWert))
        return false;
    const double verlust = *flaecheWert * *rateWert;
    AllowedLossRate = *rateWert;
    const QString verlustText = TextForms::formatFixed(verlust, 2);
    // The loss is rounded to two decimals, while the rate is appended exactly as typed: 25 m² at a
    // rate of 0.1 give a loss of 2.5, shown with two decimals in front of the typed rate.
    wasser.setText(QStringLiteral("EditZulässigerWasserVerlust"), verlustText + QStringLiteral(" / ") + rate);
    wasser.setText(QStringLiteral("PanelDruckabfallSOLL"), verlustText);
    TestRun.Probes[1].AllowedLoss = static_cast<double>(TextForms::hundredths(verlust)) / 1000.0;
    // Replaces the surface that the shaft geometry would otherwise supply.
    Shafts[1].TestSurfaceArea = *oberflaecheWert;
    wasser.setText(QStringLiteral("EditPrüfoberfläche"), oberflaeche);
    wasser.setText(QStringLiteral("EditGesamtfläche"), flaeche);
    return true;
}

} // namespace WasserSonderpruefung
