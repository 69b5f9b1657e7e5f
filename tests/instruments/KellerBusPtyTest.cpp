#include "KellerPtyServer.h"
#include "KellerSimulator.h"
#include "PtyPair.h"
#include "instruments/KellerBus.h"
#include "instruments/SerialPortStream.h"

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr int Port = 5;

// The simulator on a pseudo-terminal that "COM5" opens, as the program would find it.
struct SimulatedConverter {
    KellerSimulator sim;
    KellerPtyServer server{sim};

    SimulatedConverter()
    {
        KellerSimulator::Probe probe;
        probe.maxBar = 1.0f;
        probe.serialNumber = 123456;
        probe.pressureBar = 0.0125f;
        sim.setProbe(1, probe);
        plugIn();
    }
    // However late a loaded machine runs the simulator's thread, only a missing or silent probe
    // lets a reply deadline of `bus` pass.
    void settle(KellerBus &bus)
    {
        bus.setStreamWrapper([this](std::unique_ptr<ByteStream> stream) { return server.settled(std::move(stream)); });
    }
    void plugIn()
    {
        ASSERT_TRUE(server.plugIn());
        qputenv("PELODP_COM_PORTS", QStringLiteral("%1=%2").arg(Port).arg(server.slavePath()).toLocal8Bit());
    }
};

} // namespace

TEST(KellerBusOnPty, ReadsThroughConvertersWithAndWithoutEcho)
{
    for (const bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "echo on" : "echo off");
        SimulatedConverter converter;
        converter.sim.setEcho(echo);
        KellerBus bus;
        converter.settle(bus);
        converter.settle(bus);
        ASSERT_EQ(bus.OpenComExt(Port, 100, 9600, 0), 0);
        EXPECT_EQ(bus.echoOn(), echo);
        quint8 c, g, y, w, b, s;
        EXPECT_EQ(bus.F48(1, c, g, y, w, b, s), 0);
        const KellerBus::Reading reading = bus.readPressureAndTemperature(1);
        ASSERT_EQ(reading.status, 0);
        EXPECT_FLOAT_EQ(reading.pressureBar, 0.0125f);
        EXPECT_TRUE(reading.hasTemperature);
        float value = 0;
        quint8 state = 0;
        EXPECT_EQ(bus.F73(2, 1, value, state), KellerBus::Timeout); // nobody at address 2
    }
}

TEST(KellerBusOnPty, AProbeAnswersNotInitialisedUntilFunction48)
{
    SimulatedConverter converter;
    converter.sim.powerUp(1);
    KellerBus bus;
    converter.settle(bus);
    ASSERT_EQ(bus.OpenComExt(Port, 100, 9600, 0), 0);
    float value = 0;
    quint8 state = 0;
    EXPECT_EQ(bus.F73(1, 1, value, state), 32);
    quint8 c, g, y, w, b, s;
    EXPECT_EQ(bus.F48(1, c, g, y, w, b, s), 0);
    EXPECT_EQ(bus.F73(1, 1, value, state), 0);
}

TEST(KellerBusOnPty, AVanishedPeerClosesThePortAndAReplugIsFoundAgain)
{
    SimulatedConverter converter;
    KellerBus bus;
    converter.settle(bus);
    ASSERT_EQ(bus.OpenComExt(Port, 100, 9600, 0), 0);
    float value = 0;
    quint8 state = 0;
    ASSERT_EQ(bus.F73(1, 1, value, state), 0);

    converter.sim.setSilent(true);
    EXPECT_EQ(bus.F73(1, 1, value, state), KellerBus::Timeout);
    EXPECT_TRUE(bus.isOpen()); // silence alone is no reason to let go of the port
    converter.sim.setSilent(false);

    converter.server.unplug();
    const int status = bus.F73(1, 1, value, state);
    EXPECT_TRUE(status == KellerBus::ReceiveError || status == KellerBus::WriteFailed) << status;
    EXPECT_FALSE(bus.isOpen());
    EXPECT_EQ(bus.F73(1, 1, value, state), KellerBus::GeneralError);

    converter.plugIn();
    ASSERT_EQ(bus.OpenComExt(Port, 100, 9600, 0), 0);
    EXPECT_EQ(bus.F73(1, 1, value, state), 0);
}

// Qt waits without end for a read time of -1; a port read given a negative time returns at once
// with what has arrived. Bytes that come late end a wait that would otherwise never end.
TEST(SerialPortStreamOnPty, ANegativeWaitReturnsAtOnce)
{
    PtyPair pty;
    SerialPortStream stream;
    ASSERT_TRUE(stream.open(pty.slavePath(), 9600, 0));
    // The bytes come only once the read has returned (or, should it wait for them, after a while):
    // a read that waited would return them instead of nothing.
    std::atomic<bool> returned{false};
    std::thread late([&pty, &returned] {
        for (int i = 0; i < 500 && !returned; ++i)
            QThread::msleep(10);
        pty.write("ab");
    });
    EXPECT_TRUE(stream.read(-1).isEmpty());
    returned = true;
    late.join();
    QByteArray received;
    const QDeadlineTimer deadline(30000);
    while (received.size() < 2 && !deadline.hasExpired())
        received += stream.read(-1);
    EXPECT_EQ(received, QByteArray("ab"));
}
