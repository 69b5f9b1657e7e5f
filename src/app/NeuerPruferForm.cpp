#include "app/NeuerPruferForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNeuerPruferForm *NeuerPruferForm = nullptr;

TNeuerPruferForm::TNeuerPruferForm(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("NeuerPruferForm"));
    setWindowTitle(QStringLiteral("Neuen Prüfer anlegen"));
    auto *layout = new QVBoxLayout(this);
    LabeledEdit5 = named<QLineEdit>(this, QStringLiteral("LabeledEdit5"));
    auto *form = new QFormLayout;
    layout->addLayout(form);
    form->addRow(QStringLiteral("Prüfer Name:"), LabeledEdit5);
    ComboBox1 = named<QComboBox>(this, QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Sachkundiger"), QStringLiteral("Fachkundiger"),
                         QStringLiteral("Sachverständiger"), QStringLiteral("Sachverständigenstelle")});
    ComboBox1->setCurrentIndex(0);
    form->addRow(QStringLiteral("Art:"), ComboBox1);
    Button10 = named<QPushButton>(this, QStringLiteral("Button10"));
    Button10->setText(QStringLiteral("Anlegen"));
    layout->addWidget(Button10);
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Abbrechen"));
    layout->addWidget(Button1);
    layout->addStretch();
}
