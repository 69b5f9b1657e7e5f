#include "TempHome.h"

#include "common/SharedState.h"
#include "instruments/DeviceStatusModel.h"
#include "common/TextForms.h"

#include <QDir>
#include <cstdlib>

TempHome::TempHome()
{
    const QByteArray home = QFile::encodeName(m_dir.path());
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qunsetenv("XDG_DOCUMENTS_DIR");
    qunsetenv("XDG_DESKTOP_DIR");
    QDir(m_dir.path()).mkpath(QStringLiteral(".config"));
    TextForms::setUpProgramLocale();
    resetSharedState();
    deviceStatus().reset();
}
