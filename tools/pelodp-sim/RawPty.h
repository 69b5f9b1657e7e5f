#pragma once

#include <QString>

// Opens a pseudo-terminal whose slave passes bytes unchanged (raw, no echo) and whose master does
// not block; false when none can be had (master and slave are then -1).
bool openRawPty(int &master, int &slave, QString &slavePath);
// Closes both ends that are open and sets them to -1.
void closePty(int &master, int &slave);
