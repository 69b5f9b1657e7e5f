#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// The choice of the paired device that receives the live values.
class TBTSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TBTSettingsForm(QWidget *parent = nullptr);

    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button1 = nullptr;
};

extern TBTSettingsForm *BTSettingsForm;
