#include "app/DataServices.h"

#include "app/EinstellungenForm.h"
#include "app/HauptSeite.h"
#include "app/UpdateServices.h"
#include "data/Databases.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace {

void showCompanyData(const StoredCompanyData &company)
{
    EinstellungenForm->EditFirma->setText(company.Firma);
    EinstellungenForm->EditStraße->setText(company.Strasse);
    EinstellungenForm->EditPLZ->setText(company.PLZ);
    EinstellungenForm->EditOrt->setText(company.Ort);
    EinstellungenForm->EditTelefon->setText(company.Telefon);
    switch (company.Logo.outcome) {
    case FetchedPicture::Picture:
        EinstellungenForm->ShowLogo(company.Logo.image);
        break;
    case FetchedPicture::NoPicture:
        EinstellungenForm->ShowLogo(QImage());
        break;
    case FetchedPicture::Failed: // already reported; keep what the window shows
        break;
    }
}

} // namespace

void connectDataServices(THauptForm *form)
{
    TStartupServices &start = form->StartupServices;
    connectUpdateServices(form);
    start.copyTemplateFiles = [] { Databases.copyMissingTemplateFiles(); };
    start.openDatabases = [] { Databases.openAtStart(); };
    start.mainDatabaseOpen = [] { return Databases.SQLConnection1.connected(); };
    start.readTransferMode = [] { return Databases.readTransferMode(); };
    start.readCompanyData = [] { showCompanyData(Databases.readCompanyData()); };
    start.upgradeSchema = [] { Databases.upgradeSchema(); };
    start.disconnectMainDatabases = [] { Databases.closeAfterStart(); };
    form->ShutdownServices.disconnectDatabases = [] { Databases.disconnectAll(); };
}
