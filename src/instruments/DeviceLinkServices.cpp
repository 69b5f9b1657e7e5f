#include "instruments/DeviceLinkServices.h"

#include "app/HauptSeite.h"
#include "app/SettingsFile.h"
#include "common/DeviceLink.h"
#include "data/Databases.h"
#include "instruments/MainWindowPollerView.h"

#include <QCoreApplication>
#include <QTimer>

TDeviceLinkServices *DeviceLinkServices = nullptr;

TDeviceLinkServices::TDeviceLinkServices()
    : Catalogue(Databases.SQLConnectionSonden.connectionName(), ProbeCatalogue::DefaultKey)
{
}

TDeviceLinkServices::~TDeviceLinkServices() = default;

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

namespace {

QString catalogueKey()
{
    const QString key = SettingsFile::open().readString(ProbeCatalogue::KeySection, ProbeCatalogue::KeyName,
                                                        ProbeCatalogue::DefaultKey);
    return key.isEmpty() ? ProbeCatalogue::DefaultKey : key;
}

} // namespace

void connectDeviceLink(THauptForm *form)
{
    delete DeviceLinkServices;
    DeviceLinkServices = new TDeviceLinkServices;
    TDeviceLinkServices &link = *DeviceLinkServices;
    link.View = std::make_unique<MainWindowPollerView>(form);
    link.rebuildPoller();
    // Between two exchanges of a discovery the window stays usable; user input waits for the tick,
    // so nothing the user does can start another exchange in the middle of one.
    link.Bus.setBetweenExchanges([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });

    form->StartupServices.startDeviceLink = [form] {
        DeviceLinkServices->Catalogue.setKey(catalogueKey());
        DeviceLinkServices->Poller->f_com_speed = form->f_com_speed > 0 ? form->f_com_speed : 9600;
        DeviceLinkServices->Air->startRadioLink();
        form->TimerSonde1->start();
    };
    form->ShutdownServices.closeProbeBus = [] { DeviceLinkServices->Bus.CloseComPort(); };
    form->ShutdownServices.closeGmhDevice = [] { DeviceLinkServices->Air->closeGmh(); };
    form->ShutdownServices.serialAirDeviceActive = [] { return DeviceLinkServices->Air->ktv02Present(); };
    form->ShutdownServices.closeSerialAirDevice = [] { DeviceLinkServices->Air->stopKtv02(); };
}

void disconnectDeviceLink()
{
    delete DeviceLinkServices;
    DeviceLinkServices = nullptr;
}
