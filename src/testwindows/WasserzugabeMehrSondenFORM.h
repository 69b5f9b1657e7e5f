#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The water-addition dialog of the multi-probe run, one field per probe; a multi-probe run
// enables the fields of its probes at its end.
class TWasserzugabeMehrSondenFORM : public QDialog {
    Q_OBJECT
public:
    explicit TWasserzugabeMehrSondenFORM(QWidget *parent = nullptr);

    QLineEdit *EditWasserzugabe = nullptr;
    QLineEdit *EditWasserzugabe2 = nullptr;
    QLineEdit *EditWasserzugabe3 = nullptr;
    QLineEdit *EditWasserzugabe4 = nullptr;
    QPushButton *Button4 = nullptr;

    // The field of probe 1..4.
    QLineEdit *field(int probe) const;

    // "OK": empty fields count as "0", and all four are disabled until the next run.
    void Button4Click();
};

extern TWasserzugabeMehrSondenFORM *WasserzugabeMehrSondenFORM;
