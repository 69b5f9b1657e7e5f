#include "platform/SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>

QString GetSpecialFolder(int id)
{
    QStandardPaths::StandardLocation location;
    switch (id) {
    case CSIDL_COMMON_APPDATA:
        location = QStandardPaths::GenericConfigLocation;
        break;
    case CSIDL_COMMON_DOCUMENTS:
        location = QStandardPaths::DocumentsLocation;
        break;
    case CSIDL_DESKTOPDIRECTORY:
        location = QStandardPaths::DesktopLocation;
        break;
    default:
        return QString();
    }
    QString path = QDir::cleanPath(QStandardPaths::writableLocation(location));
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}
