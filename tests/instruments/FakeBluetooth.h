#pragma once

#include "instruments/BluetoothTransport.h"

#include <QByteArrayList>
#include <memory>

// A Bluetooth platform for tests: an adapter that is there or not, a list of paired devices, and
// sockets whose connect succeeds, fails or waits, as the test says. Every socket the forwarding
// creates is kept as an attempt with what was sent on it.
class FakeBluetooth final : public BluetoothTransport {
public:
    enum class Outcome { Connects, Fails, Waits };

    struct Attempt {
        QString address;
        QString service;
        QByteArrayList sent;
        bool released = false;
        std::function<void()> connected;
        std::function<void()> failed;
    };

    bool adapter = true;
    QList<PairedDevice> devices;
    Outcome outcome = Outcome::Connects;
    bool sendFails = false;
    QList<std::shared_ptr<Attempt>> attempts;

    bool adapterPresent() override { return adapter; }
    QList<PairedDevice> pairedDevices() override { return devices; }
    std::unique_ptr<BluetoothSocket> createSocket(const PairedDevice &device, const QString &serviceUuid) override
    {
        auto attempt = std::make_shared<Attempt>();
        attempt->address = device.address;
        attempt->service = serviceUuid;
        attempts.append(attempt);
        return std::make_unique<Socket>(*this, attempt);
    }

    // Everything sent on every socket, in order.
    QByteArrayList allSent() const
    {
        QByteArrayList all;
        for (const auto &attempt : attempts)
            all += attempt->sent;
        return all;
    }

private:
    class Socket final : public BluetoothSocket {
    public:
        Socket(FakeBluetooth &platform, std::shared_ptr<Attempt> attempt)
            : m_platform(platform)
            , m_attempt(std::move(attempt))
        {
        }
        ~Socket() override { m_attempt->released = true; }
        void connectToService(std::function<void()> connected, std::function<void()> failed) override
        {
            m_attempt->connected = connected;
            m_attempt->failed = failed;
            if (m_platform.outcome == Outcome::Connects)
                connected();
            else if (m_platform.outcome == Outcome::Fails)
                failed();
        }
        bool send(const QByteArray &bytes) override
        {
            if (m_platform.sendFails)
                return false;
            m_attempt->sent.append(bytes);
            return true;
        }

    private:
        FakeBluetooth &m_platform;
        std::shared_ptr<Attempt> m_attempt;
    };
};
