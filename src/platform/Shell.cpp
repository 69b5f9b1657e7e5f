#include "platform/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace {

class DesktopShell final : public ShellBackend {
public:
    bool openDocument(const QString &path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
    bool startProgramIn(const QString &program, const QStringList &arguments, const QString &workingFolder) override
    {
        return QProcess::startDetached(program, arguments, workingFolder);
    }
};

DesktopShell desktopShell;
ShellBackend *current = &desktopShell;

} // namespace

void setShellBackend(ShellBackend *backend)
{
    current = backend ? backend : &desktopShell;
}

bool ShellOpenDocument(const QString &path)
{
    return current->openDocument(path);
}

bool ShellStartProgram(const QString &program, const QStringList &arguments)
{
    return current->startProgram(program, arguments);
}

bool ShellStartProgramIn(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    return current->startProgramIn(program, arguments, workingFolder);
}
