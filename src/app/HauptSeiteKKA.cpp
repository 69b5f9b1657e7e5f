// The small-plant launcher of the main window.
#include "app/HauptSeite.h"

#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "common/Dimensioning.h"
#include "common/LiveValues.h"
#include "common/Lookups.h"
#include "common/TestRun.h"
#include "data/Databases.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/dialogs/ModalOpener.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserzugabeFORM.h"
#include "testwindows/WasserzugabeMehrSondenFORM.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimer>

namespace {

// Does only half of the reset: the KKAChambers are not touched here, so the function relies on the
// form's clearForNewTest having run, as the launcher does just before.
void resetSmallPlantState()
{
    auto &steps = TestRun.Steps;
    steps.StepTesting = steps.StepSettling = false;
    steps.TestAborted = false;
    TestRun.TestStartTime.clear();
    for (int slot = 1; slot <= 4; ++slot)
        TestRun.TestPhotoFiles[slot].clear();
    for (int n = 1; n <= 4; ++n) {
        TProbeRun &probe = TestRun.Probes[n];
        probe.WaterLoss = probe.AllowedLoss = probe.StartVolume = 0.0;
        // Each probe has four photo slots of its own, besides the four of the whole test cleared
        // above: 4 + 4 * 4 = 20 entries in all.
        for (int slot = 1; slot <= 4; ++slot)
            probe.ProbePhotoFiles[slot].clear();
        LiveValues.CurrentReading[n].clear();
        GITestHours[n] = 0.0;
        if (n >= 2)
            GILossRate[n] = 0.0;
    }
    TestRun.Probes[1].TestPassed = false;
    TestRun.Probes[1].TestStartMbar.clear();
    CustomerLookup.KundeLookupId.clear();
    // Pipes are counted 1 to 3, not 1 to 4 like probes and photo slots.
    for (int p = 1; p <= 3; ++p)
        Pipes[p] = TPipeGeometry();
    // The chambers' values went with the window's reset.
    TotalPipeLength = TankSurfaceArea = 0.0;
}

} // namespace

// Used by the small-plant and the water launcher. Both dialogs must have been created before, as
// neither pointer is checked.
void clearWaterAdditions()
{
    WasserzugabeFORM->EditWasserzugabe->clear();
    for (int probe = 1; probe <= 4; ++probe)
        WasserzugabeMehrSondenFORM->field(probe)->clear();
}

void THauptForm::ButtonKKAPrüfungClick()
{
    TKleinklaeranlagenForm *form = KleinklaeranlagenForm;
    // Passes the archive flag by reference, so prepareNewTest clears the one of this window and
    // leaves those of the other test types alone.
    if (!prepareNewTest(form, ArchiveEdit.ArchiveEditKKA))
        return;
    form->clearForNewTest();
    resetSmallPlantState();
    clearWaterAdditions();
    // The page is chosen after all resets and before the window opens, so each new test starts on
    // the same page, whichever one was open last.
    form->showPage(QStringLiteral("SheetStammdaten"));
    ShowModal(form);
}
