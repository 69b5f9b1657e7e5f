#include "platform/dialogs/ScreenSaverRefusal.h"

#include "platform/ScreenSaverInhibitor.h"

#include <QEvent>
#include <QWidget>

ScreenSaverRefusal::ScreenSaverRefusal(QWidget *window)
    : QObject(window)
{
    window->installEventFilter(this);
}

ScreenSaverRefusal::~ScreenSaverRefusal()
{
    setHolding(false);
}

bool ScreenSaverRefusal::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        setHolding(true);
        break;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        setHolding(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ScreenSaverRefusal::setHolding(bool holding)
{
    if (holding == m_holding)
        return;
    m_holding = holding;
    if (holding)
        ScreenSaverInhibitor::shared().acquire();
    else
        ScreenSaverInhibitor::shared().release();
}

void refuseScreenSaver(QWidget *window)
{
    new ScreenSaverRefusal(window);
}
