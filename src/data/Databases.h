#pragma once

#include "data/SQLAbfragen.h"
#include "data/SQLConnection.h"

#include <QString>
#include <optional>

// The program's three database files and what the start-up does with them.
//
// Files in AppSettings.DataFolder:
//   SQLConnection1          "PeloDP.db"           test records, clients, testers, company data
//   SQLConnectionMessungen  "PeloDPMesswerte.db"  one table per measurement series (created when missing)
//   SQLConnectionSonden     "Sonden.db"           probe catalogue
// The main database and the catalogue are never created by opening them: a missing one is
// copied from the program folder by copyMissingTemplateFiles(), or the open fails.
//
// Start-up, in this order:
//   Databases.copyMissingTemplateFiles();               // template files
//   Databases.openAtStart();                            // each failure shows its own message
//   if (auto stored = Databases.loadStoredSettings()) { // transfer mode flags + schema upgrade;
//       ... put stored->Firma etc. and stored->Logo into the settings window ...
//   }                                                   // nullopt: "Datenbankfehler..." was shown
//   ... enable the test buttons, hide the progress dialog ...
//   Databases.closeAfterStart();                        // the catalogue stays connected
// Shut-down: Databases.disconnectAll().
// Windows connect SQLConnection1 and SQLConnectionMessungen before they open and disconnect
// them when they close (connect() reports failure through its result and error text).

// Data transfer modes as stored in Einstellungen.System.
enum TransferMode { TransferModeBoxIndex = 0, TransferModeUsbIndex = 1, TransferModeQVLTIndex = 2 };

// Sets exactly one of DeviceLink.TransferModeBox/Usb/QVLT for mode 0/1/2; any other value
// clears all three.
void applyTransferMode(int mode);

// What the start-up reads from the main database for the settings window.
struct StoredSettings {
    int transferMode = -1;                     // Einstellungen.System of the first row; -1 when there is none
    QString Firma, Strasse, PLZ, Ort, Telefon; // Firmendaten, first row
    FetchedPicture Logo;                       // Firmendaten row 1, column Logo
};

struct TDatabases {
    TSQLConnection SQLConnection1{QStringLiteral("SQLConnection1"), QStringLiteral("PeloDP.db"), true};
    TSQLConnection SQLConnectionMessungen{QStringLiteral("SQLConnectionMessungen"),
                                          QStringLiteral("PeloDPMesswerte.db"), false};
    TSQLConnection SQLConnectionSonden{QStringLiteral("SQLConnectionSonden"), QStringLiteral("Sonden.db"), true};

    // Copies "PeloDP.db", "Sonden.db" and "PeloDP20.pdf" from AppSettings.ProgramFolder into
    // AppSettings.DataFolder where they are missing. Never overwrites; a failed copy is not
    // reported (opening the database reports the missing file).
    void copyMissingTemplateFiles();

    // Opens the measurement database, the main database and the catalogue, in this order.
    // Each one that fails shows its message:
    //   "Die Verbindung mit der Messungen-Datenbank ist fehlgeschlagen!"
    //   "Die Verbindung mit der Haupt-Datenbank ist fehlgeschlagen!"
    //   "Die Verbindung mit der Sonden-Datenbank ist fehlgeschlagen!"
    void openAtStart();

    // With SQLConnection1 connected: reads the transfer mode (and sets the DeviceLink flags),
    // the company data and the logo, then creates and upgrades the schema. Without it: shows
    // "Datenbankfehler. Einstellungen können nicht geladen werden!" and returns nothing.
    // Read errors are logged and leave the value empty; the start-up always goes on.
    std::optional<StoredSettings> loadStoredSettings();

    // Disconnects the main and the measurement database (the catalogue stays connected).
    void closeAfterStart();
    void disconnectAll();
};

extern TDatabases Databases;
