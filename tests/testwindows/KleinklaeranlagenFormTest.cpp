/*
 * Exercises the small-plant test window as a user would: cases type into fields, choose list
 * entries and click buttons, then read back texts, pages, messages, shared state and database
 * rows. Some cases show the form directly; others go through launch(), which presses the main
 * window's button and runs the case's steps while the dialog is open. Widgets are mostly reached
 * by object name, so renaming one breaks a case at run time rather than at compile time. The form
 * shares TestRun, CustomerLookup, ArchiveEdit, AppSettings and the database connection with the
 * other windows, so many cases seed these globals first and check them afterwards. The final case
 * needs no window and looks only at the sound resources.
 */
#include "AppWindowsFixture.h"
#include "KKAWindowFixture.h"

#include "airtest/PeloHDHauptForm.h"
#include "app/AppWindows.h"
#include "app/HauptSeite.h"
#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "common/SharedState.h"
#include "data/Databases.h"
#include "data/IniFile.h"
#include "data/SettingsFile.h"
#include "data/SettingsKeys.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/LoggerDatenEinlesenForm.h"
#include "platform/Shell.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/TouchKeyboard.h"
#include "testrun/ChartModel.h"
#include "testrun/RecordFieldSource.h"
#include "testrun/RunEngine.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KKAWasserzulaufForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/WasserPrufungHauptForm.h"
#include "testwindows/WasserzugabeFORM.h"
#include "testwindows/WasserzugabeMehrSondenFORM.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace KKAWindow;

namespace {

// Adds to the common window fixture what several cases below need: a row count that works after
// the window has closed, and a way to run steps inside the modally opened form.
class KKAWindowTest : public AppWindowsTest {
protected:
    // Counts the rows of one table. The table name is joined into the SQL because a name cannot be
    // bound as a parameter, so pass only fixed names. A failing query is not reported here:
    // value(0) is then invalid and toInt() turns it into 0, so a misspelled table looks like an
    // empty one.
    static int count(const QString &table)
    {
        if (!Databases.SQLConnection1.connected())
            Databases.SQLConnection1.connect(); // the window lets go of it when it closes
        QSqlQuery query(Databases.SQLConnection1.database());
        query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        query.next();
        return query.value(0).toInt();
    }

    // Launches a new test from the main window's button and lets `drive` use the open window.
    void launch(const std::function<void()> &drive)
    {
        // The hook gets the dialog the button opens, shows it and runs the steps to their end
        // before it returns 0. It holds `drive` by reference, which is valid only while launch()
        // runs. The check on the dialog has to be an EXPECT: an ASSERT returns without a value and
        // does not compile in a lambda that returns int.
        setModalHook([&](QDialog *dialog) {
            EXPECT_EQ(dialog, KleinklaeranlagenForm);
            dialog->show();
            drive();
            return 0;
        });
        // click() does nothing on a disabled button, so it is enabled first whatever state the
        // main window left it in.
        HauptForm->ButtonKKAPrüfung->setEnabled(true);
        HauptForm->ButtonKKAPrüfung->click();
        // Removing the hook is required: it refers to this call's `drive`, and a dialog opened
        // later would call into a function object that is gone.
        setModalHook({});
    }
};

} // namespace

// Leaves a trace in each kind of place a finished or loaded test can write to (line edits, lists,
// photo paths, both water addition dialogs, the client id) and then expects the launch to have
// emptied them, apart from the client's name.
TEST_F(KKAWindowTest, LauncherStartsAnEmptyTestWithTheNextNumberAndForgetsAStoredOne)
{
    // The window last showed a record from the archive.
    ArchiveEdit.ArchiveEditKKA = true;
    form()->EditAuftragsnummer->setText(QStringLiteral("A-1"));
    control<QLineEdit>(QStringLiteral("EditSonstiges3"))->setText(QStringLiteral("alt"));
    choose(QStringLiteral("ComboMaterialSchacht2"), 1);
    control<QLineEdit>(QStringLiteral("EditBemerkungFoto2"))->setText(QStringLiteral("Foto"));
    TestRun.TestPhotoFiles[2] = QStringLiteral("/tmp/x.jpg");
    WasserzugabeFORM->EditWasserzugabe->setText(QStringLiteral("12,5"));
    for (int probe = 1; probe <= 4; ++probe)
        WasserzugabeMehrSondenFORM->field(probe)->setText(QString::number(probe));
    // Name and id are seeded together because they are treated differently: the name survives the
    // launch while the id is dropped, so the kept name is no longer tied to a stored client.
    form()->EditBetreiberBezeichnung->setEditText(QStringLiteral("Letzter Kunde"));
    CustomerLookup.KundeLookupId = QStringLiteral("9");

    // The checks in the lambda run only if a dialog really opens. Without this flag a button that
    // opens nothing would skip them all and the case would still pass.
    bool opened = false;
    launch([&] {
        opened = true;
        EXPECT_FALSE(ArchiveEdit.ArchiveEditKKA);
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetStammdaten"));
        // This number belongs to the running report number: storing DP-17 leaves
        // AppSettings.ReportNumber at 18, as the case about the end buttons shows.
        EXPECT_EQ(text(QStringLiteral("EditPrüfnummer")), QStringLiteral("DP-17"));
        EXPECT_EQ(form()->EditPrüfdatum->date(), QDate::currentDate());
        EXPECT_TRUE(text(QStringLiteral("EditAuftragsnummer")).isEmpty());
        EXPECT_TRUE(text(QStringLiteral("EditSonstiges3")).isEmpty());
        // Index -1 means that nothing is chosen. Index 0 would be a real entry the user never
        // picked.
        EXPECT_EQ(control<QComboBox>(QStringLiteral("ComboMaterialSchacht2"))->currentIndex(), -1);
        EXPECT_EQ(control<QComboBox>(QStringLiteral("ComboPrüfnorm"))->currentIndex(), -1);
        EXPECT_TRUE(text(QStringLiteral("EditBemerkungFoto2")).isEmpty());
        EXPECT_TRUE(TestRun.TestPhotoFiles[2].isEmpty());
        EXPECT_TRUE(WasserzugabeFORM->EditWasserzugabe->text().isEmpty());
        for (int probe = 1; probe <= 4; ++probe)
            EXPECT_TRUE(WasserzugabeMehrSondenFORM->field(probe)->text().isEmpty()) << probe;
        EXPECT_TRUE(CustomerLookup.KundeLookupId.isEmpty());
        EXPECT_EQ(text(QStringLiteral("LabelMessungStatus")),
                  QStringLiteral("Vorbereitungszeit, bitte Sonde aufstellen und eintauchen!"));
        // The client of the previous test stays; the lists are filled on show.
        EXPECT_EQ(text(QStringLiteral("EditBetreiberBezeichnung")), QStringLiteral("Letzter Kunde"));
        EXPECT_EQ(text(QStringLiteral("ComboPrüfer")), QStringLiteral("Max Prüfer"));
        EXPECT_EQ(form()->EditBetreiberBezeichnung->count(), 1);
        EXPECT_EQ(form()->focusWidget(), form()->EditAuftragsnummer);
        form()->closeWindow();
    });
    EXPECT_TRUE(opened);
}

// A new test after one with a 2000 mm tank: a tank of diameter 0 and a plastic tank without a
// shape show their own zero results or empty fields, none of the test before.
TEST_F(KKAWindowTest, ANewTestShowsNothingOfTheTankBefore)
{
    // A shape of -1 leaves the list without a choice, and an empty diameter types no key at all.
    // The expected texts differ between the rows: the concrete tank has an empty total loss and a
    // panel of "0,00", the plastic one "0 / 0" and "0".
    const struct {
        const char *what;
        int material, shape;
        const char *diameter, *testSurface, *totalLoss, *panel;
    } cases[] = {
        {"a concrete tank of diameter 0", 1, 0, "0", "0,000", "", "0,00"},
        {"a plastic tank without a shape", 0, -1, "", "0,000", "0 / 0", "0"},
    };
    // Each row needs two launches: the first fills in and closes a test with real results, the
    // second opens a new one on the same form object, where leftovers would show.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        launch([] {
            fillMasterData();
            click(QStringLiteral("ButtonWeiterZurSeite2"));
            fillConcreteChamber(1);
            // Guards the setup: only if the first test really had a surface other than zero can
            // the second launch prove that it is gone.
            EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("3,142"));
            form()->closeWindow();
        });
        launch([&c] {
            fillMasterData();
            click(QStringLiteral("ButtonWeiterZurSeite2"));
            choose(QStringLiteral("ComboMaterialSchacht"), c.material);
            choose(QStringLiteral("ComboForm"), c.shape);
            // The measures go in through type() because key strokes start the chamber's
            // computation, which a plain setText() does not. Material and shape are chosen before,
            // so the computation already sees them.
            type(QStringLiteral("EditSchachtDurchmesser"), QString::fromUtf8(c.diameter));
            type(QStringLiteral("EditSchachthöhe"), QStringLiteral("1500"));
            EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QString::fromUtf8(c.testSurface));
            EXPECT_EQ(text(QStringLiteral("EditZulässigerWasserVerlustGesamt")), QString::fromUtf8(c.totalLoss));
            EXPECT_EQ(text(QStringLiteral("PanelDruckabfallSOLL")), QString::fromUtf8(c.panel));
            form()->closeWindow();
        });
    }
}

// Walks the master data page from nothing filled in to complete. Each refused step must give
// exactly one message and stay on the page, so the user is never shown both complaints at once.
TEST_F(KKAWindowTest, MasterPageChecksTesterThenStandardAndLeadsToChamberOne)
{
    launch([&] {
        struct Case {
            const char *name;
            QString tester;
            int standard;
            QString message;
        };
        // The second row also shows that the tester's name need not be a known one: with
        // "Unbekannt" the check moves on to the standard.
        const Case cases[] = {
            {"both missing: tester first", QString(), -1, QStringLiteral("Bitte geben Sie einen Prüfer an!")},
            {"no standard", QStringLiteral("Unbekannt"), -1, QStringLiteral("Bitte zu prüfende Norm auswählen!")},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            messages.clear();
            form()->ComboPrüfer->setEditText(c.tester);
            choose(QStringLiteral("ComboPrüfnorm"), c.standard);
            click(QStringLiteral("ButtonWeiterZurSeite2"));
            EXPECT_EQ(messages.texts(), QStringList{c.message});
            EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetStammdaten"));
        }
        // The tester from the last row is still entered, so choosing a standard is all that is
        // left to do.
        messages.clear();
        choose(QStringLiteral("ComboPrüfnorm"), 1);
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));
        // The heading on the next page is built from the chosen entry, here index 1, so it also
        // proves that the choice was carried over.
        EXPECT_EQ(text(QStringLiteral("LabelNormÜberschrift")),
                  QStringLiteral("Norm: DIN 1986-30 Kleinkläranlage v. 2012-02"));
        EXPECT_EQ(form()->focusWidget(), control<QLineEdit>(QStringLiteral("EditObjektart")));
        form()->closeWindow();
    });
}

// Follows the client lookup key by key: an exact match sets name and id in CustomerLookup and
// fills the address fields, and a later key that breaks the match clears name and id but leaves
// the fields alone.
TEST_F(KKAWindowTest, ClientLookupFillsFromAnExactNameAndForgetsItAgain)
{
    auto *name = form()->EditBetreiberBezeichnung;
    // type() adds its keys to the text already there, so the name has to be cleared before another
    // one can be typed in full.
    const auto retype = [name](const QString &keys) {
        name->clearEditText();
        type(QStringLiteral("EditBetreiberBezeichnung"), keys);
    };
    // An e-mail address of the user's own is put in beforehand, because the lookup fills the
    // neighbouring fields but must not overwrite this one.
    form()->ClientFields[7]->setProperty("text", QStringLiteral("eigene@mail.de"));
    type(QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral("Stadtwerke"));
    EXPECT_EQ(CustomerLookup.KundeLookupName, QStringLiteral("Stadtwerke"));
    EXPECT_FALSE(CustomerLookup.KundeLookupId.isEmpty());
    EXPECT_EQ(text(QStringLiteral("EditBetreiberStrasse")), QStringLiteral("Hauptstr. 1"));
    EXPECT_EQ(text(QStringLiteral("EditBetreiberOrt")), QStringLiteral("Musterstadt"));
    EXPECT_EQ(text(QStringLiteral("EditBetreiberAnscprechpartner")), QStringLiteral("Frau Muster"));
    EXPECT_EQ(text(QStringLiteral("EditBetreiberTelefon")), QStringLiteral("0123"));
    EXPECT_EQ(text(QStringLiteral("EditBetreiberEmail")), QStringLiteral("eigene@mail.de")) << "e-mail untouched";

    // The key is added to the name, giving "StadtwerkeX". That matches no stored client, so the id
    // must go; otherwise the new name would stay tied to the old record.
    type(QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral("X"));
    EXPECT_TRUE(CustomerLookup.KundeLookupName.isEmpty());
    EXPECT_TRUE(CustomerLookup.KundeLookupId.isEmpty());
    EXPECT_EQ(text(QStringLiteral("EditBetreiberStrasse")), QStringLiteral("Hauptstr. 1")) << "fields stay";

    retype(QStringLiteral("stadtwerke"));
    EXPECT_TRUE(CustomerLookup.KundeLookupId.isEmpty()) << "letter case counts";

    // An emptied name must not leave the found client's id for the save to overwrite.
    retype(QStringLiteral("Stadtwerke"));
    ASSERT_FALSE(CustomerLookup.KundeLookupId.isEmpty());
    // Selecting all and deleting goes through real key events, the path a user takes, which
    // clearEditText() in `retype` would bypass.
    QTest::keyClick(name->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name->lineEdit(), Qt::Key_Backspace);
    ASSERT_TRUE(name->currentText().isEmpty());
    EXPECT_TRUE(CustomerLookup.KundeLookupId.isEmpty());

    // Without the window's connection the client stays unknown, and the debug log says why.
    Databases.SQLConnection1.disconnect();
    // The name is set one letter short and the log cleared, so that the single "e" typed next
    // completes "Stadtwerke". That makes exactly one lookup and exactly one expected log line.
    name->setEditText(QStringLiteral("Stadtwerk"));
    DebugLog::clear();
    type(QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral("e"));
    EXPECT_TRUE(CustomerLookup.KundeLookupId.isEmpty());
    EXPECT_EQ(DebugLog::lines(), QStringList{QStringLiteral("Kundensuche.........: Haupt-Datenbank nicht verbunden")});
}

// The list proposes the rest of a stored name after the first letters: a new client whose name
// begins like a stored one keeps the fields as typed until the proposal is taken. In every window
// with a client block but the air window, whose list drops down instead (the air window's tests).
TEST_F(KKAWindowTest, AProposedClientNameFillsTheFieldsOnlyWhenTaken)
{
    // The record has to exist before the windows are shown, since showing them is what fills the
    // list the proposals come from.
    exec(QStringLiteral("INSERT INTO Kunde (Name, Strasse, PLZ, Ort, Ansprechpartner, Telefon, email) "
                        "VALUES ('Autohaus Nord GmbH', 'Nordring 5', '22111', 'Hamburg', 'Herr Nord', "
                        "'040 123', 'n@a.de')"));
    for (TTestWindowBase *window : std::initializer_list<TTestWindowBase *>{
             WasserPrufungHauptForm, KleinklaeranlagenForm, GeneralinspektionForm}) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show(); // fills the name list
        // Keyboard focus belongs to the active window. Without this the setFocus() calls below
        // would not move the focus, and nothing would count as leaving a field.
        QApplication::setActiveWindow(window);
        QLineEdit *name = window->EditBetreiberBezeichnung->lineEdit();
        QLineEdit *street = static_cast<QLineEdit *>(window->ClientFields[2]);
        // Starts each attempt from a blank client block and a reset lookup, then types the keys.
        // `shown` is the text including the proposed rest: typing "A" shows "Autohaus Nord GmbH".
        const auto takeNew = [&](const QString &keys, const QString &shown) {
            window->scGPGlyphButton1->click();
            CustomerLookup.reset();
            name->setFocus();
            QTest::keyClicks(name, keys);
            EXPECT_EQ(name->text(), shown);
        };
        // Street and telephone stand for the whole block, and the id proves that the client was
        // really looked up and not just copied as text.
        const auto filled = [&] {
            return window->clientText(2) == QStringLiteral("Nordring 5") &&
                   window->clientText(6) == QStringLiteral("040 123") && !CustomerLookup.KundeLookupId.isEmpty();
        };
        // Starts at field 2 because field 1 is the name itself, which holds text in these cases.
        // The lookup's name and id must be empty too, or a save could hit the proposed client.
        const auto empty = [&] {
            for (int i = 2; i <= 7; ++i)
                if (!window->clientText(i).isEmpty())
                    return false;
            return CustomerLookup.KundeLookupId.isEmpty() && CustomerLookup.KundeLookupName.isEmpty();
        };

        takeNew(QStringLiteral("A"), QStringLiteral("Autohaus Nord GmbH"));
        EXPECT_TRUE(empty()) << "a proposal is not a name typed";
        // The proposed rest is selected, so the first key replaces it: "A" plus these keys gives
        // "Abbruch Test KG", and leaving with Tab has no proposal left to take.
        QTest::keyClicks(name, QStringLiteral("bbruch Test KG"));
        QTest::keyClick(name, Qt::Key_Tab);
        EXPECT_EQ(window->clientText(1), QStringLiteral("Abbruch Test KG"));
        EXPECT_TRUE(empty());

        takeNew(QStringLiteral("A"), QStringLiteral("Autohaus Nord GmbH"));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(filled()) << "a proposal taken with Enter";

        takeNew(QStringLiteral("A"), QStringLiteral("Autohaus Nord GmbH"));
        street->setFocus(); // leaving the field takes the proposal
        EXPECT_TRUE(filled());

        takeNew(QStringLiteral("Autohaus Nord GmbH"), QStringLiteral("Autohaus Nord GmbH"));
        EXPECT_TRUE(filled()) << "the name typed in full";

        // Here the typed text equals the stored name except for its case. Leaving the field must
        // not count that as taking a proposal.
        takeNew(QStringLiteral("autohaus nord gmbh"), QStringLiteral("autohaus nord gmbh"));
        street->setFocus();
        EXPECT_TRUE(empty()) << "letter case counts, also when the field is left";

        takeNew(QString(), QString());
        window->EditBetreiberBezeichnung->showPopup();
        QAbstractItemView *list = window->EditBetreiberBezeichnung->view();
        // The row is looked up by text, because its position depends on what else the list holds
        // and how it is ordered.
        const int row = window->EditBetreiberBezeichnung->findText(QStringLiteral("Autohaus Nord GmbH"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
        EXPECT_TRUE(filled()) << "picked from the list";
        window->hide();
    }
}

// Leaving a client field fills the empty site field beside it in the water-based windows; the air
// window fills its site only through "Betreiberdaten übernehmen".
TEST_F(KKAWindowTest, LeavingAClientFieldFillsTheSiteExceptInTheAirWindow)
{
    // The air window is the counterexample: the same steps run in all three windows, and `fills`
    // says whether the site should follow by itself.
    const struct {
        TTestWindowBase *window;
        bool fills;
    } cases[] = {{KleinklaeranlagenForm, true}, {WasserPrufungHauptForm, true}, {PeloHDHauptForm, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        c.window->show();
        QApplication::setActiveWindow(c.window);
        QLineEdit *name = c.window->EditBetreiberBezeichnung->lineEdit();
        auto *street = static_cast<QLineEdit *>(c.window->ClientFields[2]);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Neukunde"));
        street->setFocus();
        QTest::keyClicks(street, QStringLiteral("Weg 1"));
        // Moving the focus to a button makes the street field lose it, which is the event that
        // copies a field to the site. Without this step the street would still count as being
        // edited.
        c.window->ButtonFelderStandortLeeren->setFocus();
        EXPECT_EQ(c.window->SiteFields[1]->text(), c.fills ? QStringLiteral("Neukunde") : QString());
        EXPECT_EQ(c.window->SiteFields[2]->text(), c.fills ? QStringLiteral("Weg 1") : QString());
        // The explicit button works in each of the three windows, so from here on the expected
        // street no longer depends on `fills`.
        c.window->ButtonBetreiberDAtenUebernehmen->click();
        EXPECT_EQ(c.window->SiteFields[2]->text(), QStringLiteral("Weg 1"));
        c.window->hide();
    }
}

// Contrasts the two ways of copying: the automatic transfer respects what is already entered for
// the site, while the button overwrites it. The steps build on each other, so their order matters.
TEST_F(KKAWindowTest, SiteTakesTheClientFieldsOnlyWhereEmptyUnlessCopied)
{
    form()->EditBetreiberBezeichnung->setEditText(QStringLiteral("Kunde"));
    form()->setClientText(2, QStringLiteral("Weg 1"));
    form()->SiteFields[1]->setText(QStringLiteral("Baustelle"));
    // Site name and street differ on purpose: "Baustelle" is already there and stays, while the
    // empty street takes "Weg 1".
    form()->BetreiberStringsAufStandortÜbertragen();
    EXPECT_EQ(form()->SiteFields[1]->text(), QStringLiteral("Baustelle"));
    EXPECT_EQ(form()->SiteFields[2]->text(), QStringLiteral("Weg 1"));
    form()->ButtonBetreiberDAtenUebernehmen->click();
    EXPECT_EQ(form()->SiteFields[1]->text(), QStringLiteral("Kunde"));
    // Two separate clear buttons follow: this one empties only the site block, the next one the
    // client block.
    form()->ButtonFelderStandortLeeren->click();
    EXPECT_TRUE(form()->SiteFields[1]->text().isEmpty() && form()->SiteFields[2]->text().isEmpty());
    form()->scGPGlyphButton1->click();
    EXPECT_TRUE(form()->clientText(1).isEmpty() && form()->clientText(2).isEmpty());
}

TEST_F(KKAWindowTest, TypedCharactersAndNumberOnlyFields)
{
    struct Case {
        const char *field;
        const char *typed;
        const char *shown;
    };
    // Text fields swap characters instead of refusing them: a double quote becomes a single one,
    // slash and backslash become a hyphen. Number fields drop everything but digits, the decimal
    // comma and the minus sign included, so "12,5" ends up as 125 and "-7x" as 7. Measures in
    // these fields are therefore whole numbers.
    const Case cases[] = {
        {"EditAuftragsnummer", "A\"1/2\\3", "A'1-2-3"},
        {"EditPrüfnummer", "\"", "\""}, // the test number keeps what is typed
        {"EditBetreiberBezeichnung", "a/b", "a-b"},
        {"EditObjektart2", "\"x\"", "'x'"},
        {"EditBemerkungFoto1", "1/2", "1-2"},
        {"EditSchachtDurchmesser", "1a2,3.4", "1234"},
        {"EditLängeZuleitung3", "12,5", "125"},
        {"EditKonusHöhe4", "-7x", "7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // The field names contain umlauts, so they have to be read as UTF-8 to match the object
        // names.
        auto *field = control<QWidget>(QString::fromUtf8(c.field));
        ASSERT_TRUE(field);
        // A disabled widget ignores key events, and some of these fields may be disabled until a
        // list entry calls for them.
        field->setEnabled(true);
        // Only line edits are emptied here. The client name is a combo box, for which the cast
        // gives null, so that row relies on the box starting out empty.
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->clear();
        type(QString::fromUtf8(c.field), QString::fromUtf8(c.typed));
        EXPECT_EQ(text(QString::fromUtf8(c.field)), QString::fromUtf8(c.shown));
    }
}

// Checks both sides of closing: close() and Escape are refused, while the window's own button
// closes it and cleans up behind it.
TEST_F(KKAWindowTest, ClosesOnlyThroughItsOwnButtonsAndRestartsPolling)
{
    bool closedByEsc = false;
    launch([&] {
        // Stopped by hand so that finding it active at the end proves that closing the window
        // started it again.
        HauptForm->TimerSonde1->stop();
        form()->close();
        EXPECT_TRUE(form()->isVisible());
        QTest::keyClick(form(), Qt::Key_Escape);
        closedByEsc = !form()->isVisible();
        // Started without a run, only so that closing has a measuring timer to stop.
        form()->TimerMessen->start();
        click(QStringLiteral("ButtonZurückZumHauptMenü"));
        EXPECT_FALSE(form()->isVisible());
    });
    EXPECT_FALSE(closedByEsc);
    EXPECT_FALSE(TestRun.CloseAllowed);
    EXPECT_FALSE(form()->TimerMessen->isActive());
    EXPECT_TRUE(HauptForm->TimerSonde1->isActive());
    // Closing the window also drops the database connection, which is why count() connects again
    // when it needs to.
    EXPECT_FALSE(Databases.SQLConnection1.connected());
}

TEST_F(KKAWindowTest, F1TogglesTheFloatingDisplayAndTheKeyboardComesOnlyOnTablets)
{
    form()->show();
    // The same action both shows and hides the display, so it is triggered twice and the window is
    // checked after each.
    form()->Action1->trigger();
    EXPECT_TRUE(DruckanzeigeForm->isVisible());
    form()->Action1->trigger();
    EXPECT_FALSE(DruckanzeigeForm->isVisible());

    // Both settings get the same double click, so only the tablet flag can explain the difference.
    // The keyboard is hidden at the end of each round to keep rounds independent.
    for (bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "notebook");
        AppSettings.IsTablet = tablet;
        QTest::mouseDClick(form()->EditAuftragsnummer, Qt::LeftButton);
        EXPECT_EQ(form()->TouchKeyboard1->isVisible(), tablet);
        form()->TouchKeyboard1->hide();
    }
}

TEST_F(KKAWindowTest, WheelMovesThePageByOneStep)
{
    // A maximised window would not take the size set next, and the small height is what makes the
    // page need a scroll bar.
    form()->setWindowState(Qt::WindowNoState);
    form()->resize(1280, 500);
    form()->show();
    auto *box = form()->page(QStringLiteral("SheetObjekt"))->findChild<QScrollArea *>();
    form()->showPage(QStringLiteral("SheetObjekt"));
    QApplication::processEvents();
    QScrollBar *bar = box->verticalScrollBar();
    // With a range of a single step, a wheel that scrolled too far would be stopped at the maximum
    // and look correct. More than two steps leave room to see the difference.
    ASSERT_GT(bar->maximum(), 2 * bar->singleStep());
    // Qt counts 120 units for one notch of a usual wheel, so -360 is three notches towards the
    // user. The page must still move by one step only.
    QWheelEvent down(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -360), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->viewport(), &down);
    EXPECT_EQ(bar->value(), bar->singleStep()) << "one step however far the wheel turned";
}

TEST_F(KKAWindowTest, PhotoSlotsStepChooseAndDelete)
{
    // The trailing underscore is needed because Qt defines `slots` as a macro. Set 0 is the single
    // set that writes to TestRun.TestPhotoFiles; set 2, used further down, belongs to probe 2.
    TPhotoSlots *slots_ = form()->photos(0);
    EXPECT_FALSE(slots_->ButtonZurück->isEnabled());
    slots_->back();
    EXPECT_EQ(slots_->current(), 1);
    // One step more than there are pictures: 1, 2, 3, 4 and then still 4, so the stepping stops at
    // the end instead of wrapping round.
    for (int i = 0; i < 4; ++i)
        slots_->forward();
    EXPECT_EQ(slots_->current(), 4);
    EXPECT_FALSE(slots_->ButtonVor->isEnabled());
    EXPECT_EQ(slots_->LabelNummer->text(), QStringLiteral("Bild 4 von 4"));
    // isHidden() is asked because the form itself is not shown here: isVisible() would be false
    // for both pictures.
    EXPECT_TRUE(!slots_->Image[4]->isHidden() && slots_->Image[3]->isHidden());

    // A camera photo, decoded for its preview at the size the slot shows it.
    const QString file = home.file(QStringLiteral("foto.jpg"));
    // The image has the same 4:3 shape as the expected preview: 2400 x 1800 scaled to a width of
    // 416 gives a height of 312, with no border and no distortion.
    QImage image(2400, 1800, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file, "JPG"));
    slots_->back();
    slots_->back(); // slot 2
    // The file dialog is replaced by a static function, so the replacement applies to all photo
    // sets. This one holds the local `file` by reference, and a version without captures takes its
    // place further down, before the case ends.
    TPhotoSlots::pickFile = [&](QWidget *) { return file; };
    slots_->choose();
    EXPECT_EQ(TestRun.TestPhotoFiles[2], file);
    const QPixmap preview = slots_->Image[2]->pixmap();
    EXPECT_EQ(preview.size(), QSize(416, 312));
    // Samples the centre, half of 416 x 312. JPEG does not keep colours exactly, so the red is
    // checked with a margin.
    const QColor middle = preview.toImage().pixelColor(208, 156);
    EXPECT_TRUE(middle.red() > 240 && middle.green() < 16 && middle.blue() < 16) << middle.name().toStdString();
    slots_->forward();
    TPhotoSlots::pickFile = [](QWidget *) { return QString(); };
    slots_->choose();
    EXPECT_TRUE(TestRun.TestPhotoFiles[3].isEmpty()) << "a cancelled dialog chooses nothing";

    // A probe's set never asks, also for a stored test; the single set asks and empties the column.
    ArchiveEdit.ArchiveEditKKA = true;
    TestRun.Probes[2].ProbePhotoFiles[1] = file;
    form()->photos(2)->remove();
    EXPECT_TRUE(TestRun.Probes[2].ProbePhotoFiles[1].isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());

    // The column gets some content first, so that emptying it can be seen. Bild2 corresponds to
    // slot 2.
    exec(QStringLiteral("INSERT INTO KKAPrufung (KKAID, Bild2) VALUES (5, x'FFD8')"));
    SelectedProtocolId = QStringLiteral("5");
    slots_->back(); // slot 2 again
    // The answer is set before the call, because the question is asked and answered inside
    // remove().
    messages.answer(mrNo);
    slots_->remove();
    EXPECT_EQ(TestRun.TestPhotoFiles[2], file) << "No keeps the picture";
    messages.answer(mrYes);
    slots_->remove();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("Wirklich endgültig löschen?"));
    EXPECT_TRUE(TestRun.TestPhotoFiles[2].isEmpty());
    QSqlQuery query(Databases.SQLConnection1.database());
    // quote() keeps apart what would otherwise read alike: an empty text gives '', a missing value
    // gives NULL and an empty blob gives X''.
    query.exec(QStringLiteral("SELECT quote(Bild2) FROM KKAPrufung WHERE KKAID = 5"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("''")) << "emptied at once, before any save, as empty text";
}

// Presses the same button with one thing wrong at a time. Each press must give exactly one
// message, and reaching the message about the missing probe shows that all checks on the chamber
// let the entries pass.
TEST_F(KKAWindowTest, ChamberChecksInOrder)
{
    form()->show();
    fillMasterData();
    form()->showPage(QStringLiteral("SheetObjekt"));
    // No probe and no box: a start that passed the checks ends with the no-probe message.
    const QString noProbe = QStringLiteral("Keine Sonde angeschlossen! Messung kann nicht gestartet werden.");

    // A concrete tank under "DIN 1986-30" without a tank form has no test surface yet.
    choose(QStringLiteral("ComboPrüfnorm"), 1);
    choose(QStringLiteral("ComboMaterialSchacht"), 1);
    messages.clear();
    click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Die Prüfoberfläche beträgt 0m².\r\nZum Messen wird hier ein Wert benötigt")});

    choose(QStringLiteral("ComboPrüfnorm"), 0); // "DIN EN 12566-3": a plastic tank needs no surface
    choose(QStringLiteral("ComboMaterialSchacht"), 0);
    choose(QStringLiteral("ComboVorfüllzeit"), 1);
    // Index -1 stands for a user who never touched the cone list. The button then sets it to index
    // 1 itself instead of complaining.
    setItemIndex(control<QComboBox>(QStringLiteral("ComboKonus")), -1);
    messages.clear();
    click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
    EXPECT_EQ(messages.texts(), QStringList{noProbe});
    EXPECT_EQ(control<QComboBox>(QStringLiteral("ComboKonus"))->currentIndex(), 1) << "no cone choice means Nein";

    choose(QStringLiteral("ComboPrüfnorm"), 4);
    fillConcreteChamber(1);
    // Index 0 means a tank with a cone. Only the upper measure is filled in, so the cone is
    // incomplete while the rest of the chamber is valid.
    choose(QStringLiteral("ComboKonus"), 0);
    control<QLineEdit>(QStringLiteral("EditKonusOben"))->setText(QStringLiteral("600"));
    messages.clear();
    click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
    EXPECT_EQ(messages.texts(),
              QStringList{
                  QStringLiteral("Sie haben \"mit\" Konus gewählt. Bitte ergänzen Sie entsprechend korrekte Werte.")});
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));
}

// A chamber with its test surface still needs its tank material, its prefill time and its tank
// shape, asked for in this order, on the first chamber as on the further ones.
TEST_F(KKAWindowTest, AChamberAsksForMaterialPrefillAndShape)
{
    form()->show();
    fillMasterData();
    // With two probes the first button leads to the second chamber and the second one to the
    // measurement, so both chamber pages are checked with the same expectations.
    connectProbes(2);
    const struct {
        const char *list;
        QString message;
    } missing[] = {{"ComboMaterialSchacht", QStringLiteral("Bitte Schachtmaterial auswählen!")},
                   {"ComboVorfüllzeit", QStringLiteral("Bitte Vorfüllzeit auswählen!")},
                   {"ComboForm", QStringLiteral("Bitte SchachtForm auswählen!")}};
    const char *const buttons[] = {"ButtonWeiterZurSchacht2OderMessung", "ButtonWeiterZurSchacht3OderMessung"};
    for (int chamber = 1; chamber <= 2; ++chamber) {
        form()->showPage(chamber == 1 ? QStringLiteral("SheetObjekt") : QStringLiteral("SheetObjekt2Sonden"));
        // The first chamber's widgets carry no number and the second's end in 2, as in ComboForm
        // and ComboForm2.
        const QString n = chamber == 1 ? QString() : QString::number(chamber);
        for (const auto &m : missing) {
            SCOPED_TRACE(testing::Message() << chamber << " " << m.list);
            // Filled in anew in each round, because the round before emptied one of the lists.
            // Exactly one entry is then missing, so exactly one message can come.
            fillConcreteChamber(chamber);
            setItemIndex(control<QComboBox>(QString::fromUtf8(m.list) + n), -1);
            const QString page = form()->currentPageName();
            messages.clear();
            click(QString::fromUtf8(buttons[chamber - 1]));
            EXPECT_EQ(messages.texts(), QStringList{m.message});
            EXPECT_EQ(form()->currentPageName(), page);
        }
    }
}

// The inlet material only lets the inlet count at the chamber's next computation.
TEST_F(KKAWindowTest, ChoosingTheInletMaterialComputesNothing)
{
    fillMasterData();
    fillConcreteChamber(2);
    const QString floor = text(QStringLiteral("EditGrundfläche2"));
    ASSERT_FALSE(floor.isEmpty());
    // setText() changes the diameter without computing, so the floor area shown is now out of date
    // on purpose. If choosing the inlet material computed anything, the area would change and give
    // it away.
    control<QLineEdit>(QStringLiteral("EditSchachtDurchmesser2"))->setText(QStringLiteral("3000"));
    choose(QStringLiteral("ComboMaterialZuleitung2"), 0);
    EXPECT_EQ(text(QStringLiteral("EditGrundfläche2")), floor);
    type(QStringLiteral("EditSchachtDurchmesser2"), QStringLiteral("0"));
    EXPECT_NE(text(QStringLiteral("EditGrundfläche2")), floor) << "a typed entry computes";
}

// Leads three probes through the form: one chamber page per probe, then the measurement page for
// several probes. Each button reports the calibration of its own chamber's probe only.
TEST_F(KKAWindowTest, ProbesRouteThroughTheChambersWithTheirCalibrationNotices)
{
    form()->show();
    fillMasterData();
    connectProbes(3);
    // Probe 1 is left out, so the first page must stay silent while the second and third name the
    // serial numbers 1002 and 1003.
    ProbeInfo.CalibrationExpired[2] = ProbeInfo.CalibrationExpired[3] = true;
    // The start asks this function for its probe reader and gets none, so the run begins without
    // any hardware behind it.
    TKleinklaeranlagenForm::probeReaderOverride = [] { return nullptr; };
    const char *const buttons[] = {"ButtonWeiterZurSchacht2OderMessung", "ButtonWeiterZurSchacht3OderMessung",
                                   "ButtonWeiterZurSchacht4OderMessung"};
    // The third button leads to the measurement even though it is named after a fourth chamber:
    // the number of probes decides where the route ends.
    const char *const pages[] = {"SheetObjekt2Sonden", "SheetObjekt3Sonden", "SheetMessung2"};
    form()->showPage(QStringLiteral("SheetObjekt"));
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        fillConcreteChamber(page);
        messages.clear();
        click(QString::fromUtf8(buttons[page - 1]));
        EXPECT_EQ(form()->currentPageName(), QString::fromUtf8(pages[page - 1]));
        const QStringList notice{
            QStringLiteral("Die Werkskalibrierung der Sonde mit der Seriennummer\r\n%1\r\nist fällig")
                .arg(1000 + page)};
        EXPECT_EQ(messages.texts(), page == 1 ? QStringList() : notice);
    }
    EXPECT_TRUE(form()->TimerMessen->isActive());
    EXPECT_TRUE(form()->engine()->multiProbe());
    // The override is static and outlives this case, so it has to be taken back or later cases
    // would get no reader either.
    TKleinklaeranlagenForm::probeReaderOverride = {};
}

TEST_F(KKAWindowTest, EndButtonsStoreOnceAndBuildTheProtocol)
{
    auto storedRecords = [&] { return count(QStringLiteral("KKAPrufung")); };
    // The builder is static and gets replaced below, so the real one is kept to be put back for
    // the second part.
    const TKleinklaeranlagenForm::ProtocolBuilder realBuilder = TKleinklaeranlagenForm::buildProtocol;
    launch([&] {
        fillMasterData();
        form()->showPage(QStringLiteral("SheetEndeDerPrüfung"));
        // A second press arriving while the first one still works does not store again.
        TKleinklaeranlagenForm::buildProtocol = [&](const RecordFieldSource &window, const ProtocolCompany &,
                                                    const ProtocolPictures &pictures) {
            EXPECT_EQ(window.text(QStringLiteral("EditPrüfnummer")), QStringLiteral("DP-17"));
            EXPECT_TRUE(pictures.chart.has_value()) << "the window's run chart";
            // Presses the button again from inside the first press, the moment a double click
            // would arrive. Without a guard the form would store a second record and enter the
            // builder again.
            click(QStringLiteral("ButtonProtokollErzeugen"));
        };
        click(QStringLiteral("ButtonProtokollErzeugen"));
        EXPECT_FALSE(form()->isVisible());
    });
    EXPECT_EQ(storedRecords(), 1) << messages.texts().join(QLatin1Char('\n')).toStdString();
    // The number moves on with the stored test, from 17 to 18, so the next launch does not offer
    // DP-17 again.
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("18"));

    // The window's own builder writes the protocol and hands it to the desktop to open.
    struct OpenedDocuments : ShellBackend {
        bool openDocument(const QString &path) override
        {
            opened.append(path);
            return true;
        }
        bool startProgram(const QString &, const QStringList &) override { return false; }
        QStringList opened;
    } shell;
    // From here on documents are only recorded in `shell.opened`, so no viewer starts on the
    // machine running the case.
    setShellBackend(&shell);
    AppSettings.ProtocolFolder = home.file(QStringLiteral("Protokolle/"));
    QDir().mkpath(AppSettings.ProtocolFolder);
    // Puts the real builder back and drops the lambda, which would otherwise press the button
    // again in the next launch.
    TKleinklaeranlagenForm::buildProtocol = realBuilder;
    launch([&] {
        fillMasterData();
        form()->showPage(QStringLiteral("SheetEndeDerPrüfung"));
        messages.clear();
        click(QStringLiteral("ButtonProtokollErzeugen"));
    });
    // The backend is a local object, so the program must stop pointing to it before the case ends.
    setShellBackend(nullptr);
    EXPECT_EQ(storedRecords(), 2);
    ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shell.opened.first().endsWith(QStringLiteral(".pdf"))) << shell.opened.first().toStdString();
    EXPECT_TRUE(shell.opened.first().startsWith(AppSettings.ProtocolFolder));
    EXPECT_TRUE(QFile::exists(shell.opened.first()));

    // A stored test opened again: "No" stores nothing, and FERTIG clears the abort flag.
    launch([&] {
        // Has to be set inside the launch, because starting a new test resets this flag, as the
        // first case shows.
        ArchiveEdit.ArchiveEditKKA = true;
        TestRun.Steps.TestAborted = true;
        form()->showPage(QStringLiteral("SheetEndeDerPrüfung"));
        messages.answer(mrNo);
        click(QStringLiteral("ButtonPrüfungFertig"));
        EXPECT_FALSE(form()->isVisible());
    });
    EXPECT_EQ(storedRecords(), 2);
    EXPECT_FALSE(TestRun.Steps.TestAborted);
    // Two stored tests moved the number from 17 to 18 and then to 19. The third, where storing was
    // declined, does not use one up.
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("19"));

    // The multi-probe page shows all four result blocks again for the next test.
    launch([&] {
        // Hidden by hand, as if a test with fewer probes had left the block out. The finish button
        // must bring it back.
        form()->findChild<QWidget *>(QStringLiteral("GridSonde3"))->hide();
        ArchiveEdit.ArchiveEditKKA = true;
        click(QStringLiteral("ButtonFertigMehrSonden"));
    });
    // The window is closed by now, so isVisible() would be false in any case. isHidden() tells
    // whether the block itself was hidden.
    EXPECT_FALSE(form()->findChild<QWidget *>(QStringLiteral("GridSonde3"))->isHidden());
}

TEST_F(KKAWindowTest, InflowAndWaterAdditionDialogs)
{
    bool verdict = false;
    int calls = 0;
    // The dialog reports its result through this callback. Counting the calls as well shows that
    // each button reports once, true for the first and false for the second.
    KKAWasserzulaufForm->verdict = [&](bool passed) {
        verdict = passed;
        ++calls;
    };
    KKAWasserzulaufForm->ButtonMessungGO->click();
    EXPECT_TRUE(verdict);
    KKAWasserzulaufForm->Button1->click();
    EXPECT_FALSE(verdict);
    EXPECT_EQ(calls, 2);

    // Unlike the tank measures, this field keeps the decimal comma: the letter and the minus sign
    // are dropped and "12,5" remains.
    QTest::keyClicks(WasserzugabeFORM->EditWasserzugabe, QStringLiteral("1a2,-5"));
    EXPECT_EQ(WasserzugabeFORM->EditWasserzugabe->text(), QStringLiteral("12,5"));
    // An empty entry is not refused: confirming turns it into "0", so whoever reads the field
    // afterwards finds a number.
    WasserzugabeFORM->EditWasserzugabe->clear();
    WasserzugabeFORM->Button4->click();
    EXPECT_EQ(WasserzugabeFORM->EditWasserzugabe->text(), QStringLiteral("0"));

    // Enabled by hand for one probe so that it can take the key. Confirming must then disable all
    // four fields again, ready for a test with other probes.
    WasserzugabeMehrSondenFORM->EditWasserzugabe2->setEnabled(true);
    QTest::keyClicks(WasserzugabeMehrSondenFORM->EditWasserzugabe2, QStringLiteral("3"));
    WasserzugabeMehrSondenFORM->Button4->click();
    QStringList values;
    for (int probe = 1; probe <= 4; ++probe) {
        values << WasserzugabeMehrSondenFORM->field(probe)->text();
        EXPECT_FALSE(WasserzugabeMehrSondenFORM->field(probe)->isEnabled());
    }
    // Confirming fills only the empty fields with "0" and keeps what was typed for probe 2.
    EXPECT_EQ(values, QStringList({"0", "3", "0", "0"}));
}

// Fills the shared run state with values of an earlier run and starts a measurement in the same
// window, without a new launch, so the reset has to come from the start itself.
TEST_F(KKAWindowTest, EachStartInTheWindowBeginsFromCleanRunValues)
{
    form()->show();
    fillMasterData();
    form()->showPage(QStringLiteral("SheetObjekt"));
    fillConcreteChamber(1);
    // One connected probe sends the first chamber's button straight to the measurement page.
    DeviceLink.ProbesConnected = true;
    DeviceLink.ProbeCount = 1;
    TKleinklaeranlagenForm::probeReaderOverride = [] { return nullptr; };
    // What the previous test in this window left behind.
    TestRun.TestStartTime = QStringLiteral("09:00:00");
    // Values are left at probe 1 and also at probe 2, which takes no part in this run: the reset
    // has to cover probes that are not in use.
    TestRun.Probes[1].TestEndMbar = QStringLiteral("99,0");
    TestRun.Probes[2].WaterLoss = 3.0;
    TestRun.Steps.TestAborted = true;
    control<QLabel>(QStringLiteral("PanelPrüfergebnis"))->setText(QStringLiteral("bestanden!"));
    // An old point in the chart would be drawn as part of the new curve, so the chart has to be
    // emptied along with the values.
    form()->chart(0)->appendPoint(QDateTime::currentDateTime(), 12.0);

    click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetMessung"));
    EXPECT_TRUE(TestRun.TestStartTime.isEmpty());
    EXPECT_TRUE(TestRun.Probes[1].TestEndMbar.isEmpty());
    EXPECT_EQ(TestRun.Probes[2].WaterLoss, 0.0);
    EXPECT_FALSE(TestRun.Steps.TestAborted);
    // The abort flag is cleared and this step is set: the start puts the run into a defined state
    // instead of merely zeroing everything.
    EXPECT_TRUE(TestRun.Steps.StepRecordStart);
    EXPECT_TRUE(text(QStringLiteral("PanelPrüfergebnis")).isEmpty());
    EXPECT_TRUE(form()->chart(0)->data().curve.isEmpty());
    EXPECT_TRUE(form()->TimerMessen->isActive());
    TKleinklaeranlagenForm::probeReaderOverride = {};
}

TEST_F(KKAWindowTest, TheBoxLoggerIsReadInsteadOfMeasuringWhenChosen)
{
    form()->show();
    fillMasterData();
    form()->showPage(QStringLiteral("SheetObjekt"));
    fillConcreteChamber(1);
    DeviceLink.BoxConnected = true;
    DeviceLink.ProbeCount = 1;
    // Has to be arranged before the click, because both dialogs open and are answered while the
    // click is still being handled.
    readLoggerWhenAsked();
    click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
    // The order matters: first the question whether to measure or read, then the reader. The
    // reader must already know the kind of test and the permitted pressure drop.
    EXPECT_EQ(openedDialogs, QStringList({"MessenOderLesenFORM", "LoggerDatenEinlesenForm"}));
    EXPECT_EQ(BoxLogger.LoggerTestKind, QStringLiteral("KKA"));
    EXPECT_EQ(LoggerDatenEinlesenForm->PanelDruckabfallSOLL->text(), QStringLiteral("0,10"));
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetEndeDerPrüfung"));
    EXPECT_FALSE(form()->TimerMessen->isActive()) << "no run tick ever happens";
    EXPECT_FALSE(HauptForm->TimerSonde1->isActive());
}

// Goes through the same pages as a new test but with the archive flag set. The pages only turn: no
// probe is asked for and no timer starts.
TEST_F(KKAWindowTest, AStoredTestShowsItsPagesWithoutMeasuring)
{
    form()->show();
    ArchiveEdit.ArchiveEditKKA = true;
    fillMasterData();
    form()->showPage(QStringLiteral("SheetObjekt"));
    fillConcreteChamber(1);
    click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetMessung"));
    // The button that otherwise starts the measurement is relabelled and only leads on to the end
    // page.
    EXPECT_EQ(text(QStringLiteral("ButtonMessungGO")), QStringLiteral("Weiter"));
    EXPECT_TRUE(messages.texts().isEmpty()) << "no probe needed";
    EXPECT_FALSE(form()->TimerMessen->isActive());
    click(QStringLiteral("ButtonMessungGO"));
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetEndeDerPrüfung"));
}

TEST_F(KKAWindowTest, MinimisingTheWindowMinimisesTheApplication)
{
    HauptForm->show();
    form()->show();
    form()->setWindowState(Qt::WindowMinimized);
    // Only the minimised state was asked for; the form adds the maximised one itself, because the
    // combined state decides how the window returns from the task bar.
    EXPECT_EQ(form()->windowState(), Qt::WindowMinimized | Qt::WindowMaximized) << "it comes back maximised";
    EXPECT_TRUE(HauptForm->windowState() & Qt::WindowMinimized);
}

// A missing sound would show up only when a run wants to play it, so the embedded resources are
// checked here for every name. A plain TEST is enough, since no window is involved.
TEST(RunSounds, TheProgramCarriesEverySoundARunPlays)
{
    // Added by hand because the loop below collects only the end sounds from the run policies.
    QStringList sounds{QStringLiteral("ALARM.wav")};
    for (RunKind kind : {RunKind::Water, RunKind::SmallPlant, RunKind::Separator}) {
        // A kind of run may have no end sound. Its empty name must be skipped, or the check would
        // look at the folder path instead of a file.
        if (!runPolicy(kind).endSound.isEmpty())
            sounds << runPolicy(kind).endSound;
    }
    for (const QString &sound : sounds)
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/sounds/") + sound)) << sound.toStdString();
}
