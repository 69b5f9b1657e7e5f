#pragma once

#include "testwindows/OperatorEdits.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// The separator inspection window.
class TGeneralinspektionForm : public QDialog, public TOperatorEdits {
    Q_OBJECT
public:
    explicit TGeneralinspektionForm(QWidget *parent = nullptr);

    QComboBox *ComboPrüfnorm = nullptr;
    QLineEdit *EditBetreiberAnscprechpartner = nullptr;
    QLabel *Label4 = nullptr;
};

extern TGeneralinspektionForm *GeneralinspektionForm;
