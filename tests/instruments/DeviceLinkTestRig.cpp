#include "DeviceLinkTestRig.h"
#include "FakeBluetooth.h"

#include "app/AppWindows.h"
#include "app/DeviceLinkWiring.h"
#include "app/HauptSeite.h"
#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "data/Databases.h"
#include "instruments/DeviceLinkServices.h"

#include <QDir>

void DeviceLinkTestRig::SetUp()
{
    KellerSimulator::Probe probe1;
    probe1.maxBar = 1.0f;
    probe1.serialNumber = Serial1;
    probe1.pressureBar = 0.0125f;
    sim.setProbe(1, probe1);
    KellerSimulator::Probe probe3;
    probe3.maxBar = 10.0f;
    probe3.serialNumber = Serial3;
    probe3.pressureBar = 10.5632f;
    sim.setProbe(3, probe3);

    createAppWindows();
    AppSettings.DataFolder = home.file(QStringLiteral("data/"));
    QDir().mkpath(AppSettings.DataFolder);
    // Probe 1 is calibrated until tomorrow, probe 3 only until today: due today.
    ASSERT_TRUE(
        writeProbeCatalogue(AppSettings.DataFolder + QStringLiteral("Sonden.db"),
                            {{QStringLiteral("KELLER"), QStringLiteral("PAA-36XW"), QStringLiteral("18.12.2026"),
                              QStringLiteral("18.12.2025"), QString::number(Serial1)},
                             {QStringLiteral("KELLER"), QStringLiteral("PR-46X"), QStringLiteral("17.12.2026"),
                              QStringLiteral("17.12.2025"), QString::number(Serial3)}}));
    ASSERT_TRUE(Databases.SQLConnectionSonden.connect());
    // No test reaches a real Bluetooth adapter.
    auto bluetooth = std::make_unique<FakeBluetooth>();
    bluetooth->adapter = false;
    connectDeviceLink(HauptForm, std::move(bluetooth));
    // However late a loaded machine runs the simulator's thread, only an address without a probe
    // lets a reply deadline pass.
    DeviceLinkServices->Bus.setStreamWrapper(
        [this](std::unique_ptr<ByteStream> stream) { return server.settled(std::move(stream)); });
    DeviceLink.TransferModeUsb = true;
    plugIn();
}

void DeviceLinkTestRig::TearDown()
{
    disconnectDeviceLink();
    Databases.disconnectAll();
    destroyAppWindows();
}

void DeviceLinkTestRig::plugIn()
{
    ASSERT_TRUE(server.plugIn());
    qputenv("PELODP_SERIALCOMM", "\\Device\\VCP0=COM5");
    qputenv("PELODP_COM_PORTS", ("5=" + server.slavePath()).toLocal8Bit());
}

void DeviceLinkTestRig::unplug()
{
    server.unplug();
    // The converter's entry now names a path that is gone for good: the number of the closed
    // pseudo-terminal may be handed to another test's converter at once.
    qputenv("PELODP_COM_PORTS", ("5=" + home.file(QStringLiteral("unplugged-converter"))).toLocal8Bit());
}

void DeviceLinkTestRig::tick()
{
    HauptForm->TimerSonde1Timer();
}
