#pragma once

#include <QDialog>

class QCheckBox;

// The update window.
class TOmlineUpdateForm : public QDialog {
    Q_OBJECT
public:
    explicit TOmlineUpdateForm(QWidget *parent = nullptr);

    QCheckBox *sCheckBox1 = nullptr;
};

extern TOmlineUpdateForm *OmlineUpdateForm;
