// The water window's object pages on their own, without devices: what their forward buttons
// check and where a start goes by the instrument found.
#include "AppWindowsFixture.h"
#include "WaterWindowFixture.h"

#include "app/HauptSeite.h"
#include "common/AppSettings.h"
#include "common/BoxLogger.h"
#include "common/DeviceLink.h"
#include "common/ProbeInfo.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "instruments/LoggerDatenEinlesenForm.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/TouchKeyboard.h"
#include "testwindows/FormZusaetzlicheFlaecheErfassen.h"
#include "testwindows/FormZusaetzlicherSchacht_Auswahl.h"
#include "testwindows/FormZusatzlicherSchacht_Zusammenfassung.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace WaterWindow;

namespace {

// These numbers are list positions: the tests pass them to `toPage1` or choose them in
// `ComboPrüfnorm`, so they must follow the order of the entries in that list.
constexpr int EN1610RohrPegel = 0;
constexpr int EN1610Schacht = 2;
constexpr int EN1610RohrDruck = 17;

// In the page 1 test this message doubles as proof that the entries were accepted: with no probe
// connected, it is the one complaint left once the page is complete.
const QString NoProbe = QStringLiteral("Keine Sonde angeschlossen! Messung kann nicht gestartet werden.");

class WasserFormTest : public AppWindowsTest {
protected:
    // The base sets up first, and the form is shown afterwards because the tests look at keyboard
    // focus, key presses and the current page of a window on screen.
    void SetUp() override
    {
        AppWindowsTest::SetUp();
        form()->show();
    }
    void TearDown() override
    {
        // The override is a static member and outlives the test object, so it is emptied here;
        // otherwise the next test would run with the reader of this one.
        TRunTestWindow::probeReaderOverride = {};
        AppWindowsTest::TearDown();
    }

    // Master data with `standard`, then object page 1.
    static void toPage1(int standard)
    {
        // The ASSERT at the end leaves only this helper, not the calling test. It also needs a
        // function returning void, which is why the helper hands nothing back.
        fillMasterData(standard);
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));
    }
    static void retype(const QString &edit, const QString &keys)
    {
        // Clearing first keeps a value already in the field from mixing with the typed keys.
        control<QLineEdit>(edit)->clear();
        type(edit, keys);
    }
    static void fillPipeType1()
    {
        // A complete entry for one pipe type; the number of downpipes is entered explicitly as 0
        // rather than left to whatever the field holds.
        retype(QStringLiteral("EditNennweiteTyp1"), QStringLiteral("150"));
        retype(QStringLiteral("EditLängeTyp1"), QStringLiteral("10"));
        retype(QStringLiteral("EditFallsträngeTyp1"), QStringLiteral("0"));
    }
    // The messages of one click of `button`.
    QStringList clicked(const QString &button)
    {
        // Older messages are dropped first, so the result belongs to this click alone. Comparing
        // it with a one-element list therefore proves that exactly one message came, and an empty
        // list proves that the click raised none.
        messages.clear();
        click(button);
        return messages.texts();
    }
};

} // namespace

TEST_F(WasserFormTest, TheTestNumberTakesTheCharacterSubstitution)
{
    form()->EditPrüfnummer->clear();
    // The C++ escapes stand for the typed text A"1/2\3. The double quote becomes a single quote,
    // and both the slash and the backslash become a hyphen, which gives A'1-2-3.
    type(QStringLiteral("EditPrüfnummer"), QStringLiteral("A\"1/2\\3"));
    EXPECT_EQ(text(QStringLiteral("EditPrüfnummer")), QStringLiteral("A'1-2-3"));
}

// The checks of page 1 that depend on the test surface, the pipes and the pressure-led standard.
TEST_F(WasserFormTest, PageOneChecksTheSurfaceThePipesAndTheShaftHeightOfThePressureStandard)
{
    // The same button is clicked after each correction, and each click must report only the first
    // thing still missing: test surface, then pipe material, then pipe data, then the probe.
    // Filling the entries in another order would change the messages expected here.
    const QString weiter = QStringLiteral("ButtonWeiterZurSchacht2OderMessung");
    toPage1(EN1610RohrPegel);
    choose(QStringLiteral("ComboKanalart"), 0);
    choose(QStringLiteral("ComboGrundwasser"), 1);
    choose(QStringLiteral("ComboVorfüllzeit"), 1);
    EXPECT_EQ(clicked(weiter),
              QStringList{QStringLiteral("Die Prüfoberfläche beträgt 0m². Eine logische Messung kann so nicht "
                                         "erfolgen.\r\nErgänzen Sie bitte fehlende Werte.")});
    choose(QStringLiteral("ComboMessungFreispiegelbehälter"), 0); // "Ja"
    // With the vessel chosen and a diameter given, the test surface is no longer 0 although no
    // pipe has been entered, so the next click gets as far as the pipe material.
    retype(QStringLiteral("EditDurchmesserFreispiegelBehälter"), QStringLiteral("1000"));
    EXPECT_EQ(clicked(weiter), QStringList{QStringLiteral("Bitte Rohrmaterial auswählen!")});
    choose(QStringLiteral("ComboMaterialRohre"), 0);
    EXPECT_EQ(clicked(weiter), QStringList{QStringLiteral("Bitte geben Sie Daten zu den Rohren an...")});
    fillPipeType1();
    EXPECT_EQ(clicked(weiter), QStringList{NoProbe});
    // A refused start must leave the user on the object page, where the entries can still be
    // changed.
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));

    // The pressure-led standard needs the dosing device, which also accepts a test surface of 0.
    DeviceLink.QVLTConnected = true;
    choose(QStringLiteral("ComboPrüfnorm"), EN1610RohrDruck);
    // The vessel is switched off, and material, prefill time and pipes are entered again after the
    // standard, so the next click does not depend on what changing the standard left in them.
    choose(QStringLiteral("ComboMessungFreispiegelbehälter"), 1);
    choose(QStringLiteral("ComboMaterialRohre"), 0);
    choose(QStringLiteral("ComboVorfüllzeit"), 1);
    fillPipeType1();
    auto *height = control<QLineEdit>(QStringLiteral("EditSchachthöhe"));
    // The shaft height is the one entry taken away, so the message, the focus and the yellow
    // background below can be put down to it.
    height->clear();
    EXPECT_EQ(clicked(weiter),
              QStringList{QStringLiteral(
                  "Der Soll-Prüfdruck bei einer EN1610 Rohrprüfung richtet sich nach der max. möglichen Einstauhöhe. "
                  "Dies enstpricht der Schachttiefe des i.d.R. untenliegenden Schachtes. Bitte ergänzen Sie die "
                  "Schachtiefe...")});
    EXPECT_EQ(form()->focusWidget(), height);
    EXPECT_EQ(height->palette().color(QPalette::Base), QColor(Qt::yellow));
    // Any key released in the field, also one that types nothing, brings the normal colour back.
    QTest::keyClick(height, Qt::Key_Shift);
    // The expected colour is read from the application's palette for this kind of widget instead
    // of being written as a constant, so the comparison holds under any style.
    EXPECT_EQ(height->palette().color(QPalette::Base), QApplication::palette(height).color(QPalette::Base));
}

TEST_F(WasserFormTest, FurtherPagesCheckTheirOwnEntriesAndEachProbeIsNoticedWhenItsPageIsLeft)
{
    connectProbes(3);
    // Probes 1 and 3 are due and probe 2 is not, so the test can tell a notice for the page's own
    // probe from one that covers all connected probes. The array is indexed by probe number,
    // starting at 1.
    ProbeInfo.CalibrationExpired[1] = ProbeInfo.CalibrationExpired[3] = true;
    // From here until `TearDown` the run window is handed a null probe reader, also when the last
    // click reaches the measuring page.
    TRunTestWindow::probeReaderOverride = [] { return nullptr; };
    // Builds the expected notice from the serial number, which is 1000 plus the probe number:
    // probe 1 appears as 1001 and probe 3 as 1003.
    auto notice = [](int probe) {
        return QStringList{QStringLiteral("Die Werkskalibrierung der Sonde mit der Seriennummer\r\n%1\r\nist fällig")
                               .arg(1000 + probe)};
    };
    toPage1(EN1610Schacht);
    fillShaftPage(1);
    EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSchacht2OderMessung")), notice(1));
    // The calibration notice informs but does not block: the same click that showed it has also
    // moved on to the second page.
    ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt2Sonden"));

    // The dosing device makes no exception for a further page's test surface.
    DeviceLink.QVLTConnected = true;
    const QString weiter2 = QStringLiteral("ButtonWeiterZurSchacht3OderMessung");
    EXPECT_EQ(clicked(weiter2),
              QStringList{QStringLiteral("Die Prüfoberfläche beträgt 0m².\r\nZum Messen wird hier ein Wert benötigt")});
    // Switched off again so that the remaining cases and the start of the measurement run with the
    // probes alone.
    DeviceLink.QVLTConnected = false;
    // One way to spoil a completely filled page: `what` labels a failure, `change` takes away a
    // single entry, and `message` is the only text the click may then show.
    struct Case {
        const char *what;
        std::function<void()> change;
        QString message;
    };
    // Index -1 removes the choice from a list. The shaft material is emptied through its text
    // instead, which works because that combo box is editable; `setEditText` has no effect on one
    // that is not.
    const QList<Case> cases = {
        {"channel type", [] { choose(QStringLiteral("ComboKanalart2"), -1); },
         QStringLiteral("Bitte Kanalart auswählen!")},
        {"groundwater", [] { choose(QStringLiteral("ComboGrundwasser2"), -1); },
         QStringLiteral("Bitte Grundwasser auswählen!")},
        {"shaft material", [] { control<QComboBox>(QStringLiteral("ComboMaterialSchacht2"))->setEditText(QString()); },
         QStringLiteral("Bitte Schachtmaterial auswählen!")},
        {"prefill", [] { choose(QStringLiteral("ComboVorfüllzeit2"), -1); },
         QStringLiteral("Bitte Vorfüllzeit auswählen!")},
        {"shaft form", [] { choose(QStringLiteral("ComboForm2"), -1); },
         QStringLiteral("Bitte SchachtForm auswählen!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The page is filled anew for each case. Without this the entry removed by the previous
        // case would still be missing, and two gaps would compete for one message.
        fillShaftPage(2);
        c.change();
        EXPECT_EQ(clicked(weiter2), QStringList{c.message});
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt2Sonden"));
    }
    fillShaftPage(2);
    // Cone and levelling rings are optional, unlike the entries above: leaving them unchosen lets
    // the click through, and the form sets both to index 1 itself.
    choose(QStringLiteral("ComboKonus2"), -1);
    choose(QStringLiteral("ComboAusgleichringe2"), -1);
    EXPECT_EQ(clicked(weiter2), QStringList()) << "probe 2's calibration is not due";
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt3Sonden"));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("ComboKonus2"))->currentIndex(), 1) << "no choice means Nein";
    EXPECT_EQ(control<QComboBox>(QStringLiteral("ComboAusgleichringe2"))->currentIndex(), 1);

    fillShaftPage(3);
    EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSchacht4OderMessung")), notice(3));
    // With three probes the third object page is the last, so its button leads to the measurement
    // although a fourth page exists.
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetMessung2"));
    // The two timers are checked as a pair: on the measuring page the water window's own timer
    // runs while the main window's probe timer is stopped.
    EXPECT_TRUE(form()->TimerMessen->isActive());
    EXPECT_FALSE(HauptForm->TimerSonde1->isActive());
}

TEST_F(WasserFormTest, TheBoxLoggerIsReadAsAWaterTestWhenChosen)
{
    DeviceLink.BoxConnected = true;
    DeviceLink.ProbeCount = 1;
    toPage1(EN1610Schacht);
    fillShaftPage(1);
    // This has to be arranged before the click, because the dialogs it answers open and close
    // while the click is still being handled.
    readLoggerWhenAsked();
    EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSchacht2OderMessung")), QStringList());
    // The order matters: the question whether to measure or read comes first, and the reading
    // window opens only after it.
    EXPECT_EQ(openedDialogs, QStringList({"MessenOderLesenFORM", "LoggerDatenEinlesenForm"}));
    EXPECT_EQ(BoxLogger.LoggerTestKind, QStringLiteral("Wasser"));
    // Checked before the comparison below, which two empty panels would also satisfy.
    EXPECT_FALSE(text(QStringLiteral("PanelDruckabfallSOLL")).isEmpty());
    EXPECT_EQ(LoggerDatenEinlesenForm->PanelDruckabfallSOLL->text(), text(QStringLiteral("PanelDruckabfallSOLL")));
    // Reading the logger replaces the measurement, so the window goes from the object page
    // straight to the end of the test.
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetEndeDerPrüfung"));
    EXPECT_FALSE(form()->TimerMessen->isActive()) << "no run tick ever happens";
}

// A new water test starts with empty object pages whatever the last one left: no remarks, the
// shaft, cone and ring entries empty and locked until their shape or choice is made, no stacks.
TEST_F(WasserFormTest, TheLauncherEmptiesTheObjectPages)
{
    const char *const dimensions[] = {
        "EditSchachtDurchmesser", "EditSchachtBreite", "EditSchachthöhe", "EditSchachtEinstauhöhe",
        "EditKonusOben",          "EditKonusUnten",    "EditKonusHöhe",   "EditAusgleichringeDurchmesser",
        "EditAusgleichringeHöhe"};
    // The controls of page 1 carry no number and those of pages 2 to 4 end in theirs:
    // "EditKonusOben" stays as it is on page 1 and becomes "EditKonusOben3" on page 3.
    auto onPage = [](const char *name, int page) {
        return page == 1 ? QString::fromUtf8(name) : QString::fromUtf8(name) + QString::number(page);
    };
    // Leaves the pages as a used window might: remarks present, and each dimension both filled and
    // enabled, so the launcher has to empty the fields as well as lock them.
    for (int page = 1; page <= 4; ++page) {
        control<QLineEdit>(onPage("EditSonstiges", page))->setText(QStringLiteral("Deckel lose"));
        for (const char *name : dimensions) {
            auto *edit = control<QLineEdit>(onPage(name, page));
            edit->setEnabled(true);
            edit->setText(QStringLiteral("1200"));
        }
    }
    for (int type = 1; type <= 3; ++type)
        control<QLineEdit>(QStringLiteral("EditFallsträngeTyp%1").arg(type))->setText(QStringLiteral("4"));
    // The checks sit inside the hook, which does not run if no window opens. This flag makes the
    // test fail in that case instead of passing without having checked anything.
    bool opened = false;
    setModalHook([&](QDialog *dialog) {
        opened = true;
        for (int page = 1; page <= 4; ++page) {
            SCOPED_TRACE(page);
            EXPECT_TRUE(text(onPage("EditSonstiges", page)).isEmpty());
            for (const char *name : dimensions) {
                const auto *edit = control<QLineEdit>(onPage(name, page));
                EXPECT_TRUE(edit->text().isEmpty() && !edit->isEnabled()) << name;
            }
        }
        // The downpipe counts go back to "0" and not to an empty text, unlike the other fields.
        for (int type = 1; type <= 3; ++type)
            EXPECT_EQ(text(QStringLiteral("EditFallsträngeTyp%1").arg(type)), QStringLiteral("0"));
        // The window is closed from within the hook so that the launcher's click can return to the
        // test.
        static_cast<TTestWindowBase *>(dialog)->closeWindow();
        return 0;
    });
    // Enabled by hand because `click()` does nothing on a disabled button.
    HauptForm->ButtonWasserPrüfung->setEnabled(true);
    HauptForm->ButtonWasserPrüfung->click();
    EXPECT_TRUE(opened);
}

// "Weitere Schächte/Flächen anlegen ..." on page 1 lists the areas under the window's test number,
// and taking them over adds them to page 1's totals.
TEST_F(WasserFormTest, FurtherAreasBelongToTheTestNumberAndRaiseThePageOneTotals)
{
    toPage1(EN1610Schacht);
    fillShaftPage(1);
    // The number is set after the page has been filled, and the query at the end looks for exactly
    // this text among the stored areas.
    form()->EditPrüfnummer->setText(QStringLiteral("DP-42"));
    // The totals are noted before any area is added. Text that is not a number becomes -1 and
    // fails the two checks below, so a later comparison cannot rest on an unreadable field.
    const double wetted = TextForms::parseNumber(text(QStringLiteral("EditGesamtfläche"))).value_or(-1);
    const double surface = TextForms::parseNumber(text(QStringLiteral("EditPrüfoberfläche"))).value_or(-1);
    ASSERT_GT(wetted, 0);
    ASSERT_GT(surface, 0);

    TFormZusatzlicherSchacht_Zusammenfassung *summary = FormZusatzlicherSchacht_Zusammenfassung;
    // Each row holds name, wetted area and test surface, written with a decimal comma. The sums
    // expected at the end are 1.5 + 2.5 = 4.0 and 0.2 + 0.3 = 0.5.
    const QStringList areas[] = {{"Rinne", "1,5", "0,2"}, {"Becken", "2,5", "0,3"}};
    // Declared outside the hook because the hook is entered again for the inner dialogs: the call
    // for the summary counts, and the call for the entry dialog reads which row to type.
    int area = 0;
    setModalHook([&](QDialog *dialog) {
        if (dialog == summary) {
            // Each click returns only after the dialogs behind it are done, so one pass adds one
            // area. After the loop `area` is 2, past the last row, so the closing click must not
            // open the entry dialog again.
            for (area = 0; area < 2; ++area)
                summary->scGPCharGlyphButton1->click(); // "Neue Fläche hinzufügen"
            summary->scGPCharGlyphButton4->click();     // "Werte übernehmen und Fenster schließen"
        } else if (dialog == summary->Auswahl) {
            summary->Auswahl->scGPCharGlyphButton2->click(); // "Manuelle Eingabe"
        } else if (dialog == summary->FlaecheErfassen) {
            summary->FlaecheErfassen->EditBezeichnung->setText(areas[area][0]);
            summary->FlaecheErfassen->EditbentzteFlaeche->setText(areas[area][1]);
            summary->FlaecheErfassen->EditPruefflaeche->setText(areas[area][2]);
            summary->FlaecheErfassen->scGPCharGlyphButton2->click(); // "Übernehmen"
        }
        return 0;
    });
    control<QPushButton>(QStringLiteral("Button_ZusatlicherSchacht"))->click();
    // The hook holds references to local variables of this test and is removed as soon as the
    // click is over.
    setModalHook({});

    QSqlQuery query(Databases.SQLConnection1.database());
    // DISTINCT folds the rows of both areas into one number, so a single result shows that no area
    // was stored under another number.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT DISTINCT Protokoll_Nr FROM Schaechte")));
    QStringList numbers;
    while (query.next())
        numbers << query.value(0).toString();
    EXPECT_EQ(numbers, QStringList{QStringLiteral("DP-42")});
    EXPECT_NEAR(TextForms::parseNumber(text(QStringLiteral("EditGesamtfläche"))).value_or(-1), wetted + 4.0, 0.001);
    EXPECT_NEAR(TextForms::parseNumber(text(QStringLiteral("EditPrüfoberfläche"))).value_or(-1), surface + 0.5, 0.001);
}

// On a tablet a double click brings up the keyboard in the fields that take typing: in the water
// window not in the test number or the client's name, in the small-plant and separator windows
// in the client's name too. The measuring pages send it away.
TEST_F(WasserFormTest, TheTouchKeyboardComesForTypingAndGoesOnTheMeasuringPages)
{
    AppSettings.IsTablet = true;
    const struct {
        TTestWindowBase *window;
        const char *field;
        bool shows;
    } cases[] = {
        {WasserPrufungHauptForm, "EditAuftragsnummer", true},
        {WasserPrufungHauptForm, "EditPrüfnummer", false},
        {WasserPrufungHauptForm, "EditBetreiberBezeichnung", false},
        {WasserPrufungHauptForm, "EditBetreiberStrasse", true},
        {WasserPrufungHauptForm, "EditSonstiges2", true},
        {KleinklaeranlagenForm, "EditBetreiberBezeichnung", true},
        {GeneralinspektionForm, "EditBetreiberBezeichnung", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.window->objectName().toStdString() << " " << c.field);
        c.window->show();
        QWidget *field = c.window->findChild<QWidget *>(QString::fromUtf8(c.field));
        ASSERT_TRUE(field);
        // In an editable combo box the inner line edit receives the mouse, so the double click has
        // to go there and not to the box around it.
        if (auto *list = qobject_cast<QComboBox *>(field))
            field = list->lineEdit();
        // Hidden before each double click, so a keyboard left over from the previous case cannot
        // count as shown.
        c.window->TouchKeyboard1->hide();
        QTest::mouseDClick(field, Qt::LeftButton);
        // `isHidden` reports whether the keyboard itself was hidden, whereas `isVisible` would
        // also depend on the widgets around it.
        EXPECT_EQ(!c.window->TouchKeyboard1->isHidden(), c.shows);
    }
    // The casts give the list a single element type, which a braced list of three different window
    // classes would not have.
    for (TTestWindowBase *window :
         {static_cast<TTestWindowBase *>(WasserPrufungHauptForm), static_cast<TTestWindowBase *>(KleinklaeranlagenForm),
          static_cast<TTestWindowBase *>(GeneralinspektionForm)}) {
        for (const char *page : {"SheetMessung", "SheetMessung2"}) {
            SCOPED_TRACE(testing::Message() << window->objectName().toStdString() << " " << page);
            // Each round starts on the master data page with the keyboard showing, so it is the
            // change to the measuring page that has to hide it. This also keeps the second round
            // from starting on the first measuring page.
            window->showPage(QStringLiteral("SheetStammdaten"));
            window->TouchKeyboard1->show();
            window->showPage(QString::fromUtf8(page));
            EXPECT_TRUE(window->TouchKeyboard1->isHidden());
        }
    }
}
