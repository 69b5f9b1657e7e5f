// The dosing device, the air test case and the air devices through the real main window, offscreen.
#include "AirCaseSimulator.h"
#include "DosingSimulator.h"
#include "GmhSimulator.h"
#include "ScriptedMessages.h"
#include "StreamPtyServer.h"
#include "WaitUntil.h"
#include "app/AppWindows.h"
#include "app/DeviceLinkWiring.h"
#include "app/HauptSeite.h"
#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "data/SettingsFile.h"
#include "instruments/DeviceLinkServices.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/SchnittstelleVentrikFORM.h"
#include "platform/dialogs/ModalOpener.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The simulator's thread may not run for a while on a loaded machine; an answer ends the wait early.
constexpr int SimulatorAnswerWaitMs = 10000;

class SerialDeviceWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeviceLink.reset();
        LiveValues.reset();
        createAppWindows();
        connectDeviceLink(HauptForm);
        HauptForm->TimerSonde1->stop();
        AppSettings.QVLTCalibrationFactor = QStringLiteral("13.0");
        AppSettings.QVLTHysteresis = QStringLiteral("3");
    }
    void TearDown() override
    {
        setModalHook({});
        disconnectDeviceLink();
        destroyAppWindows();
    }
    ScriptedMessages messages;
};

} // namespace

TEST_F(SerialDeviceWindowTest, TheDosingDeviceIsFoundByTheSearchAndItsLitresReachTheMainDisplay)
{
    DosingSimulator sim;
    StreamPtyServer server(sim, 20);
    ASSERT_TRUE(server.plugIn());
    qputenv("PELODP_SERIALCOMM", "\\Device\\VCP0=COM7");
    qputenv("PELODP_COM_PORTS", QStringLiteral("7=%1").arg(server.slavePath()).toLocal8Bit());
    DeviceLink.TransferModeQVLT = true;
    DeviceLinkServices->ComPort1->setAnswerWaitMs(SimulatorAnswerWaitMs);

    HauptForm->TimerSonde1Timer();
    ASSERT_TRUE(DeviceLink.QVLTConnected);
    EXPECT_EQ(HauptForm->LabelStatusWasser->text(), QStringLiteral("SN#QV00001234 "));
    EXPECT_FALSE(HauptForm->ButtonQVLTFuellen->isHidden());
    EXPECT_FALSE(HauptForm->ButtonQVLTReset->isHidden());

    sim.setPressure(31.2);
    sim.setVolumeMl(2500);
    ASSERT_TRUE(waitUntil([] { return HauptForm->LabelMbarAnzeige->text() == QStringLiteral("31,2 mbar / 2,50 L"); }));
    EXPECT_EQ(HauptForm->Label8->text(), QStringLiteral("Aktueller Druck QVLT01"));
    EXPECT_EQ(DruckanzeigeForm->LabelMbarAnzeige->text(), QStringLiteral("31,2 mbar"));

    // The buttons of the window reach the device.
    sim.clearReceived();
    QTest::mousePress(HauptForm->ButtonQVLTFuellen, Qt::LeftButton);
    QTest::mouseRelease(HauptForm->ButtonQVLTFuellen, Qt::LeftButton);
    QTest::mouseClick(HauptForm->ButtonQVLTReset, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sim.received().size() >= 9; }));
    EXPECT_EQ(sim.received(), QByteArray("RA|RZ|NL|"));

    // The next tick leaves the displays to the packets.
    HauptForm->TimerSonde1->start();
    HauptForm->TimerSonde1Timer();
    EXPECT_FALSE(HauptForm->TimerSonde1->isActive());

    // Shut-down sends the exit command and closes the port.
    sim.clearReceived();
    HauptForm->close();
    ASSERT_TRUE(waitUntil([&] { return sim.received() == QByteArray("QZ|"); }));
    EXPECT_FALSE(DeviceLinkServices->ComPort1->isOpen());
}

TEST_F(SerialDeviceWindowTest, TheAirCaseButtonConnectsThePortChosenInItsWindow)
{
    AirCaseSimulator sim;
    StreamPtyServer server(sim, 20);
    ASSERT_TRUE(server.plugIn());
    sim.setPressure(52.6);
    setModalHook([&](QDialog *dialog) {
        EXPECT_EQ(dialog, SchnittstelleVentrikFORM);
        SchnittstelleVentrikFORM->ComboBox1->setEditText(server.slavePath());
        SchnittstelleVentrikFORM->Button1->click();
        return int(QDialog::Accepted);
    });
    HauptForm->Button2->click();
    EXPECT_EQ(AppSettings.AirCaseComPort, server.slavePath());
    EXPECT_EQ(SettingsFile::open().readString(QStringLiteral("COM"), QStringLiteral("Luft")), server.slavePath());
    EXPECT_TRUE(HauptForm->TimerSonde1->isActive());
    EXPECT_EQ(HauptForm->TimerSonde1->interval(), 1000);
    ASSERT_TRUE(waitUntil([] { return LiveValues.RawReadingText == QStringLiteral("52.6"); }));

    HauptForm->TimerSonde1Timer();
    EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("53 mbar"));
    EXPECT_EQ(HauptForm->LabelStatusLuftSonde->text(), QStringLiteral("Luft Koffer "));
}

TEST_F(SerialDeviceWindowTest, TheGmhReadingReachesTheMainAndTheFloatingDisplay)
{
    GmhSimulator sim;
    StreamPtyServer server(sim);
    ASSERT_TRUE(server.plugIn());
    qputenv("PELODP_SERIALCOMM", "\\Device\\VCP0=COM8");
    qputenv("PELODP_COM_PORTS", QStringLiteral("8=%1").arg(server.slavePath()).toLocal8Bit());
    DeviceLink.TransferModeUsb = true;
    sim.setPressure(987.6);
    DeviceLinkServices->AirLinks->Gmh.setReplyDeadlineMs(SimulatorAnswerWaitMs);

    HauptForm->TimerSonde1Timer(); // search: no probe bus, the GMH instrument answers
    ASSERT_TRUE(DeviceLink.AirSerialDeviceConnected);
    HauptForm->TimerSonde1Timer();
    EXPECT_EQ(HauptForm->Label8->text(), QStringLiteral("Aktueller Messwert Luftdruck:"));
    EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("987,6 mbar"));
    EXPECT_EQ(DruckanzeigeForm->LabelMbarAnzeige->text(), QStringLiteral("987,6 mbar"));
}

TEST_F(SerialDeviceWindowTest, WithoutTheRadioLibraryTheStartMessageOnlyLogsAndThePollingRuns)
{
    DebugLog::clear();
    DeviceLink.AirDeviceKTV03 = true;
    HauptForm->StartupServices.startDeviceLink();
    EXPECT_TRUE(HauptForm->TimerSonde1->isActive());
    EXPECT_FALSE(DeviceLink.KTV03ConnectPending);
    EXPECT_TRUE(DebugLog::lines().contains(QStringLiteral("KTV03 NICHT VERBUNDEN---- DEINITIALISIERUNG")));
    for (int i = 0; i < 5; ++i)
        HauptForm->TimerSonde1Timer();
    EXPECT_TRUE(messages.shown().isEmpty());
}
