#pragma once

#include "ScriptedMessages.h"

#include "airtest/LuftFreieEingabe.h"
#include "common/FormState.h"
#include "standards/LuftPruefnorm.h"

#include <QMap>
#include <gtest/gtest.h>

// The air window's page-2 controls as plain data, driven the way the window drives them:
// choosing a standard runs its handler, typing a width or length recomputes the times.
class LuftFenster : public ::testing::Test {
protected:
    FormState luft = luftPruefnormAnfangszustand();
    FormState dialog = LuftFreieEingabe::anfangszustand();
    TLuftPruefnorm norm;
    ScriptedMessages messages;
    // Outer dimension by nominal width, as the packer table would answer.
    QMap<QString, QString> packer;

    LuftFenster()
    {
        norm.packerSuche = [this](const QString &dimension) -> std::optional<QString> {
            if (!packer.contains(dimension))
                return std::nullopt;
            return packer.value(dimension);
        };
    }

    TLuftPruefnorm::Druckachse waehleNorm(int index)
    {
        luft.setItemIndex(QStringLiteral("ComboPrüfnorm"), index);
        return norm.ComboPrüfnormChange(luft);
    }
    void tippe(const char *name, const QString &text)
    {
        luft.setText(QString::fromUtf8(name), text);
        norm.Berechnen(luft, dialog);
    }
    QString text(const char *name) const { return luft.text(QString::fromUtf8(name)); }
    QString pruefzeit() const { return text("EditPrüfzeitSOLL"); }
    QString beruhigungszeit() const { return text("EditBeruhigungszeitSOLL"); }
};
