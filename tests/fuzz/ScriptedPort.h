#pragma once

#include "instruments/ByteStream.h"

#include <QByteArray>
#include <deque>
#include <memory>

// A device in memory that answers every request with the next reply of a script. Once the
// current reply is read and nothing more is due, the device has gone away, so no call waits for
// its deadline; a driver opens a fresh port on the same script for the next call.
class ScriptedPort final : public ByteStream {
public:
    explicit ScriptedPort(std::shared_ptr<std::deque<QByteArray>> replies)
        : m_replies(std::move(replies))
    {
    }

    bool isOpen() const override { return m_open; }
    bool write(const QByteArray &) override
    {
        if (m_replies->empty()) {
            m_open = false;
            return false;
        }
        m_pending += m_replies->front();
        m_replies->pop_front();
        return true;
    }
    QByteArray read(int) override
    {
        if (m_pending.isEmpty())
            m_open = false;
        return std::exchange(m_pending, {});
    }
    void discardInput() override { m_pending.clear(); }
    bool failed() const override { return !m_open; }
    void close() override { m_open = false; }

    // Bytes the device sends without being asked.
    void deliver(const QByteArray &bytes) { m_pending += bytes; }

private:
    std::shared_ptr<std::deque<QByteArray>> m_replies;
    QByteArray m_pending;
    bool m_open = true;
};
