#include "KKAWindowFixture.h"

#include "testwindows/KleinklaeranlagenForm.h"

#include "app/SettingsFile.h"
#include "app/SettingsKeys.h"
#include "common/AppSettings.h"
#include "data/IniFile.h"

#include <QDir>
#include <QTest>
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
    QWidget *w = widget(name);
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

void writeSettings(const QString &folder)
{
    AppSettings.SettingsFolder = folder;
    QDir().mkpath(folder);
    IniFile ini = SettingsFile::open();
    ASSERT_TRUE(SettingsKeys::writeFirstStartValues(ini));
    ASSERT_TRUE(SettingsFile::writeReportNumber(QStringLiteral("17")));
    AppSettings.ReportNumber = QStringLiteral("17");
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
