#pragma once

#include "platform/Clock.h"

// A clock that stands still until a test moves it. Installs itself for its lifetime.
class FakeClock final : public ClockSource {
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)),
                       quint32 tick = 1000000u);
    ~FakeClock() override;

    void set(const QDateTime &moment) { m_now = moment; }
    void setTick(quint32 tick) { m_tick = tick; }
    // Moves both the time of day and the tick count.
    void advanceMs(qint64 ms);
    void advanceSeconds(qint64 seconds) { advanceMs(seconds * 1000); }

    QDateTime now() const override { return m_now; }
    quint32 tickCount() const override { return m_tick; }

private:
    QDateTime m_now;
    quint32 m_tick;
};
