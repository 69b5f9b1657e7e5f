#pragma once

#include "common/OneBased.h"

// Dimensioning results of one shaft, chamber or container.
struct TShaftGeometry {
    double Radius = 0.0; // mm
    double ConeTopRadius = 0.0;
    double ConeBottomRadius = 0.0;
    double ConeSlant = 0.0;
    double RingRadius = 0.0;
    double FillHeight = 0.0;
    double FloorArea = 0.0; // m²
    double WallArea = 0.0;
    double ConeWallArea = 0.0;
    double RingArea = 0.0;
    double RingWallArea = 0.0;
    double TestSurfaceArea = 0.0;
};

// One pipe type of the water test.
struct TPipeGeometry {
    double Radius = 0.0;           // mm
    double WettedArea = 0.0;       // m²
    double StackSurfaceArea = 0.0; // m²
};

// One chamber of the small-plant test.
struct TKKAChamber {
    double InletRadius = 0.0; // mm
    double InletCrossSection = 0.0;
    double InletWallArea = 0.0; // m²
    double AllowedLossTank = 0.0;
    double AllowedLossInlet = 0.0; // litres
};

extern OneBased<TShaftGeometry, 4> Shafts;
extern OneBased<TPipeGeometry, 3> Pipes;
extern OneBased<TKKAChamber, 4> KKAChambers;

extern double TotalPipeLength;  // m
extern double TankSurfaceArea;  // m²
extern double AllowedLossRate;  // litres per m² of wetted area
extern double BentzteFlaehceZusatz;   // wetted area of the additional shafts and areas, m²
extern double PruefOberflaecheZusatz; // test surface of the additional shafts and areas, m²

// Separator objects.
extern OneBased<double, 4> GITestHours;
extern OneBased<double, 4> GILossRate;        // index 2..4 used
extern OneBased<double, 4> GIPlannedTestTime; // index 2..4 used, day fraction
extern OneBased<OneBased<double, 3>, 4> GIOpeningArea;   // m²
extern OneBased<OneBased<double, 3>, 4> GIOpeningRadius; // mm
extern double GIConeTopArea;

// Sets every dimensioning value to 0, as the launchers do.
void resetDimensioning();
