#include "DeviceLinkTestRig.h"
#include "OpenBoxes.h"
#include "RecordingPollerView.h"
#include "WaitUntil.h"

#include "airtest/FreieEingabeLuftform.h"
#include "airtest/PeloHDHauptForm.h"
#include "app/HauptSeite.h"
#include "common/DeviceLink.h"
#include "common/ProbeInfo.h"
#include "data/Databases.h"
#include "instruments/COMWaehlenFORM.h"
#include "instruments/DeviceLinkServices.h"
#include "instruments/DeviceStatusModel.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/Sonden_Form.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/QtMessagePresenter.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

namespace {

const QColor Green(0, 0x80, 0);
const QColor Red(0xFF, 0, 0);

QColor colourOf(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

class DeviceLinkWindowTest : public DeviceLinkTestRig, public ::testing::WithParamInterface<bool> {};

} // namespace

TEST_P(DeviceLinkWindowTest, FindsTheProbesAndShowsTheCheckedOneLive)
{
    sim.setEcho(GetParam());
    auto forwarder = std::make_unique<RecordingForwarder>();
    RecordingForwarder *sent = forwarder.get();
    DeviceLinkServices->Bluetooth = std::move(forwarder);
    DeviceLinkServices->rebuildPoller();

    tick(); // the search
    EXPECT_TRUE(DeviceLink.DeviceConnected);
    EXPECT_TRUE(DeviceLink.ProbesConnected);
    EXPECT_EQ(DeviceLinkServices->Bus.echoOn(), GetParam());
    EXPECT_EQ(DeviceLink.ProbeCount, 2);
    EXPECT_EQ(DeviceLink.ProbeSerialNumber[1], Serial1);
    EXPECT_EQ(DeviceLink.ProbeSerialNumber[3], Serial3);
    EXPECT_DOUBLE_EQ(DeviceLink.ProbeUpperLimitMbar[1], 1000.0);
    EXPECT_DOUBLE_EQ(DeviceLink.ProbeUpperLimitMbar[3], 10000.0);
    EXPECT_TRUE(DeviceLink.ProbePresent[1] && DeviceLink.ProbePresent[3]);
    EXPECT_FALSE(DeviceLink.ProbePresent[2]);

    EXPECT_EQ(Sonden_Form->EditSN1->text(), QString::number(Serial1));
    EXPECT_EQ(Sonden_Form->EditSN3->text(), QString::number(Serial3));
    EXPECT_EQ(Sonden_Form->EditHesrteller1->text(), QStringLiteral("KELLER"));
    EXPECT_EQ(Sonden_Form->EditTyp1->text(), QStringLiteral("PAA-36XW"));
    EXPECT_EQ(Sonden_Form->EditGueltig1->text(), QStringLiteral("18.12.2026"));
    EXPECT_EQ(Sonden_Form->EditKalibriert1->text(), QStringLiteral("18.12.2025"));
    EXPECT_EQ(Sonden_Form->EditTYp3->text(), QStringLiteral("PR-46X"));
    EXPECT_FALSE(ProbeInfo.CalibrationExpired[1]) << "valid until tomorrow";
    EXPECT_TRUE(ProbeInfo.CalibrationExpired[3]) << "valid until today counts as due today";

    const QString ok = QStringLiteral("OK! SN#%1 ").arg(Serial1);
    for (const QLabel *label : {HauptForm->LabelStatusWasser, WasserPrufungHauptForm->Label4,
                                KleinklaeranlagenForm->Label4, GeneralinspektionForm->Label4}) {
        EXPECT_EQ(label->text(), ok);
        EXPECT_EQ(colourOf(label), Green);
    }
    for (const QLabel *label :
         {HauptForm->LabelStatusLuftSonde, HauptForm->LabelStatusPeloBox_Funk, PeloHDHauptForm->Label4}) {
        EXPECT_EQ(label->text(), QStringLiteral("nicht verbunden "));
        EXPECT_EQ(colourOf(label), Red);
    }
    // Two probes found: the boxes of the first two show, whatever their addresses.
    EXPECT_TRUE(HauptForm->CheckSonde1->isVisibleTo(HauptForm));
    EXPECT_TRUE(HauptForm->CheckSonde2->isVisibleTo(HauptForm));
    EXPECT_FALSE(HauptForm->CheckSonde3->isVisibleTo(HauptForm));

    DruckanzeigeForm->show();
    tick(); // the first reading
    EXPECT_EQ(HauptForm->Label8->text(), QStringLiteral("Aktueller Wasserdruck Sonde 1"));
    EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("12,50 mbar"));
    EXPECT_EQ(DruckanzeigeForm->LabelMbarAnzeige->text(), QStringLiteral("12,50 mbar"));

    HauptForm->SondenAuswählen(HauptForm->CheckSonde3);
    EXPECT_FALSE(HauptForm->CheckSonde1->isChecked());
    sim.setPressure(3, 0.2f);
    tick();
    EXPECT_EQ(HauptForm->Label8->text(), QStringLiteral("Aktueller Wasserdruck Sonde 3"));
    EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("200,00 mbar"));
    EXPECT_EQ(DruckanzeigeForm->LabelMbarAnzeige->text(), QStringLiteral("200,00 mbar"));
    EXPECT_EQ(sent->sent, QStringList({QStringLiteral("12,50"), QStringLiteral("200,00")}));
    EXPECT_TRUE(messages.shown().isEmpty());

    // The shut-down lets go of the bus.
    HauptForm->ShutdownServices.closeProbeBus();
    EXPECT_FALSE(DeviceLinkServices->Bus.isOpen());
}

INSTANTIATE_TEST_SUITE_P(EchoOffAndOn, DeviceLinkWindowTest, ::testing::Bool());

TEST_F(DeviceLinkTestRig, AProbeThatLostItsInitialisationIsFoundAgain)
{
    tick();
    tick();
    ASSERT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("12,50 mbar"));
    sim.powerUp(1); // a short power loss: the probe answers "not initialised" until function 48
    tick();
    EXPECT_FALSE(DeviceLink.DeviceConnected);
    EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("-,- mbar")) << "no stale value as live";
    tick(); // the search initialises it again
    EXPECT_TRUE(DeviceLink.DeviceConnected);
    sim.setPressure(1, 0.5f);
    tick();
    EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("500,00 mbar"));
}

// A pulled converter is told as gone, naming its port, once however many searches follow: both
// when its path is gone and when the path now leads to something that will not open (a pseudo-
// terminal number handed on, a device node not yet removed).
TEST_F(DeviceLinkTestRig, AVanishedConverterIsToldOnceAsGoneAndFoundAgainAfterReplug)
{
    DruckanzeigeForm->show();
    const QString gone =
        QStringLiteral("Der USB-Konverter an COM5 ist nicht mehr angeschlossen. Die Gerätesuche läuft wieder.");
    for (const bool pathTaken : {false, true}) {
        SCOPED_TRACE(pathTaken ? "its path taken" : "its path gone");
        messages.clear();
        tick();
        tick();
        ASSERT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("12,50 mbar"));

        unplug();
        if (pathTaken)
            qputenv("PELODP_COM_PORTS", "5=/dev/null");
        tick();
        EXPECT_FALSE(DeviceLink.DeviceConnected);
        EXPECT_FALSE(DeviceLink.ProbesConnected);
        EXPECT_FALSE(DeviceLinkServices->Bus.isOpen()) << "a port with a read error is closed at once";
        EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("-,- mbar"));
        EXPECT_EQ(DruckanzeigeForm->LabelMbarAnzeige->text(), QStringLiteral("-,- mbar"));
        for (int i = 0; i < 5; ++i)
            tick();
        if (!pathTaken) {
            EXPECT_EQ(HauptForm->LabelStatusWasser->text(), QStringLiteral("nicht verbunden "));
        }
        EXPECT_EQ(messages.texts(), QStringList{gone});

        sim.setPressure(1, 0.25f);
        plugIn();
        tick();
        EXPECT_TRUE(DeviceLink.ProbesConnected);
        tick();
        EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("250,00 mbar"));
        EXPECT_EQ(DruckanzeigeForm->LabelMbarAnzeige->text(), QStringLiteral("250,00 mbar"));
        EXPECT_EQ(messages.texts().size(), 1);
        sim.setPressure(1, 0.0125f);
    }
}

// With the real boxes and the polling timer running: the box about the pulled converter stays open
// while the polling finds the converter again and shows the live value. The test watches from a
// timer of its own, which also runs inside the event loop of a box that would hold the tick, and
// closes the box when the value does not return.
TEST_F(DeviceLinkTestRig, TheLiveValueReturnsAfterAReplugWhileTheBoxAboutTheUnplugStandsOpen)
{
    QtMessagePresenter boxes;
    setMessagePresenter(&boxes);
    tick();
    tick();
    ASSERT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("12,50 mbar"));
    const QString gone =
        QStringLiteral("Der USB-Konverter an COM5 ist nicht mehr angeschlossen. Die Gerätesuche läuft wieder.");
    const auto openBox = [&gone] { return openBoxes(gone).value(0); };

    constexpr int WithinMs = 10000;
    QElapsedTimer sincePlugIn;
    bool returnedWhileOpen = false;
    bool done = false;
    QTimer observer;
    QObject::connect(&observer, &QTimer::timeout, [&] {
        QMessageBox *box = openBox();
        if (!sincePlugIn.isValid()) {
            if (box) {
                sim.setPressure(1, 0.25f);
                plugIn();
                sincePlugIn.start();
            }
            return;
        }
        returnedWhileOpen = box && HauptForm->LabelMbarAnzeige->text() == QStringLiteral("250,00 mbar");
        if (returnedWhileOpen || sincePlugIn.elapsed() > WithinMs) {
            observer.stop();
            if (box)
                box->accept(); // releases a tick held by the box
            done = true;
        }
    });
    observer.start(20);
    HauptForm->TimerSonde1->start();
    unplug();
    EXPECT_TRUE(waitUntil([&] { return done; }, 3 * WithinMs));
    HauptForm->TimerSonde1->stop();
    setMessagePresenter(&messages);
    EXPECT_TRUE(sincePlugIn.isValid()) << "the box about the unplug was shown";
    EXPECT_TRUE(returnedWhileOpen) << "the live value returned while the box stood open";
}

// A converter pulled while a test window stands open modally: the box about it stands above the
// topmost modal window, also a dialog opened after it (the air window's special test), is shown
// once however often the fault comes, and its OK closes it (a click through the window system,
// which drops clicks on windows a modal window blocks).
TEST_F(DeviceLinkTestRig, TheBoxAboutAPulledConverterClosesWithItsOkOverAModalTestWindow)
{
    tick();
    tick();
    ASSERT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("12,50 mbar"));
    QtMessagePresenter boxes;
    const QString gone =
        QStringLiteral("Der USB-Konverter an COM5 ist nicht mehr angeschlossen. Die Gerätesuche läuft wieder.");

    const struct {
        const char *name;
        QDialog *window;
        QDialog *openedAfter; // a dialog of the window opened while the box stands
    } cases[] = {{"water window", WasserPrufungHauptForm, nullptr},
                 {"air window, its special test opened after the box", PeloHDHauptForm, FreieEingabeLuftform}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *modalWindow = nullptr;
        QList<QMessageBox *> shown;
        bool closedByOk = false;
        const auto answer = [&] {
            shown = openBoxes(gone);
            if (shown.size() != 1)
                return;
            QMessageBox *box = shown.first();
            modalWindow = QApplication::activeModalWidget();
            QWindow *above = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            EXPECT_TRUE(modalWindow && above == modalWindow->windowHandle()) << "the box stands above the modal window";
            QAbstractButton *ok = box->buttons().value(0);
            EXPECT_TRUE(ok && ok->text() == QStringLiteral("OK"));
            if (ok)
                clickThroughWindowSystem(ok);
            closedByOk = openBoxes(gone).isEmpty();
        };
        QTimer::singleShot(0, [&] {
            // The floating display took the focus, or the technician looks at another program.
            QApplication::setActiveWindow(nullptr);
            setMessagePresenter(&boxes);
            unplug();
            tick();
            tick(); // the search that follows finds the converter gone as well
            if (c.openedAfter) {
                QTimer::singleShot(0, [&] {
                    answer();
                    c.openedAfter->reject();
                });
                ShowModal(c.openedAfter);
            } else {
                answer();
            }
            for (QMessageBox *box : openBoxes(gone))
                box->accept();
            setMessagePresenter(&messages);
            c.window->done(0);
        });
        c.window->exec();
        EXPECT_EQ(modalWindow, c.openedAfter ? c.openedAfter : c.window);
        EXPECT_EQ(shown.size(), 1) << "one box however often the fault is found";
        EXPECT_TRUE(closedByOk) << "its OK closed the box";
        plugIn();
        tick();
        tick();
    }
}

TEST_F(DeviceLinkTestRig, AFaultThatRepeatsOnEveryTickIsReportedOnceAndPollingGoesOn)
{
    // The checked probe is not on the bus: every read fails and every other tick searches again,
    // each time with the catalogue gone.
    HauptForm->SondenAuswählen(HauptForm->CheckSonde2);
    Databases.SQLConnectionSonden.disconnect();
    for (int i = 0; i < 6; ++i)
        tick();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown().first().text.startsWith(QStringLiteral("Die Sonden-Datenbank")));
    EXPECT_TRUE(Sonden_Form->EditHesrteller1->text().isEmpty()) << "an unknown device shows no earlier data";
    EXPECT_EQ(Sonden_Form->EditSN1->text(), QString::number(Serial1));
}

TEST_F(DeviceLinkTestRig, TheStartMessageStartsThePollingAndATickNeverRunsInsideAnother)
{
    HauptForm->WMStartup();
    EXPECT_TRUE(HauptForm->TimerSonde1->isActive());
    HauptForm->TimerSonde1->stop();

    // A tick that comes while the discovery lets the window breathe is dropped, not stacked.
    int nested = 0;
    DeviceLinkServices->Bus.setBetweenExchanges([&] {
        if (DeviceLinkServices->Poller->inTick()) {
            ++nested;
            HauptForm->TimerSonde1Timer();
        }
    });
    tick();
    EXPECT_GT(nested, 0);
    EXPECT_TRUE(DeviceLink.ProbesConnected);
}

TEST_F(DeviceLinkTestRig, WithoutAConverterNothingIsFound)
{
    unplug();
    qunsetenv("PELODP_SERIALCOMM");
    tick();
    for (const QLabel *label :
         {HauptForm->LabelStatusWasser, HauptForm->LabelStatusLuftSonde, HauptForm->LabelStatusPeloBox_Funk,
          WasserPrufungHauptForm->Label4, KleinklaeranlagenForm->Label4, GeneralinspektionForm->Label4,
          PeloHDHauptForm->Label4}) {
        EXPECT_EQ(label->text(), QStringLiteral("nicht verbunden "));
        EXPECT_EQ(colourOf(label), Red);
    }
    EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("-,- mbar"));
    EXPECT_EQ(HauptForm->TimerSonde1->interval(), 500);
    EXPECT_FALSE(DeviceLink.DeviceConnected);
}

namespace {

// Air devices that only record what the search asks of them.
class RecordingAirDevices final : public AirDevices {
public:
    QStringList calls;
    void startRadioLink() override {}
    bool openGmh(int port) override
    {
        calls.append(QStringLiteral("GMH COM%1").arg(port));
        return false;
    }
    std::optional<GmhReading> readGmh() override { return std::nullopt; }
    void closeGmh() override {}
    bool startKtv02(const QString &portName) override
    {
        calls.append(QStringLiteral("KTV02 ") + portName);
        return false;
    }
    bool ktv02Present() override { return false; }
    void stopKtv02() override {}
    bool connectKtv03(const QString &) override { return false; }
    std::optional<QString> readKtv03() override { return std::nullopt; }
};

} // namespace

TEST_F(DeviceLinkTestRig, TheSearchFollowsTransferModeAirDeviceAndFixedPort)
{
    const QString pty = server.slavePath();
    const struct {
        const char *what;
        bool box, ktv02;
        QString serialComm, comPorts;
        int fixedPort;
        bool probesFound;
        QStringList airCalls;
    } cases[] = {
        {"converter only", false, false, "\\Device\\VCP0=COM5", "5=" + pty, 0, true, {}},
        {"a Silicon Labs converter is left alone unless the serial air device is chosen",
         false,
         false,
         "\\Device\\VCP0=COM5;\\Device\\Silabser0=COM6",
         "5=" + pty + ";6=/dev/null",
         0,
         true,
         {}},
        {"with the serial air device chosen its converter wins and no probe is looked for",
         false,
         true,
         "\\Device\\VCP0=COM5;\\Device\\Silabser0=COM6",
         "5=" + pty + ";6=/dev/null",
         0,
         false,
         {"KTV02 COM6"}},
        {"a fixed port replaces the converter's own",
         false,
         false,
         "\\Device\\VCP0=COM5",
         "5=/dev/null;7=" + pty,
         7,
         true,
         {}},
        {"nothing on the converter's port: the GMH device is tried there",
         false,
         false,
         "\\Device\\VCP0=COM5",
         "5=/dev/null",
         0,
         false,
         {"GMH COM5"}},
        {"box mode searches no serial port", true, false, "\\Device\\VCP0=COM5", "5=" + pty, 0, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DeviceLink.reset();
        DeviceLink.TransferModeBox = c.box;
        DeviceLink.TransferModeUsb = !c.box;
        DeviceLink.AirDeviceKTV02 = c.ktv02;
        deviceStatus().setStatus(StatusLabel::LuftSonde, QStringLiteral("suche ..."), StatusColour::Kept);
        COMWaehlenFORM->ComboZNR->setCurrentIndex(c.fixedPort);
        qputenv("PELODP_SERIALCOMM", c.serialComm.toLocal8Bit());
        qputenv("PELODP_COM_PORTS", c.comPorts.toLocal8Bit());
        auto air = std::make_unique<RecordingAirDevices>();
        RecordingAirDevices *calls = air.get();
        DeviceLinkServices->Air = std::move(air);
        DeviceLinkServices->rebuildPoller();
        tick();
        EXPECT_EQ(DeviceLink.ProbesConnected, c.probesFound);
        EXPECT_EQ(calls->calls, c.airCalls);
        if (c.fixedPort > 0) {
            EXPECT_EQ(DeviceLink.SerialPortNumber, c.fixedPort);
        }
        DeviceLinkServices->Bus.CloseComPort();
    }
    // The port that is no serial port was named, once, with the system's reason.
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.texts().first().startsWith(
        QStringLiteral("Die Schnittstelle COM5 kann nicht geöffnet werden:\r\n/dev/null: ")));
}

TEST_F(DeviceLinkTestRig, TheProbeBoxesFollowTheNumberOfProbesFound)
{
    const auto visible = [] {
        QList<bool> shown;
        for (const QCheckBox *box : HauptForm->CheckSonde)
            shown.append(box->isVisibleTo(HauptForm));
        return shown;
    };
    const auto search = [this] {
        DeviceLink.DeviceConnected = false;
        DeviceLink.ProbesConnected = false;
        tick();
    };
    KellerSimulator::Probe more;
    more.serialNumber = 200002;
    sim.setProbe(2, more);
    more.serialNumber = 400004;
    sim.setProbe(4, more);
    search();
    EXPECT_EQ(DeviceLink.ProbeCount, 4);
    EXPECT_EQ(visible(), QList<bool>({true, true, true, true}));

    sim.removeProbe(3);
    sim.removeProbe(4);
    search();
    EXPECT_EQ(DeviceLink.ProbeCount, 2);
    EXPECT_EQ(visible(), QList<bool>({true, true, false, true})) << "the fourth keeps what it was";
    EXPECT_EQ(DeviceLink.ProbeSerialNumber[4], 400004) << "an address that no longer answers keeps its number";

    sim.removeProbe(1); // probes behind address 1 are looked for only when address 1 answers
    search();
    EXPECT_FALSE(DeviceLink.DeviceConnected);
    EXPECT_FALSE(DeviceLink.ProbesConnected);
}
