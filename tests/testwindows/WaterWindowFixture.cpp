#include "WaterWindowFixture.h"

#include "testwindows/WasserPrufungHauptForm.h"

#include <QTest>

namespace WaterWindow {

TWasserPrufungHauptForm *form()
{
    return WasserPrufungHauptForm;
}

QString text(const QString &name)
{
    QWidget *w = form()->findChild<QWidget *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QPushButton *>(w))
        return button->text();
    return QStringLiteral("<missing %1>").arg(name);
}

void click(const QString &name)
{
    auto *button = form()->findChild<QPushButton *>(name);
    Q_ASSERT(button);
    button->click();
}

void choose(const QString &combo, int index)
{
    auto *list = form()->findChild<QComboBox *>(combo);
    Q_ASSERT(list);
    list->setCurrentIndex(index);
}

void type(const QString &name, const QString &keys)
{
    QWidget *w = form()->findChild<QWidget *>(name);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        w = combo->lineEdit();
    Q_ASSERT(w);
    QTest::keyClicks(w, keys);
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
