#pragma once

#include "common/OneBased.h"

#include <QString>

// Catalogue data of the connected probes.
struct TProbeInfo {
    OneBased<QString, 4> ProbeMaker;
    OneBased<QString, 4> ProbeType;
    OneBased<QString, 4> ProbeCalibratedUntil;
    OneBased<bool, 4> CalibrationExpired;

    void reset();
};

extern TProbeInfo ProbeInfo;
