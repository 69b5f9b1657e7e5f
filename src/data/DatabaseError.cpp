#include "data/DatabaseError.h"

#include "common/SystemErrors.h"

#include <QSqlError>

namespace {

// SQLite's primary result code for a full disk; extended codes keep it in the low byte.
constexpr int SqliteFull = 13;

} // namespace

QString databaseErrorText(const QSqlError &error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    if (numeric && (code & 0xff) == SqliteFull)
        return SystemErrors::DiskFull + QLatin1Char('\n') + error.text();
    return error.text();
}
