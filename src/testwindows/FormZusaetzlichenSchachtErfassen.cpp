#include "testwindows/FormZusaetzlichenSchachtErfassen.h"

#include "platform/dialogs/FormBinder.h"
#include "testwindows/FormZusatzlicherSchacht_Zusammenfassung.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QLineEdit *feld(const QString &name, QWidget *parent, bool nurZiffern)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (nurZiffern)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    else
        edit->setReadOnly(true);
    return edit;
}

QComboBox *auswahl(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

QGroupBox *gruppe(const QString &titel, QWidget *parent, const QList<QPair<QString, QWidget *>> &zeilen)
{
    auto *box = new QGroupBox(titel, parent);
    auto *layout = new QFormLayout(box);
    for (const auto &[beschriftung, widget] : zeilen)
        layout->addRow(beschriftung, widget);
    return box;
}

} // namespace

TFormZusaetzlichenSchachtErfassen::TFormZusaetzlichenSchachtErfassen(
    TFormZusatzlicherSchacht_Zusammenfassung *zusammenfassung)
    : QDialog(zusammenfassung, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_zusammenfassung(zusammenfassung)
{
    setObjectName(QStringLiteral("FormZusaetzlichenSchachtErfassen"));
    setWindowTitle(QStringLiteral("Zusätzlichen Schacht erfassen"));

    EditBezeichnung = feld(QStringLiteral("EditBezeichnung"), this, false);
    EditBezeichnung->setReadOnly(false);
    ComboForm = auswahl(QStringLiteral("ComboForm"), this);
    LabelSchachtDurchmesser = new QLabel(this);
    LabelSchachtDurchmesser->setObjectName(QStringLiteral("LabelSchachtDurchmesser"));
    EditSchachtDurchmesser = feld(QStringLiteral("EditSchachtDurchmesser"), this, true);
    EditSchachtBreite = feld(QStringLiteral("EditSchachtBreite"), this, true);
    EditSchachthöhe = feld(QStringLiteral("EditSchachthöhe"), this, true);
    EditSchachtEinstauhöhe = feld(QStringLiteral("EditSchachtEinstauhöhe"), this, true);
    ComboKonus = auswahl(QStringLiteral("ComboKonus"), this);
    EditKonusOben = feld(QStringLiteral("EditKonusOben"), this, true);
    EditKonusUnten = feld(QStringLiteral("EditKonusUnten"), this, true);
    EditKonusHöhe = feld(QStringLiteral("EditKonusHöhe"), this, true);
    ComboAusgleichringe = auswahl(QStringLiteral("ComboAusgleichringe"), this);
    EditAusgleichringeDurchmesser = feld(QStringLiteral("EditAusgleichringeDurchmesser"), this, true);
    EditAusgleichringeHöhe = feld(QStringLiteral("EditAusgleichringeHöhe"), this, true);
    EditGrundfläche = feld(QStringLiteral("EditGrundfläche"), this, false);
    EditMantelflächeSchacht = feld(QStringLiteral("EditMantelflächeSchacht"), this, false);
    EditMantelflächeKonus = feld(QStringLiteral("EditMantelflächeKonus"), this, false);
    EditMantelflächeAusgleichringe = feld(QStringLiteral("EditMantelflächeAusgleichringe"), this, false);
    EditGesamtfläche = feld(QStringLiteral("EditGesamtfläche"), this, false);
    EditPrüfoberfläche = feld(QStringLiteral("EditPrüfoberfläche"), this, false);
    scGPCharGlyphButton1 = new QPushButton(QStringLiteral("Abbrechen"), this);
    scGPCharGlyphButton1->setObjectName(QStringLiteral("scGPCharGlyphButton1"));
    scGPCharGlyphButton1->setAutoDefault(false);
    scGPCharGlyphButton2 = new QPushButton(QStringLiteral("Schacht anlegen"), this);
    scGPCharGlyphButton2->setObjectName(QStringLiteral("scGPCharGlyphButton2"));
    scGPCharGlyphButton2->setAutoDefault(false);

    auto *schacht = new QGroupBox(QStringLiteral("Schacht"), this);
    auto *schachtLayout = new QFormLayout(schacht);
    schachtLayout->addRow(QStringLiteral("Form:"), ComboForm);
    schachtLayout->addRow(LabelSchachtDurchmesser, EditSchachtDurchmesser);
    schachtLayout->addRow(QStringLiteral("Breite (mm):"), EditSchachtBreite);
    schachtLayout->addRow(QStringLiteral("Schachthöhe (mm):"), EditSchachthöhe);
    schachtLayout->addRow(QStringLiteral("Einstauhöhe (mm):"), EditSchachtEinstauhöhe);
    auto *kopf = new QFormLayout;
    kopf->addRow(QStringLiteral("Bezeichnung:"), EditBezeichnung);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(scGPCharGlyphButton1);
    knoepfe->addStretch();
    knoepfe->addWidget(scGPCharGlyphButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Schacht erfassen"), this));
    layout->addLayout(kopf);
    layout->addWidget(schacht);
    layout->addWidget(gruppe(QStringLiteral("Konusaufbau"), this,
                             {{QStringLiteral("Mit Konus:"), ComboKonus},
                              {QStringLiteral("Durchm. oben (mm):"), EditKonusOben},
                              {QStringLiteral("Durchm. unten (mm):"), EditKonusUnten},
                              {QStringLiteral("Höhe (mm):"), EditKonusHöhe}}));
    layout->addWidget(gruppe(QStringLiteral("Ausgleichringe"), this,
                             {{QStringLiteral("Mit Ausgleichringen:"), ComboAusgleichringe},
                              {QStringLiteral("Durchmesser (mm):"), EditAusgleichringeDurchmesser},
                              {QStringLiteral("Höhe (mm):"), EditAusgleichringeHöhe}}));
    layout->addWidget(
        gruppe(QStringLiteral("Prüfdaten"), this,
               {{QStringLiteral("benetzte Grundfläche Schacht (m²):"), EditGrundfläche},
                {QStringLiteral("benetzte Mantelfläche Schacht (m²):"), EditMantelflächeSchacht},
                {QStringLiteral("benetzte Mantelfläche Konus (m²):"), EditMantelflächeKonus},
                {QStringLiteral("benetzte Mantelfläche Ausgleichringe (m²):"), EditMantelflächeAusgleichringe},
                {QStringLiteral("benetzte Gesamtfläche (m²):"), EditGesamtfläche},
                {QStringLiteral("Prüfoberfläche (m²):"), EditPrüfoberfläche}}));
    layout->addLayout(knoepfe);

    FormBinder::applyAll(this, TZusatzSchacht::anfangszustand());

    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (TZusatzSchacht::istEintrag(edit->objectName()))
            connect(edit, &QLineEdit::textChanged, this, &TFormZusaetzlichenSchachtErfassen::BerechnenWerte_1);
    }
    EditSchachthöhe->installEventFilter(this);
    connect(ComboForm, &QComboBox::activated, this, &TFormZusaetzlichenSchachtErfassen::ComboFormChange);
    connect(ComboKonus, &QComboBox::activated, this, &TFormZusaetzlichenSchachtErfassen::ComboKonusChange);
    connect(ComboAusgleichringe, &QComboBox::activated, this,
            &TFormZusaetzlichenSchachtErfassen::ComboAusgleichringeChange);
    connect(scGPCharGlyphButton1, &QPushButton::clicked, this,
            &TFormZusaetzlichenSchachtErfassen::scGPCharGlyphButton1Click);
    connect(scGPCharGlyphButton2, &QPushButton::clicked, this,
            &TFormZusaetzlichenSchachtErfassen::scGPCharGlyphButton2Click);
}

bool TFormZusaetzlichenSchachtErfassen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditSchachthöhe && event->type() == QEvent::KeyRelease)
        EditSchachthöheKeyUp();
    return QDialog::eventFilter(watched, event);
}

void TFormZusaetzlichenSchachtErfassen::laden(const TSchachtZeile &zeile)
{
    FormBinder::run(this, [&](FormState &state) { Logik.laden(state, zeile); });
}

void TFormZusaetzlichenSchachtErfassen::BerechnenWerte_1()
{
    FormBinder::run(this, [this](FormState &state) { Logik.BerechnenWerte_1(state); });
}

void TFormZusaetzlichenSchachtErfassen::ComboFormChange()
{
    FormBinder::run(this, [this](FormState &state) { Logik.ComboFormChange(state); });
}

void TFormZusaetzlichenSchachtErfassen::ComboKonusChange()
{
    FormBinder::run(this, [this](FormState &state) { Logik.ComboKonusChange(state); });
}

void TFormZusaetzlichenSchachtErfassen::ComboAusgleichringeChange()
{
    FormBinder::run(this, [this](FormState &state) { Logik.ComboAusgleichringeChange(state); });
}

void TFormZusaetzlichenSchachtErfassen::EditSchachthöheKeyUp()
{
    FormBinder::run(this, [this](FormState &state) { Logik.EditSchachthöheKeyUp(state); });
}

void TFormZusaetzlichenSchachtErfassen::scGPCharGlyphButton2Click()
{
    m_zusammenfassung->eintragSpeichern(this, &TZusatzSchaechte::SchachtSpeichern);
}

void TFormZusaetzlichenSchachtErfassen::scGPCharGlyphButton1Click()
{
    QDialog::reject();
}
