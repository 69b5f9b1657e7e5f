#include "platform/dialogs/TouchKeyboard.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QPushButton *key(TTouchKeyboard &keyboard, const QString &caption)
{
    for (QPushButton *button : keyboard.findChildren<QPushButton *>()) {
        if (button->text() == caption)
            return button;
    }
    ADD_FAILURE() << "no key " << caption.toStdString();
    return nullptr;
}

struct Window {
    QWidget widget;
    QLabel *title = new QLabel(QStringLiteral("Titel"), &widget);
    QLineEdit *edit = new QLineEdit(&widget);
    QComboBox *list = new QComboBox(&widget);
    TTouchKeyboard *keyboard = new TTouchKeyboard(&widget);
    Window()
    {
        auto *layout = new QVBoxLayout(&widget);
        for (QWidget *w : std::initializer_list<QWidget *>{title, edit, list, keyboard})
            layout->addWidget(w);
        keyboard->showOnDoubleClick(edit);
        keyboard->hideOnClick(title);
        keyboard->hideOnFocus(list);
        widget.show();
        QApplication::setActiveWindow(&widget);
        edit->setFocus();
    }
};

} // namespace

TEST(TouchKeyboardTest, KeysTypeIntoTheFocusedFieldWithoutTakingTheFocus)
{
    Window w;
    w.keyboard->show();
    ASSERT_EQ(QApplication::focusWidget(), w.edit);
    key(*w.keyboard, QStringLiteral("⇧"))->click();
    for (const char *caption : {"M", "ü", "l", "l", "e", "r", "⌫", "r"})
        key(*w.keyboard, QString::fromUtf8(caption))->click();
    EXPECT_EQ(w.edit->text(), QStringLiteral("Müller")) << "shift lasts for one letter";
    EXPECT_EQ(QApplication::focusWidget(), w.edit);
}

TEST(TouchKeyboardTest, TheTriggersActOnlyWhileTheGateIsOpen)
{
    Window w;
    bool tablet = false;
    w.keyboard->setGate([&] { return tablet; });
    EXPECT_TRUE(w.keyboard->isHidden()) << "hidden at first";
    QTest::mouseDClick(w.edit, Qt::LeftButton);
    EXPECT_TRUE(w.keyboard->isHidden()) << "not on a desktop";

    tablet = true;
    QTest::mouseDClick(w.edit, Qt::LeftButton);
    EXPECT_FALSE(w.keyboard->isHidden());
    QTest::mouseClick(w.title, Qt::LeftButton);
    EXPECT_TRUE(w.keyboard->isHidden());

    QTest::mouseDClick(w.edit, Qt::LeftButton);
    w.list->setFocus();
    EXPECT_TRUE(w.keyboard->isHidden()) << "entering a list hides it";
}
