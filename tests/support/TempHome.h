#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Points HOME and the XDG folders at a fresh temporary folder, resets every program-wide
// record and sets up the locale as the program does. Restores nothing: every test runs in its
// own process.
class TempHome {
public:
    TempHome();
    QString path() const { return m_dir.path(); }
    // A path below the temporary home.
    QString file(const QString &relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
};

// Fixture for tests that want a fresh home.
class TempHomeTest : public ::testing::Test {
protected:
    TempHome home;
};
