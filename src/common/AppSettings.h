#pragma once

#include <QString>

class IniFile;

// Folders, version and the options read from the settings file.
struct TAppSettings {
    QString ProgramVersionText; // "a.b.d" of the file version a.b.c.d
    QString SettingsFolder;     // each folder with a trailing "/"
    QString DataFolder;
    QString ProgramFolder;
    QString ProtocolFolder;
    IniFile *Ini = nullptr; // the shared settings file object, owned by the main window

    QString ReportNumber;       // [System] Berichtsnummer
    QString ReportNumberPrefix; // [System] BerichtsnummerPräfix
    bool UpdateCheckOnStart = true;
    bool IsTablet = false;

    // Dosing device and air test case.
    QString QVLTCalibrationFactor;
    QString QVLTHysteresis;
    int AirCaseDac10 = 12;
    int AirCaseDac50 = 55;
    int AirCaseDac100 = 110;
    int AirCaseDac200 = 220;
    QString AirCaseComPort; // [COM] Luft

    void reset();
};

extern TAppSettings AppSettings;
