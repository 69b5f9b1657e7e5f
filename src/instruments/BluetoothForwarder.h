#pragma once

#include "instruments/BluetoothTransport.h"
#include "instruments/PolledDevices.h"

#include <QByteArrayList>
#include <QStringList>
#include <functional>
#include <optional>

// Forwards every displayed reading, as its text in UTF-8 with nothing added, to the paired
// device chosen in the Bluetooth window. The connection is opened by the first value after the
// start, after the choice changed or after it was dropped (F2), and is reused for the values
// that follow. Forwarding is silent: nothing here shows a message or holds up the caller.
//
// A connection that fails or is lost is released, so a later value tries again; to keep an
// absent device from being called every second, a new attempt to the same device waits at
// least RetryIntervalMs. F2 and a change of the chosen device try at once.
class BluetoothForwarder final : public ValueForwarder {
public:
    static const QString ServiceUuid;
    static const QString NoPairedDevices; // the list's entry when nothing is paired
    static constexpr quint32 RetryIntervalMs = 10000;
    // Values that come while the connection is being opened wait for it, up to this many.
    static constexpr int MaxWaitingValues = 16;

    // `selectedPosition` is the chosen entry of the device list (-1 for none).
    BluetoothForwarder(BluetoothTransport &transport, std::function<int()> selectedPosition);
    ~BluetoothForwarder() override;

    // Asks the platform for a usable adapter and keeps the answer for the forwarding.
    bool ManagerConnected();
    // The entries of the device list: the names of the paired devices, or NoPairedDevices.
    // Fetches the devices the forwarding picks from.
    QStringList ListPairedDevices();

    // MesswertPerBluetoothUebertragen.
    void forward(const QString &valueText) override;
    // F2: drops the connection.
    void dropConnection();

    bool hasSocket() const { return m_socket != nullptr; }

private:
    void SendBluetoothText(const QString &text);
    void openSocket(int position, const QByteArray &first);
    void onConnected(quint64 generation);
    void onFailed(quint64 generation);
    void sendNow(const QByteArray &bytes);
    void release();

    BluetoothTransport &m_transport;
    std::function<int()> m_selected;
    std::optional<bool> m_managerConnected;
    QList<PairedDevice> FPairedDevices;
    std::unique_ptr<BluetoothSocket> m_socket; // FSocket
    int ItemIndexBT = -1;
    bool m_connected = false;
    QByteArrayList m_waiting;
    quint64 m_generation = 0;
    // The device of the last failed attempt and when it failed.
    int m_failedPosition = -1;
    quint32 m_failedAt = 0;
};
