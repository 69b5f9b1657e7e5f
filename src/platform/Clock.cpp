#include "platform/Clock.h"

#include <QElapsedTimer>

namespace {

class SystemClock final : public ClockSource {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    quint32 tickCount() const override
    {
        QElapsedTimer timer;
        timer.start();
        return static_cast<quint32>(timer.msecsSinceReference());
    }
};

SystemClock systemClock;
ClockSource *current = &systemClock;

} // namespace

void setClockSource(ClockSource *source)
{
    current = source ? source : &systemClock;
}

QDateTime Now()
{
    return current->now();
}

QDate Date()
{
    return current->now().date();
}

QTime Time()
{
    return current->now().time();
}

quint32 GetTickCount()
{
    return current->tickCount();
}
