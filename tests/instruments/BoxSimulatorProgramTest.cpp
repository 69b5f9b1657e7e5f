// The simulator program with the box: the line it prints leads the program's link to it, and
// its box commands change what the box answers.
#include "BoxTestRig.h"

#include "common/LiveValues.h"

#include <QProcess>
#include <QTcpServer>

TEST(BoxSimulatorProgram, PrintsTheBoxAddressAndTakesBoxCommands)
{
    TempHome home;
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    QProcess sim;
    sim.start(QStringLiteral(PELODP_SIM_PROGRAM),
              {QStringLiteral("--probes"), QStringLiteral("1"), QStringLiteral("--box-port"), QString::number(port)});
    ASSERT_TRUE(sim.waitForStarted());
    QString printed;
    while (!printed.contains(QStringLiteral("PELODP_BOX_ADDRESS")) && sim.waitForReadyRead(5000))
        printed += QString::fromLocal8Bit(sim.readAllStandardOutput());
    const QString expected = QStringLiteral("export PELODP_BOX_ADDRESS=127.0.0.1:%1\n").arg(port);
    ASSERT_TRUE(printed.endsWith(expected)) << printed.toStdString();
    qputenv("PELODP_BOX_ADDRESS", expected.section(QLatin1Char('='), 1).trimmed().toLatin1());

    sim.write("box value 250.5 21\n");
    sim.waitForBytesWritten();
    BoxTelnetLink link;
    RecordingPollerView view;
    RecordingForwarder forwarder;
    BoxReceiver receiver(
        link, view, forwarder, {[] { return true; }, [] { return false; }}, [] { return QSqlDatabase(); },
        [] { return QSqlDatabase(); });
    link.setMessageHandler([&](const QStringList &messages) { receiver.handleMessages(messages); });
    link.connectToBox();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isConnected(); }, 5000));
    // The simulator takes its new value when it gets to it: asked again until it answers with it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (view.main == QStringLiteral("250,50 mbar"))
                return true;
            link.sendValueRequest();
            return false;
        },
        30000));
    EXPECT_EQ(view.main, QStringLiteral("250,50 mbar"));
    EXPECT_EQ(LiveValues.CurrentTemperature[1], QStringLiteral("21,0"));

    sim.write("quit\n");
    EXPECT_TRUE(sim.waitForFinished(5000));
}

// The serial devices of --device read their own commands, so a box asked for beside one is refused
// at once rather than left without a way to command it.
TEST(BoxSimulatorProgram, RefusesTheBoxBesideAnotherDevice)
{
    QProcess sim;
    sim.start(QStringLiteral(PELODP_SIM_PROGRAM), {QStringLiteral("--device"), QStringLiteral("gmh"),
                                                   QStringLiteral("--box-port"), QStringLiteral("2399")});
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 2);
    EXPECT_TRUE(sim.readAllStandardOutput().isEmpty()) << "no environment lines for a simulator that does not run";
    EXPECT_TRUE(sim.readAllStandardError().contains("--box"));
}
