#pragma once

#include <QByteArray>
#include <QFile>

// Memory figures of this program from /proc/self, in MB; negative when they cannot be read.
// `field` is a line of /proc/self/status: "VmRSS" (resident now) or "VmHWM" (peak resident).
inline double processMegabytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray prefix = field + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1.0;
}

// Starts the peak resident memory ("VmHWM") again from the memory resident now.
inline void resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}
