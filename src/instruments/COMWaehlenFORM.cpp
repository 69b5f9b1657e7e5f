#include "instruments/COMWaehlenFORM.h"

#include "data/SettingsFile.h"
#include "platform/Messages.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ScreenFit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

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
    resize(std::max(sizeHint().width(), captionWidth(this)), sizeHint().height());
    connect(ButtonSpeichern, &QPushButton::clicked, this, &TCOMWaehlenFORM::ButtonSpeichernClick);
}

void TCOMWaehlenFORM::ButtonSpeichernClick()
{
    const int indexes[] = {ComboZNR->currentIndex(), ComboKTV01->currentIndex(), ComboKTV02->currentIndex(),
                           ComboPbox->currentIndex()};
    if (!SettingsFile::writeFixedPorts(indexes[0], indexes[1], indexes[2], indexes[3])) {
        // The lists keep their choice for this run; the user learns that it will not outlast it.
        MessageDlg(QStringLiteral("Die festen Schnittstellen konnten nicht gespeichert werden:\r\n") +
                       SettingsFile::path(),
                   MsgDlgType::Error, mbOK);
        return;
    }
    if (std::any_of(std::begin(indexes), std::end(indexes), [](int index) { return index > 0; }))
        ShowMessage(QStringLiteral("Feste Ports zugewiesen!"));
    close();
}
