// The water launcher of the main window.
#include "app/HauptSeite.h"

#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "common/Dimensioning.h"
#include "common/LiveValues.h"
#include "common/Lookups.h"
#include "common/TestRun.h"
#include "platform/Clock.h"
#include "platform/dialogs/ModalOpener.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// Sets back the shared state for a water test, including the end time and the result and pressures
// of all four probes, so nothing of the previous run can show up in the new one.
void resetWaterState()
{
    auto &steps = TestRun.Steps;
    steps.StepTesting = steps.StepSettling = steps.StepAwaitSettle = false;
    steps.TestAborted = false;
    TestRun.RecordingStartTime.clear();
    TestRun.SettlingStartTime.clear();
    TestRun.TestStartTime.clear();
    TestRun.TestEndTime.clear();
    for (int slot = 1; slot <= 4; ++slot)
        TestRun.TestPhotoFiles[slot].clear();
    for (int n = 1; n <= 4; ++n) {
        TProbeRun &probe = TestRun.Probes[n];
        probe.WaterLoss = probe.AllowedLoss = probe.StartVolume = 0.0;
        probe.TestPassed = false;
        probe.TestStartMbar.clear();
        probe.TestEndMbar.clear();
        for (int slot = 1; slot <= 4; ++slot)
            probe.ProbePhotoFiles[slot].clear();
        LiveValues.CurrentReading[n].clear();
        Shafts[n] = TShaftGeometry();
        // Just this one member is zeroed, while the shaft above is replaced as a whole; the
        // chamber's other values stay.
        KKAChambers[n].AllowedLossTank = 0.0;
        GITestHours[n] = 0.0;
        if (n >= 2)
            GILossRate[n] = 0.0;
    }
    CustomerLookup.KundeLookupId.clear();
    for (int p = 1; p <= 3; ++p)
        Pipes[p] = TPipeGeometry();
    // These totals are kept apart from the pipes and shafts, so clearing those does not bring them
    // to zero.
    TotalPipeLength = TankSurfaceArea = AllowedLossRate = 0.0;
    BentzteFlaehceZusatz = PruefOberflaecheZusatz = 0.0;
}

} // namespace

void THauptForm::ButtonWasserPrüfungClick()
{
    TWasserPrufungHauptForm *form = WasserPrufungHauptForm;
    // On false the error box has already been shown, and the previous test's entries are still in
    // place.
    if (!prepareNewTest(form, ArchiveEdit.ArchiveEditWater))
        return;
    form->clearForNewTest();
    resetWaterState();
    // The added water is held in two separate dialogs, which neither of the two resets above
    // names, so it needs its own call before the window opens.
    clearWaterAdditions();
    form->showPage(QStringLiteral("SheetStammdaten"));
    ShowModal(form);
}
