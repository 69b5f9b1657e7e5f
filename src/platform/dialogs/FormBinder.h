#pragma once

#include "common/FormState.h"

#include <functional>

class QWidget;

// Copies controls between a window and its FormState, finding them by objectName.
// Line edits, combo boxes, labels, buttons, check boxes and group boxes are understood;
// every widget carries its enabled and visible state.
namespace FormBinder {

// A control name that the window lacks is a fault of the window or of its logic (a result
// would vanish, or an empty text would be read as the user's entry); it is never skipped
// silently. The handler hears of each; without one, a warning goes to the log. The program
// writes it into the debug log, the tests turn it into a test failure.
using MissingControlHandler = std::function<void(const QWidget *window, const QString &name)>;
void setMissingControlHandler(MissingControlHandler handler);

// Loads the named controls of `root` (all named children when `names` is empty).
void read(QWidget *root, FormState &state, const QStringList &names = {});

// Applies the controls that handlers changed since the last apply; the widgets' change
// signals are blocked, since the logic already ran everything the change implies. Names the
// handlers read or changed that the window lacks are reported.
void apply(QWidget *root, FormState &state);

// Applies every control of `state`, as for a freshly built window.
void applyAll(QWidget *root, const FormState &state);

// Loads the controls of `root`, lets `handler` change them and applies what it changed.
template <typename Handler> void run(QWidget *root, Handler &&handler)
{
    FormState state;
    read(root, state);
    handler(state);
    apply(root, state);
}

} // namespace FormBinder
