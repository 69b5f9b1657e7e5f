#include "platform/SerialNameSpace.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>
#include <functional>

namespace SerialNameSpace {

namespace {

constexpr quint16 FtdiVendor = 0x0403;
constexpr quint16 SiliconLabsVendor = 0x10C4;

// "a=b;c=d" as pairs; blanks around the parts are dropped, entries without "=" ignored.
QList<std::pair<QString, QString>> assignments(const QString &text)
{
    QList<std::pair<QString, QString>> result;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        result.append({part.left(equals).trimmed(), part.mid(equals + 1).trimmed()});
    }
    return result;
}

// "/dev/ttyUSB3" gives 4 ("COM4"); other paths have no COM number.
int comNumberOfDevicePath(const QString &path)
{
    static const QString prefix = QStringLiteral("/dev/ttyUSB");
    if (!path.startsWith(prefix))
        return 0;
    bool ok = false;
    const int index = path.mid(prefix.size()).toInt(&ok);
    return ok && index >= 0 ? index + 1 : 0;
}

QString envText(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

} // namespace

int portNumber(const QString &portName)
{
    if (!portName.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    const int number = portName.mid(3).toInt(&ok);
    return ok && number > 0 ? number : 0;
}

QString portPathFrom(int number, const QString &comPorts)
{
    for (const auto &[key, path] : assignments(comPorts)) {
        if (key.toInt() == number && !path.isEmpty())
            return path;
    }
    return number > 0 ? QStringLiteral("/dev/ttyUSB%1").arg(number - 1) : QString();
}

QMap<QString, QString> entriesFrom(const QList<FoundPort> &found, const QString &serialComm, const QString &comPorts,
                                   const std::function<bool(const QString &)> &pathExists)
{
    QList<FoundPort> ports = found;
    std::sort(ports.begin(), ports.end(), [](const FoundPort &a, const FoundPort &b) {
        return comNumberOfDevicePath(a.devicePath) < comNumberOfDevicePath(b.devicePath);
    });
    QMap<QString, QString> result;
    int ftdi = 0;
    int silabs = 0;
    for (const FoundPort &port : ports) {
        const int number = comNumberOfDevicePath(port.devicePath);
        if (number == 0)
            continue;
        const QString portName = QStringLiteral("COM%1").arg(number);
        if (port.vendorId == FtdiVendor)
            result.insert(QStringLiteral("\\Device\\VCP%1").arg(ftdi++), portName);
        else if (port.vendorId == SiliconLabsVendor)
            result.insert(QStringLiteral("\\Device\\Silabser%1").arg(silabs++), portName);
    }
    for (const auto &[name, portName] : assignments(serialComm))
        result.insert(name, portName);
    // An entry counts only while its port is there, as with a converter that was unplugged.
    for (auto it = result.begin(); it != result.end();) {
        const int number = portNumber(it.value());
        if (number == 0 || !pathExists(portPathFrom(number, comPorts)))
            it = result.erase(it);
        else
            ++it;
    }
    return result;
}

QMap<QString, QString> entries()
{
    QList<FoundPort> found;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (info.hasVendorIdentifier())
            found.append({info.systemLocation(), info.vendorIdentifier()});
    }
    return entriesFrom(found, envText("PELODP_SERIALCOMM"), envText("PELODP_COM_PORTS"),
                       [](const QString &path) { return QFileInfo::exists(path); });
}

QString portPath(int number)
{
    return portPathFrom(number, envText("PELODP_COM_PORTS"));
}

} // namespace SerialNameSpace
