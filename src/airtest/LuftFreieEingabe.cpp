#include "airtest/LuftFreieEingabe.h"

#include "common/AirRun.h"
#include "common/TextForms.h"
#include "platform/Messages.h"
#include "standards/LuftPruefnorm.h"
#include "standards/LuftZeit.h"

namespace LuftFreieEingabe {
namespace {

const QString Druck = QStringLiteral("EditPrüfdruck");
const QString Abfall = QStringLiteral("EditZulDruckabfall");
const QString Pruefzeit = QStringLiteral("EditPrüfzeit");
const QString Beruhigungszeit = QStringLiteral("EditBeruhigungszeit");
const QString Titel = QStringLiteral("Label14");
const QString Nullzeit = QStringLiteral("00:00:00");

bool istNullzeit(const QString &text)
{
    const auto sekunden = TextForms::parseDurationSeconds(text);
    return !sekunden || *sekunden == 0;
}

} // namespace

QString titelEntwurf()
{
    return QStringLiteral("Sonderprüfung");
}

QString titelSonderpruefung()
{
    return QStringLiteral("SONDERPRÜFUNG");
}

QString titelSchacht()
{
    return QStringLiteral("Unterdruck Schachtprüfung - Kriterien");
}

FormState anfangszustand()
{
    FormState dialog;
    dialog.setText(Titel, QStringLiteral("Sonderprüfung - Freie Eingabe"));
    dialog.setText(Druck, QString());
    dialog.setText(Abfall, QString());
    dialog.setText(Pruefzeit, Nullzeit);
    dialog.setText(Beruhigungszeit, Nullzeit);
    dialog.takeChanged();
    return dialog;
}

void FormShow(FormState &dialog, bool archiv)
{
    if (archiv)
        return;
    dialog.setText(Pruefzeit, Nullzeit);
    dialog.setText(Beruhigungszeit, Nullzeit);
}

void sonderpruefungsForm(FormState &dialog)
{
    dialog.setEnabled(Druck, true);
    dialog.setEnabled(Abfall, true);
    dialog.setText(Titel, QStringLiteral("Sonderprüfung - Freie Eingabe"));
}

void schachtForm(FormState &dialog, const FormState &luft)
{
    dialog.setText(Druck, luft.text(QStringLiteral("EditPrüfdruckSOLL")));
    dialog.setText(Abfall, luft.text(QStringLiteral("EditToleranzZulässig")));
    dialog.setEnabled(Druck, false);
    dialog.setEnabled(Abfall, false);
    dialog.setText(Titel, titelSchacht());
}

bool Uebernehmen(const FormState &dialog, FormState &luft)
{
    const QString druck = dialog.text(Druck);
    const QString abfall = dialog.text(Abfall);
    if (druck.isEmpty()) {
        ShowMessage(QStringLiteral("Bitte geben Sie einen Prüfdruck an!"));
        return false;
    }
    if (abfall.isEmpty()) {
        ShowMessage(QStringLiteral("Bitte geben Sie einen zulässigen Druckabfall an!"));
        return false;
    }
    if (istNullzeit(dialog.text(Pruefzeit)) || istNullzeit(dialog.text(Beruhigungszeit))) {
        ShowMessage(QStringLiteral("Bitte geben Sie eine Prüfzeit und/oder Beruhigungszeitan!"));
        return false;
    }
    // The run reads both pressures as numbers; a value it could not read is refused here,
    // before anything is taken over.
    const auto druckWert = TextForms::parseNumber(druck);
    for (const QString &text : {druck, abfall}) {
        if (!TextForms::parseNumber(text)) {
            MessageDlg(TextForms::invalidNumberMessage(text), MsgDlgType::Error, mbOK);
            return false;
        }
    }

    luft.setText(QStringLiteral("EditPrüfdruckSOLL"), druck);
    luft.setText(QStringLiteral("EditToleranzZulässig"), abfall);
    luft.setText(QStringLiteral("PanelDruckabfallSOLL"), abfall);
    if (TLuftPruefnorm::istSchacht(luft)) {
        luft.setText(QStringLiteral("EditPrüfzeitSOLL"), LuftZeit::ausDauer(dialog.text(Pruefzeit)));
        luft.setText(QStringLiteral("EditBeruhigungszeitSOLL"), LuftZeit::ausDauer(dialog.text(Beruhigungszeit)));
    }
    AirRun.TestPressure = *druckWert;
    return true;
}

} // namespace LuftFreieEingabe
