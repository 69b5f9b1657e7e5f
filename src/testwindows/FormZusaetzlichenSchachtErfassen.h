#pragma once

#include "standards/ZusatzSchacht.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFormZusatzlicherSchacht_Zusammenfassung;

// Entry of an additional shaft with the geometry of the water window's shaft 1; its wetted
// area and test surface are computed on every change and saved with the shaft.
class TFormZusaetzlichenSchachtErfassen : public QDialog {
    Q_OBJECT
public:
    explicit TFormZusaetzlichenSchachtErfassen(TFormZusatzlicherSchacht_Zusammenfassung *zusammenfassung);

    // Puts a stored shaft into the dialog for editing.
    void laden(const TSchachtZeile &zeile);

    void BerechnenWerte_1();
    void ComboFormChange();
    void ComboKonusChange();
    void ComboAusgleichringeChange();
    void EditSchachthöheKeyUp();
    void scGPCharGlyphButton2Click(); // "Schacht anlegen"
    void scGPCharGlyphButton1Click(); // "Abbrechen"

    // The entry dialogs close only through their buttons.
    void reject() override {}

    TZusatzSchacht Logik;

    QLineEdit *EditBezeichnung = nullptr;
    QComboBox *ComboForm = nullptr;
    QLabel *LabelSchachtDurchmesser = nullptr;
    QLineEdit *EditSchachtDurchmesser = nullptr;
    QLineEdit *EditSchachtBreite = nullptr;
    QLineEdit *EditSchachthöhe = nullptr;
    QLineEdit *EditSchachtEinstauhöhe = nullptr;
    QComboBox *ComboKonus = nullptr;
    QLineEdit *EditKonusOben = nullptr;
    QLineEdit *EditKonusUnten = nullptr;
    QLineEdit *EditKonusHöhe = nullptr;
    QComboBox *ComboAusgleichringe = nullptr;
    QLineEdit *EditAusgleichringeDurchmesser = nullptr;
    QLineEdit *EditAusgleichringeHöhe = nullptr;
    QLineEdit *EditGrundfläche = nullptr;
    QLineEdit *EditMantelflächeSchacht = nullptr;
    QLineEdit *EditMantelflächeKonus = nullptr;
    QLineEdit *EditMantelflächeAusgleichringe = nullptr;
    QLineEdit *EditGesamtfläche = nullptr;
    QLineEdit *EditPrüfoberfläche = nullptr;
    QPushButton *scGPCharGlyphButton1 = nullptr;
    QPushButton *scGPCharGlyphButton2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFormZusatzlicherSchacht_Zusammenfassung *m_zusammenfassung;
};
