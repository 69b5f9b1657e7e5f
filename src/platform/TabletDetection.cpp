#include "platform/TabletDetection.h"

#include <QInputDevice>

bool isTabletComputer()
{
    const QByteArray forced = qgetenv("PELODP_TABLET");
    if (forced == "1")
        return true;
    if (forced == "0")
        return false;
    const auto devices = QInputDevice::devices();
    for (const QInputDevice *device : devices) {
        if (device->type() == QInputDevice::DeviceType::TouchScreen)
            return true;
    }
    return false;
}
