#pragma once

#include "standards/KKAGIFormLogic.h"

#include <QStringList>

// Standards and chamber dimensioning of the small-plant window (KleinklaeranlagenForm).
namespace KleinklaeranlageStandards {

// The items of ComboPrüfnorm; the index is what the test record stores.
QStringList pruefnormItems();

// The name of a chamber's control: chamber 1 uses the plain name, chambers 2 to 4 append
// their number ("EditSchachtDurchmesser3").
QString chamberName(const QString &name, int chamber);

// The window's controls that the handlers read and change, as the window shows them when it
// is first opened: every field enabled and empty, no choice in any list.
FormState initialControls();

} // namespace KleinklaeranlageStandards

// The handlers of the small-plant window that choose a standard and dimension the chambers.
// Besides the controls they write AllowedLossRate, TestRun.PlannedTestTime, Shafts[n],
// KKAChambers[n] and TestRun.Probes[n].AllowedLoss.
class KleinklaeranlageLogic : public KKAGIFormLogic {
public:
    using KKAGIFormLogic::KKAGIFormLogic;

    // Standard choice; in archive edit mode the time panels and the planned time stay.
    void ComboPrüfnormChange(bool archiveEditKKA);

    // Tank material rule of a chamber; ends with the chamber's computation.
    void ComboMaterialSchachtChange() { materialChange(1); }
    void ComboMaterialSchacht2Change() { materialChange(2); }
    void ComboMaterialSchacht3Change() { materialChange(3); }
    void ComboMaterialSchacht4Change() { materialChange(4); }
    void materialChange(int chamber);

    // Chamber computation: areas, test surface and allowed losses.
    void BerechnenWerte_1() { berechnenWerte(1); }
    void BerechnenWerte_2() { berechnenWerte(2); }
    void BerechnenWerte_3() { berechnenWerte(3); }
    void BerechnenWerte_4() { berechnenWerte(4); }
    void berechnenWerte(int chamber);

    // Tank form rule.
    void ComboFormChange() { formChange(1); }
    void ComboForm2Change() { formChange(2); }
    void ComboForm3Change() { formChange(3); }
    void ComboForm4Change() { formChange(4); }
    void formChange(int chamber);

    // Cone rule.
    void ComboKonusChange() { konusChange(1); }
    void ComboKonus2Change() { konusChange(2); }
    void ComboKonus3Change() { konusChange(3); }
    void ComboKonus4Change() { konusChange(4); }
    void konusChange(int chamber);

    // The chambers as a new test finds them: no tank material, form, cone or inlet material
    // chosen, their measures and results empty, and their dimensioning values, allowed losses and
    // the loss rate at 0. Their enabled states stay.
    void clearChambers();

    // Tank-height rule: a disabled fill height follows the tank height.
    void EditSchachthöheChange() { schachthoeheChange(1); }
    void EditSchachthöhe2Change() { schachthoeheChange(2); }
    void EditSchachthöhe3Change() { schachthoeheChange(3); }
    void EditSchachthöhe4Change() { schachthoeheChange(4); }
    void schachthoeheChange(int chamber);

protected:
    void editChanged(const QString &name) override;

private:
    void computeChamber(int chamber);
    void computeInlet(int chamber);
    void dropRemovedParts(int chamber);
    void clearCone(int chamber);
    QString n(const QString &name, int chamber) const { return KleinklaeranlageStandards::chamberName(name, chamber); }
};
