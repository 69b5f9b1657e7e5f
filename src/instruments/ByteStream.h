#pragma once

#include <QByteArray>

// A byte stream to a device: a serial port, a pseudo-terminal, a socket or an in-memory fake.
// The device protocols talk through it and never see what lies behind.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    virtual bool isOpen() const = 0;
    // Sends all of `data`; false when the stream refused it.
    virtual bool write(const QByteArray &data) = 0;
    // Waits at most `timeoutMs` for bytes and returns those that have arrived (possibly none).
    virtual QByteArray read(int timeoutMs) = 0;
    // Drops whatever has arrived and not been read.
    virtual void discardInput() = 0;
    // The device went away (read or resource error); the stream has closed itself.
    virtual bool failed() const = 0;
    virtual void close() = 0;
};
