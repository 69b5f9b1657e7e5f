#include "WaterWindowFixture.h"
#include "WindowDriver.h"

#include "testwindows/WasserPrufungHauptForm.h"

namespace WaterWindow {

TWasserPrufungHauptForm *form()
{
    return WasserPrufungHauptForm;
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

void fillMasterData(int standard, const QString &client)
{
    form()->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
    form()->EditBetreiberBezeichnung->setEditText(client);
    choose(QStringLiteral("ComboPrüfnorm"), standard);
}

void fillShaftPage(int page)
{
    const QString n = page == 1 ? QString() : QString::number(page);
    choose(QStringLiteral("ComboKanalart") + n, 0);
    choose(QStringLiteral("ComboGrundwasser") + n, 1);
    choose(QStringLiteral("ComboMaterialSchacht") + n, 1); // "Beton"
    choose(QStringLiteral("ComboVorfüllzeit") + n, 1);
    choose(QStringLiteral("ComboForm") + n, 0); // "Zylinder"
    for (const char *edit : {"EditSchachtDurchmesser", "EditSchachthöhe", "EditSchachtEinstauhöhe"})
        form()->findChild<QLineEdit *>(QString::fromUtf8(edit) + n)->clear();
    type(QStringLiteral("EditSchachtDurchmesser") + n, QStringLiteral("1000"));
    type(QStringLiteral("EditSchachthöhe") + n, QStringLiteral("1500"));
    if (text(QStringLiteral("EditSchachtEinstauhöhe") + n).isEmpty())
        type(QStringLiteral("EditSchachtEinstauhöhe") + n, QStringLiteral("1500"));
    choose(QStringLiteral("ComboKonus") + n, 1);
    choose(QStringLiteral("ComboAusgleichringe") + n, 1);
}

} // namespace WaterWindow
