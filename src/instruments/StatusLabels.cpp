#include "instruments/StatusLabels.h"

#include "instruments/DeviceStatusModel.h"

#include <QLabel>

namespace {

void write(QLabel *label, const QString &text, StatusColour colour)
{
    label->setText(text);
    if (const QColor c = statusColourOf(colour); c.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, c);
        label->setPalette(palette);
    }
}

} // namespace

QColor statusColourOf(StatusColour colour)
{
    switch (colour) {
    case StatusColour::Green:
        return QColor(0, 0x80, 0);
    case StatusColour::Red:
        return QColor(0xFF, 0, 0);
    case StatusColour::BrightGreen:
        return QColor(0, 0xFF, 0);
    case StatusColour::Kept:
        break;
    }
    return {};
}

void showDeviceStatus(QLabel *label, StatusLabel which)
{
    DeviceStatusModel &model = deviceStatus();
    write(label, model.statusText(which), model.statusColour(which));
    QObject::connect(&model, &DeviceStatusModel::statusChanged, label,
                     [label, which](StatusLabel changed, const QString &text, StatusColour colour) {
                         if (changed == which)
                             write(label, text, colour);
                     });
}
