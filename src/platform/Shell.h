#pragma once

#include <QString>
#include <QStringList>

// Opening documents and starting programs, replaceable for tests.
class ShellBackend {
public:
    virtual ~ShellBackend() = default;
    virtual bool openDocument(const QString &path) = 0;
    // Starts a program detached, with an argument list (never a shell string).
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // The same, in `workingFolder`.
    virtual bool startProgramIn(const QString &program, const QStringList &arguments, const QString &workingFolder)
    {
        return startProgram(program, arguments);
    }
};

// Installs a backend; nullptr goes back to the desktop's own. The caller keeps ownership.
void setShellBackend(ShellBackend *backend);

bool ShellOpenDocument(const QString &path);
bool ShellStartProgram(const QString &program, const QStringList &arguments = {});
bool ShellStartProgramIn(const QString &program, const QStringList &arguments, const QString &workingFolder);
