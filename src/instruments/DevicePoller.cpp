#include "instruments/DevicePoller.h"

#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/ProbeInfo.h"
#include "common/TextForms.h"
#include "instruments/KellerBus.h"
#include "instruments/PolledDevices.h"
#include "platform/Clock.h"
#include "platform/SerialNameSpace.h"
#include "testrun/RunPolicy.h"

#include <exception>

const QString DevicePoller::NoValue = QStringLiteral("-,- mbar");

namespace {

const QString Mbar = QStringLiteral(" mbar");
const QString AirHeading = QStringLiteral("Aktueller Messwert Luftdruck:");

// A device's value text with "." as decimal point.
std::optional<double> parseDeviceNumber(const QString &text)
{
    return TextForms::parseNumber(TextForms::fromDeviceDecimals(text));
}

QString wholeMbar(double value)
{
    return TextForms::formatFixed(value, 0);
}

} // namespace

DevicePoller::DevicePoller(PollerView &view, Devices devices, NameSpace nameSpace)
    : m_view(view)
    , m_devices(devices)
    , m_nameSpace(nameSpace ? std::move(nameSpace) : NameSpace(SerialNameSpace::entries))
{
}

void DevicePoller::tick()
{
    if (m_inTick)
        return;
    m_inTick = true;
    try {
        if (DeviceLink.DeviceConnected)
            readSteps();
        else
            searchSteps();
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("Unbekannter Fehler bei der Geräteabfrage."));
    }
    m_inTick = false;
}

void DevicePoller::report(const QString &text)
{
    // A fault is told once; it is told again only after the link showed a live value in between.
    if (text == m_lastReported)
        return;
    m_lastReported = text;
    m_view.reportError(text);
}

void DevicePoller::showStatus(DeviceStatus status, const QString &serial)
{
    for (const StatusWrite &write : statusWrites(status, serial))
        m_view.setStatus(write.label, write.text, write.colour);
}

// Read steps --------------------------------------------------------------------------------

void DevicePoller::readSteps()
{
    if (DeviceLink.QVLTConnected)
        m_view.stopPolling(); // from now on the dosing device's packets drive the displays
    if (DeviceLink.AirCaseConnected)
        readAirCase();
    if (DeviceLink.BoxConnected && !DeviceLink.BoxLoggerActive)
        readBox();
    if (DeviceLink.AirSerialDeviceConnected)
        readSerialAirDevice();
    if (DeviceLink.ProbesConnected)
        readProbes();
    if (DeviceLink.KTV03Connected)
        readRadioDevice();
}

void DevicePoller::readAirCase()
{
    if (const std::optional<double> value = parseDeviceNumber(LiveValues.RawReadingText))
        m_view.setMainDisplay(wholeMbar(*value) + Mbar);
    showStatus(DeviceStatus::AirCase);
    DeviceLink.BoxConnected = false;
    DeviceLink.BoxLoggerActive = false;
    DeviceLink.ProbesConnected = false;
    DeviceLink.AirSerialDeviceConnected = false;
    DeviceLink.KTV03Connected = false;
    DeviceLink.KTV03ConnectPending = false;
    DeviceLink.AirCaseConnected = true;
    DeviceLink.DeviceConnected = true;
}

void DevicePoller::readBox()
{
    if (m_devices.box->isConnected()) {
        m_devices.box->sendValueRequest();
    } else {
        DeviceLink.BoxConnected = false;
        DeviceLink.DeviceConnected = false;
    }
}

void DevicePoller::readSerialAirDevice()
{
    DeviceLink.ProbesConnected = false;
    if (DeviceLink.AirDeviceKTV02) {
        // The serial device sends on its own; its port leaving the name space is its loss.
        if (!m_devices.air->ktv02Present()) {
            DeviceLink.DeviceConnected = false;
            DeviceLink.AirSerialDeviceConnected = false;
            m_view.setMainDisplay(NoValue);
            return;
        }
        if (const std::optional<double> value = parseDeviceNumber(LiveValues.AirSerialReading))
            showValue(AirHeading, wholeMbar(*value), false, true);
        return;
    }
    const std::optional<GmhReading> value = m_devices.air->readGmh();
    if (!value) {
        DeviceLink.DeviceConnected = false;
        DeviceLink.AirSerialDeviceConnected = false;
        showNoValue(true);
        return;
    }
    // A tick whose unit request failed shows nothing; the device stays connected.
    if (!value->unitAnswered)
        return;
    showValue(AirHeading, TextForms::formatShortest(value->mbar), true, true);
}

void DevicePoller::readProbes()
{
    DeviceLink.BoxConnected = false;
    DeviceLink.AirSerialDeviceConnected = false;
    int status = KellerBus::Ok;
    float bar = 0;
    bool read = false;
    for (int n = 1; n <= 4; ++n) {
        if (!m_view.probeBoxChecked(n))
            continue;
        quint8 state = 0;
        status = m_devices.bus->F73(n, 1, bar, state);
        read = true;
        m_view.setHeading(QStringLiteral("Aktueller Wasserdruck Sonde %1").arg(n));
    }
    if (!read)
        return;
    if (status != KellerBus::Ok) {
        DeviceLink.DeviceConnected = false;
        DeviceLink.ProbesConnected = false;
        // The last value is no longer live: it must not stay on show as if it were.
        showNoValue(true);
        return;
    }
    showValue({}, TextForms::formatFixed(static_cast<double>(bar) * 1000.0, 2), true, true);
}

void DevicePoller::readRadioDevice()
{
    m_view.setHeading(AirHeading);
    const std::optional<QString> text = m_devices.air->readKtv03();
    if (!text)
        return;
    QString raw = *text;
    raw.replace(QLatin1Char('.'), QLatin1Char(','));
    LiveValues.RawReadingText = raw;
    if (const std::optional<double> value = parseDeviceNumber(*text)) {
        // The radio device's value is rounded half to even (12.5 gives 12, 13.5 gives 14).
        m_view.setMainDisplay(TextForms::formatShortest(std::nearbyint(*value) + 0.0) + Mbar);
        m_view.setFloatingDisplay(m_view.mainDisplay());
    }
}

void DevicePoller::showValue(const QString &heading, const QString &text, bool floating, bool forward)
{
    m_lastReported.clear();
    if (!heading.isEmpty())
        m_view.setHeading(heading);
    m_view.setMainDisplay(text + Mbar);
    if (floating)
        m_view.setFloatingDisplay(text + Mbar);
    if (forward && m_devices.forwarder)
        m_devices.forwarder->forward(text);
}

void DevicePoller::showNoValue(bool floating)
{
    m_view.setMainDisplay(NoValue);
    if (floating)
        m_view.setFloatingDisplay(NoValue);
}

// Search steps ------------------------------------------------------------------------------

void DevicePoller::searchSteps()
{
    if (DeviceLink.TransferModeBox && !DeviceLink.BoxLoggerActive) {
        try {
            m_devices.box->connectToBox();
        } catch (...) {
            // The box status step looks at the result.
        }
    }
    if ((DeviceLink.TransferModeUsb || DeviceLink.TransferModeQVLT) && !DeviceLink.KTV03ConnectPending) {
        if (!serialSearch())
            return;
    }
    if (DeviceLink.AirDeviceKTV03 && DeviceLink.KTV03ConnectPending)
        radioConnection();
    if (DeviceLink.TransferModeBox)
        boxStatus();
}

bool DevicePoller::serialSearch()
{
    DeviceLink.BoxConnected = false;
    const QMap<QString, QString> entries = m_nameSpace();
    const bool converter = entries.contains(SerialNameSpace::FtdiConverter);
    // The Silicon Labs converter belongs to the serial air device: it is used only when that is the
    // chosen air device, so another setting cannot start and lose it on every tick.
    const bool serialAirDevice = entries.contains(SerialNameSpace::SiliconLabsConverter) && DeviceLink.AirDeviceKTV02;
    bool endTick = false;
    if (serialAirDevice)
        serialAirDeviceBranch(entries.value(SerialNameSpace::SiliconLabsConverter));
    else if (converter)
        converterBranch(entries, endTick);
    else
        nothingFoundBranch();
    return !endTick;
}

void DevicePoller::converterBranch(const QMap<QString, QString> &entries, bool &endTick)
{
    int port = SerialNameSpace::portNumber(entries.value(SerialNameSpace::FtdiConverter));
    const int fixed = m_view.fixedConverterPort();
    if (fixed > 0)
        port = fixed;
    DeviceLink.SerialPortNumber = port;
    // A GMH instrument keeps its port after a failed read (its own or a run's); the port is the
    // converter's, and its lock would refuse the probe bus and the dosing device tried on it first.
    // The GMH instrument is tried again below.
    m_devices.air->closeGmh();

    if (DeviceLink.TransferModeQVLT) {
        const DosingDevice::Handshake outcome = m_devices.dosing->handshake(port);
        if (outcome != DosingDevice::Handshake::NoAnswer) {
            endTick = true;
            return;
        }
    }
    if (discoverProbes(port)) {
        lookUpProbes();
        DeviceLink.DeviceConnected = true;
        return;
    }
    if (!DeviceLink.AirDeviceKTV02 && !DeviceLink.AirDeviceKTV03 && m_devices.air->openGmh(port)) {
        lookUpAirDeviceByType(QStringLiteral("KTV01"));
        DeviceLink.AirSerialDeviceConnected = true;
        DeviceLink.DeviceConnected = true;
        showStatus(DeviceStatus::AirDeviceConnected);
    }
}

void DevicePoller::serialAirDeviceBranch(const QString &portName)
{
    m_view.setPollingInterval(500);
    if (!m_devices.air->startKtv02(portName))
        return;
    lookUpAirDeviceByType(QStringLiteral("KTV02"));
    DeviceLink.AirSerialDeviceConnected = true;
    DeviceLink.DeviceConnected = true;
    showStatus(DeviceStatus::AirDeviceConnected);
}

void DevicePoller::nothingFoundBranch()
{
    m_view.setPollingInterval(500);
    showStatus(DeviceStatus::NothingFound);
    hideProbeBoxes();
    m_view.setMainDisplay(NoValue);
    m_devices.air->stopKtv02();
    m_devices.bus->CloseComPort();
    m_devices.air->closeGmh();
    reportConverterGone();
}

void DevicePoller::reportConverterGone()
{
    // The probes were read through this port before; it is no longer there.
    if (m_probePort > 0)
        report(QStringLiteral("Der USB-Konverter an COM%1 ist nicht mehr angeschlossen. Die Gerätesuche läuft wieder.")
                   .arg(m_probePort));
}

void DevicePoller::radioConnection()
{
    DeviceLink.KTV03ConnectPending = false;
    if (!DeviceLink.KTV03Serial.isEmpty())
        lookUpAirDeviceBySerial(DeviceLink.KTV03Serial);
    showStatus(DeviceStatus::RadioConnecting);
    if (m_devices.air->connectKtv03(DeviceLink.KTV03Address)) {
        DeviceLink.KTV03Connected = true;
        DeviceLink.DeviceConnected = true;
        m_view.setPollingInterval(1000);
        showStatus(DeviceStatus::RadioConnected);
    } else {
        DeviceLink.DeviceConnected = false;
        showStatus(DeviceStatus::RadioConnectFailed);
        m_view.stopPolling();
    }
}

void DevicePoller::boxStatus()
{
    if (m_devices.box->isConnected()) {
        m_view.setPollingInterval(1000);
        showStatus(DeviceStatus::BoxConnected);
        DeviceLink.BoxConnected = true;
        DeviceLink.DeviceConnected = true;
        m_view.setBoxTransferEnabled(true);
        DeviceLink.ProbeCount = 1; // the box stands for one probe
        return;
    }
    DeviceLink.ProbeCount = 0;
    m_view.setPollingInterval(500);
    DeviceLink.BoxConnected = false;
    DeviceLink.DeviceConnected = false;
    m_view.setBoxTransferEnabled(false);
    showStatus(DeviceStatus::BoxNotConnected);
    hideProbeBoxes();
    m_view.setMainDisplay(NoValue);
    if (DeviceLink.BoxLoggerActive)
        showStatus(DeviceStatus::BoxLogging);
}

void DevicePoller::hideProbeBoxes()
{
    for (int n = 1; n <= 4; ++n)
        m_view.setProbeBoxVisible(n, false);
}

// Probe bus discovery -----------------------------------------------------------------------

bool DevicePoller::discoverProbes(int portNumber)
{
    KellerBus &bus = *m_devices.bus;
    // The bus counts as open unless the air label says that no device is connected yet, or it
    // was closed (its converter went away).
    const bool reopen = m_view.statusIsRed(StatusLabel::LuftSonde) ||
                        m_view.statusText(StatusLabel::LuftSonde) == QStringLiteral("suche ...") || !bus.isOpen();
    // A port the name space lists but the system will not open (no access, held by another
    // program) is told once; the search goes on as when nothing answers. The port the probes
    // answered on before is told as gone, whatever now stands at its path.
    if (reopen && bus.OpenComExt(portNumber, 100, f_com_speed, 0) != KellerBus::Ok) {
        if (portNumber == m_probePort)
            reportConverterGone();
        else
            report(QStringLiteral("Die Schnittstelle COM%1 kann nicht geöffnet werden:\r\n%2")
                       .arg(portNumber)
                       .arg(bus.openError()));
    }

    quint8 buffer = 0, state = 0;
    if (bus.F48(1, f_class, f_group, f_year, f_week, buffer, state) != KellerBus::Ok) {
        if (reopen)
            bus.CloseComPort();
        return false;
    }
    showStatus(DeviceStatus::ProbeBusAnswers);
    m_probePort = portNumber; // told as gone should the search no longer find it
    DeviceLink.ProbeCount = 0;
    for (int n = 1; n <= 4; ++n) {
        bus.betweenExchanges();
        bool answers = n == 1;
        if (n > 1)
            answers = bus.F48(n, f_class, f_group, f_year, f_week, buffer, state) == KellerBus::Ok;
        float maxBar = 0;
        bus.betweenExchanges();
        const bool hasLimit = bus.F30(n, 81, maxBar) == KellerBus::Ok;
        quint8 bytes[5] = {};
        bus.betweenExchanges();
        const bool hasSerial = bus.F100(n, 1, bytes) == KellerBus::Ok;
        if (!answers)
            continue;
        if (hasSerial) {
            const qint32 serial =
                static_cast<qint32>(static_cast<quint32>(bytes[0]) << 24 | static_cast<quint32>(bytes[1]) << 16 |
                                    static_cast<quint32>(bytes[2]) << 8 | bytes[3]);
            DeviceLink.ProbeSerialNumber[n] = serial;
            m_view.setDeviceSerialNumber(n, QString::number(serial));
            ++DeviceLink.ProbeCount;
            DeviceLink.ProbesConnected = true;
            if (n == 1)
                showStatus(DeviceStatus::ProbeSerialRead, QString::number(serial));
        }
        // The limit is taken as the run takes a reading, so that a reading at the limit is within it.
        if (hasLimit)
            DeviceLink.ProbeUpperLimitMbar[n] = RunText::probeMbar(maxBar);
    }

    switch (DeviceLink.ProbeCount) {
    case 0:
    case 1:
        hideProbeBoxes();
        break;
    case 2: // the fourth box keeps what an earlier discovery made of it
        m_view.setProbeBoxVisible(1, true);
        m_view.setProbeBoxVisible(2, true);
        m_view.setProbeBoxVisible(3, false);
        break;
    case 3:
        m_view.setProbeBoxVisible(1, true);
        m_view.setProbeBoxVisible(2, true);
        m_view.setProbeBoxVisible(3, true);
        m_view.setProbeBoxVisible(4, false);
        break;
    default:
        for (int n = 1; n <= 4; ++n)
            m_view.setProbeBoxVisible(n, true);
        break;
    }
    return true;
}

// Catalogue lookups -------------------------------------------------------------------------

std::optional<CatalogueEntry> DevicePoller::lookUp(bool bySerial, const QString &value)
{
    if (!m_devices.catalogue)
        return std::nullopt;
    try {
        return bySerial ? m_devices.catalogue->findBySerialNumber(value) : m_devices.catalogue->findByType(value);
    } catch (const CatalogueError &e) {
        // Without the catalogue a device is still usable; its data are merely unknown.
        report(QStringLiteral("Die Sonden-Datenbank kann nicht gelesen werden:\r\n") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

void DevicePoller::lookUpProbes()
{
    for (int n = 1; n <= 4; ++n) {
        if (DeviceLink.ProbeSerialNumber[n] <= 0)
            continue;
        const std::optional<CatalogueEntry> entry = lookUp(true, QString::number(DeviceLink.ProbeSerialNumber[n]));
        m_view.setCatalogueEntry(n, entry);
        ProbeInfo.CalibrationExpired[n] = entry && ProbeCatalogue::calibrationExpired(entry->validUntil, Now());
    }
    for (int n = 1; n <= 4; ++n) {
        if (DeviceLink.ProbeSerialNumber[n] > 0)
            DeviceLink.ProbePresent[n] = true;
    }
}

void DevicePoller::lookUpDosingDevice(const QString &serialNumber)
{
    const std::optional<CatalogueEntry> entry = lookUp(true, serialNumber);
    m_view.setCatalogueEntry(1, entry);
    ProbeInfo.ProbeMaker[1] = entry ? entry->maker : QString();
    ProbeInfo.ProbeType[1] = entry ? entry->type : QString();
    ProbeInfo.ProbeCalibratedUntil[1] = entry ? entry->validUntil : QString();
    ProbeInfo.CalibrationExpired[1] = entry && ProbeCatalogue::calibrationExpired(entry->validUntil, Now());
}

void DevicePoller::lookUpAirDeviceByType(const QString &type)
{
    applyAirEntry(lookUp(false, type));
}

void DevicePoller::lookUpAirDeviceBySerial(const QString &serialNumber)
{
    applyAirEntry(lookUp(true, serialNumber));
}

void DevicePoller::applyAirEntry(const std::optional<CatalogueEntry> &entry)
{
    m_view.setCatalogueEntry(5, entry);
    AirCatalogue.LuftSondeSN = entry ? entry->serialNumber : QString();
    AirCatalogue.SondeLuftHersteller = entry ? entry->maker : QString();
    AirCatalogue.SondeLuftTYP = entry ? entry->type : QString();
    AirCatalogue.SondeLuftKalibriert = entry ? entry->validUntil : QString();
    AirCatalogue.KalibrierungAbgelaufenLuft = entry && ProbeCatalogue::calibrationExpired(entry->validUntil, Now());
}
