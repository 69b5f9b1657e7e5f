#include "app/AppFolders.h"

#include "platform/SpecialFolders.h"

QString settingsFolderPath()
{
    return GetSpecialFolder(CSIDL_COMMON_APPDATA) + QStringLiteral("/Velkamo/PeloDP/");
}
