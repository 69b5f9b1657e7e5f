#pragma once

#include <QDialog>

class QLabel;

// The floating pressure display.
class TDruckanzeigeForm : public QDialog {
    Q_OBJECT
public:
    explicit TDruckanzeigeForm(QWidget *parent = nullptr);

    QLabel *Label8 = nullptr;
    QLabel *LabelMbarAnzeige = nullptr;
};

extern TDruckanzeigeForm *DruckanzeigeForm;
