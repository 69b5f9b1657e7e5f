#pragma once

#include <QChar>
#include <QString>

// Text that must stay on one line (a value of the settings file, a single-line field): whatever
// reads it later may end a line at any of Unicode's mandatory breaks (CR, LF, VT, FF, NEL, the
// line and paragraph separators), so a break inside it would start a line of its own.
namespace LineBreaks {

bool isBreak(QChar c);
// Each break becomes a blank; CR LF counts as one break.
QString toBlanks(const QString &text);

} // namespace LineBreaks
