#pragma once

#include "common/Dimensioning.h"
#include "common/FormState.h"
#include "standards/ZusatzSchaechte.h"

// The computation of the additional-shaft dialog: the shaft of the water window's page 1
// on the dialog's own fields, with its own geometry values. The cone's level rule applies
// whenever the rings are not chosen, and its messages are never silenced.
class TZusatzSchacht {
public:
    TShaftGeometry Geometrie;

    // The dialog's controls as designed: choices with their items, nothing chosen, the
    // dimension, cone and ring fields locked until a shape is chosen.
    static FormState anfangszustand();
    // True for the nine entry fields whose changes recompute the dialog.
    static bool istEintrag(const QString &name);

    void BerechnenWerte_1(FormState &form);
    void ComboFormChange(FormState &form);
    void ComboKonusChange(FormState &form);
    void ComboAusgleichringeChange(FormState &form);
    void EditSchachthöheKeyUp(FormState &form);
    // Sets an entry field's text as program code does: a changed text recomputes the dialog.
    void setEntryText(FormState &form, const QString &name, const QString &text);

    // Puts a stored shaft into the dialog for editing: its texts and choices, the field set-up
    // of its shape (keeping the stored cone and ring choices), then its areas.
    void laden(FormState &form, const TSchachtZeile &zeile);
};
