#pragma once

#include <QString>

// The program's notification sounds ("Windows-Hinweis.wav", "Windows Exclamation.wav",
// "ALARM.wav"), played without waiting. One sound plays at a time.
void playSound(const QString &name);
// Stops the sound that is playing; nothing when none plays.
void stopSound();
// The name of the sound last started and still playing (tests).
QString playingSound();
