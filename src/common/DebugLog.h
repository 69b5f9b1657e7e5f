#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The lines of the debug log. They are kept whether or not the debug window is shown; the
// window shows them and follows every change. A step that can fail first adds its label line
// and, when it ends, replaces that line with the finished one (replaceLast).
//
// The log keeps the newest MaxLines lines and lets the oldest go, as the box link caps its
// messages: a peer that keeps causing lines (a box that floods with over-long messages) cannot
// grow it for as long as the program runs.
namespace DebugLog {

// Many times the lines of a start-up and a day of device links.
constexpr qsizetype MaxLines = 1000;

void add(const QString &line);
void replaceLast(const QString &line);
// Replaces the newest line that reads `label` with `line` (appends `line` when there is none).
// For steps that finish later, while other lines may have been added in between.
void replaceLine(const QString &label, const QString &line);
QStringList lines();
void clear();

// Called after every change with all lines; one listener (the debug window), empty to remove.
void setListener(std::function<void(const QStringList &)> listener);

// The debug window's first label: one live value that each write replaces (a run's value of every
// second), kept apart from the lines.
void setLabel(const QString &text);
QString label();
void setLabelListener(std::function<void(const QString &)> listener);

} // namespace DebugLog
