// Importing a box log of 50,000 rows from the simulated box on loopback into the measurement
// database, through the program's own connection (synchronous writes), Telnet link and receive
// handler. Goal: under 2 s.
#include "BoxSimulator.h"
#include "RecordingPollerView.h"
#include "common/AppSettings.h"
#include "common/BoxLogger.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "instruments/BoxReceiver.h"
#include "instruments/BoxTelnetLink.h"
#include "instruments/PolledDevices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The import window's lists, kept as the window keeps them.
class ListsView final : public LoggerImportView {
public:
    QStringList settling, test;
    bool done = false;
    void addFileName(const QString &) override {}
    void showSynchronised() override {}
    void addRow(const QString &s, const QString &t) override
    {
        settling.append(s);
        test.append(t);
    }
    void addCurvePoint(const QTime &, double) override {}
    void dataTransferComplete() override { done = true; }
    void transferBroken() override { done = true; }
};

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "box_import_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    TextForms::setUpProgramLocale();
    return app;
}

void BM_ImportLogOf50000Rows(benchmark::State &state)
{
    application();
    QTemporaryDir dir;
    AppSettings.DataFolder = dir.path() + QLatin1Char('/');
    if (!Databases.SQLConnectionMessungen.connect()) {
        state.SkipWithError("measurement database");
        return;
    }
    BoxSimulator sim;
    sim.listen();
    qputenv("PELODP_BOX_ADDRESS", sim.address().toLatin1());
    BoxSimulator::Log log;
    log.start = QDateTime(QDate(2021, 8, 12), QTime(6, 0, 0));
    log.rows = 50000;
    log.intervalSeconds = 1;
    sim.addLog(QStringLiteral("long.log"), log);

    BoxTelnetLink link;
    RecordingPollerView view;
    NullValueForwarder forwarder;
    BoxReceiver receiver(
        link, view, forwarder, {[] { return false; }, [] { return false; }},
        [] { return Databases.SQLConnectionMessungen.database(); }, [] { return Databases.SQLConnection1.database(); });
    link.setMessageHandler([&](const QStringList &messages) { receiver.handleMessages(messages); });
    link.setConnectionLostHandler([&] { receiver.connectionLost(); });
    link.connectToBox();
    QDeadlineTimer deadline(5000);
    while (!link.isConnected() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    for (auto _ : state) {
        ListsView lists;
        if (!receiver.requestLog(QStringLiteral("long.log"), lists)) {
            state.SkipWithError("no connection to the box");
            break;
        }
        while (!lists.done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (lists.settling.size() != 50000)
            state.SkipWithError(("rows missing: " + std::to_string(lists.settling.size())).c_str());
    }
    state.SetLabel("goal: under 2 s");
    Databases.SQLConnectionMessungen.disconnect();
}
BENCHMARK(BM_ImportLogOf50000Rows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
