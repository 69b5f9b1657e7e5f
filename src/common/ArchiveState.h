#pragma once

#include "common/OneBased.h"

#include <QString>

// One flag per test window that was opened from the protocol archive.
struct TArchiveEditMode {
    bool ArchiveEditAir = false;
    bool ArchiveEditWater = false;
    bool ArchiveEditKKA = false;
    bool ArchiveEditGI = false;

    void reset();
};

// Report options of the protocol being built.
struct TReportState {
    bool PrintRequested = false;

    void reset();
};

extern TArchiveEditMode ArchiveEdit;
extern TReportState ReportState;
// The key, as text, of the record selected in the archive's list.
extern QString SelectedProtocolId;
