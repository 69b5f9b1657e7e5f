#pragma once

#include "standards/KKAGIFormLogic.h"

#include <QStringList>

// Standards and dimensioning of the separator window (GeneralinspektionForm).
namespace GeneralinspektionStandards {

// The six items of ComboPrüfnorm as the window is designed.
QStringList pruefnormDesignItems();
// The items after start-up, when the main window has added the protective-pipe test.
QStringList pruefnormItems();

// Names of object n's controls: object 1 uses the plain name, objects 2 to 4 append their
// number ("EditBehälterHöhe3"); opening k carries its number and "_n" on objects 2 to 4
// ("ComboEinstieg2_3"); the test time display of objects 2 to 4 is "EditPrüfzeit2_Objektdaten".
QString objectName(const QString &name, int object);
QString openingName(const QString &name, int opening, int object);
QString testTimeName(int object);
// The eight structure fields of an object, in this order: container diameter and height, slab
// diameter and height, shaft-ring height, cone top diameter, cone height, cover height.
QStringList structureFieldNames();

// The window's controls that the handlers read and change, in their state after start-up.
FormState initialControls();

} // namespace GeneralinspektionStandards

// The handlers of the separator window that choose a standard and dimension the objects.
// Besides the controls they write AllowedLossRate, GILossRate, TestRun.PlannedTestTime,
// GIPlannedTestTime, GITestHours, GIOpeningArea, GIOpeningRadius, Shafts[n] and
// TestRun.Probes[n].AllowedLoss. `logger` holds the controls of the logger import window
// (LoggerDatenEinlesenForm), whose PanelDruckabfallSOLL object 1's computation also sets.
class GeneralinspektionLogic : public KKAGIFormLogic {
public:
    explicit GeneralinspektionLogic(FormState &form, FormState *logger = nullptr)
        : KKAGIFormLogic(form)
        , m_logger(logger)
    {
    }

    void ComboPrüfnormChange();
    // Copies object 1's pre-fill and refilling choices to objects 2 to 4.
    void ComboVorfüllzeitChange();

    // Opening-shape rule of an object's three openings; ends with the object's computation.
    void ComboEinstieg1Change() { einstiegChange(1); }
    void ComboEinstieg1_2Change() { einstiegChange(2); }
    void ComboEinstieg1_3Change() { einstiegChange(3); }
    void ComboEinstieg1_4Change() { einstiegChange(4); }
    void einstiegChange(int object);

    // The objects' geometry as a window that never held a test shows it: no opening shape chosen,
    // every opening, structure and inlet field empty and their areas at 0. Enabled states stay;
    // nothing is recomputed.
    void clearGeometry();

    void Berechnen1() { berechnen(1); }
    void Berechnen2() { berechnen(2); }
    void Berechnen3() { berechnen(3); }
    void Berechnen4() { berechnen(4); }
    void berechnen(int object);

protected:
    void editChanged(const QString &name) override;

private:
    void compute(int object);
    void computeOpenings(int object);
    void timeAndLossFromHours(int object, double hours, bool protectivePipe);
    void commonEnd(int object);
    void showAllowedLossInMl(const QString &loss);
    void computeShaftStructure(int object, bool withInlet);

    FormState *m_logger;
    bool m_wallWarningShown = false;
};
