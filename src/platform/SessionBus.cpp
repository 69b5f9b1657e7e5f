#include "platform/SessionBus.h"

#include <QFileInfo>
#include <QString>

namespace {
// libdbus knows no such transport and fails without starting anything.
constexpr char kNoBus[] = "disabled:";
} // namespace

bool sessionBusAvailable()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address != kNoBus;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

void useSessionBusOnlyWhereItExists()
{
    if (!sessionBusAvailable())
        qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
}
