#pragma once

#include "DeviceLinkTestRig.h"
#include "RecordingShell.h"

#include <QString>
#include <functional>

class TRunTestWindow;

// The running program against the simulated devices with the main database of the template,
// the settings file (report number 17), the tester "Max Prüfer" and the company with its logo in
// the settings window: for whole tests through the main window into a test window. The protocols
// go into the home's protocol folder and are handed to `shell`.
class TestWindowRig : public DeviceLinkTestRig {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the measuring page of `window` second by second, pressing the run button whenever it
    // is offered, until the end page `endPage` shows.
    void runToEnd(TRunTestWindow *window, const QString &runButton, const QString &endPage);

    std::function<void()> duringRun; // called before each second of the run
    RecordingShell shell;
};
