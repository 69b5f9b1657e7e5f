// One polling tick that reads four probes on the bus, against the simulator on a pseudo-terminal
// that takes the line time of 9600 baud. Goal: the tick costs no more than the four exchanges
// need on the wire plus 10 ms.
#include "KellerPtyServer.h"
#include "KellerSimulator.h"
#include "RecordingPollerView.h"
#include "common/DeviceLink.h"
#include "instruments/DevicePoller.h"
#include "instruments/KellerBus.h"
#include "instruments/PolledDevices.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Baud = 9600;
// Request (5 bytes) and reply (9 bytes) of function 73, 10 bits a byte.
constexpr double ExchangeMs = (5 + 9) * 10 * 1000.0 / Baud;

void BM_PollingTickFourProbes(benchmark::State &state)
{
    // The serial port wants an application object on its thread.
    int argc = 1;
    char name[] = "bench_device_polling";
    char *argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    KellerSimulator sim;
    for (int address = 1; address <= 4; ++address) {
        KellerSimulator::Probe probe;
        probe.serialNumber = 1000 + address;
        probe.pressureBar = 0.1f * static_cast<float>(address);
        sim.setProbe(address, probe);
    }
    KellerPtyServer server(sim);
    if (!server.plugIn()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    server.setAnswerDelayMs(0);
    server.setLineBaudRate(Baud);
    qputenv("PELODP_COM_PORTS", ("5=" + server.slavePath()).toLocal8Bit());

    // Windows that check all four probe boxes and start out searching.
    RecordingPollerView view;
    view.checkedProbes = {1, 2, 3, 4};
    view.status[StatusLabel::LuftSonde] = QStringLiteral("suche ...");
    KellerBus bus;
    NullDosingDevice dosing;
    NullAirDevices air;
    NullBoxLink box;
    NullValueForwarder forwarder;
    DeviceLink.reset();
    DeviceLink.TransferModeUsb = true;
    DevicePoller poller(view, {&bus, &dosing, &air, &box, &forwarder, nullptr}, [] {
        return QMap<QString, QString>{{QStringLiteral("\\Device\\VCP0"), QStringLiteral("COM5")}};
    });
    poller.tick(); // the search
    if (!DeviceLink.ProbesConnected || DeviceLink.ProbeCount != 4) {
        state.SkipWithError("the four probes were not found");
        return;
    }
    for (auto _ : state) {
        poller.tick();
        if (!DeviceLink.DeviceConnected) {
            state.SkipWithError("a reading failed");
            break;
        }
    }
    state.counters["bus_ms"] = 4 * ExchangeMs;
    state.counters["goal_ms"] = 4 * ExchangeMs + 10;
    state.SetLabel("goal: time per tick <= bus_ms + 10 ms");
}

} // namespace

BENCHMARK(BM_PollingTickFourProbes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
