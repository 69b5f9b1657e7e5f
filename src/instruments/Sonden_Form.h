#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The probe information window: the program-wide store of the connected devices' data.
class TSonden_Form : public QDialog {
    Q_OBJECT
public:
    explicit TSonden_Form(QWidget *parent = nullptr);

    QLineEdit *EditHesrteller1 = nullptr;
    QLineEdit *EditTyp1 = nullptr;
    QLineEdit *EditGueltig1 = nullptr;
    QLineEdit *EditKalibriert1 = nullptr;
    QLineEdit *EditSN1 = nullptr;
    QLineEdit *EditHersteller2 = nullptr;
    QLineEdit *EditTyp2 = nullptr;
    QLineEdit *EditGueltig2 = nullptr;
    QLineEdit *EditKalibriert2 = nullptr;
    QLineEdit *EditSN2 = nullptr;
    QLineEdit *EditHersteller3 = nullptr;
    QLineEdit *EditTYp3 = nullptr;
    QLineEdit *EditGueltig3 = nullptr;
    QLineEdit *EditKalibriert3 = nullptr;
    QLineEdit *EditSN3 = nullptr;
    QLineEdit *EditHersteller4 = nullptr;
    QLineEdit *EditTYp4 = nullptr;
    QLineEdit *EditGueltig4 = nullptr;
    QLineEdit *EditKAlibriert4 = nullptr;
    QLineEdit *EditSN4 = nullptr;
    QLineEdit *EditHerstellerLuft = nullptr;
    QLineEdit *EditTypLuft = nullptr;
    QLineEdit *EditKaliBisLuft = nullptr;
    QLineEdit *EditKaliAmLuft = nullptr;
    QLineEdit *LabeledEdit30 = nullptr;
    QPushButton *ButtonOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TSonden_Form *Sonden_Form;
