#include "instruments/COMWaehlenFORM.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TCOMWaehlenFORM *COMWaehlenFORM = nullptr;

TCOMWaehlenFORM::TCOMWaehlenFORM(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("COMWaehlenFORM"));
    setWindowTitle(QStringLiteral("Feste Schnittstellen wählen"));
    auto *layout = new QVBoxLayout(this);
    LabelUeberschrift = named<QLabel>(this, QStringLiteral("LabelUeberschrift"));
    LabelUeberschrift->setText(QStringLiteral("Serielle Datenübertragung"));
    layout->addWidget(LabelUeberschrift);
    ComboZNR = named<QComboBox>(this, QStringLiteral("ComboZNR"));
    QStringList ports{QString()};
    for (int n = 1; n <= 20; ++n)
        ports.append(QStringLiteral("COM%1").arg(n));
    ComboZNR->addItems(ports);
    ComboZNR->setCurrentIndex(0);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    form->addRow(QStringLiteral("ZNR:"), ComboZNR);
    ComboKTV01 = named<QComboBox>(this, QStringLiteral("ComboKTV01"));
    ComboKTV01->addItems(ports);
    ComboKTV01->setCurrentIndex(0);
    form->addRow(QStringLiteral("KTV01:"), ComboKTV01);
    ComboKTV02 = named<QComboBox>(this, QStringLiteral("ComboKTV02"));
    ComboKTV02->addItems(ports);
    ComboKTV02->setCurrentIndex(0);
    form->addRow(QStringLiteral("KTV02:"), ComboKTV02);
    ComboPbox = named<QComboBox>(this, QStringLiteral("ComboPbox"));
    ComboPbox->addItems(ports);
    ComboPbox->setCurrentIndex(0);
    form->addRow(QStringLiteral("PeloBOX:"), ComboPbox);
    ButtonSpeichern = named<QPushButton>(this, QStringLiteral("ButtonSpeichern"));
    ButtonSpeichern->setText(QStringLiteral("Speichern"));
    layout->addWidget(ButtonSpeichern);
    layout->addStretch();
}
