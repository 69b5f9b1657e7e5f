#pragma once

#include <QDialog>

// The entry of one joint of a joint test series.
class TMuffenErfassenForm : public QDialog {
    Q_OBJECT
public:
    explicit TMuffenErfassenForm(QWidget *parent = nullptr);
};

extern TMuffenErfassenForm *MuffenErfassenForm;
