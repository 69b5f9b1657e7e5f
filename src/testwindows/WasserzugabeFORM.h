#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The water-addition dialog of the single-probe run: litres added during the test.
class TWasserzugabeFORM : public QDialog {
    Q_OBJECT
public:
    explicit TWasserzugabeFORM(QWidget *parent = nullptr);

    QLineEdit *EditWasserzugabe = nullptr;
    QPushButton *Button4 = nullptr;

    // "OK": an empty field counts as "0".
    void Button4Click();
};

extern TWasserzugabeFORM *WasserzugabeFORM;

// Digits, ',' and '.' only: the litres as the technician types them.
void acceptLitresOnly(QLineEdit *field);
