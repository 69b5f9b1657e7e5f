/*
 * Reads numbers from entry fields and checks computed ones, throwing Fehler with the text to show,
 * so that a handler stops at the first unusable value.
 */
#include "standards/Feld.h"

#include "common/TextForms.h"

#include <cmath>

namespace Feld {

double zahl(const FormState &form, const QString &name)
{
    const QString text = form.text(name);
    const auto value = TextForms::parseNumber(text);
    if (!value)
        throw Fehler{TextForms::invalidNumberMessage(text)};
    return *value;
}

bool gefuellt(const FormState &form, const QString &name)
{
    return !form.text(name).isEmpty();
}

void endlich(double value)
{
    // Tested apart from infinity because the two carry different messages.
    if (std::isnan(value))
        throw Fehler{QStringLiteral("Ungültige Gleitkommaoperation.")};
    if (std::isinf(value))
        throw Fehler{QStringLiteral("Gleitkommaüberlauf.")};
}

} // namespace Feld
