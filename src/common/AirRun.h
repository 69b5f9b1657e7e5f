#pragma once

#include "common/PhotoFiles.h"

#include <QString>

// The air window's own run values.
struct TAirRunState {
    QString SettlingStartTime;
    QString SettlingStartDate;
    QString TestStartTime;
    QString TestStartDate;
    QString TestEndTime;
    QString TestEndDate;
    QString SettlingStartMbar;
    double TestPressure = 0.0;
    double PressureLoss = 0.0;
    double RecordingStart = 0.0; // moment as day fraction
    int AirCaseDacSetpoint = 0;
    int JointNumber = 0;
    double SIATimeFactor = 0.0;
    bool Pumping = false;
    bool SettleRequested = false;
    bool Settling = false;
    bool Testing = false;
    bool TestPhaseStarted = false;
    TPhotoFiles PhotoFiles;

    void reset();
};

extern TAirRunState AirRun;
extern bool AirRunFinished;
extern bool MuffenpruefungActive;
extern bool MuffenpackerWithCore;
