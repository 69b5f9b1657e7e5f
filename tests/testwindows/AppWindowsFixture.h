#pragma once

#include "DataTestFixture.h"

#include <QStringList>

// The program's windows over the template main database with the settings file (report number
// "DP-17"), the tester "Max Prüfer" and the client "Stadtwerke": for one test window at a time,
// without devices. Boxes are answered and recorded in `messages`.
class AppWindowsTest : public DataTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void exec(const QString &statement);
    // `count` probes on the bus, probe n with the serial number 1000 + n.
    static void connectProbes(int count);
    // The live-or-logger question answers "logger"; the dialogs opened go into `openedDialogs`.
    void readLoggerWhenAsked();

    QStringList openedDialogs;
};
