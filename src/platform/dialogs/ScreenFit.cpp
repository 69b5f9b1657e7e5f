#include "platform/dialogs/ScreenFit.h"

#include <QFontMetrics>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

void keepPageWidth(QScrollArea *area)
{
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QWidget *page = area->widget();
    if (!page)
        return;
    const int pageWidth = std::max(page->minimumSizeHint().width(), page->sizeHint().width());
    area->setMinimumWidth(pageWidth + area->verticalScrollBar()->sizeHint().width() + 2 * area->frameWidth());
}

void fitIntoScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The window manager's frame is not known before the first showing; leave room for a title bar.
    const int frameAllowance = std::max(40, window->frameGeometry().height() - window->height());
    const int maxHeight = available.height() - frameAllowance;
    if (window->height() > maxHeight)
        window->resize(window->width(), maxHeight);
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QRect around = owner && owner->isVisible() ? owner->geometry() : available;
    QPoint topLeft = around.center() - window->rect().center();
    topLeft.setX(
        std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() + 1 - window->width())));
    const int lowestTop = available.bottom() + 1 - window->height() - frameAllowance;
    topLeft.setY(std::clamp(topLeft.y(), available.top(), std::max(available.top(), lowestTop)));
    window->move(topLeft);
}

int captionWidth(const QWidget *window)
{
    // The title font is the window manager's; a bold face of the application font is close to it.
    QFont font = window->font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + 140;
}
