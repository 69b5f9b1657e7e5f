#pragma once

#include <QString>

// Serves one of the serial devices besides the KELLER bus on a pseudo-terminal and reads commands
// from standard input: "dosing" (QVLT01), "aircase" (air test case), "gmh", "ktv02", or "radio"
// (which only prints the line that gives the program its built-in radio device). Returns the exit
// code; 2 for an unknown device.
int runSerialDevice(const QString &device, int portNumber);
