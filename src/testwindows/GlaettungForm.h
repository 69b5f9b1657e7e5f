#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

// The smoothing choice of the single-probe readings of a separator test. The level lives in the
// slider: it is neither stored nor reset between tests.
class TGlaettungForm : public QDialog {
    Q_OBJECT
public:
    explicit TGlaettungForm(QWidget *parent = nullptr);

    // 0 switches smoothing off, 4 is the strongest.
    int level() const;

    QSlider *SliderMesswert = nullptr;
    QPushButton *Button1 = nullptr;

    void Button1Click();
};

extern TGlaettungForm *GlaettungForm;
