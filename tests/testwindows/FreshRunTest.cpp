// A new test after a run that ended early starts as a fresh one: its measuring page shows nothing
// of the run before, whether the next test begins in the same window (a lost device leaves it
// open on its master data), from the main window's button, or after a stored test was reopened in
// the archive.
#include "AccessibleWalker.h"
#include "ArchiveView.h"
#include "KKAWindowFixture.h"
#include "ShownMessages.h"
#include "TestWindowRig.h"
#include "WaterWindowFixture.h"
#include "WindowDriver.h"

#include "app/HauptSeite.h"
#include "archive/ArchiveKinds.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "common/DeviceLink.h"
#include "common/TestRun.h"
#include "platform/dialogs/ModalOpener.h"
#include "standards/WasserPruefnorm.h"
#include "testrun/ChartModel.h"
#include "testwindows/FreieEingabeWasserForm.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

namespace {

enum class Kind { Water, SmallPlant, Separator };
enum class Ending { DeviceFailure, UserAbort, AbortWhileSettling };
enum class Next { SameWindow, Launched, ReopenedThenLaunched, Reopened };

struct Case {
    Kind kind;
    int probes;
    Ending ending;
    Next next;
};

std::string describe(const Case &c)
{
    const char *kinds[] = {"water", "small plant", "separator"};
    const char *endings[] = {"a lost device", "the user's abort", "an abort while settling"};
    const char *nexts[] = {"in the same window", "launched anew", "launched after a reopened record",
                           "then a stored test reopened"};
    return std::string(kinds[int(c.kind)]) + ", " + std::to_string(c.probes) + " probe(s), after " +
           endings[int(c.ending)] + ", " + nexts[int(c.next)];
}

TRunTestWindow *window(Kind kind)
{
    TRunTestWindow *const windows[] = {WasserPrufungHauptForm, KleinklaeranlagenForm, GeneralinspektionForm};
    return windows[int(kind)];
}

QPushButton *launcher(Kind kind)
{
    QPushButton *const buttons[] = {HauptForm->ButtonWasserPrüfung, HauptForm->ButtonKKAPrüfung,
                                    HauptForm->ButtonGIPrüfung};
    return buttons[int(kind)];
}

int archiveKind(Kind kind)
{
    const int kinds[] = {ArchiveKinds::Water, ArchiveKinds::SmallPlant, ArchiveKinds::Separator};
    return kinds[int(kind)];
}

const QStringList SettleCaptions{QStringLiteral("Beruhigung starten"), QStringLiteral("Beruhig. starten"),
                                 QStringLiteral("Stabilisier. starten")};

class FreshRunTest : public TestWindowRig {
protected:
    void SetUp() override
    {
        TestWindowRig::SetUp();
        if (HasFatalFailure())
            return;
        sim.removeProbe(3);
        GeneralinspektionForm->ComboPrüfnorm->addItem(QStringLiteral("Schutzrohrprüfung nach §46-1 AwSV"));
    }

    // The probes of the bus, 1 and for two probes 2 (again after a lost one), searched until found.
    void connectProbes(int probes)
    {
        KellerSimulator::Probe probe;
        probe.maxBar = 1.0f;
        probe.serialNumber = Serial1;
        probe.pressureBar = 0.0125f;
        sim.setProbe(1, probe);
        if (probes > 1) {
            probe.serialNumber = 200002;
            probe.pressureBar = 0.02f;
            sim.setProbe(2, probe);
        }
        for (int search = 0; search < 5 && !DeviceLink.ProbesConnected; ++search)
            tick();
        ASSERT_TRUE(DeviceLink.ProbesConnected);
        ASSERT_EQ(DeviceLink.ProbeCount, probes);
    }

    // The kind's button in the main window; `inside` runs while its window is open.
    void launch(Kind kind, const std::function<void()> &inside)
    {
        bool ran = false;
        setModalHook([&](QDialog *dialog) {
            if (dialog != window(kind))
                return otherDialog ? otherDialog(dialog) : 0; // the separator's smoothing dialog keeps its level
            dialog->show();
            if (duringRun)
                duringRun();
            inside();
            ran = true;
            return 0;
        });
        launcher(kind)->setEnabled(true);
        launcher(kind)->click();
        setModalHook({});
        ASSERT_TRUE(ran);
    }

    static QString text(Kind kind, const QString &name) { return WindowDriver::text(window(kind), name); }
    static void click(Kind kind, const QString &name) { WindowDriver::click(window(kind), name); }
    static void retype(Kind kind, const QString &name, const QString &keys)
    {
        window(kind)->findChild<QLineEdit *>(name)->clear();
        WindowDriver::type(window(kind), name, keys);
    }

    // Master data and `probes` object pages, each forward button as the user presses it, to the
    // measuring page. In the same window after a lost device everything is still filled in.
    static void fillToMeasuring(Kind kind, int probes)
    {
        const QString multiPage = QStringLiteral("SheetMessung2");
        switch (kind) {
        case Kind::Water:
            WaterWindow::fillMasterData(2); // "DIN EN 1610 Schacht v. 2015-12", one page per probe
            click(kind, QStringLiteral("ButtonWeiterZurSeite2"));
            for (int page = 1; page <= probes; ++page) {
                WaterWindow::fillShaftPage(page);
                click(kind, page == 1 ? QStringLiteral("ButtonWeiterZurSchacht2OderMessung")
                                      : QStringLiteral("ButtonWeiterZurSchacht3OderMessung"));
            }
            break;
        case Kind::SmallPlant:
            KKAWindow::fillMasterData();
            click(kind, QStringLiteral("ButtonWeiterZurSeite2"));
            for (int chamber = 1; chamber <= probes; ++chamber) {
                const QString n = chamber == 1 ? QString() : QString::number(chamber);
                for (const char *edit : {"EditSchachtDurchmesser", "EditSchachthöhe", "EditSchachtEinstauhöhe"})
                    window(kind)->findChild<QLineEdit *>(QString::fromUtf8(edit) + n)->clear();
                KKAWindow::fillConcreteChamber(chamber);
                click(kind, chamber == 1 ? QStringLiteral("ButtonWeiterZurSchacht2OderMessung")
                                         : QStringLiteral("ButtonWeiterZurSchacht3OderMessung"));
            }
            break;
        case Kind::Separator:
            GeneralinspektionForm->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
            GeneralinspektionForm->EditBetreiberBezeichnung->setEditText(QStringLiteral("Autohaus Nord"));
            WindowDriver::choose(window(kind), QStringLiteral("ComboPrüfnorm"), 0);
            click(kind, QStringLiteral("ButtonWeiterZurSeite2"));
            for (int object = 1; object <= probes; ++object) {
                const QString n = object == 1 ? QString() : QStringLiteral("_%1").arg(object);
                WindowDriver::choose(window(kind), QStringLiteral("ComboEinstieg1") + n, 0); // "rund"
                retype(kind, QStringLiteral("EditDurchmesserEinstieg1") + n, QStringLiteral("800"));
                if (object == 1) {
                    WindowDriver::choose(window(kind), QStringLiteral("ComboVorfüllzeit"), 1);
                    WindowDriver::choose(window(kind), QStringLiteral("ComboMitNachfüllen"), 1);
                }
                click(kind, object == 1 ? QStringLiteral("ButtonWeiterZurSchacht2OderMessung")
                                        : QStringLiteral("ButtonWeiterZurSchacht3OderMessung"));
            }
            break;
        }
        ASSERT_EQ(window(kind)->currentPageName(), probes > 1 ? multiPage : QStringLiteral("SheetMessung"));
    }

    // The run second by second, its run button pressed while it offers one of `captions`, until
    // `done`.
    void runUntil(Kind kind, int probes, const QStringList &captions, const std::function<bool()> &done)
    {
        auto *go = window(kind)->findChild<QPushButton *>(probes > 1 ? QStringLiteral("ButtonMessungGO2")
                                                                     : QStringLiteral("ButtonMessungGO"));
        for (int second = 0; second < 120 && !done(); ++second) {
            clock.advanceSeconds(1);
            if (duringRun)
                duringRun();
            window(kind)->TimerMessenTimer();
            if (go->isEnabled() && captions.contains(go->text()))
                go->click();
        }
        ASSERT_TRUE(done()) << messages.texts().join(QLatin1Char('|')).toStdString();
    }

    // A test from the measuring page to its early end; the window is closed afterwards unless a
    // lost device left it open for the same window's next test.
    void endEarly(const Case &c)
    {
        const bool multi = c.probes > 1;
        const QString abort =
            multi ? QStringLiteral("ButtonMessungAbbrechen2") : QStringLiteral("ButtonMessungAbbrechen");
        if (c.ending == Ending::AbortWhileSettling) {
            runUntil(c.kind, c.probes, SettleCaptions, [] { return TestRun.Steps.StepSettling; });
            click(c.kind, abort);
            EXPECT_FALSE(window(c.kind)->isVisible()) << "closed without a question";
            return;
        }
        runUntil(c.kind, c.probes, SettleCaptions + QStringList{QStringLiteral("Prüfung starten")},
                 [] { return !TestRun.TestStartTime.isEmpty(); });
        runUntil(c.kind, c.probes, {}, [this] { return ++testSeconds > 3; }); // the losses show
        testSeconds = 0;
        if (c.ending == Ending::DeviceFailure) {
            sim.removeProbe(c.probes);
            runUntil(c.kind, c.probes, {},
                     [&c] { return window(c.kind)->currentPageName() == QStringLiteral("SheetStammdaten"); });
            EXPECT_TRUE(messages.texts().last().startsWith(QStringLiteral("Messgerätefehler...")));
            if (c.next != Next::SameWindow)
                click(c.kind, QStringLiteral("ButtonZurückZumHauptMenü"));
            return;
        }
        messages.answer(mrYes);
        click(c.kind, abort);
        runUntil(c.kind, c.probes, {}, [&c] { return window(c.kind)->currentPageName().startsWith("SheetEnde"); });
        click(c.kind, multi ? QStringLiteral("ButtonFertigMehrSonden") : QStringLiteral("ButtonPrüfungFertig"));
        EXPECT_FALSE(window(c.kind)->isVisible());
    }

    // The measuring page as a fresh test shows it before its first second, as its design shows it:
    // the status before the run, no reading, the guard at rest, no results, the run buttons as the
    // kind offers them first, empty charts.
    static void expectFreshMeasuringPage(Kind kind, int probes)
    {
        TRunTestWindow *w = window(kind);
        const auto colourOf = [w](const QString &name, QPalette::ColorRole role) {
            return w->findChild<QWidget *>(name)->palette().color(role).name();
        };
        const QString black = QColor(Qt::black).name();
        const QString lime = QColor(0, 0xFF, 0).name();
        QStringList shown, fresh;
        const auto expect = [&](const QString &what, const QString &is, const QString &should) {
            shown << what + QLatin1Char('=') + is;
            fresh << what + QLatin1Char('=') + should;
        };
        const bool separatorSingle = kind == Kind::Separator && probes == 1;
        const QString suffix = probes > 1 ? QStringLiteral("2") : QString();
        const auto *go = w->findChild<QPushButton *>(QStringLiteral("ButtonMessungGO") + suffix);
        const auto *abort = w->findChild<QPushButton *>(QStringLiteral("ButtonMessungAbbrechen") + suffix);
        expect(QStringLiteral("run button"), go->text() + (go->isEnabled() ? " enabled" : " disabled"),
               separatorSingle ? QStringLiteral("Prüfung starten enabled") : QStringLiteral("Starten disabled"));
        expect(QStringLiteral("abort button"), abort->isEnabled() ? "enabled" : "disabled",
               separatorSingle ? "enabled" : "disabled");
        if (probes == 1) {
            const QString guard =
                kind == Kind::Separator ? QStringLiteral("PanelDruckwächter") : QStringLiteral("Panel20");
            expect(QStringLiteral("LabelMessungStatus"), text(kind, QStringLiteral("LabelMessungStatus")),
                   QStringLiteral("Vorbereitungszeit, bitte Sonde aufstellen und eintauchen!"));
            expect(QStringLiteral("LabelMesswertAnzeige"),
                   text(kind, QStringLiteral("LabelMesswertAnzeige")) + QLatin1Char(' ') +
                       colourOf(QStringLiteral("LabelMesswertAnzeige"), QPalette::WindowText),
                   (kind == Kind::Separator ? QStringLiteral("Initialisiere ... ") : QStringLiteral("-,- mbar ")) +
                       black);
            expect(guard, text(kind, guard) + QLatin1Char(' ') + colourOf(guard, QPalette::Window),
                   QStringLiteral("OK ") + lime);
            for (const char *panel : {"PanelStartdruck", "PanelEnddruck", "PanelDruckabfall", "PanelPrüfergebnis"})
                expect(QString::fromUtf8(panel), text(kind, QString::fromUtf8(panel)), QString());
        }
        for (int n = probes > 1 ? 1 : 0; n <= (probes > 1 ? probes : 0); ++n) {
            const ChartData &chart = w->chart(n)->data();
            expect(QStringLiteral("chart %1").arg(n),
                   QStringLiteral("%1 points %2 marks").arg(chart.curve.size()).arg(chart.marks.size()),
                   QStringLiteral("0 points 0 marks"));
            if (n == 0)
                continue;
            const QString live = QStringLiteral("LabelMesswertAnzeigeSonde%1").arg(n);
            const QString guard = QStringLiteral("PanelDruckwächter%1").arg(n);
            expect(live, text(kind, live) + QLatin1Char(' ') + colourOf(live, QPalette::WindowText),
                   QLatin1Char(' ') + black);
            expect(guard, text(kind, guard) + QLatin1Char(' ') + colourOf(guard, QPalette::Window),
                   QStringLiteral("%1 OK ").arg(n) + lime);
        }
        EXPECT_EQ(shown.join(QLatin1Char('\n')).toStdString(), fresh.join(QLatin1Char('\n')).toStdString());
    }

    // The first test from the main window to its early end, then the next test to its measuring
    // page, which must look as fresh as the first test's did.
    void run(const Case &c)
    {
        connectProbes(c.probes);
        if (HasFatalFailure())
            return;
        launch(c.kind, [&] {
            fillToMeasuring(c.kind, c.probes);
            expectFreshMeasuringPage(c.kind, c.probes);
            endEarly(c);
            if (c.next != Next::SameWindow)
                return;
            connectProbes(c.probes);
            fillToMeasuring(c.kind, c.probes);
            expectFreshMeasuringPage(c.kind, c.probes);
            window(c.kind)->closeWindow();
        });
        if (c.next == Next::SameWindow)
            return;
        connectProbes(c.probes);
        if (c.next == Next::ReopenedThenLaunched) {
            bool reopened = false;
            inArchive(
                archiveKind(c.kind),
                [] {
                    chooseArchiveRow(0);
                    ProtokolleAnsehenForm->ButtonBerichtAnzeigen->click();
                },
                [&](QDialog *dialog) {
                    reopened = dialog == window(c.kind);
                    dialog->show();
                    window(c.kind)->closeWindow();
                    return 0;
                });
            ASSERT_TRUE(reopened) << messages.texts().join(QLatin1Char('|')).toStdString();
        }
        launch(c.kind, [&] {
            fillToMeasuring(c.kind, c.probes);
            expectFreshMeasuringPage(c.kind, c.probes);
            window(c.kind)->closeWindow();
        });
    }

    // The cases of one kind and probe count: each ending, then each way into the next test.
    void runAll(Kind kind, int probes, std::initializer_list<std::pair<Ending, Next>> cases)
    {
        for (const auto &[ending, next] : cases) {
            const Case c{kind, probes, ending, next};
            SCOPED_TRACE(describe(c));
            run(c);
        }
    }

    int testSeconds = 0;
    std::function<int(QDialog *)> otherDialog; // a dialog the test window opens, shown or not
};

// A screen reader or an on-screen keyboard reads the windows over the accessibility bus while
// tests go on: the whole tree is read after every second of a run, whenever a box stands open and
// whenever a window opens, and every accessibility event is answered at once as the bridge answers
// it. Every box is a real window; a device notice comes now and then and is closed a few seconds
// later. An interface Qt still hands out for an object that is gone fails the test, and an object
// the reader reaches after it was freed fails it under the sanitizers (scripts/sanitize.sh).
class ScreenReaderTest : public FreshRunTest {
protected:
    void SetUp() override
    {
        FreshRunTest::SetUp();
        if (HasFatalFailure())
            return;
        if (!walker.activeOnTheBus()) {
            ASSERT_FALSE(AccessibleWalker::busExpected()) << "Qt's accessibility did not come on over the bus";
            GTEST_SKIP() << "Qt's accessibility is off without an accessibility bus: the walk runs in "
                            "testwindows_screen_reader_tests";
        }
        duringRun = [this] {
            ++m_seconds;
            if (m_seconds % NoticeEvery == 0)
                MessageNotice(QStringLiteral("Messgerätefehler... Keine Antwort der Sonde"), MsgDlgType::Error);
            else if (m_seconds % NoticeEvery == NoticeOpenFor)
                noticesClosed += boxes.closeNotices();
            walker.settleAndWalk();
        };
    }

    void TearDown() override
    {
        if (IsSkipped()) {
            FreshRunTest::TearDown();
            return;
        }
        walker.settleAndWalk();
        EXPECT_GT(walker.events(), 100) << "the widgets told their changes";
        EXPECT_GT(walker.walks(), 20);
        EXPECT_GT(walker.largestWalk(), 300) << "the test window's controls were read";
        EXPECT_GT(noticesClosed, 0) << "notices came and went";
        FreshRunTest::TearDown();
    }

    // A water test of the free entry ("Sonderprüfung"): settling 10 s, test 60 s, one probe, from
    // the main window to its stored end.
    void specialWaterTest()
    {
        otherDialog = [this](QDialog *dialog) {
            if (dialog != FreieEingabeWasserForm)
                return 0;
            dialog->show();
            walker.settleAndWalk();
            FreieEingabeWasserForm->EditBenetzteFläche->setText(QStringLiteral("12,5"));
            FreieEingabeWasserForm->EditMessoberfläche->setText(QStringLiteral("1,234"));
            FreieEingabeWasserForm->EditBeruhigungszeit->setTime(QTime(0, 0, 10));
            FreieEingabeWasserForm->EditPrüfzeit->setTime(QTime(0, 1, 0));
            FreieEingabeWasserForm->Button3->click();
            return FreieEingabeWasserForm->result();
        };
        connectProbes(1);
        launch(Kind::Water, [this] {
            WaterWindow::fillMasterData(TWasserPruefnorm::NormSonderpruefung);
            click(Kind::Water, QStringLiteral("ButtonWeiterZurSeite2"));
            WaterWindow::fillShaftPage(1);
            click(Kind::Water, QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
            ASSERT_EQ(window(Kind::Water)->currentPageName(), QStringLiteral("SheetMessung"))
                << messages.texts().join(QLatin1Char('|')).toStdString();
            runUntil(Kind::Water, 1,
                     SettleCaptions + QStringList{QStringLiteral("Prüfung starten"), QStringLiteral("Weiter")},
                     [] { return WasserPrufungHauptForm->currentPageName() == QStringLiteral("SheetEndeDerPrüfung"); });
            click(Kind::Water, QStringLiteral("ButtonPrüfungFertig"));
            EXPECT_FALSE(window(Kind::Water)->isVisible()) << messages.texts().join(QLatin1Char('|')).toStdString();
        });
        otherDialog = {};
    }

    static constexpr int NoticeEvery = 9;
    static constexpr int NoticeOpenFor = 4;
    AccessibleWalker walker;
    ShownMessages boxes{messages, [this] { walker.settleAndWalk(); }};
    int noticesClosed = 0;

private:
    int m_seconds = 0;
};

} // namespace

// Each test holds its probes from its start: the device search counts them only once connected.
TEST_F(FreshRunTest, WaterWithOneProbe)
{
    runAll(Kind::Water, 1,
           {{Ending::DeviceFailure, Next::SameWindow},
            {Ending::DeviceFailure, Next::Launched},
            {Ending::UserAbort, Next::ReopenedThenLaunched},
            {Ending::AbortWhileSettling, Next::Launched}});
}

TEST_F(FreshRunTest, WaterWithTwoProbes)
{
    runAll(Kind::Water, 2, {{Ending::DeviceFailure, Next::SameWindow}, {Ending::UserAbort, Next::Launched}});
}

TEST_F(FreshRunTest, SmallPlantWithOneProbe)
{
    runAll(Kind::SmallPlant, 1,
           {{Ending::DeviceFailure, Next::SameWindow},
            {Ending::UserAbort, Next::ReopenedThenLaunched},
            {Ending::AbortWhileSettling, Next::Launched}});
}

TEST_F(FreshRunTest, SmallPlantWithTwoProbes)
{
    runAll(Kind::SmallPlant, 2, {{Ending::DeviceFailure, Next::Launched}, {Ending::UserAbort, Next::Launched}});
}

TEST_F(FreshRunTest, SeparatorWithOneProbe)
{
    runAll(Kind::Separator, 1,
           {{Ending::DeviceFailure, Next::SameWindow},
            {Ending::DeviceFailure, Next::Launched},
            {Ending::UserAbort, Next::ReopenedThenLaunched},
            {Ending::AbortWhileSettling, Next::Launched}});
}

TEST_F(FreshRunTest, SeparatorWithTwoProbes)
{
    runAll(Kind::Separator, 2, {{Ending::DeviceFailure, Next::SameWindow}, {Ending::UserAbort, Next::Launched}});
}

// A stored test reopened after a run that a lost device ended keeps showing its own end, whatever
// its measuring page's buttons are pressed for: the run before is gone with its window's test.
TEST_F(FreshRunTest, AReopenedTestShowsNoRunOfTheTestBefore)
{
    connectProbes(1);
    launch(Kind::Water, [this] {
        fillToMeasuring(Kind::Water, 1);
        endEarly({Kind::Water, 1, Ending::UserAbort, Next::Launched}); // stored as aborted
    });
    launch(Kind::Water, [this] {
        fillToMeasuring(Kind::Water, 1);
        endEarly({Kind::Water, 1, Ending::DeviceFailure, Next::Launched});
    });
    connectProbes(1);
    QStringList shown;
    inArchive(
        ArchiveKinds::Water,
        [] {
            chooseArchiveRow(0);
            ProtokolleAnsehenForm->ButtonBerichtAnzeigen->click();
        },
        [&](QDialog *dialog) {
            dialog->show();
            click(Kind::Water, QStringLiteral("ButtonWeiterZurSeite2"));
            click(Kind::Water, QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
            const auto page = [] {
                return text(Kind::Water, QStringLiteral("LabelMessungStatus")) + QLatin1Char('|') +
                       text(Kind::Water, QStringLiteral("PanelStartdruck")) + QLatin1Char('|') +
                       text(Kind::Water, QStringLiteral("PanelPrüfergebnis"));
            };
            shown << page();
            click(Kind::Water, QStringLiteral("ButtonMessungAbbrechen"));
            shown << page();
            WasserPrufungHauptForm->closeWindow();
            return 0;
        });
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Messung Abgebrochen !|"))) << shown[0].toStdString();
    EXPECT_EQ(shown[1].toStdString(), shown[0].toStdString());
}

// The abort question stands open while the run goes on. A run that a lost device ends meanwhile
// takes the question with it: the answer the user would have given acts on nothing, and the
// window stays where the lost device put it. A run that goes on takes "Ja" as the abort.
TEST_F(FreshRunTest, TheAbortQuestionGoesWithARunThatEndsWhileItIsOpen)
{
    const QString question = QStringLiteral("Prüfung abbrechen? Soll trotzdem ein Protokoll erzeugt werden?");
    const struct {
        const char *meanwhile;
        bool deviceLost;
        const char *page;
    } cases[] = {
        {"the probe lost", true, "SheetStammdaten"},
        {"a second of the test", false, "SheetEndeDerPrüfung"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.meanwhile);
        connectProbes(1);
        if (HasFatalFailure())
            return;
        messages.clear();
        messages.setDefaultAnswer(mrYes); // the user's "Ja", given after what happened meanwhile
        QString page;
        launch(Kind::Water, [&] {
            fillToMeasuring(Kind::Water, 1);
            runUntil(Kind::Water, 1, SettleCaptions + QStringList{QStringLiteral("Prüfung starten")},
                     [] { return !TestRun.TestStartTime.isEmpty(); });
            messages.whileOpen = [&](const MessageRequest &request) {
                if (request.text != question)
                    return;
                if (c.deviceLost) {
                    sim.removeProbe(1);
                    runUntil(Kind::Water, 1, {}, [] {
                        return window(Kind::Water)->currentPageName() == QStringLiteral("SheetStammdaten");
                    });
                } else {
                    runUntil(Kind::Water, 1, {}, [this] { return ++testSeconds > 1; });
                    testSeconds = 0;
                }
            };
            click(Kind::Water, QStringLiteral("ButtonMessungAbbrechen"));
            messages.whileOpen = {};
            if (window(Kind::Water)->TimerMessen->isActive())
                runUntil(Kind::Water, 1, {}, [] { return !window(Kind::Water)->TimerMessen->isActive(); });
            page = window(Kind::Water)->currentPageName();
            window(Kind::Water)->closeWindow();
        });
        messages.setDefaultAnswer(mrNo);
        EXPECT_EQ(messages.withdrawn(), c.deviceLost ? QStringList{question} : QStringList{});
        EXPECT_EQ(page, QString::fromUtf8(c.page));
        EXPECT_EQ(messages.texts().contains(QStringLiteral("Prüfung abgebrochen!")), !c.deviceLost)
            << messages.texts().join(QLatin1Char('|')).toStdString();
    }
}

// A stored test reopened from the archive measures nothing: its measuring page offers the way on
// to its end page and no abort, whichever way the window's run before it ended. An abort there
// could only do nothing, or mark a finished test as aborted.
TEST_F(FreshRunTest, AReopenedTestOffersNoAbort)
{
    connectProbes(1);
    for (const Kind kind : {Kind::Water, Kind::SmallPlant, Kind::Separator}) {
        // The first run is stored (as aborted) and is the one reopened after each.
        for (const Ending ending : {Ending::UserAbort, Ending::DeviceFailure, Ending::AbortWhileSettling}) {
            const Case c{kind, 1, ending, Next::Reopened};
            SCOPED_TRACE(describe(c));
            launch(kind, [&] {
                fillToMeasuring(kind, 1);
                endEarly(c);
            });
            connectProbes(1);
            QString shown;
            inArchive(
                archiveKind(kind),
                [] {
                    chooseArchiveRow(0);
                    ProtokolleAnsehenForm->ButtonBerichtAnzeigen->click();
                },
                [&](QDialog *dialog) {
                    dialog->show();
                    click(kind, QStringLiteral("ButtonWeiterZurSeite2"));
                    click(kind, QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
                    const auto *go = window(kind)->findChild<QPushButton *>(QStringLiteral("ButtonMessungGO"));
                    const auto *abort =
                        window(kind)->findChild<QPushButton *>(QStringLiteral("ButtonMessungAbbrechen"));
                    shown = window(kind)->currentPageName() + QLatin1Char('|') + go->text() +
                            (go->isEnabled() ? " enabled|" : " disabled|") + abort->text() +
                            (abort->isEnabled() ? " enabled" : " disabled");
                    window(kind)->closeWindow();
                    return 0;
                });
            EXPECT_EQ(shown.toStdString(), "SheetMessung|Weiter enabled|Abbrechen disabled");
        }
    }
}

TEST_F(ScreenReaderTest, WaterRunsStartEndAbortLoseTheirDeviceAndAreReopened)
{
    specialWaterTest();
    runAll(Kind::Water, 1,
           {{Ending::DeviceFailure, Next::SameWindow},
            {Ending::UserAbort, Next::ReopenedThenLaunched},
            {Ending::AbortWhileSettling, Next::Launched}});
}

TEST_F(ScreenReaderTest, WaterRunsWithTwoProbes)
{
    runAll(Kind::Water, 2,
           {{Ending::DeviceFailure, Next::SameWindow}, {Ending::UserAbort, Next::ReopenedThenLaunched}});
}

TEST_F(ScreenReaderTest, SmallPlantRunsStartEndAbortLoseTheirDeviceAndAreReopened)
{
    runAll(Kind::SmallPlant, 1,
           {{Ending::DeviceFailure, Next::SameWindow},
            {Ending::UserAbort, Next::ReopenedThenLaunched},
            {Ending::AbortWhileSettling, Next::Launched}});
}

TEST_F(ScreenReaderTest, SeparatorRunsStartEndAbortLoseTheirDeviceAndAreReopened)
{
    runAll(Kind::Separator, 1,
           {{Ending::DeviceFailure, Next::SameWindow},
            {Ending::UserAbort, Next::ReopenedThenLaunched},
            {Ending::AbortWhileSettling, Next::Launched}});
}
