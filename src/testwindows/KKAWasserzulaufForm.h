#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// The verdict question of a small-plant test whose pressure rose: water flowed in, so the
// technician decides whether the test passed.
class TKKAWasserzulaufForm : public QDialog {
    Q_OBJECT
public:
    explicit TKKAWasserzulaufForm(QWidget *parent = nullptr);

    QLabel *LabelMessungStatus = nullptr;
    QPushButton *ButtonMessungGO = nullptr; // "Prüfung bestanden"
    QPushButton *Button1 = nullptr;         // "Prüfung nicht bestanden"

    // Receives the chosen verdict (the run shows it in the small-plant window and keeps it).
    // Closing through the close box chooses nothing.
    std::function<void(bool passed)> verdict;

    void ButtonMessungGOClick() { choose(true); }
    void Button1Click() { choose(false); }

private:
    void choose(bool passed);
};

extern TKKAWasserzulaufForm *KKAWasserzulaufForm;
