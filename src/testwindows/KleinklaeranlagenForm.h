#pragma once

#include "testwindows/OperatorEdits.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// The small-plant test window.
class TKleinklaeranlagenForm : public QDialog, public TOperatorEdits {
    Q_OBJECT
public:
    explicit TKleinklaeranlagenForm(QWidget *parent = nullptr);

    QLineEdit *EditBetreiberAnscprechpartner = nullptr;
    QLabel *Label4 = nullptr;
};

extern TKleinklaeranlagenForm *KleinklaeranlagenForm;
