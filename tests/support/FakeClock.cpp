#include "FakeClock.h"

FakeClock::FakeClock(const QDateTime &start, quint32 tick)
    : m_now(start)
    , m_tick(tick)
{
    setClockSource(this);
}

FakeClock::~FakeClock()
{
    setClockSource(nullptr);
}

void FakeClock::advanceMs(qint64 ms)
{
    m_now = m_now.addMSecs(ms);
    m_tick = static_cast<quint32>(m_tick + static_cast<quint32>(ms));
}
