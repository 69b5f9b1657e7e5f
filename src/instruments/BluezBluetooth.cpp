#include "instruments/BluezBluetooth.h"

#include <QBluetoothAddress>
#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingReply>
#include <QPointer>

Q_DECLARE_METATYPE(BluezBluetooth::Interfaces)
Q_DECLARE_METATYPE(BluezBluetooth::ManagedObjects)

namespace {

const QString Service = QStringLiteral("org.bluez");
const QString AdapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString DeviceInterface = QStringLiteral("org.bluez.Device1");
// The start-up waits for these answers; a BlueZ that hangs must not hold it up for long.
constexpr int CallTimeoutMs = 2000;

class QtBluetoothSocket final : public BluetoothSocket {
public:
    QtBluetoothSocket(const PairedDevice &device, const QString &serviceUuid)
        : m_socket(new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol))
        , m_address(device.address)
        , m_service(QBluetoothUuid(serviceUuid))
    {
        m_socket->setPreferredSecurityFlags(QBluetooth::Security::NoSecurity);
    }

    ~QtBluetoothSocket() override
    {
        if (!m_socket)
            return;
        QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
        m_socket->abort();
        // The release may come from one of the socket's own signals.
        m_socket->deleteLater();
    }

    void connectToService(std::function<void()> connected, std::function<void()> failed) override
    {
        QObject::connect(m_socket, &QBluetoothSocket::connected, m_socket, std::move(connected));
        QObject::connect(m_socket, &QBluetoothSocket::errorOccurred, m_socket, [failed] { failed(); });
        QObject::connect(m_socket, &QBluetoothSocket::disconnected, m_socket, [failed] { failed(); });
        m_socket->connectToService(m_address, m_service);
    }

    bool send(const QByteArray &bytes) override
    {
        return m_socket && m_socket->state() == QBluetoothSocket::SocketState::ConnectedState &&
               m_socket->write(bytes) == bytes.size();
    }

private:
    QPointer<QBluetoothSocket> m_socket;
    QBluetoothAddress m_address;
    QBluetoothUuid m_service;
};

} // namespace

BluezBluetooth::BluezBluetooth(QDBusConnection bus)
    : m_bus(std::move(bus))
{
    registerTypes();
}

void BluezBluetooth::registerTypes()
{
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<ManagedObjects>();
}

std::optional<BluezBluetooth::ManagedObjects> BluezBluetooth::managedObjects()
{
    if (!m_bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                       QStringLiteral("GetManagedObjects"));
    QDBusPendingReply<ManagedObjects> reply = m_bus.asyncCall(call, CallTimeoutMs);
    reply.waitForFinished();
    if (!reply.isValid())
        return std::nullopt;
    return reply.value();
}

bool BluezBluetooth::adapterPresent()
{
    const std::optional<ManagedObjects> objects = managedObjects();
    return objects && hasPoweredAdapter(*objects);
}

QList<PairedDevice> BluezBluetooth::pairedDevices()
{
    const std::optional<ManagedObjects> objects = managedObjects();
    return objects ? pairedDevicesIn(*objects) : QList<PairedDevice>{};
}

std::unique_ptr<BluetoothSocket> BluezBluetooth::createSocket(const PairedDevice &device, const QString &serviceUuid)
{
    if (QBluetoothAddress(device.address).isNull())
        return nullptr;
    return std::make_unique<QtBluetoothSocket>(device, serviceUuid);
}

bool BluezBluetooth::hasPoweredAdapter(const ManagedObjects &objects)
{
    for (const Interfaces &interfaces : objects) {
        const auto adapter = interfaces.constFind(AdapterInterface);
        if (adapter != interfaces.cend() && adapter->value(QStringLiteral("Powered")).toBool())
            return true;
    }
    return false;
}

QList<PairedDevice> BluezBluetooth::pairedDevicesIn(const ManagedObjects &objects)
{
    QList<PairedDevice> devices;
    for (const Interfaces &interfaces : objects) {
        const auto device = interfaces.constFind(DeviceInterface);
        if (device == interfaces.cend() || !device->value(QStringLiteral("Paired")).toBool())
            continue;
        // The alias is the name the user sees in the desktop's own Bluetooth settings.
        QString name = device->value(QStringLiteral("Alias")).toString();
        if (name.isEmpty())
            name = device->value(QStringLiteral("Name")).toString();
        devices.append({name, device->value(QStringLiteral("Address")).toString()});
    }
    return devices;
}
