#include "testwindows/RunViewWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

QColor runColour(RunColour colour)
{
    switch (colour) {
    case RunColour::Red:
        return QColor(0xFF, 0, 0);
    case RunColour::Green:
        return QColor(0, 0x80, 0);
    case RunColour::Lime:
        return QColor(0, 0xFF, 0);
    case RunColour::Blue:
        return QColor(0, 0, 0xFF);
    }
    return Qt::black;
}

void switchTimer(QTimer *timer, bool on)
{
    if (!timer)
        return;
    if (on)
        timer->start();
    else
        timer->stop();
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void applyRunView(QWidget *window, const RunView &view, QSet<QString> &missing)
{
    for (auto it = view.cbegin(); it != view.cend(); ++it) {
        QWidget *widget = window->findChild<QWidget *>(it.key());
        if (!widget) {
            missing.insert(it.key());
            continue;
        }
        const ControlView &c = it.value();
        if (c.text) {
            if (auto *label = qobject_cast<QLabel *>(widget))
                label->setText(*c.text);
            else if (auto *button = qobject_cast<QPushButton *>(widget))
                button->setText(*c.text);
            else if (auto *edit = qobject_cast<QLineEdit *>(widget))
                edit->setText(*c.text);
        }
        if (c.colour) {
            if (it.key().startsWith(QLatin1String("Panel"))) {
                QPalette palette = widget->palette();
                palette.setColor(QPalette::Window, runColour(*c.colour));
                widget->setAutoFillBackground(true);
                widget->setPalette(palette);
            } else {
                setTextColour(widget, runColour(*c.colour));
            }
        }
        if (c.enabled)
            widget->setEnabled(*c.enabled);
        if (c.visible)
            widget->setVisible(*c.visible);
    }
}
