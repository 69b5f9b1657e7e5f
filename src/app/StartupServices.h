#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the main window's start-up and shut-down need of the databases, the update check, the
// device link and Bluetooth. The units that own those services fill the members they provide
// (HauptForm->StartupServices, HauptForm->ShutdownServices); an empty member is skipped without
// a trace, so the start-up and the shut-down run the same with or without them.
struct TStartupServices {
    // Step 2: obtain the Bluetooth manager and its current adapter; true when the manager reports
    // the state connected. May throw: any error of this step is ignored.
    std::function<bool()> connectBluetoothManager;
    // Step 2, when connected: the paired devices for the Bluetooth window's list.
    std::function<QStringList()> listPairedDevices;

    // Step 11: the update check (itself does nothing when the start-up check is off).
    std::function<void()> checkForUpdates;

    // Step 13: copy the template files that are missing in the data folder (never overwriting).
    std::function<void()> copyTemplateFiles;
    // Step 14: open the measurement database, the main database and the probe catalogue, each
    // reporting its own failure.
    std::function<void()> openDatabases;
    // Step 15: whether the main database is open; when this is empty, step 15 is skipped.
    std::function<bool()> mainDatabaseOpen;
    // Step 15, main database open: the stored data transfer mode (0 box, 1 USB, 2 dosing device).
    std::function<int()> readTransferMode;
    std::function<void()> readCompanyData;
    std::function<void()> upgradeSchema;
    // Step 18: disconnect the main and the measurement database (the catalogue stays open).
    std::function<void()> disconnectMainDatabases;

    // The start message's handler WMStartup (posted by step 19): starts the radio device link
    // and enables the polling timer HauptForm->TimerSonde1.
    std::function<void()> startDeviceLink;
};

// Shut-down steps that release devices of the device link and the databases. Conditions kept in
// DeviceLink are checked by the main window; the *Connected/*Active members report the state of
// a link object. Every step runs even when an earlier one throws.
struct TShutdownServices {
    // Radio air device, when DeviceLink.KTV03Connected: disconnected first, then its library ends.
    std::function<void()> disconnectRadioDevice;
    std::function<void()> endRadioLibrary;

    // Measuring box: when connected, "|Sleep|" is sent, the link closed and 500 ms waited.
    std::function<bool()> boxConnected;
    std::function<void(const QByteArray &)> sendToBox;
    std::function<void()> disconnectBox;

    // All three database connections.
    std::function<void()> disconnectDatabases;

    // Probe bus, when DeviceLink.TransferModeUsb and DeviceLink.ProbesConnected.
    std::function<void()> closeProbeBus;
    // GMH air device, when DeviceLink.AirSerialDeviceConnected.
    std::function<void()> closeGmhDevice;
    // Serial air device: when active, its buffers are cleared and it is deactivated.
    std::function<bool()> serialAirDeviceActive;
    std::function<void()> closeSerialAirDevice;
    // Serial port of the dosing device and air test case: when connected, "QZ|" is sent first if
    // DeviceLink.QVLTConnected (a failure of that send is ignored), then the port is closed.
    std::function<bool()> comPortConnected;
    std::function<void(const QByteArray &)> sendToComPort;
    std::function<void()> closeComPort;
};
