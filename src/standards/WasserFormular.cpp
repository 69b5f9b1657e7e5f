/*
 * Builds the starting controls of the water window and of the special-test dialog, each as a fresh
 * FormState returned by value, so the two share nothing. Controls are addressed by name alone, and
 * the geometry and standard handlers use the same strings, so a name changed only here would no
 * longer match theirs. Two small helpers put a combo or an entry field into its empty state.
 */
#include "standards/WasserFormular.h"

#include "standards/WasserPruefnorm.h"

namespace {

void combo(FormState &form, const QString &name, const QStringList &items, bool enabled = true)
{
    form.setItems(name, items);
    form.setItemIndex(name, -1);
    form.setEnabled(name, enabled);
}

void feld(FormState &form, const QString &name, bool enabled = true)
{
    form.setText(name, QString());
    form.setEnabled(name, enabled);
}

} // namespace

FormState wasserFensterAnfangszustand()
{
    FormState form;
    // The handlers test these choices by index, 0 for "Ja" and 1 for "Nein", so the order is
    // fixed.
    const QStringList jaNein = {QStringLiteral("Ja"), QStringLiteral("Nein")};
    // The items follow the rows of wasserNormen(), so the chosen index is also the row of the
    // standard.
    combo(form, QStringLiteral("ComboPrüfnorm"), wasserNormTexte());
    form.setText(QStringLiteral("LabelGewaehlterPruefdruck"), QStringLiteral("Gewählter Prüfdruck (bar):"));
    form.setVisible(QStringLiteral("LabelGewaehlterPruefdruck"), false);
    // Empty and hidden until a SIA 190 standard is chosen; ComboPrüfnormChange then fills it with
    // that standard's pressures.
    combo(form, QStringLiteral("ComboPruefdruck"), {});
    form.setVisible(QStringLiteral("ComboPruefdruck"), false);
    for (const char *panel :
         {"PanelBeruhigungszeit", "PanelBeruhigungszeit2", "PanelPrüfzeit", "PanelPrüfzeit2", "PanelDruckabfallSOLL"})
        feld(form, QString::fromUtf8(panel));

    combo(form, QStringLiteral("ComboMaterialRohre"),
          {QStringLiteral("KG"), QStringLiteral("HT"), QStringLiteral("Steinzeug"), QStringLiteral("Beton"),
           QStringLiteral("Guss"), QStringLiteral("Stahl"), QStringLiteral("GFK")});
    // Only type 1 starts open: the recomputation of page 1 opens type 2 when type 1 is complete,
    // and type 3 when both are.
    for (int typ = 1; typ <= 3; ++typ) {
        for (const char *name : {"EditNennweiteTyp", "EditLängeTyp", "EditFallsträngeTyp"})
            feld(form, QString::fromUtf8(name) + QString::number(typ), typ == 1);
    }
    combo(form, QStringLiteral("ComboMessungFreispiegelbehälter"), jaNein);
    feld(form, QStringLiteral("EditDurchmesserFreispiegelBehälter"));
    form.setText(QStringLiteral("Button_ZusatlicherSchacht"), QStringLiteral("Weitere Schächte/Flächen anlegen ..."));
    feld(form, QStringLiteral("EditGesamtflächeRohre"));

    for (int page = 1; page <= 4; ++page) {
        // Page 1 has bare names, the others a digit: "ComboForm", then "ComboForm2" to
        // "ComboForm4".
        const QString s = page == 1 ? QString() : QString::number(page);
        combo(form, QStringLiteral("ComboForm") + s, {QStringLiteral("Zylinder"), QStringLiteral("Quader")});
        form.setText(QStringLiteral("LabelSchachtDurchmesser") + s, QStringLiteral("Durchmesser (mm):"));
        for (const char *name : {"EditSchachtDurchmesser", "EditSchachtBreite", "EditSchachthöhe",
                                 "EditSchachtEinstauhöhe", "EditKonusOben", "EditKonusUnten", "EditKonusHöhe",
                                 "EditAusgleichringeDurchmesser", "EditAusgleichringeHöhe"})
            feld(form, QString::fromUtf8(name) + s, false);
        combo(form, QStringLiteral("ComboKonus") + s, jaNein, false);
        combo(form, QStringLiteral("ComboAusgleichringe") + s, jaNein, false);
        combo(form, QStringLiteral("ComboMaterialSchacht") + s,
              {QStringLiteral("Kunststoff"), QStringLiteral("Beton")});
        for (const char *name :
             {"EditGrundfläche", "EditMantelflächeSchacht", "EditMantelflächeKonus", "EditMantelflächeAusgleichringe",
              "EditGesamtfläche", "EditPrüfoberfläche", "EditZulässigerWasserVerlust"})
            feld(form, QString::fromUtf8(name) + s);
    }
    // Runs after the last setter with its result dropped, so the values set up here are not left
    // over as pending changes.
    form.takeChanged();
    return form;
}

FormState freieEingabeAnfangszustand()
{
    FormState form;
    form.setText(QStringLiteral("EditBenetzteFläche"), QString());
    form.setText(QStringLiteral("EditZulWasserverlust"), QStringLiteral("0,40"));
    form.setText(QStringLiteral("EditPrüfzeit"), QStringLiteral("00:30:00"));
    form.setText(QStringLiteral("EditBeruhigungszeit"), QStringLiteral("00:05:00"));
    form.setText(QStringLiteral("EditMessoberfläche"), QString());
    form.takeChanged();
    return form;
}
