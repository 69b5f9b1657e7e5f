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

    // Where the window opens: whole on the screen of the main window, at its right edge and
    // below the status lines, so it hides neither the status labels nor the messages and
    // progress of the start-up, which stand in the middle.
    static QRect placeFor(const QRect &available, int clearTop, const QMargins &frame);

private:
    bool m_placed = false;
};

extern TDebugFORM *DebugFORM;

// Makes every control name a window lacks (FormBinder) a line of the debug log.
void logMissingControls();
