#pragma once

#include <QString>

class QWidget;

// Drives a window by control name, as a user reaches the controls.
namespace WindowDriver {

// The text of an edit, list, label or button; a marker for a control the window lacks.
QString text(QWidget *window, const QString &name);
void click(QWidget *window, const QString &name);
void choose(QWidget *window, const QString &combo, int index);
// Types into an edit (or an editable list) as keystrokes, so input filters and change handlers run.
void type(QWidget *window, const QString &name, const QString &keys);

// The settings file in `folder` with the first start's values and the report number 17.
void writeSettings(const QString &folder);

} // namespace WindowDriver
