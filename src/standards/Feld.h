#pragma once

#include "common/FormState.h"

#include <QString>

// Reading the entry fields of the dimensioning logic. A value that cannot be used ends the
// handler where it was found; the handler's caller shows the text in an error box and keeps
// what was computed until then.
namespace Feld {

struct Fehler {
    QString text;
};

// The number in a field; throws Fehler when the text is not a number.
double zahl(const FormState &form, const QString &name);
bool gefuellt(const FormState &form, const QString &name);
// Throws Fehler when a computed value is not finite: it must never reach a display or a record.
void endlich(double value);

} // namespace Feld
