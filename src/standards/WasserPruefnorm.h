#pragma once

#include "common/FormState.h"

#include <QString>
#include <QStringList>

// The water test standards of ComboPrüfnorm: allowed loss per m² of wetted area, test time and
// which object fields of page 1 the technician fills in.
struct TWasserNorm {
    enum class Schacht {
        Aus,                    // shaft fields off and emptied
        An,                     // shaft fields on
        AnKonusNein,            // on, cone set to "Nein"
        AnFormZurueckKonusNein, // on, no shape chosen, cone set to "Nein"
        NurMaterial,            // material only, no shape chosen, cone set to "Nein"
        AusHoeheAn,             // off, but the shaft height carries the dosing device's set pressure
    };
    enum class Behaelter { AnNein, An, Aus, Unveraendert };

    QString text;
    double verlustrate = 0.0; // l/m²; for SIA 190 the rate at the highest test pressure
    QString pruefzeit;        // "hh:mm:ss"
    bool rohre = false;
    Schacht schacht = Schacht::Aus;
    Behaelter behaelter = Behaelter::Aus;
};

// The eighteen standards in item order.
const QList<TWasserNorm> &wasserNormen();
QStringList wasserNormTexte();

// The standard handlers of the water window's master-data page. Keeps the SIA 190 pressure
// scale between the standard and the test-pressure choice.
class TWasserPruefnorm {
public:
    static constexpr int NormSonderpruefung = 16;
    static constexpr int NormDruckgesteuert = 17;

    double SiaPressureDivisor = 0.0;
    double SiaBaseLossRate = 0.0;

    // On every change of ComboPrüfnorm, and when the archive reloads a water test.
    // dosingDeviceConnected: DeviceLink.QVLTConnected.
    void ComboPrüfnormChange(FormState &form, bool archiveMode, bool dosingDeviceConnected);
    // On every change of ComboPruefdruck; ends with the recomputation of page 1.
    void ComboPruefdruckChange(FormState &form);

    // Message when the pressure-controlled test is chosen without the dosing device.
    static QString keinDosiergeraetMeldung();
};
