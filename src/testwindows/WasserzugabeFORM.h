#pragma once

#include <QDialog>

class QLineEdit;

// The water-addition dialog of the single-probe run.
class TWasserzugabeFORM : public QDialog {
    Q_OBJECT
public:
    explicit TWasserzugabeFORM(QWidget *parent = nullptr);

    QLineEdit *EditWasserzugabe = nullptr;
};

extern TWasserzugabeFORM *WasserzugabeFORM;
