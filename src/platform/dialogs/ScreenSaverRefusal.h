#pragma once

#include <QObject>

class QWidget;

// While the given window is the active one, the screen saver and monitor power-off are held
// off (through the shared ScreenSaverInhibitor); other window commands work as usual.
class ScreenSaverRefusal : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverRefusal(QWidget *window);
    ~ScreenSaverRefusal() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHolding(bool holding);
    bool m_holding = false;
};

// Installs the refusal on a window; it lives as long as the window.
void refuseScreenSaver(QWidget *window);
