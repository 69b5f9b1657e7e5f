#pragma once

#include <QDialog>

// The reminder to add water shortly before the end of a separator test with refilling.
class TPopUpGIForm : public QDialog {
    Q_OBJECT
public:
    explicit TPopUpGIForm(QWidget *parent = nullptr);
};

extern TPopUpGIForm *PopUpGIForm;
