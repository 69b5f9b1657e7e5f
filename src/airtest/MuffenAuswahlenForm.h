#pragma once

#include <QDialog>

// The choice of a joint packer for a joint test.
class TMuffenAuswahlenForm : public QDialog {
    Q_OBJECT
public:
    explicit TMuffenAuswahlenForm(QWidget *parent = nullptr);
};

extern TMuffenAuswahlenForm *MuffenAuswahlenForm;
