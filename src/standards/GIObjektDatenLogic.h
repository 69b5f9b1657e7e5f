#pragma once

#include "standards/KKAGIFormLogic.h"

#include <QStringList>

// The separator object-data dialog (GIObjektDatenForm1): object 1 described part by part.
// It works on the dialog's controls and writes its results into the separator window's
// controls (`separator`), besides TestRun.PlannedTestTime, TestRun.Probes[1].AllowedLoss,
// the cone and ring values of Shafts[1] and GIConeTopArea. One instance lives as long as the
// dialog: it keeps each part's radius, wall area and cross-section between computations.
class GIObjektDatenLogic : public KKAGIFormLogic {
public:
    // The dialog's controls as designed: only the monolith present (ticked and locked).
    static FormState initialControls();
    // The separator window's controls the dialog reads and writes.
    static QStringList separatorControls();

    GIObjektDatenLogic(FormState &dialog, FormState &separator)
        : KKAGIFormLogic(dialog)
        , m_separator(separator)
    {
    }

    // Click of any of the twelve check boxes.
    void CheckDeckelJA1Click();
    // Change of any dimension field (the cone's third field: when it is left).
    void Berechnen();

    struct OkResult {
        bool close = true;
        QString focus; // the control to focus when the dialog stays open
    };
    OkResult ButtonOKClick();

protected:
    void editChanged(const QString &name) override;

private:
    struct PartValues {
        double radius = 0.0;
        double wall = 0.0;
        double crossSection = 0.0;
    };
    enum Part { Cover, Rings, Slab, AdjustingRings, Monolith, PartCount };

    bool computePart(Part part, double &fill);
    void computeCone(double &fill);
    void writeResults(double fill, bool monolithComputed);

    FormState &m_separator;
    PartValues m_parts[PartCount];
    double m_coneWall = 0.0;
    double m_coneHeight = 0.0;
};
