#include "app/AppWindows.h"

#include "data/Databases.h"
#include "testwindows/FormZusatzlicherSchacht_Zusammenfassung.h"
#include "testwindows/FreieEingabeWasserForm.h"
#include "testwindows/GIObjektDatenForm1.h"

#include "airtest/FreieEingabeLuftform.h"
#include "airtest/MuffeZusammenfassungForm.h"
#include "airtest/MuffenAuswahlenForm.h"
#include "airtest/MuffenErfassenForm.h"
#include "airtest/MuffenpackerForm.h"
#include "airtest/PeloHDHauptForm.h"
#include "app/DebugFORM.h"
#include "app/EinstellungenForm.h"
#include "app/HauptSeite.h"
#include "app/NeuerPruferForm.h"
#include "app/OmlineUpdateForm.h"
#include "app/UnterschriftForm.h"
#include "app/WartenForm.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "instruments/BTSettingsForm.h"
#include "instruments/COMWaehlenFORM.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/LoggerDatenEinlesenForm.h"
#include "instruments/MessenOderLesenFORM.h"
#include "instruments/PeloBOXForm.h"
#include "instruments/SchnittstelleVentrikFORM.h"
#include "instruments/Sonden_Form.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/GlaettungForm.h"
#include "testwindows/KKAWasserzulaufForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/PopUpGIForm.h"
#include "testwindows/WasserDruckVorfuellungFORM.h"
#include "testwindows/WasserPrufungHauptForm.h"
#include "testwindows/WasserzugabeFORM.h"
#include "testwindows/WasserzugabeMehrSondenFORM.h"

#include <QAction>
#include <QWidget>
#include <functional>
#include <vector>

namespace {

// How to take each window down again, newest first.
std::vector<std::function<void()>> destroyers;

template <class T> void create(T *&instance, QWidget *parent = nullptr)
{
    instance = new T(parent);
    destroyers.push_back([&instance] {
        delete instance;
        instance = nullptr;
    });
}

// The logger import's results go to the test window of the kind it evaluated.
TRunTestWindow *loggerTestWindow(LoggerEvaluation::Kind kind)
{
    switch (kind) {
    case LoggerEvaluation::Kind::Wasser:
        return WasserPrufungHauptForm;
    case LoggerEvaluation::Kind::KKA:
        return KleinklaeranlagenForm;
    case LoggerEvaluation::Kind::GI:
        return GeneralinspektionForm;
    }
    return nullptr;
}

void connectLoggerImport()
{
    LoggerDatenEinlesenForm->TestSurface = [](LoggerEvaluation::Kind kind) {
        const TRunTestWindow *window = loggerTestWindow(kind);
        return window ? window->loggerTestSurface() : QString();
    };
    QObject::connect(LoggerDatenEinlesenForm, &TLoggerDatenEinlesenForm::testWindowResult, LoggerDatenEinlesenForm,
                     [](LoggerEvaluation::Kind kind, const QList<LoggerEvaluation::ControlText> &controls) {
                         if (TRunTestWindow *window = loggerTestWindow(kind))
                             window->showLoggerResult(controls);
                     });
}

} // namespace

void createAppWindows()
{
    create(HauptForm);
    create(PeloHDHauptForm);
    create(WasserPrufungHauptForm);
    create(EinstellungenForm);
    create(NeuerPruferForm);
    create(PeloBOXForm);
    create(LoggerDatenEinlesenForm);
    create(WartenForm);
    create(ProtokolleAnsehenForm);
    ProtokolleAnsehenForm->locationSensor = [] { return HauptForm ? HauptForm->LocationSensor1 : nullptr; };
    create(Sonden_Form);
    create(WasserzugabeFORM);
    create(WasserzugabeMehrSondenFORM);
    create(KleinklaeranlagenForm);
    create(GeneralinspektionForm);
    GIObjektDatenForm1 = new TGIObjektDatenForm1(GeneralinspektionForm);
    destroyers.push_back([] {
        delete GIObjektDatenForm1;
        GIObjektDatenForm1 = nullptr;
    });
    create(FreieEingabeLuftform);
    create(MuffenpackerForm);
    create(MuffenErfassenForm);
    create(MuffeZusammenfassungForm);
    create(MuffenAuswahlenForm);
    create(OmlineUpdateForm);
    create(UnterschriftForm);
    create(MessenOderLesenFORM);
    create(COMWaehlenFORM);
    // A tool window of the main window: it stays above it when the main window is clicked.
    create(DruckanzeigeForm, HauptForm);
    // The display may become the active window once F1 has shown it; F1 there must close it again.
    DruckanzeigeForm->addAction(HauptForm->Action1);
    create(BTSettingsForm);
    create(PopUpGIForm);
    create(GlaettungForm);
    create(KKAWasserzulaufForm);
    create(FreieEingabeWasserForm);
    FreieEingabeWasserForm->setWasserFenster(WasserPrufungHauptForm);
    // The summary creates its choice, shaft and free-area windows itself.
    create(FormZusatzlicherSchacht_Zusammenfassung);
    FormZusatzlicherSchacht_Zusammenfassung->Logik.setConnectionName(Databases.SQLConnection1.connectionName());
    create(SchnittstelleVentrikFORM);
    create(WasserDruckVorfuellungFORM);
    create(DebugFORM);
    connectLoggerImport();
}

void destroyAppWindows()
{
    while (!destroyers.empty()) {
        destroyers.back()();
        destroyers.pop_back();
    }
}
