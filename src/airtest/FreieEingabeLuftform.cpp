#include "airtest/FreieEingabeLuftform.h"

#include "airtest/LuftFreieEingabe.h"
#include "common/ArchiveState.h"
#include "common/TextForms.h"
#include "platform/dialogs/FormBinder.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/TouchKeyboard.h"
#include "testwindows/MeasureFields.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

TFreieEingabeLuftform *FreieEingabeLuftform = nullptr;

namespace {

QTimeEdit *zeitfeld(QWidget *parent, const QString &name)
{
    auto *edit = named<QTimeEdit>(parent, name);
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}

QLineEdit *druckfeld(QWidget *parent, const QString &name)
{
    auto *edit = named<QLineEdit>(parent, name);
    // Six digits stay within the pressures a stored record may hold.
    acceptWholeMeasure(edit);
    return edit;
}

} // namespace

TFreieEingabeLuftform::TFreieEingabeLuftform(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FreieEingabeLuftform"));
    setWindowTitle(LuftFreieEingabe::titelEntwurf());
    if (!FreieEingabeLuftform)
        FreieEingabeLuftform = this;

    Label14 = named<QLabel>(this, QStringLiteral("Label14"));
    QFont titelSchrift = Label14->font();
    titelSchrift.setBold(true);
    Label14->setFont(titelSchrift);
    EditPrüfdruck = druckfeld(this, QStringLiteral("EditPrüfdruck"));
    EditZulDruckabfall = druckfeld(this, QStringLiteral("EditZulDruckabfall"));
    EditPrüfzeit = zeitfeld(this, QStringLiteral("EditPrüfzeit"));
    EditBeruhigungszeit = zeitfeld(this, QStringLiteral("EditBeruhigungszeit"));
    Button3 = named<QPushButton>(this, QStringLiteral("Button3"));
    Button3->setText(QStringLiteral("Weiter"));
    Button3->setAutoDefault(false);
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Abbrechen"));
    Button1->setAutoDefault(false);

    FormState design = LuftFreieEingabe::anfangszustand();
    FormBinder::applyAll(this, design);
    EditPrüfzeit->setTime(QTime(0, 0));
    EditBeruhigungszeit->setTime(QTime(0, 0));

    auto *felder = new QFormLayout;
    felder->addRow(QStringLiteral("Prüfdruck (mbar):"), EditPrüfdruck);
    felder->addRow(QStringLiteral("zul. Druckabfall (mbar):"), EditZulDruckabfall);
    felder->addRow(QStringLiteral("Prüfzeit (hh:mm:ss):"), EditPrüfzeit);
    felder->addRow(QStringLiteral("Beruhigungszeit (hh:mm:ss):"), EditBeruhigungszeit);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Button1);
    knoepfe->addStretch();
    knoepfe->addWidget(Button3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label14);
    layout->addLayout(felder);
    layout->addLayout(knoepfe);
    TouchKeyboard1 = TTouchKeyboard::forTablets(this, TTouchKeyboard::Layout::Numeric);
    TouchKeyboard1->showOnDoubleClick(EditPrüfdruck);
    TouchKeyboard1->showOnDoubleClick(EditZulDruckabfall);
    TouchKeyboard1->hideOnClick(this); // the title and the background
    layout->addWidget(TouchKeyboard1);

    connect(Button3, &QPushButton::clicked, this, &TFreieEingabeLuftform::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TFreieEingabeLuftform::Button1Click);
}

TFreieEingabeLuftform::~TFreieEingabeLuftform()
{
    if (FreieEingabeLuftform == this)
        FreieEingabeLuftform = nullptr;
}

FormState TFreieEingabeLuftform::eingaben()
{
    FormState state;
    FormBinder::read(
        this, state,
        {QStringLiteral("Label14"), QStringLiteral("EditPrüfdruck"), QStringLiteral("EditZulDruckabfall")});
    FormState::Control zeit;
    zeit.text = TextForms::formatTime(EditPrüfzeit->time());
    state.load(QStringLiteral("EditPrüfzeit"), zeit);
    zeit.text = TextForms::formatTime(EditBeruhigungszeit->time());
    state.load(QStringLiteral("EditBeruhigungszeit"), zeit);
    return state;
}

void TFreieEingabeLuftform::anwenden(FormState &dialog)
{
    // The binder knows no time fields: their times are set here, their states by the binder.
    for (QTimeEdit *edit : {EditPrüfzeit, EditBeruhigungszeit})
        edit->setTime(TextForms::parseTime(dialog.text(edit->objectName())));
    FormBinder::apply(this, dialog);
}

FormState TFreieEingabeLuftform::luftLesen() const
{
    if (!m_luftFenster)
        return Luft;
    FormState luft;
    FormBinder::read(m_luftFenster, luft);
    return luft;
}

void TFreieEingabeLuftform::schachtFormZeigen()
{
    FormState dialog = eingaben();
    LuftFreieEingabe::schachtForm(dialog, luftLesen());
    anwenden(dialog);
    setWindowTitle(LuftFreieEingabe::titelSchacht());
}

void TFreieEingabeLuftform::zurSonderpruefung()
{
    FormState dialog = eingaben();
    LuftFreieEingabe::sonderpruefungsForm(dialog);
    anwenden(dialog);
    setWindowTitle(LuftFreieEingabe::titelSonderpruefung());
}

void TFreieEingabeLuftform::showEvent(QShowEvent *event)
{
    FormState dialog = eingaben();
    LuftFreieEingabe::FormShow(dialog, ArchiveEdit.ArchiveEditAir);
    anwenden(dialog);
    QDialog::showEvent(event);
}

void TFreieEingabeLuftform::Button3Click()
{
    TouchKeyboard1->hide();
    FormState luft = luftLesen();
    if (!LuftFreieEingabe::Uebernehmen(eingaben(), luft))
        return;
    if (m_luftFenster)
        FormBinder::apply(m_luftFenster, luft);
    else
        Luft = luft;
    zurSonderpruefung();
    accept();
}

void TFreieEingabeLuftform::Button1Click()
{
    reject();
}

void TFreieEingabeLuftform::reject()
{
    zurSonderpruefung();
    QDialog::reject();
}
