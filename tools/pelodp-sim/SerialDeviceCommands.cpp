#include "SerialDeviceCommands.h"

#include "AirCaseSimulator.h"
#include "DosingSimulator.h"
#include "GmhSimulator.h"
#include "Ktv02Simulator.h"
#include "StreamPtyServer.h"

#include <QStringList>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

namespace {

const char *const CommonHelp = R"(  unplug                    the device vanishes
  replug                    it comes back (on a new pseudo-terminal: start PeloDP with the new lines)
  quit
)";

void printEnvironment(const QString &device, const StreamPtyServer &server, int port)
{
    const QString path = server.slavePath();
    if (device == QStringLiteral("aircase")) {
        std::printf("# enter %s in the window of \"Luftprüfkoffer verbinden\"\n", qPrintable(path));
    } else {
        const char *name = device == QStringLiteral("ktv02") ? "Silabser0" : "VCP0";
        std::printf("export PELODP_SERIALCOMM='\\Device\\%s=COM%d'\n", name, port);
        std::printf("export PELODP_COM_PORTS='%d=%s'\n", port, qPrintable(path));
    }
    std::fflush(stdout);
}

struct Served {
    std::unique_ptr<StreamDevice> device;
    const char *help = "";
    // Handles one command line; false when it is not the device's.
    std::function<bool(const QStringList &)> command;
};

// A device whose only setting is its pressure.
template <typename Simulator> Served pressureOnly(std::unique_ptr<Simulator> device)
{
    Served served;
    Simulator *sim = device.get();
    served.device = std::move(device);
    served.help = "  p MBAR                    set the pressure\n";
    served.command = [sim](const QStringList &w) {
        if (w.at(0) != QStringLiteral("p"))
            return false;
        sim->setPressure(w.value(1).toDouble());
        return true;
    };
    return served;
}

Served makeDevice(const QString &kind)
{
    Served served;
    if (kind == QStringLiteral("dosing")) {
        auto *sim = new DosingSimulator;
        served.device.reset(sim);
        served.help = "  p MBAR                    set the pressure\n"
                      "  v ML                      set the volume counted\n"
                      "  calibration ok|refuse|silent   the answer to the calibration command\n"
                      "  serial TEXT               the serial number ('silent': no answer)\n";
        served.command = [sim](const QStringList &w) {
            const QString arg = w.value(1);
            if (w.at(0) == QStringLiteral("p"))
                sim->setPressure(arg.toDouble());
            else if (w.at(0) == QStringLiteral("v"))
                sim->setVolumeMl(arg.toDouble());
            else if (w.at(0) == QStringLiteral("calibration"))
                sim->setCalibration(arg == QStringLiteral("refuse")   ? DosingSimulator::Calibration::Refuse
                                    : arg == QStringLiteral("silent") ? DosingSimulator::Calibration::Silent
                                                                      : DosingSimulator::Calibration::Accept);
            else if (w.at(0) == QStringLiteral("serial") && arg == QStringLiteral("silent"))
                sim->setSerialSilent(true);
            else if (w.at(0) == QStringLiteral("serial"))
                sim->setSerialNumber(arg), sim->setSerialSilent(false);
            else
                return false;
            return true;
        };
    } else if (kind == QStringLiteral("aircase")) {
        served = pressureOnly(std::make_unique<AirCaseSimulator>());
    } else if (kind == QStringLiteral("gmh")) {
        auto *sim = new GmhSimulator;
        served.device.reset(sim);
        served.help = "  p MBAR                    set the pressure\n"
                      "  error CODE                answer an error code (16365 no sensor, 0 none)\n"
                      "  silent on|off             no answer\n";
        served.command = [sim](const QStringList &w) {
            if (w.at(0) == QStringLiteral("p"))
                sim->setPressure(w.value(1).toDouble());
            else if (w.at(0) == QStringLiteral("error"))
                sim->setErrorCode(w.value(1).toInt());
            else if (w.at(0) == QStringLiteral("silent"))
                sim->setSilent(w.value(1) == QStringLiteral("on"));
            else
                return false;
            return true;
        };
    } else if (kind == QStringLiteral("ktv02")) {
        served = pressureOnly(std::make_unique<Ktv02Simulator>());
    }
    return served;
}

} // namespace

int runSerialDevice(const QString &kind, int portNumber)
{
    if (kind == QStringLiteral("radio")) {
        std::printf("export PELODP_KTV03_FAKE=12.5\n");
        std::fprintf(stderr, "The radio device runs inside PeloDP with this line; choose \"KTV03 mit Dongle\" as air "
                             "device. The value is its pressure in mbar.\n");
        return 0;
    }
    Served served = makeDevice(kind);
    if (!served.device) {
        std::fprintf(stderr, "pelodp-sim: unknown device %s (dosing, aircase, gmh, ktv02, radio)\n", qPrintable(kind));
        return 2;
    }
    StreamPtyServer server(*served.device);
    if (!server.plugIn()) {
        std::fprintf(stderr, "pelodp-sim: no pseudo-terminal available\n");
        return 1;
    }
    printEnvironment(kind, server, portNumber);
    std::fprintf(stderr, "%s on %s. Type \"help\" for commands.\n", qPrintable(kind), qPrintable(server.slavePath()));

    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString command = words.at(0);
        if (command == QStringLiteral("quit") || command == QStringLiteral("q"))
            break;
        if (command == QStringLiteral("help")) {
            std::fprintf(stderr, "Commands:\n%s%s", served.help, CommonHelp);
        } else if (command == QStringLiteral("unplug")) {
            server.unplug();
        } else if (command == QStringLiteral("replug")) {
            if (server.plugIn())
                printEnvironment(kind, server, portNumber);
        } else if (!served.command(words)) {
            std::fprintf(stderr, "unknown command; type \"help\"\n");
        }
    }
    return 0;
}
