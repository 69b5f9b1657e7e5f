#pragma once

#include <QDialog>

class QLabel;

// The import of a box logger recording.
class TLoggerDatenEinlesenForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoggerDatenEinlesenForm(QWidget *parent = nullptr);

    QLabel *PanelDruckabfallSOLL = nullptr;
};

extern TLoggerDatenEinlesenForm *LoggerDatenEinlesenForm;
