// The air launcher of the main window.
#include "app/HauptSeite.h"

#include "airtest/FreieEingabeLuftform.h"
#include "airtest/PeloHDHauptForm.h"
#include "common/AirRun.h"
#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "common/DeviceLink.h"
#include "common/Dimensioning.h"
#include "common/Lookups.h"
#include "common/TestRun.h"
#include "data/Databases.h"
#include "instruments/Sonden_Form.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/dialogs/ModalOpener.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/TestWindowBase.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimer>

namespace {

// Sets back the shared state for an air test. Of each chamber only AllowedLossTank is zeroed; its
// other members keep their values.
void resetAirState()
{
    TestRun.Steps.StepAwaitSettle = false;
    TestRun.Steps.TestAborted = false;
    TestRun.RecordingStartTime.clear();
    for (int n = 1; n <= 4; ++n) {
        // Here n serves both as photo slot and as probe number, which works because both run from
        // 1 to 4.
        TestRun.TestPhotoFiles[n].clear();
        TProbeRun &probe = TestRun.Probes[n];
        probe.WaterLoss = probe.AllowedLoss = probe.StartVolume = 0.0;
        KKAChambers[n].AllowedLossTank = 0.0;
        GITestHours[n] = 0.0;
        if (n >= 2)
            GILossRate[n] = 0.0;
    }
    TestRun.Probes[1].TestPassed = false;
    TestRun.Probes[1].TestStartMbar.clear();
    TestRun.Probes[1].TestEndMbar.clear();
    CustomerLookup.KundeLookupId.clear();
    AllowedLossRate = 0.0;
    // The air test case keeps its set point from run to run; everything else starts anew.
    const int setpoint = AirRun.AirCaseDacSetpoint;
    // reset() would also take the set point with it, hence the copy before and the write back
    // after: a set point of 500 is 500 again for the next run.
    AirRun.reset();
    AirRun.AirCaseDacSetpoint = setpoint;
    AirRunFinished = false;
    MuffenpruefungActive = false;
    MuffenpackerWithCore = false;
}

} // namespace

// Tries the main database first and the measurement database only if that succeeded. The error box
// is shown here, so callers just return on false and need no message of their own.
bool connectTestDatabases()
{
    for (TSQLConnection *connection : {&Databases.SQLConnection1, &Databases.SQLConnectionMessungen}) {
        QString error;
        if (!connection->connect(&error)) {
            MessageDlg(error, MsgDlgType::Error, mbOK);
            return false;
        }
    }
    return true;
}

bool prepareNewTest(TTestWindowBase *form, bool &archiveEdit)
{
    // Stands before every change, so a failed connection leaves the flags, the timer and the
    // window's fields as they were.
    if (!connectTestDatabases())
        return false;
    TestRun.Steps.StepTesting = TestRun.Steps.StepSettling = false;
    form->TimerMessen->stop();
    archiveEdit = false;
    // The two texts are joined: prefix "A-" and number "17" give "A-17". The number is only read
    // here, not counted up.
    form->EditPrüfnummer->setText(AppSettings.ReportNumberPrefix + AppSettings.ReportNumber);
    // The clock is read once, so both dates agree even when the click falls on midnight.
    const QDate today = Now().date();
    form->EditPrüfdatum->setDate(today);
    form->EditAuftragsDatum->setDate(today);
    return true;
}

// Does its own preparation instead of calling prepareNewTest; a change to how the report number or
// the dates are entered there has to be repeated here.
void THauptForm::ButtonLuftPrüfungClick()
{
    TPeloHDHauptForm *form = PeloHDHauptForm;
    // A database that cannot be connected leaves the window closed and the last test untouched.
    if (!connectTestDatabases())
        return;
    ArchiveEdit.ArchiveEditAir = false;
    form->EditPrüfnummer->setText(AppSettings.ReportNumberPrefix + AppSettings.ReportNumber);
    const QDate today = Now().date();
    form->EditPrüfdatum->setDate(today);
    form->EditAuftragsDatum->setDate(today);

    form->setAirProbe(Sonden_Form->EditHerstellerLuft->text(), Sonden_Form->EditTypLuft->text(),
                      Sonden_Form->EditKaliBisLuft->text());
    // Only a hint: the test opens afterwards in either case. With the air case connected, an empty
    // calibration date brings no message.
    if (Sonden_Form->EditKaliBisLuft->text().isEmpty() && !DeviceLink.AirCaseConnected)
        MessageDlg(QStringLiteral("Die Sonden-Kalibrierungsdaten fehlen.\r\nBei Verwendung des Meßgerätes "
                                  "\"KTV03\", starten Sie bitte PeloDP und Meßgerät neu!"),
                   MsgDlgType::Information, mbOK);

    form->resetControlsForNewTest();
    resetAirState();
    // This dialog may be missing and is checked for; Sonden_Form and the air window are used
    // unchecked and must exist by now.
    if (FreieEingabeLuftform)
        FreieEingabeLuftform->setLuftFenster(form);
    form->zeigeSeite(form->TabSheet1);
    ShowModal(form);
}
