#include "instruments/SchnittstelleVentrikFORM.h"

#include "common/AppSettings.h"
#include "data/SettingsFile.h"
#include "platform/Messages.h"
#include "platform/dialogs/NamedWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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
    connect(Button1, &QPushButton::clicked, this, &TSchnittstelleVentrikFORM::Button1Click);
}

void TSchnittstelleVentrikFORM::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The name shown is a proposal: what the user types replaces it instead of being added to it.
    ComboBox1->setFocus();
    ComboBox1->lineEdit()->selectAll();
}

void TSchnittstelleVentrikFORM::Button1Click()
{
    const QString portName = ComboBox1->currentText();
    // The choice holds for this run even when the settings file cannot keep it; the user is told.
    if (!SettingsFile::writeAirCasePort(portName))
        MessageDlg(QStringLiteral("Die Schnittstelle konnte nicht in PeloDP.ini gespeichert werden."),
                   MsgDlgType::Error, mbOK);
    AppSettings.AirCaseComPort = portName;
    accept();
}
