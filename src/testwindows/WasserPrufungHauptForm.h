#pragma once

#include "testwindows/OperatorEdits.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// The water test window.
class TWasserPrufungHauptForm : public QDialog, public TOperatorEdits {
    Q_OBJECT
public:
    explicit TWasserPrufungHauptForm(QWidget *parent = nullptr);

    QLineEdit *EditBetreiberAnsprechpartner = nullptr;
    QLabel *Label4 = nullptr;
};

extern TWasserPrufungHauptForm *WasserPrufungHauptForm;
