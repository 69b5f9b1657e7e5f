#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The choice of the paired device that receives the live values.
class TBTSettingsForm : public QDialog {
    Q_OBJECT
public:
    static const QString NoDeviceText; // the list's entry until the start-up fills it

    explicit TBTSettingsForm(QWidget *parent = nullptr);

    // "OK": stores the chosen position and closes.
    void Button1Click();

    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button1 = nullptr;
};

extern TBTSettingsForm *BTSettingsForm;
