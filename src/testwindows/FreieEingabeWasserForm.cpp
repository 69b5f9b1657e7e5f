/*
 * Collects five free entries for a special water test and transfers them to the water window.
 * "Weiter" packs the entries into a FormState and passes it to
 * WasserSonderpruefung::FreieEingabeUebernehmen, along with a second state that holds the target
 * window's controls. That function changes only this copy, so a refusal leaves the window
 * untouched; on success the copy is applied to the window or, if none was set, kept in
 * `Uebernommen`. setWasserFenster therefore has to be called before "Weiter" if the values are to
 * reach a window.
 */
#include "testwindows/FreieEingabeWasserForm.h"

#include "common/TextForms.h"
#include "platform/dialogs/FormBinder.h"
#include "standards/WasserFormular.h"
#include "standards/WasserSonderpruefung.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

TFreieEingabeWasserForm *FreieEingabeWasserForm = nullptr;

namespace {

QTimeEdit *zeitfeld(const QString &name, QWidget *parent)
{
    // A QTimeEdit holds a time of day, so the field takes 00:00:00 to 23:59:59 and no duration of
    // 24 hours or more.
    auto *edit = new QTimeEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}

QLineEdit *textfeld(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Formats through TextForms, the counterpart of the parseTime used for the starting values, so the
// text does not depend on the widget's display format.
QString zeitText(const QTimeEdit *edit)
{
    return TextForms::formatTime(edit->time());
}

} // namespace

TFreieEingabeWasserForm::TFreieEingabeWasserForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FreieEingabeWasserForm"));
    setWindowTitle(QStringLiteral("Sonderprüfung"));
    if (!FreieEingabeWasserForm)
        FreieEingabeWasserForm = this;

    EditBenetzteFläche = textfeld(QStringLiteral("EditBenetzteFläche"), this);
    // A placeholder is only painted. While nothing is typed, text() returns an empty string and
    // eingaben() passes that on, not "0,0".
    EditBenetzteFläche->setPlaceholderText(QStringLiteral("0,0"));
    EditZulWasserverlust = textfeld(QStringLiteral("EditZulWasserverlust"), this);
    EditPrüfzeit = zeitfeld(QStringLiteral("EditPrüfzeit"), this);
    EditBeruhigungszeit = zeitfeld(QStringLiteral("EditBeruhigungszeit"), this);
    EditMessoberfläche = textfeld(QStringLiteral("EditMessoberfläche"), this);
    EditMessoberfläche->setPlaceholderText(QStringLiteral("0,0"));
    Button3 = new QPushButton(QStringLiteral("Weiter"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);

    // Only the allowed loss and the two times get starting values from the logic's state; both
    // area fields start empty.
    const FormState design = freieEingabeAnfangszustand();
    EditZulWasserverlust->setText(design.text(QStringLiteral("EditZulWasserverlust")));
    EditPrüfzeit->setTime(TextForms::parseTime(design.text(QStringLiteral("EditPrüfzeit"))));
    EditBeruhigungszeit->setTime(TextForms::parseTime(design.text(QStringLiteral("EditBeruhigungszeit"))));

    auto *felder = new QFormLayout;
    felder->addRow(QStringLiteral("Benetze Fläche (m²)"), EditBenetzteFläche);
    felder->addRow(QStringLiteral("zul. Wasserverlust (l/m²)"), EditZulWasserverlust);
    felder->addRow(QStringLiteral("Prüfzeit (hh:mm:ss):"), EditPrüfzeit);
    felder->addRow(QStringLiteral("Beruhigungszeit (hh:mm:ss):"), EditBeruhigungszeit);
    felder->addRow(QStringLiteral("Messoberfläche (m²):"), EditMessoberfläche);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Button1);
    knoepfe->addStretch();
    knoepfe->addWidget(Button3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(felder);
    layout->addLayout(knoepfe);

    connect(Button3, &QPushButton::clicked, this, &TFreieEingabeWasserForm::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TFreieEingabeWasserForm::Button1Click);
}

TFreieEingabeWasserForm::~TFreieEingabeWasserForm()
{
    if (FreieEingabeWasserForm == this)
        FreieEingabeWasserForm = nullptr;
}

FormState TFreieEingabeWasserForm::eingaben() const
{
    // The keys are the widgets' object names, the same ones the constructor sets. Renaming a field
    // means changing both places, and also the rules that look the entry up.
    FormState state;
    state.setText(QStringLiteral("EditBenetzteFläche"), EditBenetzteFläche->text());
    state.setText(QStringLiteral("EditZulWasserverlust"), EditZulWasserverlust->text());
    state.setText(QStringLiteral("EditPrüfzeit"), zeitText(EditPrüfzeit));
    state.setText(QStringLiteral("EditBeruhigungszeit"), zeitText(EditBeruhigungszeit));
    state.setText(QStringLiteral("EditMessoberfläche"), EditMessoberfläche->text());
    return state;
}

void TFreieEingabeWasserForm::Button3Click()
{
    // A press that arrives while the dialog is not shown, for instance by a direct call, counts as
    // a cancel and takes nothing over.
    if (!isVisible()) {
        reject();
        return;
    }
    // Starts empty and is filled from the water window if there is one, so the rules see its
    // present controls and can change them in place.
    FormState wasser;
    if (m_wasserFenster)
        FormBinder::read(m_wasserFenster, wasser);
    // On refusal `wasser` is simply dropped and the dialog stays open with its entries.
    if (!WasserSonderpruefung::FreieEingabeUebernehmen(eingaben(), wasser))
        return;
    // The target is written before accept(), so whoever waits for the dialog to finish finds the
    // values in place.
    if (m_wasserFenster)
        FormBinder::apply(m_wasserFenster, wasser);
    else
        Uebernommen = wasser;
    accept();
}

void TFreieEingabeWasserForm::Button1Click()
{
    reject();
}
