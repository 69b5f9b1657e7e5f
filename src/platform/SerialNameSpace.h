#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <functional>

// The serial name space: what the device search finds where a Windows program reads the registry
// key of the serial ports and opens "COMn".
//
// Names: "\Device\VCP0", "\Device\VCP1", ... are the FTDI converters (USB vendor 0x0403) in the
// order of their device paths, "\Device\Silabser0", ... the Silicon Labs ones (0x10C4). Each name
// maps to a port name "COMn"; "COMn" opens /dev/ttyUSB(n-1).
//
// Two environment variables add or replace entries, so a simulator on a pseudo-terminal is found
// by the same search as a real converter:
//   PELODP_SERIALCOMM  "\Device\VCP0=COM5"        names to port names, several separated by ";"
//   PELODP_COM_PORTS   "5=/dev/pts/3"             port numbers to device paths, several by ";"
//
// Like the registry key, the name space lists only ports that exist now: an entry whose device path
// is gone is absent.
namespace SerialNameSpace {

inline const QString FtdiConverter = QStringLiteral("\\Device\\VCP0");
inline const QString SiliconLabsConverter = QStringLiteral("\\Device\\Silabser0");

// A USB serial port as the system lists it.
struct FoundPort {
    QString devicePath; // "/dev/ttyUSB0"
    quint16 vendorId = 0;
};

// The current entries: name -> port name ("COM5").
QMap<QString, QString> entries();
// The device path that "COMn" opens.
QString portPath(int portNumber);
// The number of a port name: "COM7" gives 7; 0 when the name is not of that form.
int portNumber(const QString &portName);

// The pieces of entries() and portPath(), for tests: the ports found, the two variables' texts and
// the test for a device path that exists.
QMap<QString, QString> entriesFrom(const QList<FoundPort> &found, const QString &serialComm, const QString &comPorts,
                                   const std::function<bool(const QString &)> &pathExists);
QString portPathFrom(int portNumber, const QString &comPorts);

} // namespace SerialNameSpace
