#pragma once

#include "standards/ZusatzSchaechte.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class TFormZusaetzlicherSchacht_Auswahl;
class TFormZusaetzlichenSchachtErfassen;
class TFormZusaetzlicheFlaecheErfassen;

// The summary of the additional shafts and wetted areas of the current water test: lists
// them with their sums, opens the entry dialogs, and on closing recomputes the water window's
// page 1 so that its totals take the sums in. In archive mode it only shows the list.
class TFormZusatzlicherSchacht_Zusammenfassung : public QDialog {
    Q_OBJECT
public:
    explicit TFormZusatzlicherSchacht_Zusammenfassung(QWidget *parent = nullptr);
    ~TFormZusatzlicherSchacht_Zusammenfassung() override;

    // The current test number: the text of the water window's EditPrüfnummer.
    std::function<QString()> Prüfnummer;
    // BerechnenWerte_1 of the water window.
    std::function<void()> WasserSeite1Berechnen;

    void ListeLaden();
    void FormShow();
    void StringGrid1Click(int row);
    void scGPCharGlyphButton1Click(); // "Neue Fläche hinzufügen"
    void scGPCharGlyphButton2Click(); // "Ausgewählte Fläche bearbeiten"
    void scGPCharGlyphButton3Click(); // "Ausgewählte Fläche löschen"
    void scGPCharGlyphButton4Click(); // "Werte übernehmen und Fenster schließen"

    // Saves an entry dialog with `speichern` of the logic; on success reloads the list and
    // closes the dialog, else the dialog stays open.
    void eintragSpeichern(QDialog *dialog, bool (TZusatzSchaechte::*speichern)(const FormState &, const QString &));

    QString aktuellePrüfnummer() const { return Prüfnummer ? Prüfnummer() : QString(); }

    TZusatzSchaechte Logik;

    QTableWidget *StringGrid1 = nullptr;
    QLabel *scGPLabel1 = nullptr;
    QLabel *scGPLabel2 = nullptr;
    QPushButton *scGPCharGlyphButton1 = nullptr;
    QPushButton *scGPCharGlyphButton2 = nullptr;
    QPushButton *scGPCharGlyphButton3 = nullptr;
    QPushButton *scGPCharGlyphButton4 = nullptr;

    TFormZusaetzlicherSchacht_Auswahl *Auswahl = nullptr;
    TFormZusaetzlichenSchachtErfassen *SchachtErfassen = nullptr;
    TFormZusaetzlicheFlaecheErfassen *FlaecheErfassen = nullptr;

    // The window closes only through its accept button, which recomputes the water window.
    void reject() override {}

protected:
    void showEvent(QShowEvent *event) override;

private:
    void gridFuellen();
};

extern TFormZusatzlicherSchacht_Zusammenfassung *FormZusatzlicherSchacht_Zusammenfassung;
