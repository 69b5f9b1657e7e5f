#include "testwindows/FormZusaetzlicheFlaecheErfassen.h"

#include "testwindows/FormZusatzlicherSchacht_Zusammenfassung.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFormZusaetzlicheFlaecheErfassen::TFormZusaetzlicheFlaecheErfassen(
    TFormZusatzlicherSchacht_Zusammenfassung *zusammenfassung)
    : QDialog(zusammenfassung, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_zusammenfassung(zusammenfassung)
{
    setObjectName(QStringLiteral("FormZusaetzlicheFlaecheErfassen"));
    setWindowTitle(QStringLiteral("Benetzte Fläche erfassen"));

    EditBezeichnung = new QLineEdit(this);
    EditBezeichnung->setObjectName(QStringLiteral("EditBezeichnung"));
    EditbentzteFlaeche = new QLineEdit(this);
    EditbentzteFlaeche->setObjectName(QStringLiteral("EditbentzteFlaeche"));
    EditPruefflaeche = new QLineEdit(this);
    EditPruefflaeche->setObjectName(QStringLiteral("EditPruefflaeche"));
    EditPruefflaeche->setToolTip(
        QStringLiteral("Auch: Messoberfläche.\r\nMediumoberfläche wird benötigt zum errechnen der Werte.  "));
    // EditbentzteFlaecheKeyPress: digits, ',' and '.' only.
    for (QLineEdit *edit : {EditbentzteFlaeche, EditPruefflaeche})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), edit));
    scGPCharGlyphButton1 = new QPushButton(QStringLiteral("Abbrechen"), this);
    scGPCharGlyphButton1->setObjectName(QStringLiteral("scGPCharGlyphButton1"));
    scGPCharGlyphButton1->setAutoDefault(false);
    scGPCharGlyphButton2 = new QPushButton(QStringLiteral("Übernehmen"), this);
    scGPCharGlyphButton2->setObjectName(QStringLiteral("scGPCharGlyphButton2"));
    scGPCharGlyphButton2->setAutoDefault(false);

    auto *gruppe = new QGroupBox(QStringLiteral("Manuelle Eingabe"), this);
    auto *felder = new QFormLayout(gruppe);
    felder->addRow(QStringLiteral("Bezeichnung:"), EditBezeichnung);
    felder->addRow(QStringLiteral("benetzte Fläche (m²):"), EditbentzteFlaeche);
    felder->addRow(QStringLiteral("Prüfoberfläche (m²):"), EditPruefflaeche);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(scGPCharGlyphButton1);
    knoepfe->addStretch();
    knoepfe->addWidget(scGPCharGlyphButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Benetzte Fläche erfassen"), this));
    layout->addWidget(gruppe);
    layout->addLayout(knoepfe);

    connect(scGPCharGlyphButton1, &QPushButton::clicked, this,
            &TFormZusaetzlicheFlaecheErfassen::scGPCharGlyphButton1Click);
    connect(scGPCharGlyphButton2, &QPushButton::clicked, this,
            &TFormZusaetzlicheFlaecheErfassen::scGPCharGlyphButton2Click);
}

void TFormZusaetzlicheFlaecheErfassen::laden(const TSchachtZeile &zeile)
{
    EditBezeichnung->setText(zeile.Bezeichnung);
    EditbentzteFlaeche->setText(zeile.benetzteflaeche);
    EditPruefflaeche->setText(zeile.messflaeche);
}

void TFormZusaetzlicheFlaecheErfassen::scGPCharGlyphButton2Click()
{
    m_zusammenfassung->eintragSpeichern(this, &TZusatzSchaechte::FlaecheSpeichern);
}

void TFormZusaetzlicheFlaecheErfassen::scGPCharGlyphButton1Click()
{
    QDialog::reject();
}
