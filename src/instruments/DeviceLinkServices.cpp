#include "instruments/DeviceLinkServices.h"

#include "data/Databases.h"
#include "instruments/BluetoothForwarder.h"

TDeviceLinkServices *DeviceLinkServices = nullptr;

TDeviceLinkServices::TDeviceLinkServices()
    : Catalogue(Databases.SQLConnectionSonden.connectionName(), ProbeCatalogue::DefaultKey)
{
}

TDeviceLinkServices::~TDeviceLinkServices()
{
    // The handler refers to the view and the link; it goes first.
    BoxReceive.reset();
}

void TDeviceLinkServices::rebuildPoller(DevicePoller::NameSpace nameSpace)
{
    DevicePoller::Devices devices;
    devices.bus = &Bus;
    devices.dosing = Dosing.get();
    devices.air = Air.get();
    devices.box = Box.get();
    devices.forwarder = Bluetooth.get();
    devices.catalogue = &Catalogue;
    const int comSpeed = Poller ? Poller->f_com_speed : 9600;
    Poller = std::make_unique<DevicePoller>(*View, devices, std::move(nameSpace));
    Poller->f_com_speed = comSpeed;
}

void TDeviceLinkServices::dropBluetoothConnection()
{
    if (auto *forwarder = dynamic_cast<BluetoothForwarder *>(Bluetooth.get()))
        forwarder->dropConnection();
}
