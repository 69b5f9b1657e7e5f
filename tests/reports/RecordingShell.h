#pragma once

#include "platform/Shell.h"

#include <QStringList>

// A desktop that remembers which documents it was asked to open and opens them all.
struct RecordingShell : ShellBackend {
    bool openDocument(const QString &path) override
    {
        opened.append(path);
        return true;
    }
    bool startProgram(const QString &, const QStringList &) override { return false; }
    QStringList opened;
};
