#include "airtest/LuftFensterRegeln.h"

#include "common/AirRun.h"
#include "common/TextForms.h"
#include "standards/LuftZeit.h"

namespace LuftFensterRegeln {

namespace {

QString n(const char *name)
{
    return QString::fromUtf8(name);
}

// The caption of a field without its colon: "zulässige Druckzunahme (mbar)".
QString bezeichnung(const FormState &luft, const char *caption, const char *fallback)
{
    QString text = luft.text(n(caption)).trimmed();
    if (text.isEmpty())
        text = n(fallback);
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

} // namespace

std::optional<QString> eingabenFehlen(const FormState &luft, bool archiv, bool *nurAnsehen)
{
    *nurAnsehen = false;
    if (luft.text(n("EditPrüfzeitSOLL")).isEmpty())
        return n("Die Prüfzeit hat keinen zugewiesenen Wert.\r\nZum Messen wird hier ein Wert benötigt.");
    if (archiv) {
        *nurAnsehen = true;
        return std::nullopt;
    }
    if (luft.text(n("EditNennweite")).isEmpty())
        return n("Bitte geben Sie die Nennweite an!");
    if (luft.text(n("EditLänge")).isEmpty())
        return n("Bitte geben Sie die Länge der Leitung an!");
    if (luft.text(n("ComboMaterial")).isEmpty())
        return n("Bitte geben Sie das Material an!");
    if (luft.itemIndex(n("ComboKanalart")) < 0)
        return n("Bitte geben Sie die Kanalart an!");
    if (MuffenpruefungActive && luft.text(n("EditPrüfzeitSOLL")) == n("kein Packer hinterlegt"))
        return n("Für die angegebene Dimension ist kein Muffenpacker mit Kern hinterlegt.\r\n"
                 "Bitte verwalten Sie Ihre Muffenpacker mit Kern unter \"Einstellungen\".");
    return std::nullopt;
}

std::optional<QString> sollwerteUnbrauchbar(const FormState &luft)
{
    const QString hinweis = n("\r\nBitte wählen Sie die Prüfnorm erneut und geben Sie die Prüfdaten vollständig ein.");
    const QString druck = luft.text(n("EditPrüfdruckSOLL")).trimmed();
    if (!TextForms::parseNumber(druck))
        return n("Der Prüfdruck fehlt oder ist keine Zahl.") + hinweis;
    const QString toleranz = luft.text(n("EditToleranzZulässig")).trimmed();
    if (!TextForms::parseNumber(toleranz))
        return QStringLiteral("Der Wert \"%1\" fehlt oder ist keine Zahl.")
                   .arg(bezeichnung(luft, "LabelToleranzZulässig", "zulässiger Druckabfall (mbar):")) +
               hinweis;
    const QString zeit = luft.text(n("EditPrüfzeitSOLL"));
    const std::optional<qint64> sekunden = LuftZeit::sekunden(zeit);
    if (!sekunden)
        return QStringLiteral("Die Prüfzeit \"%1\" ist keine Zeit in Minuten und Sekunden.").arg(zeit) + hinweis;
    if (*sekunden <= 0)
        return n("Die Prüfzeit beträgt 00:00.\r\nZum Messen wird eine Prüfzeit über null benötigt.") + hinweis;
    return std::nullopt;
}

QList<TestWindowLayout::Placement> eigenePlatzierungen(int w1, int w2)
{
    using TestWindowLayout::R;
    const int drittel = R(w1 / 3.0);
    const int haelfte = R(w1 / 2.0);
    return {
        {n("EditBetreiberAnscprechpartner"), 25, R(w1 / 6.0 - 25)},
        {n("Combo_ArtderPruefung"), 25, R(w2 / 3.0 - 40)},
        {n("EditNennweite"), 25, drittel - 40},
        {n("EditLänge"), drittel + 25, drittel - 40},
        {n("ComboMaterial"), R(2.0 * w1 / 3.0) + 25, drittel - 50},
        {n("EditPrüfdruckSOLL"), 25, haelfte - 40},
        {n("EditToleranzZulässig"), 25, haelfte - 40},
        {n("EditBeruhigungszeitSOLL"), haelfte + 25, haelfte - 50},
        {n("EditPrüfzeitSOLL"), haelfte + 25, haelfte - 50},
        {n("EditDruckabfallIST"), 25, R(w1 / 2.0 - 50)},
    };
}

} // namespace LuftFensterRegeln
