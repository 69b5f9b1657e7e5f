#pragma once

#include "common/OneBased.h"

#include <QString>

// Progress and results of the float taring (32-bit floats on purpose: the density
// comparison and the stored texts depend on that width).
struct TTarierungState {
    bool TarierungH0Running = false;
    bool TarierungH1Running = false;
    bool TarierungH2Running = false;
    bool TarierungH0Done = false;
    bool TarierungH1Done = false;
    bool TarierungH2Done = false;
    int TarierungReadingIndex = 1;
    OneBased<float, 4> TarierungReading;
    QString TarierungValueText;
    float TarierungValue = 0.0f;
    float TarierungH0Value = 0.0f;
    float TarierungDeltaH1 = 0.0f;
    float TarierungDeltaH2 = 0.0f;
    float TarierungCylinderDiameter = 0.0f;

    void reset();
};

extern TTarierungState Tarierung;
