#include "KKAWindowFixture.h"
#include "WindowDriver.h"

#include "testwindows/KleinklaeranlagenForm.h"

#include "common/AppSettings.h"
#include "data/IniFile.h"
#include "data/SettingsFile.h"
#include "data/SettingsKeys.h"

#include <QDir>
#include <gtest/gtest.h>

namespace KKAWindow {

TKleinklaeranlagenForm *form()
{
    return KleinklaeranlagenForm;
}

QWidget *widget(const QString &name)
{
    return form()->findChild<QWidget *>(name);
}

QString text(const QString &name)
{
    return WindowDriver::text(form(), name);
}

void click(const QString &name)
{
    WindowDriver::click(form(), name);
}

void choose(const QString &combo, int index)
{
    WindowDriver::choose(form(), combo, index);
}

void type(const QString &name, const QString &keys)
{
    WindowDriver::type(form(), name, keys);
}

void writeSettings(const QString &folder)
{
    WindowDriver::writeSettings(folder);
}

void fillMasterData(const QString &client)
{
    form()->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
    form()->EditBetreiberBezeichnung->setEditText(client);
    choose(QStringLiteral("ComboPrüfnorm"), 4); // "DIN 4261 Kleinkläranlage v. 2010-10"
}

void fillConcreteChamber(int chamber)
{
    const QString n = chamber == 1 ? QString() : QString::number(chamber);
    choose(QStringLiteral("ComboMaterialSchacht") + n, 1); // "Beton"
    choose(QStringLiteral("ComboForm") + n, 0);            // "Zylinder"
    type(QStringLiteral("EditSchachtDurchmesser") + n, QStringLiteral("2000"));
    type(QStringLiteral("EditSchachthöhe") + n, QStringLiteral("1500"));
    auto *fill = form()->findChild<QLineEdit *>(QStringLiteral("EditSchachtEinstauhöhe") + n);
    if (fill->isEnabled() && fill->text().isEmpty())
        type(QStringLiteral("EditSchachtEinstauhöhe") + n, QStringLiteral("1500"));
    choose(QStringLiteral("ComboKonus") + n, 1);       // "Nein"
    choose(QStringLiteral("ComboVorfüllzeit") + n, 1); // "Nein"
}

} // namespace KKAWindow
