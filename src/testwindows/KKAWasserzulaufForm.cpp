#include "testwindows/KKAWasserzulaufForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TKKAWasserzulaufForm *KKAWasserzulaufForm = nullptr;

TKKAWasserzulaufForm::TKKAWasserzulaufForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KKAWasserzulaufForm"));
    setWindowTitle(QStringLiteral("Wasserzulauf"));
    auto *layout = new QVBoxLayout(this);
    LabelMessungStatus = named<QLabel>(this, QStringLiteral("LabelMessungStatus"));
    LabelMessungStatus->setAlignment(Qt::AlignCenter);
    LabelMessungStatus->setWordWrap(true);
    LabelMessungStatus->setText(
        QStringLiteral("Es wurde ein Wasserzulauf festgestellt. Dies ist nicht Regelkonform. Bitte bestimmen Sie das "
                       "Ergebnis der Prüfung selbst:"));
    layout->addWidget(LabelMessungStatus);
    auto *buttons = new QHBoxLayout;
    ButtonMessungGO = named<QPushButton>(this, QStringLiteral("ButtonMessungGO"));
    ButtonMessungGO->setText(QStringLiteral("Prüfung bestanden"));
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Prüfung nicht bestanden"));
    buttons->addWidget(ButtonMessungGO);
    buttons->addWidget(Button1);
    layout->addLayout(buttons);
    connect(ButtonMessungGO, &QPushButton::clicked, this, &TKKAWasserzulaufForm::ButtonMessungGOClick);
    connect(Button1, &QPushButton::clicked, this, &TKKAWasserzulaufForm::Button1Click);
}

void TKKAWasserzulaufForm::choose(bool passed)
{
    if (verdict)
        verdict(passed);
    accept();
}
