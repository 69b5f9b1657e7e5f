#pragma once

#include "common/FormState.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// One row of the air window's standard list ComboPrüfnorm.
struct TLuftNorm {
    // Which rule of the test-time calculation the standard follows.
    enum class Regel { Din1986, DinEn1610, Muffe, Sonder, Dwa, Sia };

    QString text;            // item text; records, protocols and PDF names carry it
    QString pruefdruck;      // EditPrüfdruckSOLL; empty for the special test (its dialog sets it)
    double druck = 0.0;      // AirRun.TestPressure in mbar
    QString toleranz;        // allowed drop (vacuum: allowed rise) in mbar
    QString beruhigungszeit; // settling time set on choice; empty when the calculation sets it
    Regel regel = Regel::Sonder;
    // DIN EN 1610 and the joint rows: the pressure pair in tens of mbar, and the fixed time
    // below a width of 231 mm.
    double p1 = 0.0, p2 = 0.0;
    QString mindestzeit;
    // DIN 1986-30 and DWA: minutes per mm of width; SIA: the test-time factor.
    double faktor = 0.0;
    bool vakuum = false;
    bool muffe = false;
};

// The fifteen standards in item order.
const QList<TLuftNorm> &luftNormen();
QStringList luftNormTexte();

// The air window's controls that the standards and the calculation read and write, as the
// window is designed (nothing chosen, empty fields, pressure-drop captions, pipe block).
FormState luftPruefnormAnfangszustand();

// Finds the outer dimension of the packer for a nominal width (written as a plain number);
// nothing when no packer is stored for it. May throw Feld::Fehler with a database error.
using PackerSuche = std::function<std::optional<QString>(const QString &dimension)>;

// The standard handlers and the test-time calculation of the air window's page 2.
class TLuftPruefnorm {
public:
    static constexpr int NormDin1986 = 0;
    static constexpr int NormMuffeLD = 5;
    static constexpr int NormMuffeLC = 6;
    static constexpr int NormSonderpruefung = 7;
    static constexpr int NormDwaLEu = 8;
    static constexpr int NormDwaLFu = 9;

    static constexpr int ArtLeitung = 0;
    static constexpr int ArtSchacht = 1;

    // The longest settling or test time a standard computes, in minutes: a longer one is refused
    // like a value that is no number, as the run could not count it (years).
    static constexpr double LaengsteMinuten = 1e7;

    // Where the joint rule finds its packers.
    PackerSuche packerSuche;

    // The chart's pressure axis after a standard change: the usual axis starts at 0 and grows
    // upwards; the vacuum axis ends at 0 and grows downwards.
    enum class Druckachse { MinimumNull, MaximumNull };

    // On every change of the standard by the user. Does not recompute the times: they follow
    // the next change of the nominal width or length, or page 2 "WEITER".
    Druckachse ComboPrüfnormChange(FormState &luft);

    // Whether choosing the shaft variant first opens the free-entry dialog in its shaft form.
    static bool schachtDialogOeffnen(const FormState &luft, bool seite2Sichtbar, bool archiv);
    // Applies the pipe or shaft variant of the vacuum standards; call it after the dialog
    // (when it opened). The shaft variant sets the width to 1000 mm, which recomputes the times.
    void Combo_ArtderPruefungChange(FormState &luft, const FormState &freieEingabe);
    // The title and the length caption of the pipe block as the chosen variant names them: a
    // shaft ("SCHACHT", "Höhe (m):") or pipes ("LEITUNGEN / ROHRE", "Länge (m):").
    static void rohrblockBeschriften(FormState &luft);

    // Computes the test time and, where the standard says so, the settling time. Bound to the
    // changes of EditNennweite and EditLänge and called by page 2 "WEITER". A value outside the
    // rules is shown in an error box and every field keeps what it held.
    void Berechnen(FormState &luft, const FormState &freieEingabe);

    static bool istVakuum(int norm) { return norm == NormDwaLEu || norm == NormDwaLFu; }
    static bool istSchacht(const FormState &luft);
};
