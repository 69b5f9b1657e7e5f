#pragma once

#include "data/IniFile.h"

#include <QString>

// The client of the last saved test, as kept in [LetzterKunde].
struct TLastClient {
    QString Bezeichnung;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString Tel;
    QString Email;
    QString Ansprechpartner;
};

// "PeloDP.ini" in the settings folder (its keys: SettingsKeys). Each function opens the file, writes its keys at once
// and lets go of it; a false result means the file could not be written (the file is then unchanged) and must reach the
// user (writeErrorText), since the value is lost at the end of the run. The writers touch only the file: a caller that
// wants the running program to follow updates the shared variable or control itself.
namespace SettingsFile {

// AppSettings.SettingsFolder + "PeloDP.ini".
QString path();
// A fresh object on the file, for one write sequence.
IniFile open();
// The file as the running program reads it: the main window's shared object (AppSettings.Ini),
// parsed once and again only when the file changes on disk, so the readers of a start-up share
// one reading of it. Without a main window, a fresh object.
const IniFile &reader();

// [System] Berichtsnummer.
[[nodiscard]] bool writeReportNumber(const QString &number);
// The seven keys of [LetzterKunde].
[[nodiscard]] bool writeLastClient(const TLastClient &client);
// [COM] ZNR, KTV01, KTV02, Pbox, in this order: item indexes of the fixed-port lists.
[[nodiscard]] bool writeFixedPorts(int znr, int ktv01, int ktv02, int pbox);
// [COM] Luft: port name of the air test case.
[[nodiscard]] bool writeAirCasePort(const QString &portName);
// [System] BTPaired: position of the chosen paired device.
[[nodiscard]] bool writeBluetoothDevice(int index);
// [Update] OnStart.
[[nodiscard]] bool writeUpdateCheckOnStart(bool on);
// [System] DesignInt: item of the style list, written as soon as the choice changes.
[[nodiscard]] bool writeDesignIndex(int index);

// The German messages for a write that failed and for a file that cannot be read, with the reason.
QString writeErrorText(const IniFile &ini);
QString readErrorText(const IniFile &ini);

} // namespace SettingsFile
