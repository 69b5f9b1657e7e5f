#include "instruments/BTSettingsForm.h"

#include "data/SettingsFile.h"
#include "platform/Messages.h"
#include "platform/dialogs/NamedWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TBTSettingsForm *BTSettingsForm = nullptr;

const QString TBTSettingsForm::NoDeviceText = QStringLiteral("Kein Gerät vorhanden");

TBTSettingsForm::TBTSettingsForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BTSettingsForm"));
    setWindowTitle(QStringLiteral("Bluetooth Einstellungen"));
    auto *layout = new QVBoxLayout(this);
    Label1 = named<QLabel>(this, QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Gekoppeltes Gerät auswählen:"));
    layout->addWidget(Label1);
    ComboBox1 = namedCombo(this, QStringLiteral("ComboBox1"), {NoDeviceText}, 0);
    ComboBox1->setMinimumWidth(260);
    layout->addWidget(ComboBox1);
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("OK"));
    layout->addWidget(Button1);
    layout->addStretch();
    connect(Button1, &QPushButton::clicked, this, &TBTSettingsForm::Button1Click);
}

void TBTSettingsForm::Button1Click()
{
    if (!SettingsFile::writeBluetoothDevice(ComboBox1->currentIndex())) {
        // The choice holds for this run; the user learns that it will not outlast it.
        MessageDlg(QStringLiteral("Das Bluetooth-Gerät konnte nicht gespeichert werden:\r\n") + SettingsFile::path(),
                   MsgDlgType::Error, mbOK);
        return;
    }
    close();
}
