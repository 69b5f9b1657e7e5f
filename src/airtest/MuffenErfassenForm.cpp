#include "airtest/MuffenErfassenForm.h"

#include "airtest/MuffenListe.h"
#include "common/AirRun.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/TouchKeyboard.h"
#include "reports/StoredRecordCheck.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

TMuffenErfassenForm *MuffenErfassenForm = nullptr;

TMuffenErfassenForm::TMuffenErfassenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MuffenErfassenForm"));
    setWindowTitle(QStringLiteral("Muffen Prüfen"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    if (!MuffenErfassenForm)
        MuffenErfassenForm = this;

    EditMuffeNummer = named<QLineEdit>(this, QStringLiteral("EditMuffeNummer"));
    EditMuffeNummer->setReadOnly(true);
    ComboFließrichtung =
        namedCombo(this, QStringLiteral("ComboFließrichtung"), {QStringLiteral("In"), QStringLiteral("Gegen")}, 0);
    EditMeter = named<QLineEdit>(this, QStringLiteral("EditMeter"));
    EditMeter->setText(QStringLiteral("0,00"));
    EditMeter->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), EditMeter));
    // As long as the joint protocol's cell holds it.
    EditMeter->setMaxLength(JointPositionLength);
    EditMuffeBezeichnung = named<QLineEdit>(this, QStringLiteral("EditMuffeBezeichnung"));
    EditMuffeBezeichnung->setReadOnly(true);
    StringGrid1 = named<QTableWidget>(this, QStringLiteral("StringGrid1"));
    prepareJointList(StringGrid1);
    ButtonMuffeerfassen = named<QPushButton>(this, QStringLiteral("ButtonMuffeerfassen"));
    ButtonMuffeerfassen->setText(QStringLiteral("Muffe erfassen"));
    ButtonAbbrechen = named<QPushButton>(this, QStringLiteral("ButtonAbbrechen"));
    ButtonAbbrechen->setText(QStringLiteral("Abbrechen"));
    for (QPushButton *button : {ButtonMuffeerfassen, ButtonAbbrechen})
        button->setAutoDefault(false);
    TouchKeyboard1 = TTouchKeyboard::forTablets(this, TTouchKeyboard::Layout::Numeric);
    TouchKeyboard1->showOnDoubleClick(EditMeter);
    TouchKeyboard1->showOnDoubleClick(EditMuffeBezeichnung);
    TouchKeyboard1->hideOnClick(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Muffe Nr:"), EditMuffeNummer);
    form->addRow(QStringLiteral("Fließrichtung:"), ComboFließrichtung);
    form->addRow(QStringLiteral("Muffe bei (m):"), EditMeter);
    form->addRow(QStringLiteral("Muffe Bezeichnung:"), EditMuffeBezeichnung);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonMuffeerfassen);
    buttons->addWidget(ButtonAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons);
    layout->addWidget(TouchKeyboard1);

    connect(ButtonMuffeerfassen, &QPushButton::clicked, this, &TMuffenErfassenForm::ButtonMuffeerfassenClick);
    connect(ButtonAbbrechen, &QPushButton::clicked, this, &TMuffenErfassenForm::ButtonAbbrechenClick);
    connect(ComboFließrichtung, &QComboBox::activated, TouchKeyboard1, &QWidget::hide);
}

void TMuffenErfassenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TMuffenErfassenForm::FormShow()
{
    EditMuffeNummer->setText(QString::number(AirRun.JointNumber));
    // Every joint of a series keeps the flow direction chosen for the first.
    ComboFließrichtung->setEnabled(AirRun.JointNumber <= 1);
    if (hooks.readingInBlack)
        hooks.readingInBlack();
}

void TMuffenErfassenForm::StringGridFüllen()
{
    fillJointList(StringGrid1, hooks.key ? hooks.key() : QString());
}

MuffenSerie::MuffeEingabe TMuffenErfassenForm::eingabe() const
{
    return {EditMeter->text(), ComboFließrichtung->currentIndex(), EditMuffeBezeichnung->text()};
}

void TMuffenErfassenForm::ButtonMuffeerfassenClick()
{
    TouchKeyboard1->hide();
    if (hooks.startJoint)
        hooks.startJoint();
    accept();
}

void TMuffenErfassenForm::ButtonAbbrechenClick()
{
    TouchKeyboard1->hide();
    if (AirRun.JointNumber <= 1) {
        if (hooks.closeAirWindow)
            hooks.closeAirWindow();
    } else if (hooks.showResultPage) {
        hooks.showResultPage();
    }
    reject();
}
