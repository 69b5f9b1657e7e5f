#pragma once

#include "common/FormState.h"

#include <QString>

// The air window's free-entry dialog as plain data: the special test ("Sonderprüfung") takes
// test pressure, allowed drop and both times from it; the shaft variant of the two vacuum
// standards takes only the two times (its pressures are the standard's and stay locked).
namespace LuftFreieEingabe {

// Captions of the dialog: as designed, after every use, and in its shaft form.
QString titelEntwurf();
QString titelSonderpruefung();
QString titelSchacht();

// The dialog's controls as designed: Label14, EditPrüfdruck, EditZulDruckabfall, and the time
// fields EditPrüfzeit and EditBeruhigungszeit as "hh:mm:ss".
FormState anfangszustand();

// On every opening: a new test starts from empty times; a reopened stored test keeps the times
// the archive put in.
void FormShow(FormState &dialog, bool archiv);

// The special-test form: both pressure fields open, the special-test title.
void sonderpruefungsForm(FormState &dialog);
// The shaft form: the pressures come from the air window (`luft`) and are locked.
void schachtForm(FormState &dialog, const FormState &luft);

// "Weiter": checks the entries and, when all are usable, writes them into the air window's
// controls and AirRun.TestPressure. The two times go to the window only in the shaft variant
// (the special test's calculation copies them). Returns false when something was refused;
// then nothing was taken over and the dialog stays open.
bool Uebernehmen(const FormState &dialog, FormState &luft);

} // namespace LuftFreieEingabe
