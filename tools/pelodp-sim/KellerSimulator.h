#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <mutex>
#include <random>

// A KELLER bus with up to four probes at the addresses 1 to 4, as a converter sees it: it answers
// request frames with reply frames. Thread-safe: a serving thread asks while a user or test sets.
class KellerSimulator {
public:
    struct Probe {
        bool present = false;
        bool initialised = true; // false: every function but 48 answers "not initialised"
        float minBar = 0.0f;
        float maxBar = 1.0f;
        qint32 serialNumber = 0;
        float pressureBar = 0.0f;
        float temperature = 20.0f;
        float driftBar = 0.0f; // each pressure read moves the value by up to this much
        bool hasTemperatureSensor = true;
    };

    KellerSimulator();

    // address 1..4
    void setProbe(int address, const Probe &probe);
    Probe probe(int address) const;
    void removeProbe(int address);
    void setPressure(int address, float bar);
    void setTemperature(int address, float celsius);
    void setDrift(int address, float bar);
    // Powers the probe up again: it answers "not initialised" until function 48.
    void powerUp(int address);

    // The converter returns every byte sent.
    void setEcho(bool on);
    bool echo() const;
    // No probe answers anything.
    void setSilent(bool on);
    bool silent() const;

    // The reply to one complete request frame; empty when no device answers.
    QByteArray respond(const QByteArray &request);

private:
    Probe *probeAt(int address);
    template <class Change> void change(int address, Change &&apply);

    mutable std::mutex m_mutex;
    std::array<Probe, 4> m_probes{};
    bool m_echo = false;
    bool m_silent = false;
    std::mt19937 m_random{20261217};
};
