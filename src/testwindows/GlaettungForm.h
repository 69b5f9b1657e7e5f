#pragma once

#include <QDialog>

// The smoothing choice of the single-probe readings.
class TGlaettungForm : public QDialog {
    Q_OBJECT
public:
    explicit TGlaettungForm(QWidget *parent = nullptr);
};

extern TGlaettungForm *GlaettungForm;
