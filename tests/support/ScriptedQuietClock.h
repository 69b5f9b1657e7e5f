#pragma once

#include "instruments/KellerBus.h"

#include <QList>
#include <deque>

// A monotonic clock for the KELLER bus's quiet time that reads what the test scripts, then stands
// on its last reading; it records the pauses asked of it instead of taking them, so no exchange
// waits for real time.
struct ScriptedQuietClock {
    std::deque<qint64> readings{0};
    QList<qint64> sleptUs;

    KellerBus::QuietClock clock()
    {
        return {[this] {
                    const qint64 now = readings.front();
                    if (readings.size() > 1)
                        readings.pop_front();
                    return now;
                },
                [this](qint64 microseconds) { sleptUs.append(microseconds); }};
    }
};
