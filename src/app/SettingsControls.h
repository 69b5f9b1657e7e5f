#pragma once

#include "data/SettingsKeys.h"

class QWidget;

// The controls that show the values of "PeloDP.ini", found by the names the settings table
// gives them ("Window.Control").
namespace SettingsControls {

// The control, or nullptr (logged) when no window of that name holds it.
QWidget *find(const QString &path);

// Puts a value read from the file into the key's shared variable and into each of its controls.
void show(const SettingsKeys::Key &key, const QString &value);

// The value of the key's control inside `window`, in the key's form: an edit's text, a list's
// item index (a text key: the chosen item's text).
QString valueIn(const SettingsKeys::Key &key, const QWidget *window);

} // namespace SettingsControls
