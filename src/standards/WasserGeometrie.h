#pragma once

#include "common/FormState.h"

#include <QString>

// Dimensioning of the water window's object pages: page 1 holds up to three pipe types, the
// free-level container and shaft 1, pages 2 to 4 hold shafts 2 to 4. Every handler works on the
// window's controls (FormState) and writes the program-wide values Pipes, Shafts,
// TotalPipeLength, TankSurfaceArea, AllowedLossRate and TestRun.Probes[n].AllowedLoss.
// An entry that cannot be evaluated ends the recomputation with an error box.
namespace WasserGeometrie {

// Item indexes of ComboPrüfnorm that the geometry tests.
constexpr int NormEN1610Rohr = 0;
constexpr int NormEN1610Schacht = 2;
constexpr int NormDWARohr = 9;
constexpr int NormDWASchacht = 11;
constexpr int NormSonderpruefung = 16;

// Recomputes page 1 (nothing while the special test is chosen).
void BerechnenWerte_1(FormState &form);
// Recomputes the shaft of page 2, 3 or 4.
void BerechnenWerte_2(FormState &form);
void BerechnenWerte_3(FormState &form);
void BerechnenWerte_4(FormState &form);
void BerechnenWerte(FormState &form, int page);

// Shape, cone and ring choices of page `page` (1..4): ComboFormChange(form, 2) is the handler
// of ComboForm2, and so on. archiveMode silences the page-1 messages.
void ComboFormChange(FormState &form, int page);
void ComboKonusChange(FormState &form, int page, bool archiveMode);
void ComboAusgleichringeChange(FormState &form, int page, bool archiveMode);
void ComboMaterialRohreChange(FormState &form);
void ComboMaterialSchachtChange(FormState &form, int page);
// defaultDiameter: the container diameter of the settings window.
void ComboMessungFreispiegelbehälterChange(FormState &form, const QString &defaultDiameter);
// Key release in page 1's shaft height.
void EditSchachthöheKeyUp(FormState &form);

// The object page (1..4) whose recomputation a change of the named entry field runs; 0 for
// any other control.
int seiteDesEintrags(const QString &name);

// Sets an entry field's text as program code does on the window: a changed text runs the
// field's change handler, which recomputes its page.
void setEntryText(FormState &form, const QString &name, const QString &text);

} // namespace WasserGeometrie
