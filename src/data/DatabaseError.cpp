/*
 * Builds the user's text for a failed statement from its native SQLite code, adding a German lead
 * sentence for a full disk or a lock.
 */
#include "data/DatabaseError.h"

#include "common/SystemErrors.h"

#include <QSqlError>

namespace {

// SQLite's primary result codes; extended codes keep them in the low byte.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteFull = 13;

} // namespace

const QString DatabaseLocked =
    QStringLiteral("Die Datenbank ist von einem anderen Programm gesperrt. Bitte versuchen Sie es später noch einmal.");

QString databaseErrorText(const QSqlError &error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    // The mask strips the extended part: 261 & 0xff is 5, busy. A code that is not a number falls
    // through to the plain text.
    if (numeric && (code & 0xff) == SqliteFull)
        return SystemErrors::DiskFull + QLatin1Char('\n') + error.text();
    if (numeric && ((code & 0xff) == SqliteBusy || (code & 0xff) == SqliteLocked))
        return DatabaseLocked + QLatin1Char('\n') + error.text();
    return error.text();
}
