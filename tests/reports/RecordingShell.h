#pragma once

#include "platform/Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

// A desktop that remembers which documents it was asked to open and opens them all.
struct RecordingShell : ShellBackend {
    bool openDocument(const QString &path) override
    {
        opened.append(path);
        // For looking at: a copy in the folder PELODP_SCREENSHOTS names, when one is given.
        if (const QString folder = qEnvironmentVariable("PELODP_SCREENSHOTS"); !folder.isEmpty())
            QFile::copy(path, folder + QLatin1Char('/') + QFileInfo(path).fileName());
        return true;
    }
    bool startProgram(const QString &, const QStringList &) override { return false; }
    QStringList opened;
};
