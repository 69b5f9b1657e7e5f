#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The port choice of the air test case.
class TSchnittstelleVentrikFORM : public QDialog {
    Q_OBJECT
public:
    explicit TSchnittstelleVentrikFORM(QWidget *parent = nullptr);

    // OK: the chosen name goes to [COM] Luft and AppSettings.AirCaseComPort; the window closes.
    void Button1Click();

    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TSchnittstelleVentrikFORM *SchnittstelleVentrikFORM;
