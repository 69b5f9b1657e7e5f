#include "TempHome.h"

#include "app/AppWindows.h"
#include "app/DebugFORM.h"
#include "app/DebugLog.h"
#include "platform/dialogs/FormBinder.h"
#include "standards/GIObjektDatenLogic.h"
#include "standards/WasserFormular.h"
#include "standards/ZusatzSchacht.h"
#include "testwindows/FormZusaetzlichenSchachtErfassen.h"
#include "testwindows/FormZusatzlicherSchacht_Zusammenfassung.h"
#include "testwindows/FreieEingabeWasserForm.h"
#include "testwindows/GIObjektDatenForm1.h"

#include <QWidget>
#include <gtest/gtest-spi.h>

// Every control name that a window's logic reads or writes exists in the window, so no result
// of the logic is dropped on the way to the screen.
TEST_F(TempHomeTest, EveryWindowHasEveryControlItsLogicUses)
{
    createAppWindows();
    const struct {
        QWidget *window;
        QStringList names;
    } windows[] = {
        {GIObjektDatenForm1, GIObjektDatenLogic::initialControls().names()},
        {FreieEingabeWasserForm, freieEingabeAnfangszustand().names()},
        {FormZusatzlicherSchacht_Zusammenfassung->SchachtErfassen, TZusatzSchacht::anfangszustand().names()},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.window->objectName().toStdString());
        ASSERT_FALSE(w.names.isEmpty());
        for (const QString &name : w.names)
            EXPECT_NE(w.window->findChild<QWidget *>(name), nullptr) << name.toStdString();
    }
    destroyAppWindows();
}

TEST(FormBinder, AControlTheWindowLacksFailsTheTest)
{
    QWidget window;
    window.setObjectName(QStringLiteral("TestFenster"));
    FormState state;
    // A result written to a control the window lacks.
    EXPECT_NONFATAL_FAILURE(
        FormBinder::run(&window, [](FormState &s) { s.setText(QStringLiteral("EditErgebnis"), "1,5"); }),
        "window TestFenster has no control EditErgebnis");
    // An entry read from a control the window lacks.
    EXPECT_NONFATAL_FAILURE(FormBinder::run(&window, [](FormState &s) { (void)s.text(QStringLiteral("EditEingabe")); }),
                            "window TestFenster has no control EditEingabe");
    // A control asked for by name.
    EXPECT_NONFATAL_FAILURE(FormBinder::read(&window, state, {QStringLiteral("ComboNorm")}),
                            "window TestFenster has no control ComboNorm");
}

TEST(FormBinder, TheProgramWritesAControlTheWindowLacksIntoTheDebugLog)
{
    logMissingControls();
    DebugLog::clear();
    QWidget window;
    window.setObjectName(QStringLiteral("TestFenster"));
    FormBinder::run(&window, [](FormState &s) { s.setText(QStringLiteral("EditErgebnis"), QStringLiteral("1,5")); });
    EXPECT_EQ(DebugLog::lines(), QStringList{QStringLiteral("Steuerelement fehlt.........: TestFenster.EditErgebnis")});
}
