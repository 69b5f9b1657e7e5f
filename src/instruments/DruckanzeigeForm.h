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

protected:
    // Every show puts the display back at the top right of the screen, wherever the user left it.
    void showEvent(QShowEvent *event) override;
};

extern TDruckanzeigeForm *DruckanzeigeForm;
