#include "app/DebugLog.h"

namespace {
QStringList logLines;
std::function<void(const QStringList &)> logListener;

void notify()
{
    if (logListener)
        logListener(logLines);
}
} // namespace

namespace DebugLog {

void add(const QString &line)
{
    logLines.append(line);
    notify();
}

void replaceLast(const QString &line)
{
    if (!logLines.isEmpty())
        logLines.removeLast();
    logLines.append(line);
    notify();
}

QStringList lines()
{
    return logLines;
}

void clear()
{
    logLines.clear();
    notify();
}

void setListener(std::function<void(const QStringList &)> listener)
{
    logListener = std::move(listener);
}

} // namespace DebugLog
