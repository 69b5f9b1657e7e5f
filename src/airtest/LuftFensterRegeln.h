#pragma once

#include "common/FormState.h"
#include "testwindows/TestWindowLayout.h"

#include <QList>
#include <QString>
#include <optional>

// Rules of the air window that need no widgets: the checks of the object page's "WEITER" and
// the placement of the fields the shared test-window rules do not know.
namespace LuftFensterRegeln {

// The entries the object page needs before the measurement page, checked in order; the first
// missing one gives its warning. In archive mode only the test time is needed (`nurAnsehen`
// becomes true when the page may then be shown without further checks).
std::optional<QString> eingabenFehlen(const FormState &luft, bool archiv, bool *nurAnsehen);

// After the times were computed: a test needs a test pressure and an allowed change that are
// numbers, and a test time above zero. A special test whose dialog was cancelled leaves them
// empty, and a run must never start from such values.
std::optional<QString> sollwerteUnbrauchbar(const FormState &luft);

// Left edges and widths of the air window's own fields, on the width w1 of the master-data grid
// and w2 of the object grid; the rest follows the water window's rules.
QList<TestWindowLayout::Placement> eigenePlatzierungen(int w1, int w2);

} // namespace LuftFensterRegeln
