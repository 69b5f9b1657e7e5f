#include "platform/dialogs/FormBinder.h"
#include "platform/dialogs/ModalOpener.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST(ModalOpener, HookReceivesTheWindow)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("TestDialog"));
    QString opened;
    setModalHook([&](QDialog *d) {
        opened = d->objectName();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ShowModal(&dialog), int(QDialog::Accepted));
    setModalHook({});
    EXPECT_EQ(opened, QStringLiteral("TestDialog"));
}

TEST(FormBinder, RoundTripsControlsByNameAndAppliesOnlyChanges)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("EditPrüfoberfläche"));
    edit->setText(QStringLiteral("1,5"));
    auto *combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("ComboForm"));
    combo->addItems({QStringLiteral("rund"), QStringLiteral("eckig")});
    int comboSignals = 0;
    QObject::connect(combo, &QComboBox::currentIndexChanged, [&] { ++comboSignals; });

    FormState state;
    FormBinder::read(&window, state);
    EXPECT_EQ(state.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("1,5"));
    EXPECT_EQ(state.items(QStringLiteral("ComboForm")).size(), 2);
    EXPECT_EQ(state.itemIndex(QStringLiteral("ComboForm")), 0);
    EXPECT_TRUE(state.takeChanged().isEmpty());

    state.setItemIndex(QStringLiteral("ComboForm"), 1);
    state.setEnabled(QStringLiteral("EditPrüfoberfläche"), false);
    EXPECT_EQ(state.itemText(QStringLiteral("ComboForm")), QStringLiteral("eckig"));
    FormBinder::apply(&window, state);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(comboSignals, 0);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->text(), QStringLiteral("1,5"));

    state.setItemIndex(QStringLiteral("ComboForm"), 5); // out of range: nothing chosen
    FormBinder::apply(&window, state);
    EXPECT_EQ(combo->currentIndex(), -1);
}
