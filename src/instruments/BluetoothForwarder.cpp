#include "instruments/BluetoothForwarder.h"

#include "platform/Clock.h"

const QString BluetoothForwarder::ServiceUuid = QStringLiteral("{B62C4E8D-62CC-404B-BBBF-BF3E3BBB1378}");
const QString BluetoothForwarder::NoPairedDevices = QStringLiteral("No Paired Devices");

BluetoothForwarder::BluetoothForwarder(BluetoothTransport &transport, std::function<int()> selectedPosition)
    : m_transport(transport)
    , m_selected(std::move(selectedPosition))
{
}

BluetoothForwarder::~BluetoothForwarder() = default;

bool BluetoothForwarder::ManagerConnected()
{
    try {
        m_managerConnected = m_transport.adapterPresent();
    } catch (...) {
        m_managerConnected = false;
    }
    return *m_managerConnected;
}

QStringList BluetoothForwarder::ListPairedDevices()
{
    FPairedDevices.clear();
    if (!ManagerConnected())
        return {};
    FPairedDevices = m_transport.pairedDevices();
    QStringList names;
    for (const PairedDevice &device : FPairedDevices)
        names.append(device.name);
    if (names.isEmpty())
        names.append(NoPairedDevices);
    return names;
}

void BluetoothForwarder::forward(const QString &valueText)
{
    // The adapter is asked once; the device list is filled only once at start as well.
    if (!m_managerConnected)
        ManagerConnected();
    if (!*m_managerConnected)
        return;
    try {
        SendBluetoothText(valueText);
    } catch (...) {
        // Forwarding never interrupts the caller.
    }
}

void BluetoothForwarder::dropConnection()
{
    release();
    m_failedPosition = -1;
}

void BluetoothForwarder::SendBluetoothText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const int position = m_selected ? m_selected() : -1;
    if (m_socket && position == ItemIndexBT) {
        sendNow(bytes);
        return;
    }
    if (position < 0 || position >= FPairedDevices.size())
        return;
    if (!m_socket && position == m_failedPosition && GetTickCount() - m_failedAt < RetryIntervalMs)
        return;
    openSocket(position, bytes);
}

void BluetoothForwarder::openSocket(int position, const QByteArray &first)
{
    release();
    m_socket = m_transport.createSocket(FPairedDevices.at(position), ServiceUuid);
    if (!m_socket) {
        m_failedPosition = position;
        m_failedAt = GetTickCount();
        return;
    }
    ItemIndexBT = position;
    m_waiting = {first};
    const quint64 generation = m_generation;
    m_socket->connectToService([this, generation] { onConnected(generation); },
                               [this, generation] { onFailed(generation); });
}

void BluetoothForwarder::onConnected(quint64 generation)
{
    if (generation != m_generation || !m_socket)
        return;
    m_connected = true;
    m_failedPosition = -1;
    const QByteArrayList waiting = std::exchange(m_waiting, {});
    for (const QByteArray &bytes : waiting) {
        if (!m_socket)
            break;
        sendNow(bytes);
    }
}

void BluetoothForwarder::onFailed(quint64 generation)
{
    if (generation != m_generation || !m_socket)
        return;
    m_failedPosition = ItemIndexBT;
    m_failedAt = GetTickCount();
    release();
}

void BluetoothForwarder::sendNow(const QByteArray &bytes)
{
    if (!m_connected) {
        if (m_waiting.size() >= MaxWaitingValues)
            m_waiting.removeFirst();
        m_waiting.append(bytes);
        return;
    }
    if (!m_socket->send(bytes))
        onFailed(m_generation);
}

void BluetoothForwarder::release()
{
    // Callbacks of the released socket that are still under way find another generation.
    ++m_generation;
    m_socket.reset();
    m_connected = false;
    m_waiting.clear();
}
