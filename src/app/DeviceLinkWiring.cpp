// The device link wired to the program's windows: the main window's buttons, timer and start-up
// and shut-down services; what the other windows show of the devices goes through deviceStatus().
#include "app/DeviceLinkWiring.h"

#include "app/HauptSeite.h"
#include "data/Databases.h"
#include "data/SettingsFile.h"
#include "instruments/BTSettingsForm.h"
#include "instruments/BluetoothForwarder.h"
#include "instruments/BluezBluetooth.h"
#include "instruments/COMWaehlenFORM.h"
#include "instruments/DeviceLinkServices.h"
#include "instruments/DeviceStatusModel.h"
#include "instruments/MainWindowPollerView.h"
#include "instruments/SchnittstelleVentrikFORM.h"
#include "platform/dialogs/ModalOpener.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

QString catalogueKey()
{
    const QString key = SettingsFile::reader().readString(ProbeCatalogue::KeySection, ProbeCatalogue::KeyName,
                                                          ProbeCatalogue::DefaultKey);
    return key.isEmpty() ? ProbeCatalogue::DefaultKey : key;
}

void keepWindowAlive()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool runTimerActive();

// The dosing device and the air test case on ComPort1, with the main window's buttons.
void connectComPort(THauptForm *form, TDeviceLinkServices &link)
{
    DosingLink::Hooks hooks;
    hooks.showStatus = [](DeviceStatus status, const QString &serial) {
        DeviceLinkServices->Poller->showStatus(status, serial);
    };
    hooks.lookUp = [](const QString &serial) { DeviceLinkServices->Poller->lookUpDosingDevice(serial); };
    hooks.showButtons = [](bool visible) { deviceStatus().setDosingButtonsVisible(visible); };
    hooks.showPrefillPressure = [](const QString &text) { deviceStatus().setPrefillPressure(text); };
    hooks.startPolling = [form](int ms) {
        form->TimerSonde1->setInterval(ms);
        form->TimerSonde1->start();
    };
    hooks.whileWaiting = keepWindowAlive;
    hooks.runMeasuring = runTimerActive;
    auto port = std::make_unique<DosingLink>(*link.View, std::move(hooks));
    link.ComPort1 = port.get();
    link.Dosing = std::move(port);

    // The handlers reach the link through DeviceLinkServices, which may be built anew (tests).
    const auto port1 = [] { return DeviceLinkServices ? DeviceLinkServices->ComPort1 : nullptr; };
    const auto onPort = [port1](void (DosingLink::*handler)()) {
        return [port1, handler] {
            if (DosingLink *p = port1())
                (p->*handler)();
        };
    };
    QObject::disconnect(form->ButtonQVLTFuellen, nullptr, form, nullptr);
    QObject::disconnect(form->ButtonQVLTReset, nullptr, form, nullptr);
    QObject::disconnect(form->Button2, nullptr, form, nullptr);
    QObject::connect(form->ButtonQVLTFuellen, &QPushButton::pressed, form,
                     onPort(&DosingLink::ButtonQVLTFuellenMouseDown));
    QObject::connect(form->ButtonQVLTFuellen, &QPushButton::released, form,
                     onPort(&DosingLink::ButtonQVLTFuellenMouseUp));
    QObject::connect(form->ButtonQVLTReset, &QPushButton::clicked, form, onPort(&DosingLink::ButtonQVLTResetClick));
    QObject::connect(form->Button2, &QPushButton::clicked, form, [port1] {
        if (DosingLink *p = port1())
            p->connectAirCase([] { ShowModal(SchnittstelleVentrikFORM); });
    });

    form->ShutdownServices.comPortConnected = [port1] { return port1() && port1()->isOpen(); };
    form->ShutdownServices.sendToComPort = [port1](const QByteArray &command) {
        if (port1())
            port1()->send(command);
    };
    form->ShutdownServices.closeComPort = [port1] {
        if (port1())
            port1()->close();
    };
}

std::unique_ptr<RadioLibrary> radioLibrary()
{
    if (std::unique_ptr<FakeRadioLibrary> fake = FakeRadioLibrary::fromEnvironment())
        return fake;
    return std::make_unique<UnavailableRadioLibrary>();
}

// The GMH, serial and radio air devices.
void connectAirDevices(THauptForm *form, TDeviceLinkServices &link)
{
    auto air = std::make_unique<AirDeviceLinks>(radioLibrary());
    air->fixedGmhPort = [] { return COMWaehlenFORM ? COMWaehlenFORM->ComboKTV01->currentIndex() : 0; };
    air->fixedKtv02Port = [] { return COMWaehlenFORM ? COMWaehlenFORM->ComboKTV02->currentIndex() : 0; };
    air->Radio.setHooks({[](DeviceStatus status) { DeviceLinkServices->Poller->showStatus(status); },
                         [form] { form->TimerSonde1->stop(); }});
    link.AirLinks = air.get();
    link.Air = std::move(air);
    form->ShutdownServices.disconnectRadioDevice = [] { DeviceLinkServices->AirLinks->Radio.disconnect(); };
    form->ShutdownServices.endRadioLibrary = [] { DeviceLinkServices->AirLinks->Radio.deInit(); };
}

// The run timer of the water, small-plant or separator window, when it runs. Every message of the
// box asks, and a log brings them by the thousand: each window's timer is looked up once.
bool runTimerActive()
{
    struct Found {
        QPointer<QWidget> window;
        QPointer<QTimer> timer;
    };
    static Found found[3];
    QWidget *const windows[] = {WasserPrufungHauptForm, KleinklaeranlagenForm, GeneralinspektionForm};
    for (int i = 0; i < 3; ++i) {
        if (!windows[i])
            continue;
        if (found[i].window != windows[i] || !found[i].timer)
            found[i] = {windows[i], windows[i]->findChild<QTimer *>(QStringLiteral("TimerMessen"))};
        if (found[i].timer && found[i].timer->isActive())
            return true;
    }
    return false;
}

void connectBox(THauptForm *form, TDeviceLinkServices &link)
{
    auto telnet = std::make_unique<BoxTelnetLink>();
    link.ipwTelnet1 = telnet.get();
    link.Box = std::move(telnet);
    link.BoxReceive = std::make_unique<BoxReceiver>(
        *link.ipwTelnet1, *link.View, *link.Bluetooth,
        BoxReceiver::Timers{[form] { return form->TimerSonde1->isActive(); }, runTimerActive},
        [] { return Databases.SQLConnectionMessungen.database(); }, [] { return Databases.SQLConnection1.database(); });
    BoxReceiver *receiver = link.BoxReceive.get();
    link.ipwTelnet1->setMessageHandler([receiver](const QStringList &messages) { receiver->handleMessages(messages); });
    link.ipwTelnet1->setConnectionLostHandler([receiver] { receiver->connectionLost(); });

    form->ShutdownServices.boxConnected = [] { return DeviceLinkServices->ipwTelnet1->isConnected(); };
    form->ShutdownServices.sendToBox = [](const QByteArray &block) { DeviceLinkServices->ipwTelnet1->send(block); };
    form->ShutdownServices.disconnectBox = [] { DeviceLinkServices->ipwTelnet1->disconnectFromBox(); };
}

} // namespace

void connectDeviceLink(THauptForm *form, std::unique_ptr<BluetoothTransport> bluetooth)
{
    delete DeviceLinkServices;
    DeviceLinkServices = new TDeviceLinkServices;
    TDeviceLinkServices &link = *DeviceLinkServices;
    link.BluetoothPlatform = bluetooth ? std::move(bluetooth) : std::make_unique<BluezBluetooth>();
    auto forwarder = std::make_unique<BluetoothForwarder>(
        *link.BluetoothPlatform, [] { return BTSettingsForm ? BTSettingsForm->ComboBox1->currentIndex() : -1; });
    BluetoothForwarder *bt = forwarder.get();
    link.Bluetooth = std::move(forwarder);
    form->StartupServices.connectBluetoothManager = [bt] { return bt->ManagerConnected(); };
    form->StartupServices.listPairedDevices = [bt] { return bt->ListPairedDevices(); };
    link.View = std::make_unique<MainWindowPollerView>(deviceStatus());
    connectComPort(form, link);
    connectAirDevices(form, link);
    connectBox(form, link);
    link.rebuildPoller();
    // Between two exchanges of a discovery the window stays usable; user input waits for the tick,
    // so nothing the user does can start another exchange in the middle of one.
    link.Bus.setBetweenExchanges(keepWindowAlive);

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
