#pragma once

#include "instruments/DevicePoller.h"
#include "instruments/KellerBus.h"
#include "instruments/PolledDevices.h"
#include "instruments/ProbeCatalogue.h"

#include <memory>

class THauptForm;

// The device link of the running program: the probe bus, the links of the other devices, the
// probe catalogue and the polling tick, with the windows as its view. Created once after the
// windows; HauptForm's polling timer ticks it.
struct TDeviceLinkServices {
    TDeviceLinkServices();
    ~TDeviceLinkServices();

    KellerBus Bus;
    std::unique_ptr<DosingDevice> Dosing = std::make_unique<NullDosingDevice>();
    std::unique_ptr<AirDevices> Air = std::make_unique<NullAirDevices>();
    std::unique_ptr<BoxLink> Box = std::make_unique<NullBoxLink>();
    std::unique_ptr<ValueForwarder> Bluetooth = std::make_unique<NullValueForwarder>();
    ProbeCatalogue Catalogue;
    std::unique_ptr<PollerView> View;
    std::unique_ptr<DevicePoller> Poller;

    // Builds the poller over the current members; links that replace a null one call it again.
    void rebuildPoller(DevicePoller::NameSpace nameSpace = {});
};

extern TDeviceLinkServices *DeviceLinkServices;

// Creates DeviceLinkServices for the main window and fills its start-up and shut-down services:
// the start message enables the polling, the shut-down closes the probe bus and the GMH port.
void connectDeviceLink(THauptForm *form);
void disconnectDeviceLink();
