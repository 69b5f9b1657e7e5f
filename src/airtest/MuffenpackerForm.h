#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableWidget;
class TTouchKeyboard;

// The list of joint packers: which packer serves which nominal width, and its outer dimension.
// The joint standards of the air test look their packer up in it. Works on the main database,
// which the caller (the settings window) has connected.
class TMuffenpackerForm : public QDialog {
    Q_OBJECT
public:
    explicit TMuffenpackerForm(QWidget *parent = nullptr);
    ~TMuffenpackerForm() override;

    void StringGridFüllen();
    void StringGrid1Click(int row);
    void ButtonAnlegenClick();
    void ButtonLöschenClick();
    void Button1Click();

    QLineEdit *EditDimension = nullptr;
    QLineEdit *EditAußendimension = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QPushButton *ButtonAnlegen = nullptr;
    QPushButton *ButtonLöschen = nullptr;
    QPushButton *Button1 = nullptr;
    TTouchKeyboard *TouchKeyboard1 = nullptr; // number pad on tablets

    // PackerID of the row last clicked; kept after its row is deleted and while the window is
    // closed, empty until a row has been clicked.
    QString SelectedPackerId;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TMuffenpackerForm *MuffenpackerForm;
