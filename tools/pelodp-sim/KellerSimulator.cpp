#include "KellerSimulator.h"

#include "instruments/KellerProtocol.h"

using namespace KellerProtocol;

KellerSimulator::KellerSimulator() = default;

KellerSimulator::Probe *KellerSimulator::probeAt(int address)
{
    return address >= 1 && address <= 4 ? &m_probes[static_cast<size_t>(address - 1)] : nullptr;
}

template <class Change> void KellerSimulator::change(int address, Change &&apply)
{
    std::lock_guard lock(m_mutex);
    if (Probe *p = probeAt(address))
        apply(*p);
}

void KellerSimulator::setProbe(int address, const Probe &probe)
{
    change(address, [&probe](Probe &p) {
        p = probe;
        p.present = true;
    });
}

KellerSimulator::Probe KellerSimulator::probe(int address) const
{
    std::lock_guard lock(m_mutex);
    return address >= 1 && address <= 4 ? m_probes[static_cast<size_t>(address - 1)] : Probe{};
}

void KellerSimulator::removeProbe(int address)
{
    change(address, [](Probe &p) { p.present = false; });
}

void KellerSimulator::setPressure(int address, float bar)
{
    change(address, [bar](Probe &p) { p.pressureBar = bar; });
}

void KellerSimulator::setTemperature(int address, float celsius)
{
    change(address, [celsius](Probe &p) { p.temperature = celsius; });
}

void KellerSimulator::setDrift(int address, float bar)
{
    change(address, [bar](Probe &p) { p.driftBar = bar; });
}

void KellerSimulator::powerUp(int address)
{
    change(address, [](Probe &p) { p.initialised = false; });
}

void KellerSimulator::setEcho(bool on)
{
    std::lock_guard lock(m_mutex);
    m_echo = on;
}

bool KellerSimulator::echo() const
{
    std::lock_guard lock(m_mutex);
    return m_echo;
}

void KellerSimulator::setSilent(bool on)
{
    std::lock_guard lock(m_mutex);
    m_silent = on;
}

bool KellerSimulator::silent() const
{
    std::lock_guard lock(m_mutex);
    return m_silent;
}

QByteArray KellerSimulator::respond(const QByteArray &request)
{
    std::lock_guard lock(m_mutex);
    // One byte is no frame (the converters' echo test); a frame with a bad CRC is not answered.
    if (m_silent || request.size() < 4 || withCrc(request.left(request.size() - 2)) != request)
        return {};
    const quint8 address = static_cast<quint8>(request.at(0));
    const quint8 function = static_cast<quint8>(request.at(1));
    const QByteArray parameters = request.mid(2, request.size() - 4);
    Probe *probe = probeAt(address);
    if (address == 250) { // transparent: the first probe on the bus answers
        for (int a = 1; a <= 4 && !probe; ++a) {
            if (m_probes[static_cast<size_t>(a - 1)].present)
                probe = probeAt(a);
        }
    }
    if (!probe || !probe->present)
        return {};

    QByteArray head;
    head.append(static_cast<char>(address));
    const auto exception = [&](int code) {
        head.append(static_cast<char>(function | 0x80));
        head.append(static_cast<char>(code));
        return withCrc(head);
    };
    const auto ok = [&](const QByteArray &data) {
        head.append(static_cast<char>(function));
        return withCrc(head + data);
    };
    if (function != Initialise && !probe->initialised)
        return exception(NotInitialised);

    switch (function) {
    case Initialise:
        probe->initialised = true;
        return ok(QByteArray::fromHex("05140a140a00"));
    case ReadCoefficient:
        if (parameters.size() != 1)
            return exception(BadData);
        if (static_cast<quint8>(parameters.at(0)) == 81)
            return ok(bytesFromFloat(probe->maxBar));
        if (static_cast<quint8>(parameters.at(0)) == 80)
            return ok(bytesFromFloat(probe->minBar));
        return exception(BadParameter);
    case ReadConfiguration: {
        if (parameters.size() != 1)
            return exception(BadData);
        if (static_cast<quint8>(parameters.at(0)) != 1)
            return exception(BadParameter);
        QByteArray data;
        for (int shift = 24; shift >= 0; shift -= 8)
            data.append(static_cast<char>((static_cast<quint32>(probe->serialNumber) >> shift) & 0xFF));
        data.append('\0');
        return ok(data);
    }
    case ReadSerialNumber: {
        QByteArray data;
        for (int shift = 24; shift >= 0; shift -= 8)
            data.append(static_cast<char>((static_cast<quint32>(probe->serialNumber) >> shift) & 0xFF));
        return ok(data);
    }
    case ReadChannel: {
        if (parameters.size() != 1)
            return exception(BadData);
        const int channel = static_cast<quint8>(parameters.at(0));
        if (channel == 1) {
            if (probe->driftBar != 0.0f) {
                std::uniform_real_distribution<float> step(-probe->driftBar, probe->driftBar);
                probe->pressureBar += step(m_random);
            }
            return ok(bytesFromFloat(probe->pressureBar) + QByteArray(1, '\0'));
        }
        if ((channel == 3 && probe->hasTemperatureSensor) || channel == 4)
            return ok(bytesFromFloat(probe->temperature) + QByteArray(1, '\0'));
        return exception(BadParameter);
    }
    default:
        return exception(NotImplemented);
    }
}
