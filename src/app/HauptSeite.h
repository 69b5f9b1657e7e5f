#pragma once

#include <QMainWindow>

// The main window: launchers of the test modules and owner of the program-wide components.
class THauptForm : public QMainWindow {
    Q_OBJECT
public:
    explicit THauptForm(QWidget *parent = nullptr);
};

extern THauptForm *HauptForm;
