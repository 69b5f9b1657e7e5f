#pragma once

#include <QString>

// Plays one of the program's sounds ("ALARM.wav", "Windows-Hinweis.wav") without waiting for it;
// a sound the program does not carry rings the system bell instead.
void playRunSound(const QString &fileName);

// Stops every sound that is still playing; nothing when none plays.
void stopRunSounds();
