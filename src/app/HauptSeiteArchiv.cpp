// The main window's archive button.
#include "app/HauptSeite.h"

#include "archive/ProtokolleAnsehenForm.h"
#include "platform/dialogs/ModalOpener.h"

void THauptForm::Button4Click()
{
    // A database that cannot be connected keeps the archive closed; the archive leaves both
    // connected when it closes.
    if (!connectTestDatabases())
        return;
    ShowModal(ProtokolleAnsehenForm);
}
