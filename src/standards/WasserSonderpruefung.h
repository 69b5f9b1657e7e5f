#pragma once

#include "common/FormState.h"

// The special water test with free entry: the dialog's four values take the place of the
// standard's rate and times and of the object's geometry.
namespace WasserSonderpruefung {

// "Weiter" of the dialog: checks the entries of `dialog` (EditBenetzteFläche,
// EditZulWasserverlust, EditPrüfzeit, EditBeruhigungszeit, EditMessoberfläche) and, when all
// are usable, writes them into the water window's controls and the run values. Returns false
// when something was refused; then nothing was taken over and the dialog stays open.
bool FreieEingabeUebernehmen(const FormState &dialog, FormState &wasser);

// The values part of it without the times and without a message (a stored special test loaded
// again): wetted area, loss rate and test surface of `dialog` into the window and the run
// values. False, with nothing changed, when one of them is no number.
bool WerteUebernehmen(const FormState &dialog, FormState &wasser);

} // namespace WasserSonderpruefung
