// The separator window's master page and object pages on their own, without devices.
#include "AppWindowsFixture.h"
#include "WindowDriver.h"

#include "app/HauptSeite.h"
#include "common/ArchiveState.h"
#include "common/BoxLogger.h"
#include "common/DeviceLink.h"
#include "common/ProbeInfo.h"
#include "common/TestRun.h"
#include "data/Databases.h"
#include "instruments/LoggerDatenEinlesenForm.h"
#include "platform/Messages.h"
#include "platform/dialogs/ModalOpener.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/GlaettungForm.h"
#include "testwindows/PhotoSlots.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

// Reads the global window pointer at each call instead of keeping a copy, so the helpers below act
// on whatever window it holds at that moment.
TGeneralinspektionForm *form()
{
    return GeneralinspektionForm;
}
// Looks a child up by object name and type. The callers use the result unchecked, so the name must
// exist and be a W: findChild returns null for a misspelled name as well as for a control of
// another class.
template <class W> W *control(const QString &name)
{
    return form()->findChild<W *>(name);
}
QString text(const QString &name)
{
    return WindowDriver::text(form(), name);
}
void choose(const QString &combo, int index)
{
    WindowDriver::choose(form(), combo, index);
}

const QString NoProbe = QStringLiteral("Keine Sonde angeschlossen! Messung kann nicht gestartet werden.");

// Tests reach the window in two ways: launch() goes through the main window's button and so
// includes what the launcher prepares, while form()->show() skips the launcher and leaves the
// set-up to the test.
class GIFormTest : public AppWindowsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next lines use the window. The guard on seven
        // entries keeps a list that already has the extra standard from getting it twice; tests
        // choose that entry by index 6, so its place matters.
        AppWindowsTest::SetUp();
        // What the start-up adds to the separator's standards.
        if (form()->ComboPrüfnorm->count() < 7)
            form()->ComboPrüfnorm->addItem(QStringLiteral("Schutzrohrprüfung nach §46-1 AwSV"));
    }
    void TearDown() override
    {
        // The override is static and outlives a test, and one test's lambda holds references to
        // its own locals. Clearing it here keeps a later start from calling into a finished test.
        TRunTestWindow::probeReaderOverride = {};
        AppWindowsTest::TearDown();
    }

    // Master data and object 1 of a test without prefilling and refilling: its WEITER starts.
    static void fillUpToTheStart()
    {
        // The order follows the window's own checks: tester and standard let the master page pass,
        // and the opening gives object 1 a surface above zero. Index 1 of the last combo is
        // "Nein", index 0 being "Ja".
        form()->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
        choose(QStringLiteral("ComboPrüfnorm"), 0);
        WindowDriver::click(form(), QStringLiteral("ButtonWeiterZurSeite2"));
        fillOpening(1);
        choose(QStringLiteral("ComboVorfüllzeit"), 1);
        choose(QStringLiteral("ComboMitNachfüllen"), 1);
    }
    // Opens the window from the main window's button and lets `drive` use it.
    void launch(const std::function<void()> &drive)
    {
        // The button's click runs this hook before it returns, so capturing `drive` by reference
        // is sound for that long.
        setModalHook([&](QDialog *dialog) {
            // Dialogs opened while `drive` runs, such as the smoothing dialog, come through this
            // same hook. They get 0 at once; without the check `drive` would start again inside
            // itself.
            if (dialog != form())
                return 0;
            dialog->show();
            // A failed ASSERT inside `drive` returns from the lambda only, so the window is still
            // closed below and the test goes on after launch().
            drive();
            form()->closeWindow();
            return 0;
        });
        // QAbstractButton::click() does nothing on a disabled button, and then `drive` would never
        // run and its expectations would be skipped silently.
        HauptForm->ButtonGIPrüfung->setEnabled(true);
        HauptForm->ButtonGIPrüfung->click();
        // Removes the hook because it refers to `drive`, which is only guaranteed to live for this
        // call.
        setModalHook({});
    }
    QStringList clicked(const QString &button)
    {
        // Emptied first, so the returned list holds just what this click reported. Comparing it
        // with a whole list therefore also catches an extra message, and an empty list means that
        // nothing was shown.
        messages.clear();
        WindowDriver::click(form(), button);
        return messages.texts();
    }
    // Object page `n` with one round opening of 800 mm.
    static void fillOpening(int n)
    {
        // Object 1's controls carry the bare name and the others a suffix: n = 3 gives
        // "ComboEinstieg1_3" and "EditDurchmesserEinstieg1_3".
        const QString suffix = n == 1 ? QString() : QStringLiteral("_%1").arg(n);
        choose(QStringLiteral("ComboEinstieg1") + suffix, 0);
        auto *diameter = control<QLineEdit>(QStringLiteral("EditDurchmesserEinstieg1") + suffix);
        // Typed keys are added to what is there, so a second fill without clearing would give
        // "800800". Typing is used because setText() does not emit textEdited and bypasses the
        // validator.
        diameter->clear();
        QTest::keyClicks(diameter, QStringLiteral("800"));
    }
};

} // namespace

TEST_F(GIFormTest, TheMasterPageKeepsTheLauncherNumberAndChecksTheStandardBeforeTheTester)
{
    launch([&] {
        EXPECT_EQ(text(QStringLiteral("PanelStandortTitel")), QStringLiteral("ANLAGENSTANDORT"));
        EXPECT_EQ(text(QStringLiteral("EditPrüfnummer")), QStringLiteral("DP-17"));
        // A real key press respects a read-only field, whereas setText() would overwrite it and
        // prove nothing.
        QTest::keyClicks(form()->EditPrüfnummer, QStringLiteral("9"));
        EXPECT_EQ(text(QStringLiteral("EditPrüfnummer")), QStringLiteral("DP-17")) << "the number is not typed over";

        struct Case {
            const char *what;
            QString tester;
            int standard;
            QString message;
        };
        // Index -1 leaves no standard selected. The first row lacks both entries and expects only
        // the standard's message, which fixes the order of the two checks; the other rows lack one
        // entry each.
        const Case cases[] = {
            {"neither", QString(), -1, QStringLiteral("Bitte zu prüfende Norm auswählen!")},
            {"no standard", QStringLiteral("Max Prüfer"), -1, QStringLiteral("Bitte zu prüfende Norm auswählen!")},
            {"no tester", QString(), 0, QStringLiteral("Bitte geben Sie einen Prüfer an!")},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            form()->ComboPrüfer->setEditText(c.tester);
            choose(QStringLiteral("ComboPrüfnorm"), c.standard);
            EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSeite2")), QStringList{c.message});
            EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetStammdaten"));
        }

        // A tester typed freely passes; WEITER looks the client up once more.
        form()->ComboPrüfer->setEditText(QStringLiteral("Jemand Neues"));
        {
            // Setting the client's name with its signals blocked keeps the edit itself from
            // starting a look-up. The street expected below must then come from WEITER. The inner
            // block ends the blocking before the click.
            const QSignalBlocker quiet(form()->EditBetreiberBezeichnung);
            form()->EditBetreiberBezeichnung->setEditText(QStringLiteral("Stadtwerke"));
        }
        // The last case left standard 0 selected, so only the tester and the client had to be set
        // for this click to pass.
        EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSeite2")), QStringList());
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));
        EXPECT_EQ(text(QStringLiteral("LabelNormÜberschrift")),
                  QStringLiteral("Norm: DIN 1999-100 Regelfall v. 2016-12"));
        EXPECT_EQ(text(QStringLiteral("EditBetreiberStrasse")), QStringLiteral("Hauptstr. 1"));
        EXPECT_EQ(form()->focusWidget(), control<QLineEdit>(QStringLiteral("EditObjektart")));

        // The protective pipe's object type is locked; the focus does not go there.
        form()->showPage(QStringLiteral("SheetStammdaten"));
        // Puts the focus on a known control first, so the focus check below judges this click and
        // not what the earlier visit to the object page left behind.
        form()->ComboPrüfer->setFocus();
        // Index 6 is the protective pipe standard that SetUp makes sure is in the list.
        choose(QStringLiteral("ComboPrüfnorm"), 6);
        EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSeite2")), QStringList());
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));
        EXPECT_FALSE(control<QLineEdit>(QStringLiteral("EditObjektart"))->isEnabled());
        EXPECT_NE(form()->focusWidget(), control<QLineEdit>(QStringLiteral("EditObjektart")));
    });
}

// The counterpart to the look-up in the test before: the same client name is used, but the window
// is editing an archived test, so the stored street must survive WEITER instead of turning into
// "Hauptstr. 1".
TEST_F(GIFormTest, AStoredTestKeepsItsClientOnWeiter)
{
    ArchiveEdit.ArchiveEditGI = true;
    form()->show();
    form()->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
    choose(QStringLiteral("ComboPrüfnorm"), 0);
    {
        const QSignalBlocker quiet(form()->EditBetreiberBezeichnung);
        form()->EditBetreiberBezeichnung->setEditText(QStringLiteral("Stadtwerke"));
    }
    // Client text 2 is the street, read back below through EditBetreiberStrasse. It differs from
    // the address the look-up yields, so an unwanted look-up would show.
    form()->setClientText(2, QStringLiteral("Gespeicherte Str. 5"));
    EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSeite2")), QStringList());
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));
    EXPECT_EQ(text(QStringLiteral("EditBetreiberStrasse")), QStringLiteral("Gespeicherte Str. 5"));
}

// Walks through four object pages, mending one entry at a time. Each click must report just the
// first thing still missing, which pins the order of the checks as well as their texts.
TEST_F(GIFormTest, ObjectPagesCheckSurfaceRefillAndTestTimeThenSmoothBeforeTheProbeCheck)
{
    form()->show();
    form()->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
    choose(QStringLiteral("ComboPrüfnorm"), 0);
    WindowDriver::click(form(), QStringLiteral("ButtonWeiterZurSeite2"));
    // Stays -1 as long as the smoothing dialog has not opened; otherwise it holds the number of
    // messages shown by then. As clicked() empties the list first, 0 means that smoothing came
    // before any message of that click.
    int messagesBeforeSmoothing = -1;
    setModalHook([&](QDialog *dialog) {
        if (dialog == GlaettungForm)
            messagesBeforeSmoothing = messages.texts().size();
        return 0;
    });

    const QString weiter1 = QStringLiteral("ButtonWeiterZurSchacht2OderMessung");
    EXPECT_EQ(clicked(weiter1),
              QStringList{QStringLiteral("Überprüfen Sie Ihre Eingaben: Die Prüfoberfläche beträgt "
                                         "0m².\r\nZur Messung wird hier allerdings ein Wert benötigt")});
    fillOpening(1);
    EXPECT_EQ(clicked(weiter1), QStringList{QStringLiteral("Bitte Vorfüllzeit auswählen!")});
    choose(QStringLiteral("ComboVorfüllzeit"), 1);
    EXPECT_EQ(clicked(weiter1), QStringList{QStringLiteral("Bitte angeben ob \"mit\" oder \"ohne\" Nachfüllen!")});
    EXPECT_EQ(form()->focusWidget(), control<QComboBox>(QStringLiteral("ComboMitNachfüllen")));
    EXPECT_EQ(messagesBeforeSmoothing, -1) << "no smoothing before the checks pass";
    choose(QStringLiteral("ComboMitNachfüllen"), 1);
    // Neither probe nor box: the smoothing dialog comes first, then the no-probe message.
    EXPECT_EQ(clicked(weiter1), QStringList{NoProbe});
    EXPECT_EQ(messagesBeforeSmoothing, 0);
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));

    connectProbes(4);
    // A null reader lets the pages be passed without a device behind them. With four probes
    // connected, the same button now leads to object 2 instead of the no-probe message.
    TRunTestWindow::probeReaderOverride = [] { return nullptr; };
    EXPECT_EQ(clicked(weiter1), QStringList());
    ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt2Sonden"));

    struct Page {
        const char *button;
        const char *next;
        QString sameTime;
    };
    // Row n - 2 belongs to object page n. The expected text names the probes before it, and the
    // last row leads to the run page instead of another object.
    const Page pages[] = {
        {"ButtonWeiterZurSchacht3OderMessung", "SheetObjekt3Sonden",
         QStringLiteral("Prüfzeit muss identisch mit Prüfzeit Sonde 1 sein !!")},
        {"ButtonWeiterZurSchacht4OderMessung", "SheetObjekt4Sonden",
         QStringLiteral("Prüfzeit muss identisch mit Prüfzeit Sonde 1 & 2 sein !!")},
        {"ButtonWeiterZurMessung2", "SheetMessung2",
         QStringLiteral("Prüfzeit muss identisch mit Prüfzeit Sonde 1, 2 & 3 sein !!")},
    };
    auto *firstTime = control<QLineEdit>(QStringLiteral("EditPrüfzeit"));
    const QString agreed = firstTime->text();
    // The rounds build on each other: the last click of one opens the page that the next one
    // tests, so they cannot be reordered or run singly.
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const Page &page = pages[n - 2];
        const QString button = QString::fromUtf8(page.button);
        EXPECT_EQ(clicked(button), QStringList{QStringLiteral(
                                       "Die Prüfoberfläche beträgt 0m².\r\nZum Messen wird hier ein Wert benötigt")});
        fillOpening(n);
        // The page must already show object 1's test time by itself, or the mismatch made next
        // would not be the only difference.
        ASSERT_EQ(text(QStringLiteral("EditPrüfzeit%1_Objektdaten").arg(n)), agreed);
        // One second apart is apart.
        const QTime time = QTime::fromString(agreed, QStringLiteral("hh:mm:ss"));
        ASSERT_TRUE(time.isValid()) << agreed.toStdString();
        // Object 1's field is moved, not the page's own: an agreed 00:30:00 would become 00:30:01
        // and be refused. It is put back afterwards so that the same button can pass.
        firstTime->setText(time.addSecs(1).toString(QStringLiteral("hh:mm:ss")));
        EXPECT_EQ(clicked(button), QStringList{page.sameTime});
        firstTime->setText(agreed);
        // Reset here so that the value checked below comes from the passing click alone.
        messagesBeforeSmoothing = -1;
        EXPECT_EQ(clicked(button), QStringList());
        EXPECT_EQ(form()->currentPageName(), QString::fromUtf8(page.next));
        // Only the start of four probes smooths.
        EXPECT_EQ(messagesBeforeSmoothing, n == 4 ? 0 : -1);
    }
    EXPECT_TRUE(form()->TimerMessen->isActive());
}

// With a box connected, WEITER can read a finished recording instead of measuring live. The test
// follows that path from object 1 straight to the end page.
TEST_F(GIFormTest, TheBoxLoggerIsReadWithoutRefillingWhenChosen)
{
    DeviceLink.BoxConnected = true;
    DeviceLink.ProbeCount = 1;
    form()->show();
    form()->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
    choose(QStringLiteral("ComboPrüfnorm"), 0);
    WindowDriver::click(form(), QStringLiteral("ButtonWeiterZurSeite2"));
    fillOpening(1);
    choose(QStringLiteral("ComboVorfüllzeit"), 1);
    // Refilling is chosen on purpose, so that the change to "Nein" after reading is a visible
    // effect and not the value the test had set.
    choose(QStringLiteral("ComboMitNachfüllen"), 0); // "Ja"
    // Must be arranged before the click, because the three dialogs open and close before that
    // click returns.
    readLoggerWhenAsked();
    EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSchacht2OderMessung")), QStringList());
    EXPECT_EQ(openedDialogs, QStringList({"GlaettungForm", "MessenOderLesenFORM", "LoggerDatenEinlesenForm"}));
    EXPECT_EQ(BoxLogger.LoggerTestKind, QStringLiteral("GI"));
    EXPECT_EQ(text(QStringLiteral("ComboMitNachfüllen")), QStringLiteral("Nein"));
    EXPECT_FALSE(text(QStringLiteral("PanelDruckabfallSOLL")).isEmpty()) << "object 1 recomputed without refilling";
    // The logger dialog must have worked with the same permitted pressure drop that object 1 shows
    // after being recomputed, not with an earlier one.
    EXPECT_EQ(LoggerDatenEinlesenForm->PanelDruckabfallSOLL->text(), text(QStringLiteral("PanelDruckabfallSOLL")));
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetEndeDerPrüfung"));
    EXPECT_FALSE(form()->TimerMessen->isActive());
}

// A new test empties what the last one typed in, and keeps what the technician set up or measured:
// the other objects' test times, probe 1's measured time, the run page's status and results, and
// the float's description for a further taring.
TEST_F(GIFormTest, TheLauncherEmptiesOnlyWhatANewTestTypesAnew)
{
    // The exact names matter: "EditPrüfzeit2" is emptied while "EditPrüfzeit2_Objektdaten" is
    // kept, and "EditPrüfzeit" is emptied while "EditPrüfzeit1" is kept.
    const struct {
        const char *name;
        bool emptied;
    } fields[] = {
        {"EditAuftragsnummer", true},
        {"EditSonstiges3", true},
        {"EditPrüfzeit", true},
        {"EditPrüfzeit2", true},
        {"EditPrüfzeit4", true},
        {"EditBemerkung", true},
        {"EditAbschließendeBemerkung2", true},
        {"EditPrüfzeit1", false},
        {"EditPrüfzeit2_Objektdaten", false},
        {"EditPrüfzeit4_Objektdaten", false},
        {"EditStartdruck", false},
        {"EditWasserverlustIST3", false},
        {"EditTarierungBezeichnung", false},
        {"EditTarierungSonstiges", false},
    };
    // All fields get a text before the launch, since the launcher's click does the emptying. A
    // field that was blank from the start would pass as emptied without being touched.
    for (const auto &f : fields)
        control<QLineEdit>(QString::fromUtf8(f.name))->setText(QStringLiteral("01:00:00"));
    const QString status = QStringLiteral("Prüfung beendet.");
    control<QLabel>(QStringLiteral("LabelMessungStatus"))->setText(status);
    control<QLabel>(QStringLiteral("PanelStartdruck"))->setText(QStringLiteral("50,00"));
    launch([&] {
        for (const auto &f : fields)
            EXPECT_EQ(text(QString::fromUtf8(f.name)).isEmpty(), f.emptied) << f.name;
        EXPECT_EQ(text(QStringLiteral("LabelMessungStatus")), status);
        EXPECT_EQ(text(QStringLiteral("PanelStartdruck")), QStringLiteral("50,00"));
        EXPECT_EQ(text(QStringLiteral("PanelBeruhigungszeit")), QStringLiteral("00:05:00"));
    });
}

// Its WEITER offers the test start and the abort until the run's first second; an abort then
// closes the window without asking, as nothing has been tested yet.
TEST_F(GIFormTest, TheRunPageOffersStartAndAbortUntilTheFirstSecond)
{
    // With a single probe, object 1's WEITER goes directly to the run page; more probes would lead
    // to the next object page.
    connectProbes(1);
    TRunTestWindow::probeReaderOverride = [] { return nullptr; };
    bool closedByAbort = false;
    launch([&] {
        fillUpToTheStart();
        EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSchacht2OderMessung")), QStringList());
        ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetMessung"));
        ASSERT_TRUE(form()->TimerMessen->isActive());
        auto *go = control<QPushButton>(QStringLiteral("ButtonMessungGO"));
        auto *abort = control<QPushButton>(QStringLiteral("ButtonMessungAbbrechen"));
        EXPECT_EQ(go->text(), QStringLiteral("Prüfung starten"));
        EXPECT_TRUE(go->isEnabled());
        ASSERT_TRUE(abort->isEnabled());
        EXPECT_EQ(clicked(QStringLiteral("ButtonMessungAbbrechen")), QStringList());
        // Visibility is noted inside the lambda because launch() closes the window itself
        // afterwards, which would make a later check pass whether or not the abort worked.
        closedByAbort = !form()->isVisible();
    });
    EXPECT_TRUE(closedByAbort);
}

// A start again from the object page ends the engine of the run before, which reads and draws
// through the window's probe reader and charts, before the window replaces them for the new run.
TEST_F(GIFormTest, AStartAgainEndsTheEngineBeforeItsProbeReaderAndChartsAreReplaced)
{
    connectProbes(1);
    // Notes which engine the window holds each time it asks for a new reader. The list also shows
    // how often it asked: two starts must give exactly two entries.
    QList<const RunEngine *> enginesAtReplacement;
    TRunTestWindow::probeReaderOverride = [&]() -> RunProbeReader * {
        enginesAtReplacement << form()->engine();
        return nullptr;
    };
    launch([&] {
        fillUpToTheStart();
        for (int start = 1; start <= 2; ++start) {
            form()->showPage(QStringLiteral("SheetObjekt"));
            EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSchacht2OderMessung")), QStringList());
            ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetMessung"));
            // Proves that a start does leave an engine behind. Without this, the null noted at the
            // second start could simply mean that none had ever been made.
            ASSERT_TRUE(form()->engine());
        }
    });
    EXPECT_EQ(enginesAtReplacement, (QList<const RunEngine *>{nullptr, nullptr}));
}

// Closing the window ends an over-pressure alarm: nothing would be left to end it.
TEST_F(GIFormTest, ClosingTheWindowEndsTheOverPressureAlarm)
{
    auto *alarm = form()->findChild<QTimer *>(QStringLiteral("Timer_ZuHoherDruck"));
    ASSERT_TRUE(alarm);
    // The alarm is started by hand and `drive` does nothing else, so only the closeWindow() in
    // launch() can have stopped it.
    launch([&] { alarm->start(); });
    EXPECT_FALSE(alarm->isActive());
}

// A float taring with a probe whose factory calibration is due warns first, then tares anyway.
TEST_F(GIFormTest, ADueCalibrationIsNoticedBeforeTheFloatTaring)
{
    connectProbes(1);
    // The round without a due calibration comes first as a control: the same steps must then show
    // no message, and both rounds must reach the taring page with its timer running.
    for (const bool due : {false, true}) {
        SCOPED_TRACE(due);
        ProbeInfo.CalibrationExpired[1] = due;
        launch([&] {
            form()->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
            choose(QStringLiteral("ComboPrüfnorm"), 4); // "Schwimmer-Tarierung"
            const QStringList notice{
                QStringLiteral("Die Werkskalibrierung der Sonde mit der Seriennummer\r\n1001\r\nist fällig")};
            EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSeite2")), due ? notice : QStringList());
            EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetSchwimmerTarierung"));
            EXPECT_TRUE(form()->TimerTarierung->isActive());
        });
    }
}

// A stored test's photo leaves its record at once, after Yes only; a probe's photo never asks.
TEST_F(GIFormTest, AStoredPhotoIsDeletedFromItsRecordAfterYes)
{
    exec(QStringLiteral("INSERT INTO GIPrufung (GIID, Bild3) VALUES (7, x'FFD8')"));
    ArchiveEdit.ArchiveEditGI = true;
    SelectedProtocolId = QStringLiteral("7");
    // Reads the record directly from the database, past the window. SQLite's quote() tells an
    // emptied picture ('') from NULL and from the bytes X'FFD8', and the fallback text would
    // reveal a deleted row.
    auto stored = [] {
        QSqlQuery query(Databases.SQLConnection1.database());
        query.exec(QStringLiteral("SELECT quote(Bild3) FROM GIPrufung WHERE GIID = 7"));
        return query.next() ? query.value(0).toString() : QStringLiteral("<no record>");
    };
    TPhotoSlots *single = form()->photos(0);
    // Steps to slot 3, which belongs to the column Bild3 and to TestPhotoFiles[3].
    while (single->current() < 3)
        single->forward();
    // The slot now has both a stored picture and a new file, so the test can see that No leaves
    // the two alone and Yes clears both.
    TestRun.TestPhotoFiles[3] = QStringLiteral("/tmp/neu.jpg");
    // The answer is set before remove(), because the question is asked and answered within that
    // call.
    messages.answer(mrNo);
    single->remove();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Wirklich endgültig löschen?")});
    EXPECT_EQ(stored(), QStringLiteral("X'FFD8'"));
    EXPECT_EQ(TestRun.TestPhotoFiles[3], QStringLiteral("/tmp/neu.jpg")) << "No keeps the picture";
    messages.answer(mrYes);
    single->remove();
    EXPECT_EQ(stored(), QStringLiteral("''")) << "emptied at once, before any save";
    EXPECT_TRUE(TestRun.TestPhotoFiles[3].isEmpty());

    // Drops the questions logged above, so the empty list at the end speaks for the probe's photo
    // alone. Archive editing is still on, so the missing question is not due to a new test.
    messages.clear();
    TestRun.Probes[2].ProbePhotoFiles[1] = QStringLiteral("/tmp/sonde.jpg");
    form()->photos(2)->remove();
    EXPECT_TRUE(TestRun.Probes[2].ProbePhotoFiles[1].isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}
