#pragma once

#include <QDialog>

// The list of joint packers.
class TMuffenpackerForm : public QDialog {
    Q_OBJECT
public:
    explicit TMuffenpackerForm(QWidget *parent = nullptr);
};

extern TMuffenpackerForm *MuffenpackerForm;
