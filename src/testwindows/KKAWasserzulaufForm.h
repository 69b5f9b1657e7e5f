#pragma once

#include <QDialog>

// The verdict question of a small-plant test whose pressure rose.
class TKKAWasserzulaufForm : public QDialog {
    Q_OBJECT
public:
    explicit TKKAWasserzulaufForm(QWidget *parent = nullptr);
};

extern TKKAWasserzulaufForm *KKAWasserzulaufForm;
