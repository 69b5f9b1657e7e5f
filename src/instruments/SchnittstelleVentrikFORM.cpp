#include "instruments/SchnittstelleVentrikFORM.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSchnittstelleVentrikFORM *SchnittstelleVentrikFORM = nullptr;

TSchnittstelleVentrikFORM::TSchnittstelleVentrikFORM(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SchnittstelleVentrikFORM"));
    setWindowTitle(QStringLiteral("Schnittstelle"));
    auto *layout = new QVBoxLayout(this);
    Label1 = named<QLabel>(this, QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Bitte geben Sie die Schnittstelle ein:"));
    layout->addWidget(Label1);
    ComboBox1 = named<QComboBox>(this, QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    for (int n = 1; n <= 20; ++n)
        ComboBox1->addItem(QStringLiteral("COM%1").arg(n));
    ComboBox1->setCurrentIndex(0);
    layout->addWidget(ComboBox1);
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("OK"));
    layout->addWidget(Button1);
    layout->addStretch();
}
