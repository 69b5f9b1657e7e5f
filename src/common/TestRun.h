#pragma once

#include "common/OneBased.h"
#include "common/PhotoFiles.h"

#include <QString>
#include <QtGlobal>

// Step flags of a run, in the order in which a run tick handles them.
struct TRunSteps {
    bool StepRecordStart = false;
    bool StepAwaitSettle = false;
    bool StepSettleStart = false;
    bool StepSettling = false;
    bool StepTestStart = false;
    bool StepTesting = false;
    bool StepGIMultiTesting = false;
    bool StepTestEnd = false;
    bool TestAborted = false;
};

// The run values of one probe slot.
struct TProbeRun {
    QString RecordingStartMbar;
    QString SettlingStartMbar;
    QString TestStartMbar;
    QString TestEndMbar;
    QString TestStartTemperature;
    QString TestEndTemperature;
    QString CurrentMeasurementTable;
    double AllowedLoss = 0.0;     // units of 10 litres
    double AllowedDropMbar = 0.0; // mbar below the start pressure
    double StartVolume = 0.0;     // units of 10 litres; 0 until the test starts
    double WaterLoss = 0.0;       // litres
    bool TestPassed = false;
    bool TestStartedMarker = false;
    TPhotoFiles ProbePhotoFiles;
};

// The one test in progress.
struct TTestRunState {
    TRunSteps Steps;
    QString RecordingStartTime; // "hh:mm:ss"
    QString SettlingStartTime;
    QString TestStartTime;         // empty until the test phase starts
    QString TestEndTime;           // also the moment of an abort
    double SettlingTimeLeft = 0.0; // day fraction
    double TestTimeLeft = 0.0;     // day fraction
    double PlannedTestTime = 0.0;  // day fraction (time of day)
    double TestDurationActual = 0.0;
    QString SettlingTimeActual; // "nn:ss"
    bool LiveMeasurementChosen = true;
    bool CloseAllowed = false;
    // The run measured probe 1 alone although more probes were found (a water test that is no
    // multi-probe shaft test): its test is stored as one record.
    bool SingleProbeRun = false;
    quint32 LastRowTick = 0; // tick count of the last periodic series row
    TPhotoFiles TestPhotoFiles;
    OneBased<TProbeRun, 4> Probes;

    void reset();
};

extern TTestRunState TestRun;
