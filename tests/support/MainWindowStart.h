#pragma once

// Shows the main window (creating every window first when needed) and waits until its start-up
// has run, which it does once the window has been painted. False when it did not finish in time;
// the time only ends a start-up that hangs, and is generous for a busy machine and the sanitizers.
bool showMainWindowAndWaitForStartup(int timeoutMs = 60000);
