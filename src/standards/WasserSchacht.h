#pragma once

#include "common/Dimensioning.h"
#include "common/FormState.h"
#include "standards/Feld.h"

#include <QString>
#include <functional>

// The shaft of a water object page (cylinder or cuboid, cone, adjusting rings), shared by the
// four object pages of the water window and the additional-shaft dialog. The pages differ only
// in a few rules, which the caller passes in; field names are the page-1 names plus `suffix`.
namespace WasserSchacht {

// Areas with three decimals (at most ten significant digits), litres with two.
QString flaechenText(double squareMetres);
QString literText(double litres);
// The allowed loss "Q / rate" of the result fields.
QString verlustText(double litres, double rate);

// How a page evaluates its shaft.
struct Regeln {
    QString suffix;
    // Cone and rings of a cylinder count even when its diameter or fill height is missing.
    bool konusOhneKoerper = true;
    // The cone's level rule (test level 100 mm below its upper edge) may apply.
    bool pegelRegel = true;
};

// Computes the shaft into `g` and shows its floor, wall, cone and ring areas. A shaft whose
// form combo is disabled counts nothing. Throws Feld::Fehler.
void berechnen(FormState &form, const Regeln &regeln, TShaftGeometry &g);

// The items of the cone and ring lists.
inline constexpr int Ja = 0;
inline constexpr int Nein = 1;

// The handlers of the shape, cone and ring choices differ by window.
enum class Seite { Wasser1, WasserWeitere, Zusatz };

struct Kontext {
    QString suffix;
    Seite seite = Seite::Wasser1;
    bool archiv = false; // silences the page-1 messages
    TShaftGeometry *geometrie = nullptr;
    // Sets an entry field's text as program code does, running its change handler.
    std::function<void(FormState &, const QString &, const QString &)> setzeEintrag;
    // Recomputes the page.
    std::function<void(FormState &)> neuBerechnen;
};

void formGewaehlt(FormState &form, const Kontext &k);
void konusGewaehlt(FormState &form, const Kontext &k);
void ringeGewaehlt(FormState &form, const Kontext &k);
// Key release in the shaft height: copies it into the fill height while cone and rings are "Nein".
void schachthoeheEingegeben(FormState &form, const Kontext &k);

// Texts of the two page-1 and dialog messages.
QString einstauMeldung();
QString ausgleichringeMeldung();

} // namespace WasserSchacht
