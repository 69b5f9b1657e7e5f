#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The fixed-port window: an item index n > 0 pins a device to port COMn.
class TCOMWaehlenFORM : public QDialog {
    Q_OBJECT
public:
    explicit TCOMWaehlenFORM(QWidget *parent = nullptr);

    // "Speichern": stores the four item indexes in [COM] and closes the window.
    void ButtonSpeichernClick();

    QLabel *LabelUeberschrift = nullptr;
    QComboBox *ComboZNR = nullptr;
    QComboBox *ComboKTV01 = nullptr;
    QComboBox *ComboKTV02 = nullptr;
    QComboBox *ComboPbox = nullptr;
    QPushButton *ButtonSpeichern = nullptr;
};

extern TCOMWaehlenFORM *COMWaehlenFORM;
