#pragma once

#include <QString>

// The settings folder: "PeloDP.ini" and the lock that keeps a second copy of the program off
// the same data. With a trailing "/"; asking does not create it.
QString settingsFolderPath();
