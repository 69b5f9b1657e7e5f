#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The tester dialog of the settings window.
class TNeuerPruferForm : public QDialog {
    Q_OBJECT
public:
    explicit TNeuerPruferForm(QWidget *parent = nullptr);

    QLineEdit *LabeledEdit5 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button10 = nullptr;
    QPushButton *Button1 = nullptr;
};

extern TNeuerPruferForm *NeuerPruferForm;
