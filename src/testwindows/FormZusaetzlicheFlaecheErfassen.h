#pragma once

#include "standards/ZusatzSchaechte.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFormZusatzlicherSchacht_Zusammenfassung;

// Entry of a wetted area and its test surface typed by hand.
class TFormZusaetzlicheFlaecheErfassen : public QDialog {
    Q_OBJECT
public:
    explicit TFormZusaetzlicheFlaecheErfassen(TFormZusatzlicherSchacht_Zusammenfassung *zusammenfassung);

    // Puts a stored free area into the dialog for editing.
    void laden(const TSchachtZeile &zeile);

    void scGPCharGlyphButton2Click(); // "Übernehmen"
    void scGPCharGlyphButton1Click(); // "Abbrechen"

    // The entry dialogs close only through their buttons.
    void reject() override {}

    QLineEdit *EditBezeichnung = nullptr;
    QLineEdit *EditbentzteFlaeche = nullptr;
    QLineEdit *EditPruefflaeche = nullptr;
    QPushButton *scGPCharGlyphButton1 = nullptr;
    QPushButton *scGPCharGlyphButton2 = nullptr;

private:
    TFormZusatzlicherSchacht_Zusammenfassung *m_zusammenfassung;
};
