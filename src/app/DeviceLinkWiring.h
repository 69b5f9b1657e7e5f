#pragma once

#include "instruments/BluetoothTransport.h"

#include <memory>

class THauptForm;

// Creates DeviceLinkServices for the main window and fills its start-up and shut-down services:
// the start-up asks for the Bluetooth adapter and the paired devices, the start message starts the
// radio device link and enables the polling, the shut-down closes the ports and ends the radio link.
// `bluetooth` replaces the platform's Bluetooth (tests).
void connectDeviceLink(THauptForm *form, std::unique_ptr<BluetoothTransport> bluetooth = nullptr);
void disconnectDeviceLink();
