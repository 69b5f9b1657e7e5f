#pragma once

#include <QImage>
#include <QString>

// The own company as the protocols print it in their "Auftragnehmer" block.
struct TCompany {
    QString Firma, Strasse, PLZ, Ort, Telefon;

    bool operator==(const TCompany &) const = default;
};

// The options that other parts of the program take from the settings window, as the window shows
// them now. The window writes every change of these controls here at once, saved or not, so a
// protocol made while a change is still unsaved prints what the window shows; the settings file
// keeps what "SPEICHERN" stored. Nobody outside the settings window reads its controls.
struct TSettingsOptions {
    TCompany Company;
    QImage Logo;                            // the company logo at full size; null when there is none
    bool LogoChosen = false;                // "Verwende Logo:" at "Ja"
    bool GpsChosen = false;                 // "GPS Signal übernehmen:" at "Ja"
    bool ProtocolPerOrderFolder = false;    // "Protkollausgabe sortieren:" at "Ja": a subfolder per order
    bool ObjectTypeInPdfName = false;       // "Objekttyp im Dateinamen:" at "Ja"
    bool PdfNamePrefixedWithObject = false; // "Objektbezeichnung vor dem Dateinamen:" at "Ja"
    QString FreeLevelDiameter;              // "DM Freispiegelebehälter (mm):", digits
    int AirDevice = -1;                     // "Luftprüfgerät:": 0 KTV01.X, 1 KTV02, 2 KTV03 mit Dongle

    // The logo a protocol prints: the company logo when "Ja" is chosen, else none.
    QImage protocolLogo() const { return LogoChosen ? Logo : QImage(); }

    void reset();
};

extern TSettingsOptions SettingsOptions;
