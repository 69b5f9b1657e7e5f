#pragma once

#include "testwindows/OperatorEdits.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TJvProgressDialog;

// The air and joint test window; it also carries the progress dialog shared with the main window.
class TPeloHDHauptForm : public QDialog, public TOperatorEdits {
    Q_OBJECT
public:
    explicit TPeloHDHauptForm(QWidget *parent = nullptr);

    QLineEdit *EditBetreiberAnscprechpartner = nullptr;
    QLabel *Label4 = nullptr;
    TJvProgressDialog *JvProgressDialog1 = nullptr;
};

extern TPeloHDHauptForm *PeloHDHauptForm;
