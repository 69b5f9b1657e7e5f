#include "common/ProgramVersion.h"

#include "Version.h"

QString fileVersionText()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(PELODP_VERSION_MAJOR)
        .arg(PELODP_VERSION_MINOR)
        .arg(PELODP_VERSION_PATCH)
        .arg(PELODP_VERSION_BUILD);
}

QString programVersionText(int major, int minor, int /*patch*/, int build)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(build);
}

QString programVersionText()
{
    return programVersionText(PELODP_VERSION_MAJOR, PELODP_VERSION_MINOR, PELODP_VERSION_PATCH,
                              PELODP_VERSION_BUILD);
}
