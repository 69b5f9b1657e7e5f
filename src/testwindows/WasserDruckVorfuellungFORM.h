#pragma once

#include <QDialog>

class QLabel;

// The pre-fill dialog of the dosing device.
class TWasserDruckVorfuellungFORM : public QDialog {
    Q_OBJECT
public:
    explicit TWasserDruckVorfuellungFORM(QWidget *parent = nullptr);

    QLabel *LabelSollDruck = nullptr;
};

extern TWasserDruckVorfuellungFORM *WasserDruckVorfuellungFORM;
