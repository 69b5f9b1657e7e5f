#pragma once

#include "data/SQLAbfragen.h"
#include "data/SQLConnection.h"

#include <QString>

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
//   Databases.copyMissingTemplateFiles();      // template files
//   Databases.openAtStart();                   // each failure shows its own message
//   when Databases.SQLConnection1.connected():
//       applyTransferMode(Databases.readTransferMode());
//       ... Databases.readCompanyData() into the settings window ...
//       Databases.upgradeSchema();
//   otherwise the start-up says "Datenbankfehler. Einstellungen können nicht geladen werden!"
//   ... enable the test buttons, hide the progress dialog ...
//   Databases.closeAfterStart();               // the catalogue stays connected
// Shut-down: Databases.disconnectAll().
// Windows connect SQLConnection1 and SQLConnectionMessungen before they open and disconnect
// them when they close (connect() reports failure through its result and error text).

// Data transfer modes as stored in Einstellungen.System.
enum TransferMode { TransferModeBoxIndex = 0, TransferModeUsbIndex = 1, TransferModeQVLTIndex = 2 };

// Sets exactly one of DeviceLink.TransferModeBox/Usb/QVLT for mode 0/1/2; any other value
// clears all three.
void applyTransferMode(int mode);

// The company data the start-up puts into the settings window.
struct StoredCompanyData {
    QString Firma, Strasse, PLZ, Ort, Telefon; // Firmendaten, first row
    FetchedPicture Logo;                       // Firmendaten row 1, column Logo
};

struct TDatabases {
    TSQLConnection SQLConnection1{QStringLiteral("SQLConnection1"), QStringLiteral("PeloDP.db"), true};
    TSQLConnection SQLConnectionMessungen{QStringLiteral("SQLConnectionMessungen"),
                                          QStringLiteral("PeloDPMesswerte.db"), false};
    TSQLConnection SQLConnectionSonden{QStringLiteral("SQLConnectionSonden"), QStringLiteral("Sonden.db"), true,
                                       TSQLConnection::Journal::Rollback};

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

    // With SQLConnection1 connected. Read errors are logged and leave the value empty, so the
    // start-up always goes on.
    // Einstellungen.System of the first row; -1 when there is none or it is not a number.
    int readTransferMode();
    StoredCompanyData readCompanyData();
    // Creates the program's own tables and adds the columns older main databases lack.
    void upgradeSchema();

    // Disconnects the main and the measurement database (the catalogue stays connected).
    void closeAfterStart();
    void disconnectAll();
};

extern TDatabases Databases;
