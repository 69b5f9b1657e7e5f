#pragma once

#include <QStringList>

// The visual styles of the program.
namespace StyleManager {

// Names of every style that can be applied, sorted.
QStringList styleNames();
// Name of the style in use.
QString activeStyleName();
// Applies the style of that name (case does not matter). A style that cannot be applied is
// reported to the user and the current one stays; returns whether it was applied.
bool trySetStyle(const QString &name);

} // namespace StyleManager
