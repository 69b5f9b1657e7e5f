#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtGlobal>

// Where the program's notion of "now" comes from; tests install one they set.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds since an arbitrary start, as an unsigned 32-bit count that wraps.
    virtual quint32 tickCount() const = 0;
};

// Installs a clock; nullptr goes back to the system clock. The caller keeps ownership.
void setClockSource(ClockSource *source);

QDateTime Now();
QDate Date();
QTime Time();
quint32 GetTickCount();
