#pragma once

#include "instruments/BluetoothTransport.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMap>
#include <QVariantMap>

// The platform's Bluetooth on Linux: adapters and paired devices from BlueZ over D-Bus
// (org.bluez's object manager), RFCOMM client sockets through Qt Bluetooth. Without a system bus,
// without BlueZ or without a powered adapter there is no adapter, and nothing is asked further.
class BluezBluetooth final : public BluetoothTransport {
public:
    // The reply of org.freedesktop.DBus.ObjectManager.GetManagedObjects: per object path, its
    // interfaces with their properties.
    using Interfaces = QMap<QString, QVariantMap>;
    using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

    explicit BluezBluetooth(QDBusConnection bus = QDBusConnection::systemBus());

    bool adapterPresent() override;
    QList<PairedDevice> pairedDevices() override;
    std::unique_ptr<BluetoothSocket> createSocket(const PairedDevice &device, const QString &serviceUuid) override;

    static bool hasPoweredAdapter(const ManagedObjects &objects);
    static QList<PairedDevice> pairedDevicesIn(const ManagedObjects &objects);
    // Makes the reply's type known to Qt D-Bus (also for a service that answers with it).
    static void registerTypes();

private:
    std::optional<ManagedObjects> managedObjects();

    QDBusConnection m_bus;
};
