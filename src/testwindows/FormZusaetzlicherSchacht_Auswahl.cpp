#include "testwindows/FormZusaetzlicherSchacht_Auswahl.h"

#include "platform/dialogs/ModalOpener.h"
#include "testwindows/FormZusaetzlicheFlaecheErfassen.h"
#include "testwindows/FormZusaetzlichenSchachtErfassen.h"
#include "testwindows/FormZusatzlicherSchacht_Zusammenfassung.h"

#include <QHBoxLayout>
#include <QPushButton>

TFormZusaetzlicherSchacht_Auswahl::TFormZusaetzlicherSchacht_Auswahl(
    TFormZusatzlicherSchacht_Zusammenfassung *zusammenfassung)
    : QDialog(zusammenfassung, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_zusammenfassung(zusammenfassung)
{
    setObjectName(QStringLiteral("FormZusaetzlicherSchacht_Auswahl"));
    setWindowTitle(QStringLiteral("Zusätzlicher Schacht auswahl"));
    scGPCharGlyphButton1 = new QPushButton(QStringLiteral("Schacht erfassen"), this);
    scGPCharGlyphButton1->setObjectName(QStringLiteral("scGPCharGlyphButton1"));
    scGPCharGlyphButton2 = new QPushButton(QStringLiteral("Manuelle Eingabe"), this);
    scGPCharGlyphButton2->setObjectName(QStringLiteral("scGPCharGlyphButton2"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(scGPCharGlyphButton1);
    layout->addWidget(scGPCharGlyphButton2);
    connect(scGPCharGlyphButton1, &QPushButton::clicked, this,
            &TFormZusaetzlicherSchacht_Auswahl::scGPCharGlyphButton1Click);
    connect(scGPCharGlyphButton2, &QPushButton::clicked, this,
            &TFormZusaetzlicherSchacht_Auswahl::scGPCharGlyphButton2Click);
}

void TFormZusaetzlicherSchacht_Auswahl::scGPCharGlyphButton1Click()
{
    accept();
    ShowModal(m_zusammenfassung->SchachtErfassen);
}

void TFormZusaetzlicherSchacht_Auswahl::scGPCharGlyphButton2Click()
{
    accept();
    ShowModal(m_zusammenfassung->FlaecheErfassen);
}
