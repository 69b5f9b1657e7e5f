#pragma once

#include <QDialog>

class QPushButton;
class TFormZusatzlicherSchacht_Zusammenfassung;

// Asks whether a new entry is a shaft to be measured or a wetted area typed by hand.
class TFormZusaetzlicherSchacht_Auswahl : public QDialog {
    Q_OBJECT
public:
    explicit TFormZusaetzlicherSchacht_Auswahl(TFormZusatzlicherSchacht_Zusammenfassung *zusammenfassung);

    void scGPCharGlyphButton1Click(); // "Schacht erfassen"
    void scGPCharGlyphButton2Click(); // "Manuelle Eingabe"

    QPushButton *scGPCharGlyphButton1 = nullptr;
    QPushButton *scGPCharGlyphButton2 = nullptr;

private:
    TFormZusatzlicherSchacht_Zusammenfassung *m_zusammenfassung;
};
