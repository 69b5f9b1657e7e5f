#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The question whether to measure live or to read the box logger.
class TMessenOderLesenFORM : public QDialog {
    Q_OBJECT
public:
    explicit TMessenOderLesenFORM(QWidget *parent = nullptr);

    QLabel *LabelFrage = nullptr;
    QPushButton *ButtonLive = nullptr;
    QPushButton *ButtonLogger = nullptr;
};

extern TMessenOderLesenFORM *MessenOderLesenFORM;
