#include "instruments/BTSettingsForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TBTSettingsForm *BTSettingsForm = nullptr;

TBTSettingsForm::TBTSettingsForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BTSettingsForm"));
    setWindowTitle(QStringLiteral("Bluetooth Einstellungen"));
    auto *layout = new QVBoxLayout(this);
    ComboBox1 = named<QComboBox>(this, QStringLiteral("ComboBox1"));
    auto *form = new QFormLayout;
    layout->addLayout(form);
    form->addRow(QStringLiteral("Gerät:"), ComboBox1);
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Speichern"));
    layout->addWidget(Button1);
    layout->addStretch();
}
