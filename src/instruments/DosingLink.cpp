#include "instruments/DosingLink.h"

#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TextForms.h"
#include "instruments/DevicePoller.h"
#include "instruments/SerialPortStream.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialNameSpace.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <stdexcept>
#include <utility>

namespace {

constexpr int ReadIntervalMs = 20;
const QString Mbar = QStringLiteral(" mbar");

std::unique_ptr<ByteStream> openSerialPort(const QString &portName, int baudRate)
{
    // The dosing device and the air test case run with DTR and RTS off.
    return SerialPortStream::opened(DosingLink::portPath(portName), baudRate, SerialPortStream::ModemLines::Off);
}

// A value from the settings file that goes into a command: only a plain number, so no text can end
// the command early and add one of its own.
QByteArray checkedSetting(const QString &value, const QString &key)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,6}([.,][0-9]{1,6})?$"));
    if (!number.match(value).hasMatch())
        throw std::runtime_error(QStringLiteral("Der Wert \"%1\" von %2 in PeloDP.ini ist keine Zahl. "
                                                "Das QVLT01 wird erst mit einer Zahl angesprochen.")
                                     .arg(value, key)
                                     .toStdString());
    return value.toLatin1();
}

// The fields of a packet: "|" separates them, and so do spaces (runs of spaces count once).
QStringList packetFields(const QString &text)
{
    QStringList fields;
    for (const QString &part : text.split(QLatin1Char('|'))) {
        const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            fields.append(QString());
        else
            fields.append(words);
    }
    return fields;
}

} // namespace

DosingLink::DosingLink(PollerView &view, Hooks hooks, StreamOpener opener)
    : m_view(view)
    , m_hooks(std::move(hooks))
    , m_opener(opener ? std::move(opener) : StreamOpener(openSerialPort))
{
    m_readTimer.setInterval(ReadIntervalMs);
    QObject::connect(&m_readTimer, &QTimer::timeout, [this] { pump(); });
}

DosingLink::~DosingLink()
{
    close();
}

QString DosingLink::portPath(const QString &portName)
{
    const int number = SerialNameSpace::portNumber(portName);
    return number > 0 ? SerialNameSpace::portPath(number) : portName;
}

bool DosingLink::open(const QString &portName)
{
    close();
    m_stream = m_opener(portName, BaudRate);
    if (!m_stream || !m_stream->isOpen()) {
        m_stream.reset();
        return false;
    }
    m_stream->discardInput();
    m_readTimer.start();
    return true;
}

bool DosingLink::isOpen() const
{
    return m_stream && m_stream->isOpen();
}

void DosingLink::close()
{
    m_readTimer.stop();
    if (m_stream)
        m_stream->close();
    m_stream.reset();
    m_pending.clear();
    m_splitter.clear();
}

bool DosingLink::send(const QByteArray &command)
{
    if (!isOpen())
        return false;
    const bool written = m_stream->write(command);
    if (m_stream->failed())
        portLost();
    return written;
}

QByteArray DosingLink::collect(int maxChars, int waitMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (m_pending.size() < maxChars && isOpen()) {
        const qint64 left = waitMs - elapsed.elapsed();
        if (left <= 0)
            break;
        m_pending.append(m_stream->read(static_cast<int>(qMin<qint64>(left, 10))));
        if (m_hooks.whileWaiting)
            m_hooks.whileWaiting();
    }
    const QByteArray taken = m_pending.left(maxChars);
    m_pending.remove(0, taken.size());
    return taken;
}

DosingDevice::Handshake DosingLink::handshake(int portNumber)
{
    const QByteArray factor = checkedSetting(AppSettings.QVLTCalibrationFactor, QStringLiteral("QVLTKali"));
    const QByteArray hysteresis = checkedSetting(AppSettings.QVLTHysteresis, QStringLiteral("Hysterese"));
    const QString portName = QStringLiteral("COM%1").arg(portNumber);
    // A port held by the probe bus (or refused by the system) is no dosing device: the search goes on
    // with the bus, which opens the port itself and names a port that will not open.
    if (!open(portName))
        return Handshake::NoAnswer;
    m_inHandshake = true;
    struct Leave {
        bool &flag;
        ~Leave() { flag = false; }
    } leave{m_inHandshake};

    send("CF" + factor + '|');
    const QByteArray calibration = collect(5, m_answerWaitMs);
    if (!calibration.isEmpty()) {
        if (calibration.mid(3) == "OK") {
            m_hooks.showStatus(DeviceStatus::DosingCalibrated, {});
        } else {
            m_hooks.showStatus(DeviceStatus::DosingCalibrationRefused, {});
            return Handshake::CalibrationError;
        }
    }
    send("HY" + hysteresis + '|');
    collect(0, m_answerWaitMs);
    // Whatever came after the calibration answer is not the serial number's.
    m_pending.clear();
    m_stream->discardInput();
    send("QQ|");
    const QByteArray answer = collect(13, m_answerWaitMs);
    if (answer.isEmpty()) {
        // The probe bus is tried on the same port next, and it opens the port itself.
        close();
        return Handshake::NoAnswer;
    }
    const QString serial = QString::fromLatin1(answer.mid(3));
    DeviceLink.QVLTSerialNumber = serial;
    if (m_hooks.lookUp)
        m_hooks.lookUp(serial);
    m_hooks.showStatus(DeviceStatus::DosingConnected, serial);
    m_view.setDeviceSerialNumber(1, serial);
    m_lastPacketTick = GetTickCount();
    DeviceLink.QVLTConnected = true;
    if (m_hooks.showButtons)
        m_hooks.showButtons(true);
    DeviceLink.DeviceConnected = true;
    return Handshake::Connected;
}

bool DosingLink::connectAirCase(const std::function<void()> &choosePort)
{
    m_view.stopPolling();
    DeviceLink.DeviceConnected = true;
    DeviceLink.AirCaseConnected = true;
    DeviceLink.ProbesConnected = false;
    DeviceLink.AirSerialDeviceConnected = false;
    DeviceLink.BoxConnected = false;
    DeviceLink.KTV03Connected = false;
    DeviceLink.KTV03ConnectPending = false;
    DeviceLink.TransferModeBox = false;
    DeviceLink.TransferModeUsb = false;
    DeviceLink.AirDeviceKTV02 = false;
    DeviceLink.AirDeviceKTV03 = false;
    if (choosePort)
        choosePort();
    if (!open(AppSettings.AirCaseComPort)) {
        // Nothing is connected: the search goes on instead of showing a case that is not there.
        DeviceLink.DeviceConnected = false;
        DeviceLink.AirCaseConnected = false;
        MessageDlg(QStringLiteral("Die Schnittstelle \"%1\" des Luftprüfkoffers kann nicht geöffnet werden.")
                       .arg(AppSettings.AirCaseComPort),
                   MsgDlgType::Error, mbOK);
        m_hooks.startPolling(500);
        return false;
    }
    m_hooks.startPolling(1000);
    return true;
}

void DosingLink::ButtonQVLTFuellenMouseDown()
{
    if (DeviceLink.QVLTFillHeld)
        return;
    DeviceLink.QVLTFillHeld = true;
    send("RA|");
}

void DosingLink::ButtonQVLTFuellenMouseUp()
{
    if (!DeviceLink.QVLTFillHeld)
        return;
    send("RZ|");
    DeviceLink.QVLTFillHeld = false;
}

void DosingLink::ButtonQVLTResetClick()
{
    send("NL|");
}

bool DosingLink::sendAirCaseFilling(const QString &setpoint)
{
    bool ok = false;
    const int value = setpoint.trimmed().toInt(&ok);
    return sendAirCaseFilling(ok ? value : -1);
}

bool DosingLink::sendAirCaseFilling(int setpoint)
{
    if (setpoint < 0 || setpoint > MaxAirCaseSetpoint) {
        MessageDlg(QStringLiteral("Der Sollwert für den Luftprüfkoffer ist keine ganze Zahl von 0 bis %1.\r\n"
                                  "Bitte prüfen Sie die Einträge DAC10, DAC50, DAC100 und DAC200 in PeloDP.ini.")
                       .arg(MaxAirCaseSetpoint),
                   MsgDlgType::Error, mbOK);
        return false;
    }
    return send("AG|AD" + QByteArray::number(setpoint) + '|');
}

void DosingLink::ComDataPacket1Packet(const QString &text)
{
    if (DeviceLink.AirCaseConnected)
        LiveValues.RawReadingText = text;
    if (!DeviceLink.QVLTConnected)
        return;
    const QString local = TextForms::fromDeviceDecimals(text);
    LiveValues.RawReadingText = local;
    const QStringList fields = packetFields(local);
    if (!fields.isEmpty() && !fields.at(0).isEmpty())
        LiveValues.CurrentReading[1] = fields.at(0);
    // Only a packet that carries a volume changes it: the stored litres must not be divided again.
    if (fields.size() > 1) {
        LiveValues.QVLTVolumeText = fields.at(1);
        if (const std::optional<double> ml = TextForms::parseNumber(fields.at(1)))
            LiveValues.QVLTVolumeText = TextForms::formatFixed(*ml / 1000.0, 2);
    }
    m_view.setHeading(QStringLiteral("Aktueller Druck QVLT01"));
    m_view.setMainDisplay(LiveValues.CurrentReading[1] + QStringLiteral(" mbar / ") + LiveValues.QVLTVolumeText +
                          QStringLiteral(" L"));
    m_view.setFloatingDisplay(LiveValues.CurrentReading[1] + Mbar);
    if (m_hooks.showPrefillPressure)
        m_hooks.showPrefillPressure(LiveValues.CurrentReading[1] + Mbar);
}

void DosingLink::pump()
{
    if (m_inHandshake || !m_stream)
        return;
    if (m_stream->isOpen()) {
        QByteArray data = std::exchange(m_pending, {});
        // A busy line is drained in a few reads per turn; the splitter keeps memory bounded.
        for (int reads = 0; reads < 32 && m_stream->isOpen(); ++reads) {
            const QByteArray chunk = m_stream->read(0);
            if (chunk.isEmpty())
                break;
            data.append(chunk);
        }
        for (const QByteArray &packet : m_splitter.feed(data)) {
            m_lastPacketTick = GetTickCount();
            ComDataPacket1Packet(QString::fromLatin1(packet));
        }
    }
    if (m_stream && m_stream->failed())
        portLost();
    else if (DeviceLink.QVLTConnected && GetTickCount() - m_lastPacketTick > quint32(SilenceLimitMs))
        portLost();
}

void DosingLink::portLost()
{
    const bool wasConnected = DeviceLink.QVLTConnected || DeviceLink.AirCaseConnected;
    close();
    if (!wasConnected)
        return;
    const QString device = DeviceLink.QVLTConnected ? QStringLiteral("QVLT01") : QStringLiteral("Luftprüfkoffer");
    DeviceLink.QVLTConnected = false;
    DeviceLink.AirCaseConnected = false;
    DeviceLink.QVLTFillHeld = false;
    DeviceLink.DeviceConnected = false;
    if (m_hooks.showButtons)
        m_hooks.showButtons(false);
    m_view.setMainDisplay(DevicePoller::NoValue);
    m_view.setFloatingDisplay(DevicePoller::NoValue);
    // A run that measures with the device ends on the loss with its own message; a second box
    // for the same loss would stand on top of it.
    if (m_hooks.runMeasuring && m_hooks.runMeasuring())
        return;
    m_view.reportError(
        QStringLiteral("Die Verbindung zum %1 ist unterbrochen. Die Gerätesuche läuft wieder.").arg(device));
    m_hooks.startPolling(500);
}
