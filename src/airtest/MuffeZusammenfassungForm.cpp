#include "airtest/MuffeZusammenfassungForm.h"

#include "airtest/MuffenListe.h"
#include "common/DebugLog.h"
#include "data/Databases.h"
#include "platform/Messages.h"
#include "platform/dialogs/NamedWidgets.h"
#include "testrun/RecordSaveSteps.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMuffeZusammenfassungForm *MuffeZusammenfassungForm = nullptr;

namespace {

QLineEdit *readOnly(QWidget *parent, const char *name)
{
    auto *edit = named<QLineEdit>(parent, QString::fromUtf8(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TMuffeZusammenfassungForm::TMuffeZusammenfassungForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MuffeZusammenfassungForm"));
    setWindowTitle(QStringLiteral("Zusammenfassung geprüfte Muffe"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    if (!MuffeZusammenfassungForm)
        MuffeZusammenfassungForm = this;

    EditStartdruck = readOnly(this, "EditStartdruck");
    EditEnddruck = readOnly(this, "EditEnddruck");
    EditBeruhigungszeitIST = readOnly(this, "EditBeruhigungszeitIST");
    EditPrüfzeitIST = readOnly(this, "EditPrüfzeitIST");
    EditDruckabfallIST = readOnly(this, "EditDruckabfallIST");
    LabelPrüfergebnis = named<QLabel>(this, QStringLiteral("LabelPrüfergebnis"));
    ButtonMuffeerfassen = named<QPushButton>(this, QStringLiteral("ButtonMuffeerfassen"));
    ButtonMuffeerfassen->setText(QStringLiteral("Nächste Muffe"));
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Beenden"));
    for (QPushButton *button : {ButtonMuffeerfassen, Button1})
        button->setAutoDefault(false);

    auto *title = new QLabel(QStringLiteral("Prüfdaten Muffe nach Messung"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Startdruck (mbar):"), EditStartdruck);
    form->addRow(QStringLiteral("Enddruck (mbar):"), EditEnddruck);
    form->addRow(QStringLiteral("Beruhigungszeit (min):"), EditBeruhigungszeitIST);
    form->addRow(QStringLiteral("Prüfzeit (min):"), EditPrüfzeitIST);
    form->addRow(QStringLiteral("Druckabfall (mbar):"), EditDruckabfallIST);
    form->addRow(QStringLiteral("Prüfergebnis:"), LabelPrüfergebnis);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonMuffeerfassen);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ButtonMuffeerfassen, &QPushButton::clicked, this, &TMuffeZusammenfassungForm::ButtonMuffeerfassenClick);
    connect(Button1, &QPushButton::clicked, this, &TMuffeZusammenfassungForm::Button1Click);
}

void TMuffeZusammenfassungForm::applyView(const RunView &view)
{
    applyWindowTexts(this, view);
}

bool TMuffeZusammenfassungForm::store()
{
    QString error;
    const MuffenSerie::MuffeEingabe joint = hooks.eingabe ? hooks.eingabe() : MuffenSerie::MuffeEingabe{};
    if (MuffenSerie::storeJoint(Databases.SQLConnection1.database(), hooks.key ? hooks.key() : QString(), joint,
                                &error))
        return true;
    DebugLog::add(QStringLiteral("Muffe nicht gespeichert.........: ") + error);
    MessageDlg(RecordSaveSteps::RecordWriteFailed, MsgDlgType::Error, mbOK);
    return false;
}

void TMuffeZusammenfassungForm::ButtonMuffeerfassenClick()
{
    if (!store())
        return;
    if (hooks.nextJoint)
        hooks.nextJoint();
    accept();
}

void TMuffeZusammenfassungForm::Button1Click()
{
    if (!store())
        return;
    if (hooks.endSeries)
        hooks.endSeries();
    accept();
}
