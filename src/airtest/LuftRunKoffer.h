#pragma once

#include <QByteArray>

// The line to the air test case (ComPort1): commands go out without an answer being awaited.
class AirCaseLine {
public:
    virtual ~AirCaseLine() = default;
    virtual bool send(const QByteArray &command) = 0;
    // Blocks for the pause the case needs between two commands.
    virtual void pause(int ms) = 0;
};

// The commands the air window gives the air test case. Every set point leaves as a whole number
// the case's converter takes, checked before anything is written, so neither a settings text
// nor a run of adjust presses can put anything else on the line.
class LuftKoffer {
public:
    static constexpr int MaxSetpoint = 4095; // 12-bit converter
    static constexpr int StartPauseMs = 100;

    explicit LuftKoffer(AirCaseLine *line = nullptr)
        : m_line(line)
    {
    }
    void setLine(AirCaseLine *line) { m_line = line; }

    // The set point of the settings for a test pressure of exactly 10, 50, 100 or 200 mbar;
    // nothing for any other pressure.
    static bool hasSetpointFor(double testPressure);
    static int setpointFor(double testPressure);
    static bool setpointInRange(int setpoint) { return setpoint >= 0 && setpoint <= MaxSetpoint; }

    // "AG|AD<set point>|". False, with nothing sent, for a set point out of range.
    bool fill(int setpoint);
    // "AA|" / "AB|": one step up or down; false at the end of the range, where nothing is sent.
    bool raise(int setpoint);
    bool lower(int setpoint);
    // "AE|", the pause, "AC0|".
    void startTest();
    // "AD0|" and "AF|".
    void setpointZero();
    void vent();

private:
    void send(const QByteArray &command);

    AirCaseLine *m_line;
};

class DosingLink;

// The air test case on the shared serial port of the dosing device.
class DosingAirCaseLine final : public AirCaseLine {
public:
    explicit DosingAirCaseLine(DosingLink &link)
        : m_link(link)
    {
    }
    bool send(const QByteArray &command) override;
    void pause(int ms) override;

private:
    DosingLink &m_link;
};
