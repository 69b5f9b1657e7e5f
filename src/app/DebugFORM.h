#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// The debug log window: shows the lines of DebugLog as they come.
class TDebugFORM : public QDialog {
    Q_OBJECT
public:
    explicit TDebugFORM(QWidget *parent = nullptr);
    ~TDebugFORM() override;

    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label1 = nullptr;

    void setVisible(bool visible) override;
};

extern TDebugFORM *DebugFORM;

// Makes every control name a window lacks (FormBinder) a line of the debug log.
void logMissingControls();
