#pragma once

#include "common/FormState.h"

class QWidget;

// Copies controls between a window and its FormState, finding them by objectName.
// Line edits, combo boxes, labels, buttons, check boxes and group boxes are understood;
// every widget carries its enabled and visible state.
namespace FormBinder {

// Loads the named controls of `root` (all named children when `names` is empty).
void read(QWidget *root, FormState &state, const QStringList &names = {});

// Applies the controls that handlers changed since the last apply; the widgets' change
// signals are blocked, since the logic already ran everything the change implies.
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
