#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The reminder to add water shortly before the end of a separator test with refilling. It is
// shown without waiting and stays above every other window; the run goes on meanwhile.
class TPopUpGIForm : public QDialog {
    Q_OBJECT
public:
    explicit TPopUpGIForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QPushButton *Button1 = nullptr;

    // Sets the text and shows the prompt, without waiting for it.
    void prompt(const QString &text);
    void FormShow();
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;
};

extern TPopUpGIForm *PopUpGIForm;
