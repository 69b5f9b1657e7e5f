#include "airtest/LuftRunKoffer.h"

#include "common/AppSettings.h"
#include "instruments/DosingLink.h"

#include <QThread>

bool LuftKoffer::hasSetpointFor(double testPressure)
{
    return testPressure == 10.0 || testPressure == 50.0 || testPressure == 100.0 || testPressure == 200.0;
}

int LuftKoffer::setpointFor(double testPressure)
{
    if (testPressure == 10.0)
        return AppSettings.AirCaseDac10;
    if (testPressure == 50.0)
        return AppSettings.AirCaseDac50;
    if (testPressure == 100.0)
        return AppSettings.AirCaseDac100;
    return AppSettings.AirCaseDac200;
}

bool LuftKoffer::fill(int setpoint)
{
    if (!setpointInRange(setpoint))
        return false;
    send("AG|AD" + QByteArray::number(setpoint) + '|');
    return true;
}

bool LuftKoffer::raise(int setpoint)
{
    if (setpoint >= MaxSetpoint)
        return false;
    send("AA|");
    return true;
}

bool LuftKoffer::lower(int setpoint)
{
    if (setpoint <= 0)
        return false;
    send("AB|");
    return true;
}

void LuftKoffer::startTest()
{
    send("AE|");
    if (m_line)
        m_line->pause(StartPauseMs);
    send("AC0|");
}

void LuftKoffer::setpointZero()
{
    send("AD0|");
}

void LuftKoffer::vent()
{
    send("AF|");
}

void LuftKoffer::send(const QByteArray &command)
{
    if (m_line)
        m_line->send(command);
}

bool DosingAirCaseLine::send(const QByteArray &command)
{
    return m_link.send(command);
}

void DosingAirCaseLine::pause(int ms)
{
    QThread::msleep(ulong(ms));
}
