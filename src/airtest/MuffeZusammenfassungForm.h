#pragma once

#include "testrun/MuffenSerie.h"
#include "testrun/RunOutcome.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Zusammenfassung geprüfte Muffe": the result of the joint just tested. Both buttons store the
// joint; "Nächste Muffe" then leads to the next joint, "Beenden" to the result page of the
// series. A joint that cannot be stored keeps the window open for another try.
class TMuffeZusammenfassungForm : public QDialog {
    Q_OBJECT
public:
    explicit TMuffeZusammenfassungForm(QWidget *parent = nullptr);

    struct Hooks {
        std::function<QString()> key;                       // the joint key of the test
        std::function<MuffenSerie::MuffeEingabe()> eingabe; // the capture window's entries
        std::function<void()> nextJoint;                    // the air window's next joint
        std::function<void()> endSeries;                    // the result page, result rows collapsed
    };
    Hooks hooks;

    // Takes the texts of a run's view meant for this window ("MuffeZusammenfassungForm.<name>").
    void applyView(const RunView &view);

    void ButtonMuffeerfassenClick();
    void Button1Click();

    QLineEdit *EditStartdruck;
    QLineEdit *EditEnddruck;
    QLineEdit *EditBeruhigungszeitIST;
    QLineEdit *EditPrüfzeitIST;
    QLineEdit *EditDruckabfallIST;
    QLabel *LabelPrüfergebnis;
    QPushButton *ButtonMuffeerfassen;
    QPushButton *Button1;

private:
    bool store();
};

extern TMuffeZusammenfassungForm *MuffeZusammenfassungForm;
