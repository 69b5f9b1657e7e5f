// The box link end to end against the simulated box on loopback: live values, the transfer of
// logs into series tables, and a box that misbehaves on the way.
#include "BoxTestRig.h"

#include "common/BoxLogger.h"
#include "common/DebugLog.h"
#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/MeasurementSeries.h"
#include "instruments/DevicePoller.h"
#include "instruments/KellerBus.h"

#include <QLocale>
#include <QSocketNotifier>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QThread>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

BoxSimulator::Log twoRowLog()
{
    BoxSimulator::Log log;
    log.start = QDateTime(QDate(2021, 8, 12), QTime(14, 30, 5));
    log.rows = 2;
    return log;
}

// A series table's rows as "time|value|date|temperature", in stored order.
QStringList storedRows(const BoxRig &rig, const QString &table)
{
    QStringList rows;
    for (const MeasurementSeries::Row &row : MeasurementSeries::readRows(rig.database(), table))
        rows.append(QStringList{row.Uhrzeit, row.Messwert, row.Datum, row.Temperatur}.join(QLatin1Char('|')));
    return rows;
}

// Bytes that wait in the link's socket, not yet read by the program.
int unreadBytes(const BoxTelnetLink &link)
{
    const auto *socket = link.findChild<QTcpSocket *>();
    int bytes = 0;
    if (!socket || ::ioctl(static_cast<int>(socket->socketDescriptor()), FIONREAD, &bytes) != 0)
        return -1;
    return bytes;
}

// The program stalls past the pause that gives up on a line end (a long commit on a loaded
// machine). The rest of the message arrives when the event loop goes on, in its pass over the
// sockets after it looked which of them hold bytes: the pause's timer, run out in the stall, is
// due before the link's socket is read again.
void stallWhileTheRestArrives(BoxRig &rig)
{
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    QSocketNotifier arrival(pipe[0], QSocketNotifier::Read);
    QObject::connect(&arrival, &QSocketNotifier::activated, &arrival, [&] {
        arrival.setEnabled(false);
        rig.sim.releaseHeld();
    });
    ASSERT_EQ(::write(pipe[1], "x", 1), 1);
    QThread::msleep(BoxMessageFramer::LineModeGapMs + 500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !arrival.isEnabled(); }, 5000));
    ::close(pipe[0]);
    ::close(pipe[1]);
}

class BoxLinkTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        rig = std::make_unique<BoxRig>(home.file(QStringLiteral("PeloDPMesswerte.db")));
        ASSERT_TRUE(rig->connect());
    }
    // A value answer, from which the link learns that the box ends its lines.
    void answerOnce()
    {
        rig->link.sendValueRequest();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig->view.main.isEmpty(); }, 5000));
    }
    // Reads a log and waits until the transfer has ended one way or the other.
    void readLog(const QString &name, RecordingImportView &view, int timeoutMs = 10000)
    {
        ASSERT_TRUE(rig->receiver->requestLog(name, view));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.ended(); }, timeoutMs));
    }

    ScriptedMessages messages;
    std::unique_ptr<BoxRig> rig;
};

} // namespace

TEST_F(BoxLinkTest, AValueAnswerReachesTheDisplaysAndTheForwarding)
{
    rig->sim.setReading(123.45, 21.5);
    rig->link.sendValueRequest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig->view.main.isEmpty(); }, 5000));
    EXPECT_EQ(rig->view.heading, QStringLiteral("Aktueller Wasserdruck PeloBOX"));
    EXPECT_EQ(rig->view.main, QStringLiteral("123,45 mbar"));
    EXPECT_EQ(rig->view.floating, QStringLiteral("123,45 mbar"));
    EXPECT_EQ(LiveValues.CurrentReading[1], QStringLiteral("123,45"));
    EXPECT_EQ(LiveValues.CurrentTemperature[1], QStringLiteral("21,5"));
    EXPECT_EQ(LiveValues.RawReadingText, QStringLiteral("123,45|21,5"));
    EXPECT_EQ(rig->forwarder.sent, QStringList{"123,45"});
    EXPECT_EQ(rig->sim.commands(), QStringList{"|AT_S01|"});
}

TEST_F(BoxLinkTest, DuringARunTheValueIsSmoothedAndNotShown)
{
    rig->pollingEnabled = false;
    rig->runEnabled = true;
    struct Case {
        const char *name;
        QString previous, answer, reading, temperature;
        bool forwarded;
    };
    const QList<Case> cases = {
        {"a quarter of the step", "100,00", "104|21.5", "101,00", "21,5", true},
        {"five significant digits", "1500,84", "1503|20.0", "1501,40", "20,0", true},
        {"the first value is taken as it comes", "", "104.25|19.5", "104,25", "19,5", false},
        {"no number keeps the reading", "100,00", "abc|18.0", "100,00", "18,0", false},
        {"no temperature keeps the last", "100,00", "100", "100,00", "7,0", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LiveValues.CurrentReading[1] = c.previous;
        LiveValues.CurrentTemperature[1] = QStringLiteral("7,0");
        rig->forwarder.sent.clear();
        rig->receiver->ipwTelnet1DataIn(c.answer);
        EXPECT_EQ(LiveValues.CurrentReading[1], c.reading);
        EXPECT_EQ(LiveValues.CurrentTemperature[1], c.temperature);
        EXPECT_EQ(rig->forwarder.sent.size(), c.forwarded ? 1 : 0);
    }
    EXPECT_TRUE(rig->view.main.isEmpty());
}

// A pressure that falls by less per value than the smoothing would round away still moves the
// reading: the smoothing goes on from its unrounded value, not from the two decimals shown.
TEST_F(BoxLinkTest, DuringARunASlowDriftMovesTheSmoothedReading)
{
    rig->pollingEnabled = false;
    rig->runEnabled = true;
    LiveValues.CurrentReading[1] = QStringLiteral("109,28");
    for (int i = 1; i <= 100; ++i)
        rig->receiver->ipwTelnet1DataIn(QString::number(109.28 - 0.0004 * i, 'f', 4) + QStringLiteral("|20.0"));
    EXPECT_EQ(LiveValues.CurrentReading[1], QStringLiteral("109,24")) << "0,04 mbar lower, less the smoothing's lag";
    // A reading set anew is smoothed on from what it shows.
    LiveValues.CurrentReading[1] = QStringLiteral("100,00");
    rig->receiver->ipwTelnet1DataIn(QStringLiteral("104|20.0"));
    EXPECT_EQ(LiveValues.CurrentReading[1], QStringLiteral("101,00"));
}

TEST_F(BoxLinkTest, NumbersFollowTheLocaleDecimalSeparator)
{
    TextForms::setUpProgramLocale(QLocale(QLocale::German, QLocale::Switzerland)); // a Swiss system
    rig->receiver->ipwTelnet1DataIn(QStringLiteral("98.76|22.5"));
    EXPECT_EQ(rig->view.main, QStringLiteral("98.76 mbar"));
    rig->pollingEnabled = false;
    rig->runEnabled = true;
    rig->receiver->ipwTelnet1DataIn(QStringLiteral("102.76|22.5"));
    EXPECT_EQ(LiveValues.CurrentReading[1], QStringLiteral("99.76"));
}

TEST_F(BoxLinkTest, TheLogDirectoryFillsTheFileList)
{
    rig->sim.addLog(QStringLiteral("12_08_2021-14_30.log"), twoRowLog());
    rig->sim.addLog(QStringLiteral("13_08_2021-09_00.log"), twoRowLog());
    rig->sim.addLog(QStringLiteral("14_08_2021-10_15.log"), twoRowLog());
    RecordingImportView view;
    ASSERT_TRUE(rig->receiver->requestDirectory(view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.synchronised; }, 5000));
    EXPECT_EQ(view.fileNames, (QStringList{"12_08_2021-14_30.log", "13_08_2021-09_00.log", "14_08_2021-10_15.log"}));
    EXPECT_FALSE(BoxLogger.ListPending);

    // The end marker in capitals ends it too.
    BoxLogger.ListPending = true;
    rig->receiver->requestDirectory(view);
    rig->receiver->ipwTelnet1DataIn(QStringLiteral("THEEND"));
    EXPECT_FALSE(BoxLogger.ListPending);
}

TEST_F(BoxLinkTest, ALogBecomesASeriesTableNamedAfterItsFirstRow)
{
    rig->sim.addLog(QStringLiteral("12_08_2021-14_30.log"), twoRowLog());
    RecordingImportView view;
    readLog(QStringLiteral("12_08_2021-14_30.log"), view);
    ASSERT_TRUE(view.complete);
    EXPECT_TRUE(view.synchronised);
    EXPECT_EQ(rig->sim.commands().last(), QStringLiteral("|RD12_08_2021-14_30.log|"));

    const QString table = QStringLiteral("12-08-2021_14:30:05");
    const QList<MeasurementSeries::Row> rows = MeasurementSeries::readRows(rig->database(), table);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Messwert, QStringLiteral("10,5"));
    EXPECT_EQ(rows[0].Temperatur, QStringLiteral("21,5"));
    EXPECT_EQ(rows[0].Datum, QStringLiteral("12.08.2021"));
    EXPECT_EQ(rows[0].Uhrzeit, QStringLiteral("14:30:05"));
    EXPECT_EQ(rows[1].Messwert, QStringLiteral("10,4"));
    EXPECT_EQ(rows[1].Uhrzeit, QStringLiteral("14:30:15"));

    EXPECT_EQ(TestRun.Probes[1].CurrentMeasurementTable, table);
    EXPECT_EQ(TestRun.RecordingStartTime, QStringLiteral("14:30:05"));
    EXPECT_EQ(TestRun.Probes[1].RecordingStartMbar, QStringLiteral("10,5"));
    EXPECT_EQ(view.settlingList, (QStringList{"14:30:05|10,5", "14:30:15|10,4"}));
    EXPECT_EQ(view.testList, (QStringList{"14:30:05|10,5|21,5", "14:30:15|10,4|21,5"}));
    EXPECT_EQ(view.curvePoints, 2);
    EXPECT_FALSE(BoxLogger.DataPending);

    // Value answers after the end are no rows any more.
    rig->receiver->ipwTelnet1DataIn(QStringLiteral("9.9|20.0|12.08.2021|15:00:00"));
    EXPECT_EQ(rig->rowCount(table), 2);

    // Reading the same log again replaces its table instead of adding to it.
    RecordingImportView again;
    readLog(QStringLiteral("12_08_2021-14_30.log"), again);
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(rig->rowCount(table), 2);
}

TEST_F(BoxLinkTest, ALogThatWouldReplaceAStoredTestsSeriesGoesToATableOfItsOwn)
{
    const QString table = QStringLiteral("12-08-2021_14:30:05");
    rig->sim.addLog(QStringLiteral("first.log"), twoRowLog());
    RecordingImportView first;
    readLog(QStringLiteral("first.log"), first);
    ASSERT_TRUE(first.complete);
    QSqlQuery record(rig->records());
    ASSERT_TRUE(
        record.exec(QStringLiteral("INSERT INTO WasserPrufung (Messdaten_TableName) VALUES ('%1')").arg(table)));

    // The box's clock was reset: its next log starts at the same moment.
    BoxSimulator::Log again = twoRowLog();
    again.rows = 3;
    again.firstMbar = 20.5;
    rig->sim.addLog(QStringLiteral("second.log"), again);
    RecordingImportView second;
    readLog(QStringLiteral("second.log"), second);
    ASSERT_TRUE(second.complete);

    const QString apart = table + QStringLiteral("_2");
    const QList<MeasurementSeries::Row> kept = MeasurementSeries::readRows(rig->database(), table);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].Messwert, QStringLiteral("10,5"));
    const QList<MeasurementSeries::Row> imported = MeasurementSeries::readRows(rig->database(), apart);
    ASSERT_EQ(imported.size(), 3);
    EXPECT_EQ(imported[0].Messwert, QStringLiteral("20,5"));
    EXPECT_EQ(TestRun.Probes[1].CurrentMeasurementTable, apart);
    EXPECT_EQ(second.settlingList.size(), 3);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().type, MsgDlgType::Information);
    EXPECT_TRUE(messages.shown().first().modeless) << "told without holding the box's receive handler";
    EXPECT_EQ(
        messages.texts().first(),
        QStringLiteral("Die Messreihe \"12-08-2021_14:30:05\" gehört zu einer gespeicherten Prüfung und bleibt "
                       "erhalten.\r\nDie Loggerdaten wurden als Messreihe \"12-08-2021_14:30:05_2\" gespeichert."));
}

TEST_F(BoxLinkTest, RowsThatCannotBeReadAreSkippedTheWayTheyFail)
{
    BoxSimulator::Log log;
    log.rawRows = {
        "10.9|21.0|kein Datum|14:29:55", // no table from a row without a date
        "10.5|21.5|12.08.2021|14:30:05", // names the table
        "10.45",                         // short of its fields: neither listed nor stored
        "10.3|21.5|12.08.2021",
        "x|21.5|12.08.2021|14:30:10", // listed, neither drawn nor stored
        "10.4|21.5|12.08.2021|14:30:15",
    };
    rig->sim.addLog(QStringLiteral("a.log"), log);
    RecordingImportView view;
    readLog(QStringLiteral("a.log"), view);
    ASSERT_TRUE(view.complete);
    EXPECT_EQ(storedRows(*rig, QStringLiteral("12-08-2021_14:30:05")),
              (QStringList{"14:30:05|10,5|12.08.2021|21,5", "14:30:15|10,4|12.08.2021|21,5"}));
    EXPECT_EQ(view.settlingList, (QStringList{"14:30:05|10,5", "14:30:10|x", "14:30:15|10,4"}));
    EXPECT_EQ(view.curvePoints, 2);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(BoxLinkTest, ABoxTimeThatIsNoTimeCreatesNoTableAndStopsWithOneMessage)
{
    for (const QString &time : {QStringLiteral("14:30:05\"; DROP TABLE x; --"), QStringLiteral("25:99:99")}) {
        SCOPED_TRACE(time.toStdString());
        messages.clear();
        BoxSimulator::Log log;
        for (int i = 0; i < 5; ++i)
            log.rawRows.append(QStringLiteral("10.5|21.5|12.08.2021|") + time);
        rig->sim.addLog(QStringLiteral("bad.log"), log);
        const QStringList before = rig->seriesTables();
        RecordingImportView view;
        readLog(QStringLiteral("bad.log"), view);
        EXPECT_TRUE(view.broken);
        EXPECT_FALSE(view.complete);
        EXPECT_EQ(rig->seriesTables(), before);
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("Ungültiger Name der Messreihe: ")));
        EXPECT_FALSE(BoxLogger.DataPending);
        QTest::qWait(50); // the remaining rows and the end marker arrive and change nothing
        EXPECT_EQ(messages.texts().size(), 1);
    }
}

TEST_F(BoxLinkTest, MessagesSplitOrJoinedArriveWhole)
{
    struct Case {
        const char *name;
        int chunk;
        int delayMs;
        bool join;
        bool lineEnds;
    };
    const QList<Case> cases = {
        {"odd pieces", 7, 2, false, true},
        {"single bytes", 1, 0, false, true},
        {"one segment", 0, 0, true, true},
        {"one segment in odd pieces", 13, 1, true, true},
    };
    rig->sim.addLog(QStringLiteral("12_08_2021-14_30.log"), twoRowLog());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig->sim.setChunkSize(c.chunk);
        rig->sim.setChunkDelayMs(c.delayMs);
        rig->sim.setJoinMessages(c.join);
        rig->sim.setLineEnds(c.lineEnds);
        RecordingImportView view;
        readLog(QStringLiteral("12_08_2021-14_30.log"), view);
        EXPECT_TRUE(view.complete);
        EXPECT_EQ(view.settlingList, (QStringList{"14:30:05|10,5", "14:30:15|10,4"}));
        EXPECT_EQ(rig->rowCount(QStringLiteral("12-08-2021_14:30:05")), 2);
    }
    // A box without line ends: each answer is framed by the pause after it.
    BoxRig plain(home.file(QStringLiteral("plain.db")));
    plain.sim.setLineEnds(false);
    plain.sim.setChunkSize(3);
    plain.sim.setChunkDelayMs(2);
    ASSERT_TRUE(plain.connect());
    plain.link.sendValueRequest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plain.view.main.isEmpty(); }, 5000));
    EXPECT_EQ(plain.view.main, QStringLiteral("123,45 mbar"));
}

// A box that pauses inside its rows, longer each time than the pause that gives up on a line end,
// still has each row stored and listed whole. A row cut there was taken as two: its start stored
// at the date and time of the row before, its rest with the value cut short.
TEST_F(BoxLinkTest, ARowTheBoxPausesInsideIsTakenWhole)
{
    answerOnce();
    rig->link.setLineModeGapMs(10);
    rig->sim.setCutInsideFields(true);
    rig->sim.setChunkDelayMs(100);
    BoxSimulator::Log log = twoRowLog();
    log.firstMbar = -4989.4;
    rig->sim.addLog(QStringLiteral("paused.log"), log);
    RecordingImportView view;
    readLog(QStringLiteral("paused.log"), view);
    ASSERT_TRUE(view.complete);
    EXPECT_EQ(storedRows(*rig, QStringLiteral("12-08-2021_14:30:05")),
              (QStringList{"14:30:05|-4989,4|12.08.2021|21,5", "14:30:15|-4989,5|12.08.2021|21,5"}));
    EXPECT_EQ(view.testList, (QStringList{"14:30:05|-4989,4|21,5", "14:30:15|-4989,5|21,5"}));
}

// The program stalls while half a message is read and the rest arrives meanwhile: the rest is
// read before the message counts as ended by a pause.
TEST_F(BoxLinkTest, AMessageHalfReadWhenTheProgramStallsIsTakenWhole)
{
    answerOnce();
    const auto halfRead = [&](int commands) {
        return rig->sim.commands().size() == commands && unreadBytes(rig->link) == 0;
    };

    // A value answer.
    rig->sim.setReading(-4989.4, 21.0);
    rig->sim.holdInsideMessage(0);
    rig->view.main.clear();
    rig->link.sendValueRequest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return halfRead(2); }, 5000));
    stallWhileTheRestArrives(*rig);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig->view.main.isEmpty(); }, 5000));
    EXPECT_EQ(rig->view.main, QStringLiteral("-4989,40 mbar"));

    // A row of a log.
    BoxSimulator::Log log = twoRowLog();
    log.rows = 3;
    log.firstMbar = -4989.4;
    rig->sim.addLog(QStringLiteral("stalled.log"), log);
    rig->sim.holdInsideMessage(1);
    RecordingImportView view;
    ASSERT_TRUE(rig->receiver->requestLog(QStringLiteral("stalled.log"), view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return halfRead(3) && view.settlingList.size() == 1; }, 5000));
    stallWhileTheRestArrives(*rig);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.ended(); }, 10000));
    EXPECT_TRUE(view.complete);
    EXPECT_EQ(storedRows(*rig, QStringLiteral("12-08-2021_14:30:05")),
              (QStringList{"14:30:05|-4989,4|12.08.2021|21,5", "14:30:15|-4989,5|12.08.2021|21,5",
                           "14:30:25|-4989,6|12.08.2021|21,5"}));
    EXPECT_EQ(view.settlingList, (QStringList{"14:30:05|-4989,4", "14:30:15|-4989,5", "14:30:25|-4989,6"}));
}

TEST_F(BoxLinkTest, APeerThatFloodsWithoutALineEndIsDroppedAndTheNextAnswerArrives)
{
    DebugLog::clear();
    BoxRig box(home.file(QStringLiteral("flooding.db")));
    box.sim.setGreeting(QByteArray(8 * 1024 * 1024, 'x'));
    ASSERT_TRUE(box.connect());
    // The answer to the first request may still belong to the flood's line; a later one gets through.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            box.link.sendValueRequest();
            return !box.view.main.isEmpty();
        },
        10000));
    EXPECT_EQ(box.view.main, QStringLiteral("123,45 mbar"));
    // One line per dropped message (a loaded machine may pause inside the flood and cut it in two).
    const QStringList lines = DebugLog::lines();
    EXPECT_FALSE(lines.isEmpty());
    for (const QString &line : lines)
        EXPECT_EQ(line, QStringLiteral("Box-Nachricht über 4096 Bytes verworfen........."));
    DebugLog::clear();
}

TEST_F(BoxLinkTest, OptionNegotiationIsRefusedByteForByte)
{
    BoxRig box(home.file(QStringLiteral("negotiating.db")));
    box.sim.setGreeting(QByteArray::fromHex("fffd18fffd1ffffb01fffb03fffa1801fff0fffe05"));
    ASSERT_TRUE(box.connect());
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.sim.receivedBytes().size() >= 12; }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(box.sim.receivedBytes().toHex(' '), QByteArray("ff fc 18 ff fc 1f ff fe 01 ff fe 03"));
    box.link.sendValueRequest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.view.main.isEmpty(); }, 5000));
    EXPECT_EQ(box.view.main, QStringLiteral("123,45 mbar"));
}

TEST_F(BoxLinkTest, ALongLogIsImportedWhole)
{
    BoxSimulator::Log log;
    log.start = QDateTime(QDate(2021, 8, 12), QTime(6, 0, 0));
    log.rows = 50000;
    log.intervalSeconds = 1;
    rig->sim.addLog(QStringLiteral("long.log"), log);
    RecordingImportView view;
    readLog(QStringLiteral("long.log"), view, 60000);
    ASSERT_TRUE(view.complete);
    EXPECT_EQ(rig->rowCount(QStringLiteral("12-08-2021_06:00:00")), 50000);
    EXPECT_EQ(view.settlingList.size(), 50000);
    EXPECT_EQ(view.settlingList.last(), QStringLiteral("19:53:19|-4989,4"));
}

TEST_F(BoxLinkTest, ABoxThatVanishesMidTransferBreaksItOffAndIsSearchedAgain)
{
    struct Case {
        const char *name;
        bool silent; // out of reach without a word, or the connection closed
    };
    for (const Case &c : {Case{"connection closed", false}, Case{"box falls silent", true}}) {
        SCOPED_TRACE(c.name);
        messages.clear();
        BoxRig box(home.file(QStringLiteral("vanish%1.db").arg(c.silent)));
        box.link.setSilenceLimitMs(300);
        BoxSimulator::Log log = twoRowLog();
        log.rows = 1000;
        box.sim.addLog(QStringLiteral("x.log"), log);

        DeviceLink.reset();
        DeviceLink.TransferModeBox = true;
        KellerBus bus;
        NullDosingDevice dosing;
        NullAirDevices air;
        DevicePoller::Devices devices{&bus, &dosing, &air, &box.link, &box.forwarder, nullptr};
        DevicePoller poller(box.view, devices, [] { return QMap<QString, QString>(); });
        poller.tick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.link.isConnected(); }, 5000));
        poller.tick();
        ASSERT_TRUE(DeviceLink.BoxConnected);
        EXPECT_EQ(box.view.status[StatusLabel::PeloBoxFunk], QStringLiteral("WiFi "));

        if (c.silent) {
            box.sim.setSilent(true);
        } else {
            box.sim.setVanishAfterRows(400);
        }
        RecordingImportView view;
        ASSERT_TRUE(box.receiver->requestLog(QStringLiteral("x.log"), view));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.ended(); }, 5000));
        EXPECT_TRUE(view.broken);
        EXPECT_FALSE(view.complete);
        EXPECT_FALSE(view.synchronised);
        EXPECT_FALSE(BoxLogger.DataPending);
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.shown().first().modeless) << "told without holding the box's receive handler";
        if (!c.silent) {
            // What arrived is kept, but no record takes it for the complete series.
            EXPECT_EQ(box.rowCount(QStringLiteral("12-08-2021_14:30:05")), 400);
            EXPECT_TRUE(TestRun.Probes[1].CurrentMeasurementTable.isEmpty());
        }

        // The polling notices the loss and searches again; the box is found once it answers.
        EXPECT_FALSE(box.link.isConnected());
        poller.tick();
        EXPECT_FALSE(DeviceLink.BoxConnected);
        EXPECT_FALSE(DeviceLink.DeviceConnected);
        box.sim.setSilent(false);
        poller.tick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.link.isConnected(); }, 5000));
        poller.tick();
        EXPECT_TRUE(DeviceLink.BoxConnected);
        EXPECT_EQ(box.sim.connectionCount(), 2);
    }
}

// The box counts as gone for whoever reads it next: a run that reads the box ends instead of
// going on with the last value.
TEST_F(BoxLinkTest, AnUnansweredValueRequestCountsAsALostBox)
{
    DeviceLink.BoxConnected = DeviceLink.DeviceConnected = true;
    rig->sim.setSilent(true);
    rig->link.setSilenceLimitMs(100);
    rig->link.sendValueRequest();
    QTest::qWait(150);
    rig->link.sendValueRequest();
    EXPECT_FALSE(rig->link.isConnected());
    EXPECT_FALSE(DeviceLink.BoxConnected);
    EXPECT_FALSE(DeviceLink.DeviceConnected);
}

TEST(BoxLinkConnect, AnAbsentBoxDoesNotHoldUpTheCaller)
{
    TempHome home;
    BoxSimulator sim;
    ASSERT_TRUE(sim.listen());
    const QString address = sim.address();
    sim.close();
    qputenv("PELODP_BOX_ADDRESS", address.toLatin1());
    BoxTelnetLink link;
    link.connectToBox();
    EXPECT_FALSE(link.isConnected());
    QTest::qWait(100);
    EXPECT_FALSE(link.isConnected());
    link.connectToBox(); // a new attempt after the failed one
    EXPECT_FALSE(link.isConnected());
}

TEST(BoxLinkConnect, AnAttemptThatHangsIsGivenUpAfterItsTimeout)
{
    TempHome home;
    // A listener whose backlog is full: the kernel drops further handshakes, so a connect hangs
    // as it does towards an access point that is out of reach.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    QList<int> fillers;
    for (int i = 0; i < 3; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(filler, F_SETFL, O_NONBLOCK);
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        fillers.append(filler);
    }
    QTest::qWait(50);
    qputenv("PELODP_BOX_ADDRESS", QStringLiteral("127.0.0.1:%1").arg(ntohs(address.sin_port)).toLatin1());

    BoxTelnetLink link;
    link.setConnectTimeoutMs(200);
    link.connectToBox();
    // The caller is not held up: the attempt goes on behind it, where a blocking connect would only
    // have returned with its outcome.
    const auto *socket = link.findChild<QTcpSocket *>();
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->state(), QAbstractSocket::ConnectingState);
    QTest::qWait(100);
    EXPECT_FALSE(link.isConnected());
    QTest::qWait(250);
    EXPECT_FALSE(link.isConnected());
    // Given up: the next attempt starts afresh and finds the box where it is now.
    BoxSimulator sim;
    ASSERT_TRUE(sim.listen());
    qputenv("PELODP_BOX_ADDRESS", sim.address().toLatin1());
    // A loaded machine may run the give-up's timer late: the attempt is repeated until it is taken;
    // one that never gave up refuses every new attempt.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            link.connectToBox();
            return link.isConnected() && sim.hasClient();
        },
        10000));

    for (const int filler : fillers)
        ::close(filler);
    ::close(listener);
}
