#include "ScriptedMessages.h"
#include "TempHome.h"

#include "app/AppWindows.h"
#include "app/DebugFORM.h"
#include "common/DebugLog.h"
#include "data/Databases.h"
#include "platform/dialogs/FormBinder.h"
#include "standards/GIObjektDatenLogic.h"
#include "standards/WasserFormular.h"
#include "standards/ZusatzSchacht.h"
#include "standards/ZusatzSchaechte.h"
#include "testwindows/FormZusaetzlicheFlaecheErfassen.h"
#include "testwindows/FormZusaetzlichenSchachtErfassen.h"
#include "testwindows/FormZusatzlicherSchacht_Zusammenfassung.h"
#include "testwindows/FreieEingabeWasserForm.h"
#include "testwindows/GIObjektDatenForm1.h"

#include <QSqlDatabase>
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

TEST_F(TempHomeTest, TheSavesOfTheAdditionalAreaDialogsReadOnlyControlsTheDialogsHave)
{
    ScriptedMessages messages;
    createAppWindows();
    TFormZusatzlicherSchacht_Zusammenfassung *summary = FormZusatzlicherSchacht_Zusammenfassung;
    const struct {
        QWidget *dialog;
        bool (TZusatzSchaechte::*save)(const FormState &, const QString &);
    } saves[] = {
        {summary->SchachtErfassen, &TZusatzSchaechte::SchachtSpeichern},
        {summary->FlaecheErfassen, &TZusatzSchaechte::FlaecheSpeichern},
    };
    // A main database in memory, so the saves get as far as their statements.
    const QString connection = Databases.SQLConnection1.connectionName();
    QSqlDatabase db = QSqlDatabase::contains(connection)
                          ? QSqlDatabase::database(connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setConnectOptions();
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    for (const auto &s : saves) {
        SCOPED_TRACE(s.dialog->objectName().toStdString());
        FormState state;
        FormBinder::read(s.dialog, state);
        // Every field filled, so the save reads all it needs before it reaches the database.
        for (const QString &name : state.names()) {
            if (name.startsWith(QLatin1String("Edit")))
                state.setText(name, QStringLiteral("1"));
        }
        (summary->Logik.*s.save)(state, QStringLiteral("DP-1"));
        EXPECT_EQ(state.takeUnknown(), QSet<QString>());
    }
    db.close();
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
