/*
 * Replays the water form's logic in tests without any widgets. One FormState holds what the
 * controls would show; the helpers that change it write a value and then run the handler for that
 * control, so dependent fields are recomputed before a test reads them back with text(). All
 * helpers share this form, and a test that needs the archive or dosing flag must set it before
 * choosing, because the flags are passed at the moment of the call.
 */
#pragma once

#include "ScriptedMessages.h"

#include "common/FormState.h"
#include "standards/WasserFormular.h"
#include "standards/WasserGeometrie.h"
#include "standards/WasserPruefnorm.h"

#include <gtest/gtest.h>

// The water window's controls as plain data, driven the way the window drives them: typing
// runs the field's recomputation, choosing in a combo runs its handler.
class WasserFenster : public ::testing::Test {
protected:
    FormState form = wasserFensterAnfangszustand();
    TWasserPruefnorm norm;
    ScriptedMessages messages;
    bool archiv = false;
    bool dosiergeraet = false;

    void waehleNorm(int index)
    {
        form.setItemIndex(QStringLiteral("ComboPrüfnorm"), index);
        norm.ComboPrüfnormChange(form, archiv, dosiergeraet);
    }
    void tippe(const QString &name, const QString &text) { WasserGeometrie::setEntryText(form, name, text); }
    // A trailing digit names the page: "ComboKonus2" gives "ComboKonus" and page 2, while a name
    // without a digit means page 1. The name must not be empty, because back() needs a character.
    // A name that matches no branch only has its index stored.
    void waehle(const QString &combo, int index)
    {
        form.setItemIndex(combo, index);
        const QString basis = combo.left(combo.size() - (combo.back().isDigit() ? 1 : 0));
        const int seite = combo.back().isDigit() ? combo.back().digitValue() : 1;
        if (basis == QStringLiteral("ComboForm"))
            WasserGeometrie::ComboFormChange(form, seite);
        else if (basis == QStringLiteral("ComboKonus"))
            WasserGeometrie::ComboKonusChange(form, seite, archiv);
        else if (basis == QStringLiteral("ComboAusgleichringe"))
            WasserGeometrie::ComboAusgleichringeChange(form, seite, archiv);
        else if (basis == QStringLiteral("ComboMessungFreispiegelbehälter"))
            WasserGeometrie::ComboMessungFreispiegelbehälterChange(form, QStringLiteral("94"));
        else if (basis == QStringLiteral("ComboPruefdruck"))
            norm.ComboPruefdruckChange(form);
    }
    // Every name other than ComboMaterialRohre goes to the shaft handler, with the page taken from
    // its last digit.
    void waehleMaterial(const QString &combo, const QString &text)
    {
        form.setText(combo, text); // editable list: typed or chosen text
        if (combo == QStringLiteral("ComboMaterialRohre"))
            WasserGeometrie::ComboMaterialRohreChange(form);
        else
            WasserGeometrie::ComboMaterialSchachtChange(form, combo.back().isDigit() ? combo.back().digitValue() : 1);
    }
    // A cylinder with the given diameter and fill height on page `seite`.
    void zylinder(int seite, const QString &durchmesser, const QString &einstau)
    {
        // Page 1 fields carry no number: page 2 yields EditSchachtDurchmesser2, page 1 plain
        // EditSchachtDurchmesser.
        const QString s = seite == 1 ? QString() : QString::number(seite);
        waehle(QStringLiteral("ComboForm") + s, 0);
        tippe(QStringLiteral("EditSchachtDurchmesser") + s, durchmesser);
        // Height and fill level get the same text, so the cylinder is full to its rim.
        tippe(QStringLiteral("EditSchachthöhe") + s, einstau);
        tippe(QStringLiteral("EditSchachtEinstauhöhe") + s, einstau);
    }
    void konus(int seite, const QString &oben, const QString &unten, const QString &hoehe)
    {
        const QString s = seite == 1 ? QString() : QString::number(seite);
        waehle(QStringLiteral("ComboKonus") + s, 0);
        tippe(QStringLiteral("EditKonusOben") + s, oben);
        tippe(QStringLiteral("EditKonusUnten") + s, unten);
        tippe(QStringLiteral("EditKonusHöhe") + s, hoehe);
    }
    QString text(const QString &name) const { return form.text(name); }
};
