#pragma once

// The D-Bus session bus, used only where one exists. Asking libdbus for a session bus where
// there is none makes it start a bus daemon of its own ("autolaunch"), which no screen saver
// listens to and which outlives the program; Qt's accessibility bridge asks as soon as the
// first window is built.

// A session bus is there: its address is set, or the runtime folder holds its socket.
bool sessionBusAvailable();

// Where no session bus exists, points every later request for one at an address that fails at
// once instead of starting a daemon. Call before the application object is created.
void useSessionBusOnlyWhereItExists();
