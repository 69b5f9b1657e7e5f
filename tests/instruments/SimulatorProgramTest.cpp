#include "instruments/KellerBus.h"

#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

// The simulator as a user starts it: the lines it prints lead the program to its bus, and its
// commands change what the probes answer.
TEST(SimulatorProgram, PrintsTheLinesThatLeadToItsBusAndTakesCommands)
{
    QProcess sim;
    sim.start(QStringLiteral(PELODP_SIM_PROGRAM),
              {QStringLiteral("--probes"), QStringLiteral("2"), QStringLiteral("--port"), QStringLiteral("7")});
    ASSERT_TRUE(sim.waitForStarted());
    QString printed;
    while (printed.count(QLatin1Char('\n')) < 2 && sim.waitForReadyRead(5000))
        printed += QString::fromLocal8Bit(sim.readAllStandardOutput());
    const QRegularExpressionMatch lines =
        QRegularExpression(QStringLiteral("^export PELODP_SERIALCOMM='\\\\Device\\\\VCP0=COM7'\n"
                                          "export PELODP_COM_PORTS='(7=/dev/pts/\\d+)'\n$"))
            .match(printed);
    ASSERT_TRUE(lines.hasMatch()) << printed.toStdString();
    qputenv("PELODP_COM_PORTS", lines.captured(1).toLocal8Bit());

    KellerBus bus;
    ASSERT_EQ(bus.OpenComExt(7, 100, 9600, 0), 0);
    quint8 c, g, y, w, b, s;
    EXPECT_NE(bus.F48(1, c, g, y, w, b, s), 0) << "only address 2 was asked for";
    EXPECT_EQ(bus.F48(2, c, g, y, w, b, s), 0);
    sim.write("drift 2 0\np 2 0.75\n");
    sim.waitForBytesWritten();
    float value = 0;
    quint8 state = 0;
    for (int attempt = 0; attempt < 50 && value != 0.75f; ++attempt) {
        ASSERT_EQ(bus.F73(2, 1, value, state), 0);
        QThread::msleep(10);
    }
    EXPECT_FLOAT_EQ(value, 0.75f);

    sim.write("quit\n");
    EXPECT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 0);
}
