#pragma once

#include <QDBusConnection>
#include <QObject>

// Keeps the screen saver and monitor power-off away through org.freedesktop.ScreenSaver while
// at least one holder is active. Calls are asynchronous, so a slow or missing service never
// blocks the window; without a session bus nothing happens.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(const QDBusConnection &bus, QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void acquire();
    void release();
    bool inhibited() const { return m_holders > 0; }

    // The one the windows share.
    static ScreenSaverInhibitor &shared();

private:
    void update();

    QDBusConnection m_bus;
    int m_holders = 0;
    bool m_requested = false; // an Inhibit call was sent and not yet undone
    bool m_pending = false;   // its answer has not come yet
    uint m_cookie = 0;
    bool m_haveCookie = false;
};
