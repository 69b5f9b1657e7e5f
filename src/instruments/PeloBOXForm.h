#pragma once

#include <QDialog>

class QPushButton;

// The box settings and logger programming window.
class TPeloBOXForm : public QDialog {
    Q_OBJECT
public:
    explicit TPeloBOXForm(QWidget *parent = nullptr);

    QPushButton *Button2 = nullptr;
};

extern TPeloBOXForm *PeloBOXForm;
