#pragma once

#include <QString>

// Plays one of the program's sounds ("ALARM.wav", "Windows-Hinweis.wav") without waiting for it;
// a sound the program does not carry rings the system bell instead.
void playRunSound(const QString &fileName);
