#pragma once

#include <QDialog>

class QLineEdit;

// The water-addition dialog of the multi-probe run, one field per probe.
class TWasserzugabeMehrSondenFORM : public QDialog {
    Q_OBJECT
public:
    explicit TWasserzugabeMehrSondenFORM(QWidget *parent = nullptr);

    QLineEdit *EditWasserzugabe = nullptr;
    QLineEdit *EditWasserzugabe2 = nullptr;
    QLineEdit *EditWasserzugabe3 = nullptr;
    QLineEdit *EditWasserzugabe4 = nullptr;
};

extern TWasserzugabeMehrSondenFORM *WasserzugabeMehrSondenFORM;
