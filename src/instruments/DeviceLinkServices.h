#pragma once

#include "instruments/AirDeviceLinks.h"
#include "instruments/BluetoothTransport.h"
#include "instruments/BoxReceiver.h"
#include "instruments/BoxTelnetLink.h"
#include "instruments/DevicePoller.h"
#include "instruments/DosingLink.h"
#include "instruments/KellerBus.h"
#include "instruments/PolledDevices.h"
#include "instruments/ProbeCatalogue.h"

#include <memory>

// The device link of the running program: the probe bus, the links of the other devices, the
// probe catalogue and the polling tick, with the windows as its view. Created once after the
// windows (connectDeviceLink of the main window); HauptForm's polling timer ticks it.
struct TDeviceLinkServices {
    TDeviceLinkServices();
    ~TDeviceLinkServices();

    KellerBus Bus;
    std::unique_ptr<DosingDevice> Dosing = std::make_unique<NullDosingDevice>();
    // The serial port of the dosing device and the air test case (Dosing, when it is the real link).
    DosingLink *ComPort1 = nullptr;
    std::unique_ptr<AirDevices> Air = std::make_unique<NullAirDevices>();
    // The GMH, serial and radio air devices (Air, when it is the real links).
    AirDeviceLinks *AirLinks = nullptr;
    std::unique_ptr<BoxLink> Box = std::make_unique<NullBoxLink>();
    // The platform's Bluetooth (BlueZ in the program) and the forwarding of live values over it.
    std::unique_ptr<BluetoothTransport> BluetoothPlatform;
    // The box's Telnet client (Box above, once connectDeviceLink has run) and its receive handler;
    // the run timers send the value request through it, the logger import starts its transfers here.
    BoxTelnetLink *ipwTelnet1 = nullptr;
    std::unique_ptr<BoxReceiver> BoxReceive;
    std::unique_ptr<ValueForwarder> Bluetooth = std::make_unique<NullValueForwarder>();
    ProbeCatalogue Catalogue;
    std::unique_ptr<PollerView> View;
    std::unique_ptr<DevicePoller> Poller;

    // Builds the poller over the current members; links that replace a null one call it again.
    void rebuildPoller(DevicePoller::NameSpace nameSpace = {});
    // F2 (Action2Execute): drops the Bluetooth connection; the next value opens a new one.
    void dropBluetoothConnection();
};

extern TDeviceLinkServices *DeviceLinkServices;
