#pragma once

#include <QDialog>

// The signature pad of the protocols.
class TUnterschriftForm : public QDialog {
    Q_OBJECT
public:
    explicit TUnterschriftForm(QWidget *parent = nullptr);
};

extern TUnterschriftForm *UnterschriftForm;
