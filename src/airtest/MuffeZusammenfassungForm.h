#pragma once

#include <QDialog>

// The summary of a joint test series.
class TMuffeZusammenfassungForm : public QDialog {
    Q_OBJECT
public:
    explicit TMuffeZusammenfassungForm(QWidget *parent = nullptr);
};

extern TMuffeZusammenfassungForm *MuffeZusammenfassungForm;
