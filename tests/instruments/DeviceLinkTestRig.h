#pragma once

#include "CatalogueFile.h"
#include "FakeClock.h"
#include "KellerPtyServer.h"
#include "KellerSimulator.h"
#include "ScriptedMessages.h"
#include "TempHome.h"

#include <QString>

// The running program's device link against the simulator: the real windows offscreen, a
// catalogue in the data folder, and a KELLER bus with probes at the addresses 1 and 3 on a
// pseudo-terminal that the serial name space lists as the converter's port COM5.
class DeviceLinkTestRig : public TempHomeTest {
protected:
    static constexpr qint32 Serial1 = 100001;
    static constexpr qint32 Serial3 = 300003;

    void SetUp() override;
    void TearDown() override;

    // Puts the converter (back) on the name space, on a new pseudo-terminal.
    void plugIn();
    void unplug();
    void tick();

    KellerSimulator sim;
    KellerPtyServer server{sim};
    FakeClock clock{QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0))};
    ScriptedMessages messages;
};
