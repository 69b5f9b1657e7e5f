#pragma once

#include "common/FormState.h"
#include "platform/dialogs/FormBinder.h"

#include <QWidget>

// How the small water dialogs run their logic: copy the controls in, let a handler change
// them, apply what it changed.
namespace WasserDialogZustand {

template <typename Handler> void ausfuehren(QWidget *root, Handler &&handler)
{
    FormState state;
    FormBinder::read(root, state);
    handler(state);
    FormBinder::apply(root, state);
}

// Puts a designed state onto freshly built controls.
inline void anwenden(QWidget *root, FormState state)
{
    for (const QString &name : state.names())
        state.setEnabled(name, state.enabled(name));
    FormBinder::apply(root, state);
}

} // namespace WasserDialogZustand
