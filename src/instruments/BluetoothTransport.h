#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// What the forwarding of live values needs of the platform's Bluetooth: whether an adapter is
// there, the paired devices, and client sockets to a service of one of them. The program uses
// BlueZ; tests put a fake in its place.

struct PairedDevice {
    QString name;
    QString address; // "AA:BB:CC:DD:EE:FF"
};

// One client socket. Destroying it releases the connection; no callback comes afterwards.
class BluetoothSocket {
public:
    virtual ~BluetoothSocket() = default;
    // Starts connecting. `connected` or `failed` follows, possibly before this returns; `failed`
    // also reports a connection that is lost later.
    virtual void connectToService(std::function<void()> connected, std::function<void()> failed) = 0;
    // Queues bytes on a connected socket; false when they cannot be sent.
    virtual bool send(const QByteArray &bytes) = 0;
};

class BluetoothTransport {
public:
    virtual ~BluetoothTransport() = default;
    // A usable (present and powered) adapter.
    virtual bool adapterPresent() = 0;
    // The paired devices, in the platform's order.
    virtual QList<PairedDevice> pairedDevices() = 0;
    // A client socket to the RFCOMM service `serviceUuid` of `device`, asking for neither
    // authentication nor encryption; nullptr when none can be created.
    virtual std::unique_ptr<BluetoothSocket> createSocket(const PairedDevice &device, const QString &serviceUuid) = 0;
};
