#pragma once

#include "testrun/MuffenSerie.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TTouchKeyboard;

// "Muffen Prüfen": the capture of one joint of a joint series. "Muffe erfassen" starts the joint's
// run; "Abbrechen" ends the capture: before any joint is stored it closes the air window, after
// that it leads to the result page of the joints stored.
class TMuffenErfassenForm : public QDialog {
    Q_OBJECT
public:
    explicit TMuffenErfassenForm(QWidget *parent = nullptr);

    // What the air window does for the capture.
    struct Hooks {
        std::function<void()> startJoint;     // the run of the next joint begins
        std::function<void()> closeAirWindow; // with the close allowed
        std::function<void()> showResultPage; // the result page with its result rows collapsed
        std::function<QString()> key;         // the joint key of the test
        std::function<void()> readingInBlack; // the air window's live value, coloured by the last joint
    };
    Hooks hooks;

    void StringGridFüllen();
    void FormShow();
    void ButtonMuffeerfassenClick();
    void ButtonAbbrechenClick();
    // The joint as entered.
    MuffenSerie::MuffeEingabe eingabe() const;

    QLineEdit *EditMuffeNummer;
    QComboBox *ComboFließrichtung;
    QLineEdit *EditMeter;
    QLineEdit *EditMuffeBezeichnung;
    QTableWidget *StringGrid1;
    QPushButton *ButtonMuffeerfassen;
    QPushButton *ButtonAbbrechen;
    TTouchKeyboard *TouchKeyboard1; // number pad on tablets

protected:
    void showEvent(QShowEvent *event) override;
};

extern TMuffenErfassenForm *MuffenErfassenForm;
