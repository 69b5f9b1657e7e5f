#include "common/SystemErrors.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace SystemErrors {

const QString DiskFull = QStringLiteral("Auf dem Datenträger ist kein Speicherplatz mehr frei.");

QString fileErrorText(int errnum)
{
    if (errnum == ENOSPC || errnum == EDQUOT)
        return DiskFull;
    return QString::fromLocal8Bit(std::strerror(errnum));
}

QString fileErrorText(const QFileDevice &file)
{
    // QFile keeps only the text of the error number, made by qt_error_string().
    const QString text = file.errorString();
    if (text == qt_error_string(ENOSPC) || text == qt_error_string(EDQUOT))
        return DiskFull;
    return text;
}

} // namespace SystemErrors
