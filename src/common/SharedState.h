#pragma once

#include "common/AirRun.h"
#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "common/BoxLogger.h"
#include "common/DeviceLink.h"
#include "common/Dimensioning.h"
#include "common/LiveValues.h"
#include "common/Lookups.h"
#include "common/ProbeInfo.h"
#include "common/SettingsOptions.h"
#include "common/Tarierung.h"
#include "common/TestRun.h"

// Puts every program-wide record back to its start state (tests and launchers).
void resetSharedState();
