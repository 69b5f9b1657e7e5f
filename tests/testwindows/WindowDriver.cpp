#include "WindowDriver.h"

#include "common/AppSettings.h"
#include "data/IniFile.h"
#include "data/SettingsFile.h"
#include "data/SettingsKeys.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace WindowDriver {

QString text(QWidget *window, const QString &name)
{
    QWidget *w = window->findChild<QWidget *>(name);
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

void click(QWidget *window, const QString &name)
{
    auto *button = window->findChild<QPushButton *>(name);
    Q_ASSERT(button);
    button->click();
}

void choose(QWidget *window, const QString &combo, int index)
{
    auto *list = window->findChild<QComboBox *>(combo);
    Q_ASSERT(list);
    list->setCurrentIndex(index);
}

void type(QWidget *window, const QString &name, const QString &keys)
{
    QWidget *w = window->findChild<QWidget *>(name);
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

} // namespace WindowDriver
