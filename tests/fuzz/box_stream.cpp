// The measuring box over Telnet: the received bytes, in reads of any size, through the Telnet
// filter, the message framer (with the pauses that end a message) and the receive handler, while
// the polling timer, a run or a logger transfer (directory or rows into a series table) listens.
#include "FuzzSupport.h"

#include "RecordingPollerView.h"

#include "common/BoxLogger.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"
#include "instruments/BoxMessageFramer.h"
#include "instruments/BoxReceiver.h"
#include "instruments/BoxTelnetLink.h"
#include "instruments/TelnetFilter.h"

#include <QSqlDatabase>

namespace {

// The rows of a transfer go into a measurement database in memory, kept for the whole process
// as the program keeps its one; the stored test records are an empty database beside it, so a log
// read again replaces its series.
QSqlDatabase memoryDatabase(const QString &connection)
{
    if (!QSqlDatabase::contains(connection)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
    }
    return QSqlDatabase::database(connection);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    LiveValues.reset();
    BoxLogger.reset();
    const int listener = input.ConsumeIntegralInRange(0, 3);
    const bool polling = listener == 0;
    const bool run = listener == 1;
    BoxLogger.ListPending = listener == 2;
    BoxLogger.DataPending = listener == 3;
    BoxLogger.TablePending = listener == 3;

    BoxTelnetLink link; // never connected: what the handler sends back goes nowhere
    RecordingPollerView view;
    RecordingForwarder forwarder;
    BoxReceiver receiver(
        link, view, forwarder, {[&] { return polling; }, [&] { return run; }},
        [] { return memoryDatabase(QStringLiteral("fuzz-series")); },
        [] { return memoryDatabase(QStringLiteral("fuzz-records")); });
    TelnetFilter filter;
    BoxMessageFramer framer;
    while (input.remaining_bytes() > 0) {
        const QByteArray chunk = takeBytes(input, 256);
        const TelnetFilter::Result result = filter.filter(chunk);
        if (result.reply.size() > 3 * chunk.size())
            fuzzFinding("Telnet answer larger than the requests");
        // As the link does, a transfer holds each line to its line end.
        framer.setHoldLines(BoxLogger.ListPending || BoxLogger.DataPending);
        QStringList messages = framer.feed(result.data);
        // A pause after this read ends a message that lacks its line end.
        if (input.ConsumeBool() && framer.awaitsPause())
            messages.append(framer.takePartial());
        if (!messages.isEmpty())
            receiver.handleMessages(messages);
        (void)BoxReceiver::splitFields(QString::fromLatin1(chunk));
    }
    receiver.connectionLost();
    TestRun.Probes[1].CurrentMeasurementTable.clear();
    return 0;
}
