// The separator launcher of the main window.
#include "app/HauptSeite.h"

#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "common/Dimensioning.h"
#include "common/LiveValues.h"
#include "common/Lookups.h"
#include "common/TestRun.h"
#include "platform/Clock.h"
#include "platform/dialogs/ModalOpener.h"
#include "testwindows/GeneralinspektionForm.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimer>

namespace {

// Sets back the values that outlive a single test because they are kept outside the window. The
// launcher calls it after prepareNewTest has stopped the window's timer, so the old run no longer
// measures into the cleared values.
void resetSeparatorState()
{
    auto &steps = TestRun.Steps;
    steps.StepTesting = steps.StepSettling = false;
    steps.StepAwaitSettle = false;
    steps.TestAborted = false;
    TestRun.RecordingStartTime.clear();
    TestRun.SettlingStartTime.clear();
    TestRun.TestStartTime.clear();
    for (int slot = 1; slot <= 4; ++slot)
        TestRun.TestPhotoFiles[slot].clear();
    // One pass per probe; shaft, chamber, test hours and opening areas use the same index 1 to 4
    // as the probe.
    for (int n = 1; n <= 4; ++n) {
        TProbeRun &probe = TestRun.Probes[n];
        probe.WaterLoss = probe.AllowedLoss = probe.StartVolume = 0.0;
        probe.TestStartMbar.clear();
        probe.TestEndMbar.clear();
        for (int slot = 1; slot <= 4; ++slot)
            probe.ProbePhotoFiles[slot].clear();
        LiveValues.CurrentReading[n].clear();
        // Assigning a newly built object sets back the whole geometry, so members added to the
        // type later are covered too.
        Shafts[n] = TShaftGeometry();
        KKAChambers[n] = TKKAChamber();
        GITestHours[n] = 0.0;
        GIPlannedTestTime[n] = 0.0;
        // Index 1 is left out: the loop writes GILossRate[2] to GILossRate[4].
        if (n >= 2)
            GILossRate[n] = 0.0;
        for (int k = 1; k <= 3; ++k)
            GIOpeningArea[n][k] = GIOpeningRadius[n][k] = 0.0;
    }
    TestRun.Probes[1].TestPassed = false;
    CustomerLookup.KundeLookupId.clear();
    for (int p = 1; p <= 3; ++p)
        Pipes[p] = TPipeGeometry();
    TotalPipeLength = TankSurfaceArea = AllowedLossRate = 0.0;
    GIConeTopArea = 0.0;
}

} // namespace

void THauptForm::ButtonGIPrüfungClick()
{
    TGeneralinspektionForm *form = GeneralinspektionForm;
    // Must come first: when it returns false, neither the window's entries nor the shared state of
    // the previous test have been cleared.
    if (!prepareNewTest(form, ArchiveEdit.ArchiveEditGI))
        return;
    form->clearForNewTest();
    resetSeparatorState();
    form->showPage(QStringLiteral("SheetStammdaten"));
    ShowModal(form);
}
