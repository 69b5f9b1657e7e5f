#include "instruments/RadioLink.h"

#include "common/DebugLog.h"
#include "common/DeviceLink.h"

#include <QStringList>
#include <stdexcept>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The field up to `separator`; the field and the separator's first character leave the item. A
// missing separator gives an empty field and leaves the item as it is.
QString cut(QString &item, const QString &separator)
{
    const qsizetype at = item.indexOf(separator);
    if (at < 0)
        return {};
    const QString field = item.left(at);
    item.remove(0, at + 1);
    return field;
}

int hexDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

RadioLink::RadioLink(std::unique_ptr<RadioLibrary> library)
    : m_library(library ? std::move(library) : std::make_unique<UnavailableRadioLibrary>())
{
}

QString RadioLink::Utf8BufToStr(const char *buffer)
{
    if (!buffer)
        return {};
    // A library that fills the whole buffer without a terminator must not make us read past it.
    return QString::fromUtf8(buffer, static_cast<qsizetype>(qstrnlen(buffer, RadioLibrary::BufferBytes)));
}

QString RadioLink::HexToStr(const QString &hex)
{
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("HexToStr input length must be an even number");
    QString text;
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int high = hexDigit(hex.at(i));
        const int low = hexDigit(hex.at(i + 1));
        if (high < 0 || low < 0)
            break;
        text.append(QChar(high * 16 + low));
    }
    return text;
}

TDataStructure RadioLink::parseSearchItem(QString item)
{
    TDataStructure d;
    const QString semicolon = QStringLiteral(";");
    d.Field1 = cut(item, semicolon);
    d.Field2 = cut(item, semicolon);
    d.Field3 = cut(item, semicolon);
    d.Field4 = cut(item, CrLf);
    d.SynName = cut(item, semicolon);
    d.SynSerial = cut(item, semicolon);
    d.SynAdress = cut(item, semicolon);
    d.sysSignal = cut(item, CrLf);
    return d;
}

void RadioLink::WMStartup()
{
    if (m_library->SystronikConnect_Init(0, 0) != 0) {
        DebugLog::add(QStringLiteral("KTV03 NICHT VERBUNDEN---- DEINITIALISIERUNG") + DeviceLink.KTV03Serial);
        m_library->SystronikConnect_DeInit();
        return;
    }
    DeviceLink.KTV03ConnectPending = true;
    if (m_hooks.showStatus)
        m_hooks.showStatus(DeviceStatus::RadioSearchStarted);
    const QString reply = KTV03Search();
    KTV03Devices = {parseSearchItem(reply)};
    DeviceLink.RadioDevicesFound = static_cast<int>(KTV03Devices.size());
    DebugLog::add(QStringLiteral("Berechne SN........."));
    DeviceLink.KTV03Address = KTV03Devices.first().SynAdress;
    DeviceLink.KTV03Serial = KTV03Devices.first().SynSerial;
    DebugLog::add(QStringLiteral("SN KTV03:...........") + DeviceLink.KTV03Serial);
}

QString RadioLink::KTV03Search()
{
    char buffer[RadioLibrary::BufferBytes] = {};
    if (m_library->SystronikConnect_Search(buffer, 0) == 0)
        return Utf8BufToStr(buffer);
    DeviceLink.KTV03Connected = false;
    if (m_hooks.showStatus)
        m_hooks.showStatus(DeviceStatus::RadioNotFound);
    if (m_hooks.stopPolling)
        m_hooks.stopPolling();
    return {};
}

QString RadioLink::KTV03GetData()
{
    char buffer[RadioLibrary::BufferBytes] = {};
    if (m_library->SystronikConnect_GetData(buffer, 0) == 0)
        return Utf8BufToStr(buffer);
    return {};
}

bool RadioLink::connect(const QString &address)
{
    return m_library->SystronikConnect_Connect(address.toLatin1().constData()) == 0;
}

std::optional<QString> RadioLink::pressureField()
{
    const QStringList fields = KTV03GetData().split(QLatin1Char(';'));
    if (fields.size() <= PressureField)
        return std::nullopt;
    return fields.at(PressureField);
}

void RadioLink::disconnect()
{
    m_library->SystronikConnect_Disconnect();
}

void RadioLink::deInit()
{
    m_library->SystronikConnect_DeInit();
}
