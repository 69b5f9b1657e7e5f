#include "common/DebugLog.h"

namespace {
QStringList logLines;
std::function<void(const QStringList &)> logListener;
QString labelText;
std::function<void(const QString &)> labelListener;

void append(const QString &line)
{
    logLines.append(line);
    if (logLines.size() > DebugLog::MaxLines)
        logLines.remove(0, logLines.size() - DebugLog::MaxLines);
}

void notify()
{
    if (logListener)
        logListener(logLines);
}
} // namespace

namespace DebugLog {

void add(const QString &line)
{
    append(line);
    notify();
}

void replaceLast(const QString &line)
{
    if (!logLines.isEmpty())
        logLines.removeLast();
    logLines.append(line);
    notify();
}

void replaceLine(const QString &label, const QString &line)
{
    const qsizetype index = logLines.lastIndexOf(label);
    if (index < 0)
        append(line);
    else
        logLines[index] = line;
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

void setLabel(const QString &text)
{
    labelText = text;
    if (labelListener)
        labelListener(labelText);
}

QString label()
{
    return labelText;
}

void setLabelListener(std::function<void(const QString &)> listener)
{
    labelListener = std::move(listener);
}

} // namespace DebugLog
