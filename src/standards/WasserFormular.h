#pragma once

#include "common/FormState.h"

// The controls of the water window that the standard and dimensioning handlers read and
// change, as the window is designed: combo items, nothing chosen, empty fields, the shaft,
// cone and ring fields and the pipe types 2 and 3 locked.
FormState wasserFensterAnfangszustand();

// The controls of the special-test dialog as designed.
FormState freieEingabeAnfangszustand();
