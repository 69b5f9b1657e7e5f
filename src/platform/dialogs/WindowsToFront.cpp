#include "platform/dialogs/WindowsToFront.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

bool isOwnWindow(const QWidget *widget)
{
    if (!widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false; // menus, tool tips and the like come and go with their owner
    }
}

class WindowRaiser final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!isOwnWindow(widget))
            return false;
        // Once the window is on the screen; a modal window's own event loop runs this too.
        QTimer::singleShot(0, widget, [window = QPointer<QWidget>(widget)] {
            if (!window || !window->isVisible())
                return;
            window->raise();
            if (!window->testAttribute(Qt::WA_ShowWithoutActivating) &&
                !(window->windowFlags() & Qt::WindowDoesNotAcceptFocus))
                window->activateWindow();
        });
        return false;
    }
};

} // namespace

void bringShownWindowsToFront()
{
    static QPointer<WindowRaiser> raiser;
    if (!qApp || raiser)
        return;
    raiser = new WindowRaiser(qApp);
    qApp->installEventFilter(raiser);
}
