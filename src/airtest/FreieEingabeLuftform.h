#pragma once

#include <QDialog>

// The free entry of the air test values.
class TFreieEingabeLuftform : public QDialog {
    Q_OBJECT
public:
    explicit TFreieEingabeLuftform(QWidget *parent = nullptr);
};

extern TFreieEingabeLuftform *FreieEingabeLuftform;
