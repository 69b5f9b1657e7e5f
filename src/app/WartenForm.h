#pragma once

#include <QDialog>

// The wait notice shown during long work.
class TWartenForm : public QDialog {
    Q_OBJECT
public:
    explicit TWartenForm(QWidget *parent = nullptr);
};

extern TWartenForm *WartenForm;
