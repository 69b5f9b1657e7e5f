#include "testwindows/RunViewApplier.h"

#include "instruments/DeviceLinkServices.h"
#include "instruments/DeviceStatusModel.h"
#include "instruments/DruckanzeigeForm.h"
#include "platform/Messages.h"
#include "testwindows/RunSounds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

QColor colourOf(RunColour colour)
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
    case RunColour::Design:
        break;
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
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void applyRunView(QWidget *window, const RunView &view, QSet<QString> *missing)
{
    for (auto it = view.cbegin(); it != view.cend(); ++it) {
        QWidget *widget = window->findChild<QWidget *>(it.key());
        if (!widget) {
            if (missing)
                missing->insert(it.key());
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
        if (c.colour == RunColour::Design) {
            // The palette the widget inherits, and for a panel no fill of its own.
            widget->setPalette(QPalette());
            if (it.key().startsWith(QLatin1String("Panel")))
                widget->setAutoFillBackground(false);
        } else if (c.colour) {
            if (it.key().startsWith(QLatin1String("Panel"))) {
                QPalette palette = widget->palette();
                palette.setColor(QPalette::Window, colourOf(*c.colour));
                widget->setAutoFillBackground(true);
                widget->setPalette(palette);
            } else {
                setTextColour(widget, colourOf(*c.colour));
            }
        }
        if (c.enabled)
            widget->setEnabled(*c.enabled);
        if (c.visible)
            widget->setVisible(*c.visible);
    }
}

bool performSharedRunAction(const RunAction &action, QTimer *runTimer)
{
    switch (action.kind) {
    case RunActionKind::Message:
        ShowMessage(action.text);
        return true;
    case RunActionKind::ErrorMessage:
        MessageDlg(action.text, MsgDlgType::Error, mbOK);
        return true;
    case RunActionKind::Sound:
        playRunSound(action.text);
        return true;
    case RunActionKind::RunTimer:
        switchTimer(runTimer, action.on);
        return true;
    case RunActionKind::PollingTimer:
        deviceStatus().switchPolling(action.on);
        return true;
    case RunActionKind::ForwardReading:
    case RunActionKind::BluetoothReading:
        if (action.kind == RunActionKind::ForwardReading && DruckanzeigeForm)
            DruckanzeigeForm->LabelMbarAnzeige->setText(action.text + QStringLiteral(" mbar"));
        if (DeviceLinkServices && DeviceLinkServices->Bluetooth)
            DeviceLinkServices->Bluetooth->forward(action.text);
        return true;
    default:
        return false;
    }
}
