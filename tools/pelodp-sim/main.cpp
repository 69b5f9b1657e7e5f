// pelodp-sim: serves a KELLER probe bus on a pseudo-terminal and the measuring box as a Telnet
// server on 127.0.0.1, or one of the other serial devices (--device), so PeloDP can be tried
// without hardware. It prints the environment lines that point the program at them, then reads
// commands.
#include "BoxSimulator.h"
#include "CatalogueFile.h"
#include "KellerPtyServer.h"
#include "KellerSimulator.h"
#include "SerialDeviceCommands.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

const char *const Help = R"(Commands (probe = bus address 1..4, pressures in bar):
  list                      probes and their values
  p PROBE BAR               set the pressure
  t PROBE CELSIUS           set the temperature
  drift PROBE BAR           let the pressure wander by up to BAR per read (0 stops it)
  add PROBE [MAXBAR [SERIAL]]  put a probe on the bus
  remove PROBE              take a probe off the bus
  powerup PROBE             the probe answers "not initialised" until it is initialised
  echo on|off               the converter returns every byte sent
  silent on|off             no probe answers
  unplug                    the converter vanishes
  replug                    it comes back (on a new pseudo-terminal: start PeloDP with the new lines)
  box value MBAR CELSIUS    the box's live value
  box log NAME ROWS [SECONDS]  a log on the box: ROWS rows from now, SECONDS apart (default 10)
  box split BYTES [MS]      send in pieces of BYTES (0: whole), MS apart
  box join on|off           send each answer in one segment
  box lineends on|off       end messages with CR LF or with nothing
  box silent on|off         the box stops answering (an access point out of reach)
  box vanish ROWS           the next log transfer breaks off after ROWS rows
  box drop                  close the connection now
  box commands              what the box received
  quit
)";

int g_portNumber = 5;

void printEnvironment(const KellerPtyServer &server)
{
    std::printf("export PELODP_SERIALCOMM='\\Device\\VCP0=COM%d'\n", g_portNumber);
    std::printf("export PELODP_COM_PORTS='%d=%s'\n", g_portNumber, qPrintable(server.slavePath()));
    std::fflush(stdout);
}

KellerSimulator::Probe defaultProbe(int address)
{
    KellerSimulator::Probe probe;
    probe.maxBar = address == 1 ? 1.0f : 3.0f;
    probe.serialNumber = 4711000 + address;
    probe.pressureBar = 0.1f * static_cast<float>(address) + 0.0234f;
    probe.temperature = 18.5f + static_cast<float>(address);
    probe.driftBar = 0.0005f;
    return probe;
}

// A catalogue listing the simulated probes: probe 1 calibrated for a year, the others overdue.
bool writeCatalogue(const QString &path, const QList<int> &addresses, const KellerSimulator &sim)
{
    QList<CatalogueEntry> entries;
    for (int address : addresses) {
        const QDate until = address == 1 ? QDate::currentDate().addYears(1) : QDate::currentDate().addDays(-3);
        entries.append({QStringLiteral("KELLER"), QStringLiteral("PR-36XW Simulator"),
                        until.toString(QStringLiteral("dd.MM.yyyy")),
                        until.addYears(-1).toString(QStringLiteral("dd.MM.yyyy")),
                        QString::number(sim.probe(address).serialNumber)});
    }
    return writeProbeCatalogue(path, entries);
}

// Runs `work` on the box's own thread and waits for it.
template <class F> void onBox(BoxSimulator &box, F work)
{
    QMetaObject::invokeMethod(&box, work, Qt::BlockingQueuedConnection);
}

void boxCommand(BoxSimulator &box, const QStringList &words)
{
    const QString what = words.value(1);
    const bool on = words.value(2) == QStringLiteral("on");
    if (what == QStringLiteral("value") && words.size() > 3) {
        onBox(box, [&] { box.setReading(words.at(2).toDouble(), words.at(3).toDouble()); });
    } else if (what == QStringLiteral("log") && words.size() > 3) {
        BoxSimulator::Log log;
        log.start = QDateTime::currentDateTime();
        log.rows = words.at(3).toInt();
        log.intervalSeconds = words.size() > 4 ? words.at(4).toInt() : 10;
        onBox(box, [&] { box.addLog(words.at(2), log); });
    } else if (what == QStringLiteral("split") && words.size() > 2) {
        onBox(box, [&] {
            box.setChunkSize(words.at(2).toInt());
            box.setChunkDelayMs(words.value(3).toInt());
        });
    } else if (what == QStringLiteral("join")) {
        onBox(box, [&] { box.setJoinMessages(on); });
    } else if (what == QStringLiteral("lineends")) {
        onBox(box, [&] { box.setLineEnds(on); });
    } else if (what == QStringLiteral("silent")) {
        onBox(box, [&] { box.setSilent(on); });
    } else if (what == QStringLiteral("vanish") && words.size() > 2) {
        onBox(box, [&] { box.setVanishAfterRows(words.at(2).toInt()); });
    } else if (what == QStringLiteral("drop")) {
        onBox(box, [&] { box.dropConnections(); });
    } else if (what == QStringLiteral("commands")) {
        QStringList commands;
        onBox(box, [&] { commands = box.commands(); });
        for (const QString &command : commands)
            std::fprintf(stderr, "%s\n", qPrintable(command));
    } else {
        std::fprintf(stderr, "unknown box command; type \"help\"\n");
    }
}

QList<int> parseAddresses(const QString &text)
{
    QList<int> addresses;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int a = part.trimmed().toInt();
        if (a >= 1 && a <= 4)
            addresses.append(a);
    }
    return addresses;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> addresses = {1, 3};
    bool echo = false;
    QString catalogue;
    QString device;
    int boxPort = 0; // 0: no box
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QStringLiteral("--probes") && i + 1 < args.size()) {
            addresses = parseAddresses(args.at(++i));
        } else if (arg == QStringLiteral("--echo")) {
            echo = true;
        } else if (arg == QStringLiteral("--port") && i + 1 < args.size()) {
            g_portNumber = qBound(1, args.at(++i).toInt(), 255);
        } else if (arg == QStringLiteral("--box")) {
            boxPort = 2323;
        } else if (arg == QStringLiteral("--box-port") && i + 1 < args.size()) {
            boxPort = qBound(1024, args.at(++i).toInt(), 65535);
        } else if (arg == QStringLiteral("--catalogue") && i + 1 < args.size()) {
            catalogue = args.at(++i);
        } else if (arg == QStringLiteral("--device") && i + 1 < args.size()) {
            device = args.at(++i);
        } else {
            std::printf(
                "Usage: pelodp-sim [--probes 1,3] [--echo] [--port N] [--box | --box-port N] [--catalogue Sonden.db]\n"
                "       pelodp-sim --device dosing|aircase|gmh|ktv02|radio [--port N]\n"
                "Serves a KELLER probe bus (probes at the given addresses) on a pseudo-terminal\n"
                "that PeloDP finds as the converter's port COMN (default COM5), and with --box the\n"
                "measuring box on 127.0.0.1 (port 2323, or the one given with --box-port); or, with\n"
                "--device, another serial device in place of the bus.\n%s",
                Help);
            return arg == QStringLiteral("--help") ? 0 : 2;
        }
    }

    if (!device.isEmpty()) {
        // The serial devices read their own commands; the box is served next to the probe bus only.
        if (boxPort > 0) {
            std::fprintf(stderr, "pelodp-sim: --box goes with the probe bus, not with --device; start a second "
                                 "pelodp-sim for the box\n");
            return 2;
        }
        return runSerialDevice(device, g_portNumber);
    }

    KellerSimulator sim;
    sim.setEcho(echo);
    for (int a : addresses)
        sim.setProbe(a, defaultProbe(a));
    if (!catalogue.isEmpty()) {
        if (!writeCatalogue(catalogue, addresses, sim)) {
            std::fprintf(stderr, "pelodp-sim: cannot write the catalogue %s\n", qPrintable(catalogue));
            return 1;
        }
        std::fprintf(stderr, "catalogue written: %s (probe 1 valid, the others expired)\n", qPrintable(catalogue));
    }
    KellerPtyServer server(sim);
    if (!server.plugIn()) {
        std::fprintf(stderr, "pelodp-sim: no pseudo-terminal available\n");
        return 1;
    }
    printEnvironment(server);

    // The box is served by an event loop of its own while this thread reads commands.
    QThread boxThread;
    boxThread.start();
    BoxSimulator box;
    box.moveToThread(&boxThread);
    bool boxListening = false;
    if (boxPort > 0) {
        onBox(box, [&] {
            boxListening = box.listen(static_cast<quint16>(boxPort));
            BoxSimulator::Log log;
            log.start = QDateTime::currentDateTime().addSecs(-3600);
            log.rows = 360;
            box.addLog(log.start.toString(QStringLiteral("dd_MM_yyyy-hh_mm")) + QStringLiteral(".log"), log);
        });
    }
    if (boxListening) {
        std::printf("export PELODP_BOX_ADDRESS=127.0.0.1:%d\n", boxPort);
        std::fflush(stdout);
        std::fprintf(stderr, "Measuring box on 127.0.0.1:%d with one log of 360 rows.\n", boxPort);
    } else if (boxPort > 0) {
        std::fprintf(stderr, "pelodp-sim: port %d is taken; no measuring box served\n", boxPort);
    }

    QStringList names;
    for (int a : addresses)
        names.append(QString::number(a));
    std::fprintf(stderr, "KELLER bus with probes at %s on %s. Type \"help\" for commands.\n",
                 qPrintable(names.join(QStringLiteral(", "))), qPrintable(server.slavePath()));

    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString command = words.at(0);
        const int probe = words.size() > 1 ? words.at(1).toInt() : 0;
        const float number = words.size() > 2 ? words.at(2).toFloat() : 0.0f;
        const bool on = words.size() > 1 && words.at(1) == QStringLiteral("on");
        if (command == QStringLiteral("quit") || command == QStringLiteral("q")) {
            break;
        } else if (command == QStringLiteral("help")) {
            std::fputs(Help, stderr);
        } else if (command == QStringLiteral("list")) {
            for (int a = 1; a <= 4; ++a) {
                const KellerSimulator::Probe p = sim.probe(a);
                if (p.present)
                    std::fprintf(stderr, "probe %d: serial %d, max %g bar, %g bar, %g C, drift %g%s\n", a,
                                 p.serialNumber, double(p.maxBar), double(p.pressureBar), double(p.temperature),
                                 double(p.driftBar), p.initialised ? "" : ", not initialised");
            }
        } else if (command == QStringLiteral("p")) {
            sim.setPressure(probe, number);
        } else if (command == QStringLiteral("t")) {
            sim.setTemperature(probe, number);
        } else if (command == QStringLiteral("drift")) {
            sim.setDrift(probe, number);
        } else if (command == QStringLiteral("add")) {
            KellerSimulator::Probe p = defaultProbe(probe);
            if (words.size() > 2)
                p.maxBar = number;
            if (words.size() > 3)
                p.serialNumber = words.at(3).toInt();
            sim.setProbe(probe, p);
        } else if (command == QStringLiteral("remove")) {
            sim.removeProbe(probe);
        } else if (command == QStringLiteral("powerup")) {
            sim.powerUp(probe);
        } else if (command == QStringLiteral("echo")) {
            sim.setEcho(on);
        } else if (command == QStringLiteral("silent")) {
            sim.setSilent(on);
        } else if (command == QStringLiteral("box")) {
            if (boxListening)
                boxCommand(box, words);
            else
                std::fprintf(stderr, "no measuring box served; start with --box\n");
        } else if (command == QStringLiteral("unplug")) {
            server.unplug();
        } else if (command == QStringLiteral("replug")) {
            if (server.plugIn())
                printEnvironment(server);
        } else {
            std::fprintf(stderr, "unknown command; type \"help\"\n");
        }
    }
    onBox(box, [&] {
        box.dropConnections();
        box.close();
        box.moveToThread(QCoreApplication::instance()->thread());
    });
    boxThread.quit();
    boxThread.wait();
    return 0;
}
