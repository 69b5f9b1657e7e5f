// Forwarding of live values to the chosen paired device: what reaches the device, when a
// connection is opened, reused, dropped and tried again, and the device list of BlueZ.
#include "FakeBluetooth.h"
#include "FakeClock.h"
#include "MainWindowStart.h"
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "app/AppWindows.h"
#include "app/DeviceLinkWiring.h"
#include "app/HauptSeite.h"
#include "data/IniFile.h"
#include "instruments/BTSettingsForm.h"
#include "instruments/BluetoothForwarder.h"
#include "instruments/BluezBluetooth.h"
#include "instruments/DeviceLinkServices.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Their place in the list is what a choice refers to: 0 is First, 1 is Second.
const PairedDevice First{QStringLiteral("Anzeige 1"), QStringLiteral("00:11:22:33:44:01")};
const PairedDevice Second{QStringLiteral("Anzeige 2"), QStringLiteral("00:11:22:33:44:02")};

// A forwarder over a fake platform with two paired devices. The choice is read through a callback,
// so a new value of selected takes effect at the next forward without telling the forwarder.
class BluetoothForwarderTest : public ::testing::Test {
protected:
    BluetoothForwarderTest()
    {
        platform.devices = {First, Second};
        forwarder.ListPairedDevices();
    }

    FakeClock clock;
    FakeBluetooth platform;
    int selected = 0;
    BluetoothForwarder forwarder{platform, [this] { return selected; }};
};

} // namespace

TEST_F(BluetoothForwarderTest, TheDisplayedTextReachesTheDeviceAsItsExactBytesOverOneLazyConnection)
{
    EXPECT_TRUE(platform.attempts.isEmpty()) << "nothing is opened before the first value";
    forwarder.forward(QStringLiteral("123,45"));
    forwarder.forward(QStringLiteral("123,50"));
    forwarder.forward(QStringLiteral("–5,00")); // not ASCII: UTF-8

    ASSERT_EQ(platform.attempts.size(), 1);
    EXPECT_EQ(platform.attempts[0]->address, First.address);
    EXPECT_EQ(platform.attempts[0]->service, QStringLiteral("{B62C4E8D-62CC-404B-BBBF-BF3E3BBB1378}"));
    // The dash is U+2013, in UTF-8 the bytes E2 80 93. The literal is split behind it because the
    // digit 5 would otherwise belong to the escape \x93. Three entries mean that values are not
    // joined into one send.
    EXPECT_EQ(platform.attempts[0]->sent, QByteArrayList({"123,45", "123,50",
                                                          "\xE2\x80\x93"
                                                          "5,00"}));
    EXPECT_FALSE(platform.attempts[0]->released);
}

// The forwarder notices a new choice when the next value comes, releases the old connection and
// opens one to the new device. After dropConnection the next value opens a fresh connection to the
// same device.
TEST_F(BluetoothForwarderTest, AnotherChosenDeviceOrF2OpensANewConnection)
{
    forwarder.forward(QStringLiteral("1"));
    selected = 1;
    forwarder.forward(QStringLiteral("2"));
    ASSERT_EQ(platform.attempts.size(), 2);
    EXPECT_TRUE(platform.attempts[0]->released);
    EXPECT_EQ(platform.attempts[1]->address, Second.address);
    EXPECT_EQ(platform.attempts[1]->sent, QByteArrayList{"2"});

    forwarder.dropConnection();
    EXPECT_TRUE(platform.attempts[1]->released);
    EXPECT_FALSE(forwarder.hasSocket());
    forwarder.forward(QStringLiteral("3"));
    ASSERT_EQ(platform.attempts.size(), 3);
    EXPECT_EQ(platform.attempts[2]->address, Second.address);
    EXPECT_EQ(platform.attempts[2]->sent, QByteArrayList{"3"});
}

// After a failure a pause of 10 s holds back new attempts, and values that arrive in it are
// dropped. Choosing another device or calling dropConnection ends the waiting at once.
TEST_F(BluetoothForwarderTest, AFailedConnectionIsReleasedAndTriedAgainAfterTenSecondsOrAtOnceAfterF2)
{
    platform.outcome = FakeBluetooth::Outcome::Fails;
    forwarder.forward(QStringLiteral("1"));
    ASSERT_EQ(platform.attempts.size(), 1);
    EXPECT_TRUE(platform.attempts[0]->released);

    clock.advanceMs(9999);
    forwarder.forward(QStringLiteral("2"));
    EXPECT_EQ(platform.attempts.size(), 1) << "no new attempt within 10 s";

    // 9999 + 1 ms makes exactly 10 s, which is already enough. The new connection gets 3 alone,
    // since 1 and 2 are gone.
    clock.advanceMs(1);
    platform.outcome = FakeBluetooth::Outcome::Connects;
    forwarder.forward(QStringLiteral("3"));
    ASSERT_EQ(platform.attempts.size(), 2);
    EXPECT_EQ(platform.attempts[1]->sent, QByteArrayList{"3"});

    // A connection lost later (a failed send) is released too; F2 tries again at once.
    platform.sendFails = true;
    forwarder.forward(QStringLiteral("4"));
    EXPECT_TRUE(platform.attempts[1]->released);
    platform.sendFails = false;
    // The clock has not moved since the failed send, so the pause holds and 5 opens nothing,
    // although sending would work again.
    forwarder.forward(QStringLiteral("5"));
    EXPECT_EQ(platform.attempts.size(), 2);
    forwarder.dropConnection();
    forwarder.forward(QStringLiteral("6"));
    ASSERT_EQ(platform.attempts.size(), 3);
    EXPECT_EQ(platform.attempts[2]->sent, QByteArrayList{"6"});

    // After a failure on one device, choosing another tries it at once.
    platform.outcome = FakeBluetooth::Outcome::Fails;
    forwarder.dropConnection();
    // The fourth attempt, which fails and starts a new pause. The clock is not advanced, so the
    // fifth attempt, for 8, is owed to the new choice.
    forwarder.forward(QStringLiteral("7"));
    selected = 1;
    platform.outcome = FakeBluetooth::Outcome::Connects;
    forwarder.forward(QStringLiteral("8"));
    ASSERT_EQ(platform.attempts.size(), 5);
    EXPECT_EQ(platform.attempts[4]->sent, QByteArrayList{"8"});
}

// While a connection is being opened, values are queued and a further value starts no second
// attempt. On success the queue goes out in order, ahead of later values.
TEST_F(BluetoothForwarderTest, ValuesWaitForAConnectionThatIsBeingOpened)
{
    platform.outcome = FakeBluetooth::Outcome::Waits;
    forwarder.forward(QStringLiteral("1"));
    forwarder.forward(QStringLiteral("2"));
    ASSERT_EQ(platform.attempts.size(), 1);
    EXPECT_TRUE(platform.attempts[0]->sent.isEmpty());
    platform.attempts[0]->connected();
    forwarder.forward(QStringLiteral("3"));
    EXPECT_EQ(platform.attempts[0]->sent, QByteArrayList({"1", "2", "3"}));

    // A late answer of a socket given up on changes nothing.
    forwarder.dropConnection();
    forwarder.forward(QStringLiteral("4"));
    // The second attempt is still waiting with 4 in its queue. The late failure of the first must
    // neither release it nor lose that value.
    platform.attempts[0]->failed();
    platform.attempts[1]->connected();
    EXPECT_EQ(platform.attempts[1]->sent, QByteArrayList{"4"});
}

TEST_F(BluetoothForwarderTest, NothingIsSentWithoutADeviceToSendTo)
{
    struct Case {
        const char *what;
        bool adapter;
        QList<PairedDevice> devices;
        int selected;
        QStringList list;
    };
    // With nothing paired the list still has one entry, the notice itself, and position 0 points
    // at it; it must not be taken for a device. Two devices have positions 0 and 1, so 2 is one
    // too far.
    const Case cases[] = {
        {"no adapter", false, {First}, 0, {}},
        {"nothing paired", true, {}, 0, {QStringLiteral("No Paired Devices")}},
        {"no entry chosen", true, {First}, -1, {First.name}},
        {"a stored position beyond the list", true, {First, Second}, 2, {First.name, Second.name}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeBluetooth fake;
        fake.adapter = c.adapter;
        fake.devices = c.devices;
        BluetoothForwarder silent(fake, [&c] { return c.selected; });
        EXPECT_EQ(silent.ListPairedDevices(), c.list);
        silent.forward(QStringLiteral("123,45"));
        EXPECT_TRUE(fake.attempts.isEmpty());
    }
}

namespace {

// Plays BlueZ's object manager on a private bus.
class FakeBluez : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.ObjectManager")
public:
    // Maps object paths to interfaces and these to properties. The test's thread writes it and the
    // service thread reads it, so a change belongs between two calls.
    BluezBluetooth::ManagedObjects objects;

public slots:
    BluezBluetooth::ManagedObjects GetManagedObjects() { return objects; }
};

// Name and Alias differ, so the test can tell which one the program lists: the alias is expected.
QVariantMap device(const char *address, const char *alias, bool paired)
{
    return {{QStringLiteral("Address"), QString::fromLatin1(address)},
            {QStringLiteral("Alias"), QString::fromUtf8(alias)},
            {QStringLiteral("Name"), QStringLiteral("raw name")},
            {QStringLiteral("Paired"), paired}};
}

} // namespace

// Starts a private dbus-daemon, lets a fake own the name org.bluez on it and asks it through a
// second connection, so the test needs neither a running BlueZ nor the user's session bus.
TEST(BluezBluetooth, FindsThePoweredAdapterAndThePairedDevicesOverDBus)
{
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(daemon.waitForStarted(5000) && daemon.waitForReadyRead(5000)) << "dbus-daemon did not start";
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    {
        // Qt D-Bus can send and read the nested map only once its type is registered, so this
        // comes before the first call.
        BluezBluetooth::registerTypes();
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("bluez"));
        // The program waits for BlueZ's answers, so the fake answers from a thread of its own.
        QThread serviceThread;
        FakeBluez bluez;
        bluez.moveToThread(&serviceThread);
        serviceThread.start();
        using Path = QDBusObjectPath;
        // An object that is neither adapter nor device, a powered adapter, a paired device and an
        // unpaired one, which the list has to leave out.
        bluez.objects = {
            {Path(QStringLiteral("/org/bluez")), {{QStringLiteral("org.bluez.AgentManager1"), {}}}},
            {Path(QStringLiteral("/org/bluez/hci0")),
             {{QStringLiteral("org.bluez.Adapter1"), {{QStringLiteral("Powered"), true}}}}},
            {Path(QStringLiteral("/org/bluez/hci0/dev_00_11_22_33_44_01")),
             {{QStringLiteral("org.bluez.Device1"), device("00:11:22:33:44:01", "Druckanzeige Süd", true)}}},
            {Path(QStringLiteral("/org/bluez/hci0/dev_00_11_22_33_44_02")),
             {{QStringLiteral("org.bluez.Device1"), device("00:11:22:33:44:02", "Kopfhörer", false)}}},
        };
        // The object goes up before the name, so whoever sees org.bluez on the bus can already
        // call it.
        ASSERT_TRUE(service.registerObject(QStringLiteral("/"), &bluez, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.bluez")));

        BluezBluetooth platform(QDBusConnection::connectToBus(address, QStringLiteral("client")));
        EXPECT_TRUE(platform.adapterPresent());
        const QList<PairedDevice> paired = platform.pairedDevices();
        ASSERT_EQ(paired.size(), 1);
        EXPECT_EQ(paired[0].name, QStringLiteral("Druckanzeige Süd"));
        EXPECT_EQ(paired[0].address, QStringLiteral("00:11:22:33:44:01"));

        // A switched-off adapter counts as none.
        bluez.objects[Path(QStringLiteral("/org/bluez/hci0"))][QStringLiteral("org.bluez.Adapter1")]
                     [QStringLiteral("Powered")] = false;
        // The same platform object has to see the change, so an answer kept from the first call
        // would fail here.
        EXPECT_FALSE(platform.adapterPresent());

        // A bus without BlueZ, and no bus at all.
        service.unregisterService(QStringLiteral("org.bluez"));
        EXPECT_FALSE(platform.adapterPresent());
        EXPECT_TRUE(platform.pairedDevices().isEmpty());
        BluezBluetooth noBus(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none")));
        EXPECT_FALSE(noBus.adapterPresent());
        // A QThread must not be destroyed while it runs, and bluez lives in that thread, so it is
        // stopped and waited for before the block ends.
        serviceThread.quit();
        serviceThread.wait();
    }
    // The block above has ended, so the objects that used these connections are gone before the
    // connections are closed by name.
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("bluez"));
    daemon.kill();
    daemon.waitForFinished(5000);
}

namespace {

// The running program's start-up and F2 with a Bluetooth platform of the test's choosing.
class BluetoothStartupTest : public TempHomeTest {
protected:
    // The settings file is written before the windows and the device link exist, so the stored
    // choice is there for whatever reads it during start-up.
    void start(std::unique_ptr<BluetoothTransport> platform, const QByteArray &ini)
    {
        const QString iniPath = home.file(QStringLiteral(".config/Velkamo/PeloDP/PeloDP.ini"));
        QDir().mkpath(QFileInfo(iniPath).path());
        QFile file(iniPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();
        createAppWindows();
        connectDeviceLink(HauptForm, std::move(platform));
        ASSERT_TRUE(showMainWindowAndWaitForStartup());
        // Stopped so that the timer cannot act between the test's steps, where attempts and sent
        // bytes are counted.
        HauptForm->TimerSonde1->stop();
    }
    void TearDown() override
    {
        disconnectDeviceLink();
        destroyAppWindows();
    }

    ScriptedMessages messages;
    FakeClock clock;
};

} // namespace

TEST_F(BluetoothStartupTest, TheStoredDeviceIsChosenAtStartAndF2DropsItsConnection)
{
    auto owned = std::make_unique<FakeBluetooth>();
    FakeBluetooth *platform = owned.get();
    platform->devices = {First, Second};
    start(std::move(owned), "[System]\nBTPaired=1\n");

    EXPECT_EQ(BTSettingsForm->ComboBox1->count(), 2);
    EXPECT_EQ(BTSettingsForm->ComboBox1->currentText(), Second.name);
    DeviceLinkServices->Bluetooth->forward(QStringLiteral("123,45"));
    ASSERT_EQ(platform->attempts.size(), 1);
    EXPECT_EQ(platform->attempts[0]->address, Second.address);
    EXPECT_EQ(platform->attempts[0]->sent, QByteArrayList{"123,45"});

    HauptForm->Action2->trigger();
    EXPECT_TRUE(platform->attempts[0]->released);
    EXPECT_EQ(HauptForm->Action2->shortcut(), QKeySequence(Qt::Key_F2));

    // "OK" in the Bluetooth window stores the choice.
    BTSettingsForm->ComboBox1->setCurrentIndex(0);
    BTSettingsForm->Button1->click();
    // A new IniFile reads the value back, so it has to be in the file and not just in the window.
    EXPECT_EQ(IniFile(home.file(QStringLiteral(".config/Velkamo/PeloDP/PeloDP.ini")))
                  .readString(QStringLiteral("System"), QStringLiteral("BTPaired")),
              QStringLiteral("0"));
    DeviceLinkServices->Bluetooth->forward(QStringLiteral("1"));
    EXPECT_EQ(platform->attempts.last()->address, First.address);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(BluetoothStartupTest, WithoutAnAdapterTheListSaysSoAndNothingIsShown)
{
    // A bus that does not exist stands for a machine without BlueZ. BTPaired=1 then points beyond
    // the single entry of the list.
    start(std::make_unique<BluezBluetooth>(
              QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"))),
          "[System]\nBTPaired=1\n");
    EXPECT_FALSE(HauptForm->FBluetoothManagerConnected);
    EXPECT_EQ(BTSettingsForm->ComboBox1->count(), 1);
    // The window shows this text where the forwarder's own list is empty for want of an adapter.
    EXPECT_EQ(BTSettingsForm->ComboBox1->currentText(), QStringLiteral("Kein Gerät vorhanden"));
    DeviceLinkServices->Bluetooth->forward(QStringLiteral("123,45"));
    HauptForm->Action2->trigger();
    EXPECT_TRUE(messages.texts().isEmpty());
}

#include "BluetoothForwardingTest.moc"
