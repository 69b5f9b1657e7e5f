#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// The pre-fill dialog of the dosing device: the technician fills and vents the line by holding
// the fill button, watches the set and the actual pressure and starts the measurement.
class TWasserDruckVorfuellungFORM : public QDialog {
    Q_OBJECT
public:
    explicit TWasserDruckVorfuellungFORM(QWidget *parent = nullptr);

    void ButtonQVLTFuellenMouseDown();
    void ButtonQVLTFuellenMouseUp();
    // "Wert übernehmen und Messung starten".
    void Button1Click();
    // Closes without starting; the polling runs again so the live display goes on.
    void scGPCharGlyphButton4Click();

    // What the start button starts (set by the water window while it shows the dialog).
    std::function<void()> start;

    QLabel *LabelSollDruck = nullptr;
    QLabel *LabelISTDruck = nullptr;
    QPushButton *ButtonQVLTFuellen = nullptr;
    QPushButton *scGPCharGlyphButton4 = nullptr;
    QPushButton *Button1 = nullptr;

protected:
    void reject() override;
};

extern TWasserDruckVorfuellungFORM *WasserDruckVorfuellungFORM;
