// The logger import window against the simulated box: the file list, reading a log, the picks
// and the evaluation's results in the window, the test window and the shared test state.
#include "BoxTestRig.h"
#include "FakeClock.h"

#include "app/AppWindows.h"
#include "common/BoxLogger.h"
#include "common/TestRun.h"
#include "instruments/LoggerDatenEinlesenForm.h"
#include "platform/dialogs/ModalOpener.h"
#include "testrun/ChartModel.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Five minutes at 100 mbar, then a slow fall to 99,9 mbar at 10:20.
BoxSimulator::Log waterLog()
{
    BoxSimulator::Log log;
    // Each row is pressure, temperature, date and time, split by bars. The box writes decimal
    // points, while the window shows commas, so 100.0 and 21.5 come back in the lists as 100,0 and
    // 21,5.
    log.rawRows = {QStringLiteral("100.0|21.5|12.08.2021|10:00:00"), QStringLiteral("100.0|21.5|12.08.2021|10:05:00"),
                   QStringLiteral("99.95|21.4|12.08.2021|10:12:30"), QStringLiteral("99.9|21.4|12.08.2021|10:20:00")};
    return log;
}

// Reads the colour from the palette, so it reports what the window set there, not what is painted.
QColor colourOf(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

class LoggerImportWindowTest : public TempHomeTest {
protected:
    // Builds the windows before the rig and only then takes the form pointer, because the global
    // form is set by createAppWindows. Both logs have the same four rows, so a test can read
    // either one and expect the same results.
    void SetUp() override
    {
        createAppWindows();
        rig = std::make_unique<BoxRig>(home.file(QStringLiteral("PeloDPMesswerte.db")));
        rig->sim.addLog(QStringLiteral("LOG_0001.TXT"), waterLog());
        rig->sim.addLog(QStringLiteral("LOG_0002.TXT"), waterLog());
        form = LoggerDatenEinlesenForm;
        // The form gets lambdas instead of pointers, so each request goes to the receiver and
        // database the rig holds at that moment.
        form->Box = [this] { return rig->receiver.get(); };
        form->MeasurementDatabase = [this] { return rig->database(); };
        // The test windows' own fields stand in for the ones their window will have.
        for (QWidget *window :
             std::initializer_list<QWidget *>{WasserPrufungHauptForm, KleinklaeranlagenForm, GeneralinspektionForm}) {
            // The window passed as parent owns the field. The surface is text with a decimal
            // comma, as a user would type it.
            auto *surface = new QLineEdit(QStringLiteral("0,5"), window);
            surface->setObjectName(QStringLiteral("EditPrüfoberfläche"));
            for (const char *name : {"EditStartdruck", "EditPrüfzeitIST", "EditWasserverlustIST"})
                (new QLineEdit(window))->setObjectName(QString::fromUtf8(name));
            (new QLabel(window))->setObjectName(QStringLiteral("LabelPrüfergebnis"));
        }
        // The allowed loss is on the same scale as the probe volumes. The fall from 100 to 99.9
        // mbar costs about 0.051 there and is displayed as 0,51 litres, so it stays under 0.08,
        // displayed as 0,8.
        TestRun.Probes[1].AllowedLoss = 0.08;
        // Times are fractions of a day: 600 seconds, so the planned test lasts ten minutes.
        TestRun.PlannedTestTime = 600.0 / 86400.0;
    }
    void TearDown() override
    {
        // Once the rig is gone the form's two lambdas have nothing behind them, so nothing may
        // start a list or a transfer between these two calls.
        rig.reset();
        destroyAppWindows();
    }

    // Connects before showing, because the window asks for the file list as it appears and without
    // a link would only report the missing box. The expected count of 2 is the two logs from
    // SetUp.
    void showAndList()
    {
        ASSERT_TRUE(rig->connect());
        form->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !BoxLogger.ListPending; }, 5000));
        ASSERT_EQ(form->ListBoxDateinamen->count(), 2);
    }
    // Reads one listed file to its end. The locks are checked right after the click, before the
    // event loop runs again, so the answer cannot have arrived yet. The read button becoming
    // enabled again is the sign that the transfer is over.
    void read(int file)
    {
        form->ListBoxDateinamen->setCurrentRow(file);
        form->ButtonDatenLesen->click();
        EXPECT_FALSE(form->ButtonDatenLesen->isEnabled());
        EXPECT_FALSE(form->ButtonAbbrechen->isEnabled());
        EXPECT_FALSE(form->ComboEndePrufung->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ButtonDatenLesen->isEnabled(); }, 5000));
    }
    // Setting the index from code does not emit activated, which Qt keeps for the user's own
    // choice, so the signal is sent by hand to act as a real pick.
    static void pick(QComboBox *list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // Looks for a line edit first and falls back to a label, since the verdict is a label and the
    // other values are edits. The name must be that of a child SetUp added.
    QString testWindowText(QWidget *window, const char *name) const
    {
        if (auto *edit = window->findChild<QLineEdit *>(QString::fromUtf8(name)))
            return edit->text();
        return window->findChild<QLabel *>(QString::fromUtf8(name))->text();
    }

    // Collects the message texts over the whole test, so a later check of the count includes the
    // earlier messages.
    ScriptedMessages messages;
    std::unique_ptr<BoxRig> rig;
    // Borrowed from the application windows: destroyAppWindows ends its life, not the fixture.
    TLoggerDatenEinlesenForm *form = nullptr;
};

} // namespace

TEST_F(LoggerImportWindowTest, ListReadPickAndTheResultsReachTheTestRun)
{
    BoxLogger.LoggerTestKind = QStringLiteral("Wasser");
    showAndList();
    EXPECT_EQ(form->ListBoxDateinamen->item(0)->text(), QStringLiteral("LOG_0001.TXT"));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("Status: Synchronisation abgeschlossen ..."));

    // With no row selected the click must stop at the message, and no read command may reach the
    // box.
    form->ButtonDatenLesen->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Keine Loggerdatei ausgewählt")});
    EXPECT_FALSE(rig->sim.commands().join(QLatin1Char(' ')).contains(QLatin1String("|RD")));

    // The counter keeps running for the life of the form, so only the difference across a read
    // means anything.
    const int before = form->evaluationsRun();
    read(1);
    EXPECT_EQ(form->evaluationsRun() - before, 3);
    EXPECT_EQ(rig->sim.commands().last(), QStringLiteral("|RDLOG_0002.TXT|"));
    EXPECT_EQ(form->ComboStartBeruhigung->itemText(1), QStringLiteral("10:05:00|100,0"));
    EXPECT_EQ(form->ComboStartPrufung->itemText(1), QStringLiteral("10:05:00|100,0|21,5"));
    // The end is preselected on the last of the four rows, 10:20:00.
    EXPECT_EQ(form->ComboEndePrufung->currentIndex(), 3);
    // The table is named after the date and time of the log's first row, with dashes in place of
    // the dots in the date.
    EXPECT_EQ(TestRun.Probes[1].CurrentMeasurementTable, QStringLiteral("12-08-2021_10:00:00"));
    EXPECT_EQ(rig->rowCount(TestRun.Probes[1].CurrentMeasurementTable), 4);
    // Settling and test both from the first row: 20 minutes, 0,51 litres of 0,8 allowed.
    EXPECT_EQ(form->PanelPrüfzeit->text(), QStringLiteral("00:20:00"));
    EXPECT_EQ(form->PanelDruckabfall->text(), QStringLiteral("0,51"));
    EXPECT_EQ(form->PanelPrüfergebnis->text(), QStringLiteral("bestanden!"));
    EXPECT_TRUE(TestRun.Probes[1].TestPassed);

    // Row 1 is 10:05:00, so settling lasts from 10:00 to 10:05 and the test from 10:05 to 10:20.
    pick(form->ComboStartPrufung, 1);
    EXPECT_EQ(TestRun.TestStartTime, QStringLiteral("10:05:00"));
    EXPECT_EQ(TestRun.Probes[1].TestStartMbar, QStringLiteral("100,0"));
    EXPECT_EQ(form->PanelBeruhigungszeit->text(), QStringLiteral("00:05:00"));
    EXPECT_EQ(form->PanelPrüfzeit->text(), QStringLiteral("00:15:00"));
    // The duration is start minus end and therefore negative: 10:05 less 10:20 is minus 900
    // seconds, as a fraction of a day.
    EXPECT_NEAR(TestRun.TestDurationActual, -900.0 / 86400.0, 1e-12);
    // 100 mbar is a water column of 101.97442889 cm, and times the surface of 0.5 this gives
    // 50.98721444.
    EXPECT_NEAR(TestRun.Probes[1].StartVolume, 50.98721444, 1e-8);
    EXPECT_EQ(testWindowText(WasserPrufungHauptForm, "EditPrüfzeitIST"), QStringLiteral("00:15:00"));
    EXPECT_EQ(testWindowText(WasserPrufungHauptForm, "EditWasserverlustIST"), QStringLiteral("0,51"));
    EXPECT_EQ(testWindowText(WasserPrufungHauptForm, "LabelPrüfergebnis"), QStringLiteral("bestanden!"));
    EXPECT_EQ(testWindowText(WasserPrufungHauptForm, "EditStartdruck"), QStringLiteral("100,0"));
    const ChartData &chart = form->chartModel()->data();
    EXPECT_EQ(chart.curve.size(), 4);
    EXPECT_EQ(chart.marks.size(), 4);
    EXPECT_EQ(chart.limitLine.size(), 3);

    // An end that makes the test too short takes back the verdict.
    pick(form->ComboEndePrufung, 2);
    EXPECT_EQ(form->PanelPrüfergebnis->text(), QStringLiteral("Prüfzeit !"));
    EXPECT_EQ(colourOf(form->PanelPrüfergebnis), QColor(0xFF, 0, 0));
    EXPECT_FALSE(TestRun.Probes[1].TestPassed);
    EXPECT_EQ(testWindowText(WasserPrufungHauptForm, "LabelPrüfergebnis"), QString());
    // The one message is still the one about the missing selection: a test that is too short is
    // told in the panel alone.
    EXPECT_EQ(messages.texts().size(), 1);

    // "Weiter" closes the window; the import stays for the next time it is shown.
    form->ButtonAbbrechen->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ComboEndePrufung->count(), 4);
}

TEST_F(LoggerImportWindowTest, TheEndOfATransferEvaluatesOncePerPickOfTheKind)
{
    showAndList();
    struct Case {
        const char *kind;
        int runs;
        bool settlingListEnabled;
    };
    // GI comes before Luft on purpose of the check: its read disables the settling list, and the
    // next read has to enable it again. All four reads use the same form, so leftover rows would
    // show up as a count above 4.
    for (const Case &c : {Case{"Wasser", 3, true}, Case{"KKA", 3, true}, Case{"GI", 2, false}, Case{"Luft", 0, true}}) {
        SCOPED_TRACE(c.kind);
        BoxLogger.LoggerTestKind = QString::fromLatin1(c.kind);
        const int before = form->evaluationsRun();
        read(0);
        EXPECT_EQ(form->evaluationsRun() - before, c.runs);
        EXPECT_EQ(form->ComboStartBeruhigung->isEnabled(), c.settlingListEnabled);
        EXPECT_EQ(form->ComboStartBeruhigung->count(), 4) << "the second read replaces the first";
    }
    // Each test window keeps the result of its own pass through the loop. The same loss reads 510
    // for GI and 0,51 for KKA, a factor of a thousand.
    EXPECT_EQ(testWindowText(GeneralinspektionForm, "EditWasserverlustIST"), QStringLiteral("510"));
    EXPECT_EQ(testWindowText(KleinklaeranlagenForm, "EditWasserverlustIST"), QStringLiteral("0,51"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The chart redraws its whole curve on every change: a change per row made a log of 10,000 rows
// take a minute in the window, and 50,000 rows many more.
TEST_F(LoggerImportWindowTest, ALongLogReachesTheCurveInBatchesAndWhole)
{
    BoxLogger.LoggerTestKind = QStringLiteral("Luft"); // no evaluation replaces the curve
    BoxSimulator::Log log;
    log.start = QDateTime(QDate(2021, 8, 12), QTime(6, 0, 0));
    log.rows = 3000;
    log.intervalSeconds = 1;
    // Adding a log under a name that exists replaces it, so the list still holds the two files
    // showAndList expects.
    rig->sim.addLog(QStringLiteral("LOG_0001.TXT"), log);
    showAndList();
    // The spy starts after listing, so it counts the changes of the read alone. Fewer than 30 for
    // 3000 rows means more than 100 rows per change on average.
    QSignalSpy changes(form->chartModel(), &ChartModel::changed);
    read(0);
    EXPECT_LT(changes.count(), 30);
    const ChartData &chart = form->chartModel()->data();
    ASSERT_EQ(chart.curve.size(), 3000);
    // The last row is 2999 seconds after 06:00:00, which is 06:49:59. Checking it shows that the
    // final, partly filled batch is drawn too.
    EXPECT_EQ(chart.curve.last().x(), QDateTime(QDate(2021, 8, 12), QTime(6, 49, 59)).toMSecsSinceEpoch());
    EXPECT_NEAR(chart.curve.last().y(), -289.4, 1e-9);
}

TEST_F(LoggerImportWindowTest, AnUnreadableSurfaceIsToldOnceAndTheTransferStillEnds)
{
    BoxLogger.LoggerTestKind = QStringLiteral("KKA");
    // The KKA evaluation takes its surface from this window, so the bad text must be in place
    // before the read.
    KleinklaeranlagenForm->findChild<QLineEdit *>(QStringLiteral("EditPrüfoberfläche"))->setText(QStringLiteral("x"));
    showAndList();
    read(0);
    // A KKA read normally evaluates three times, yet the user may see the message only once.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("'x' ist kein gültiger Gleitkommawert")});
    EXPECT_TRUE(form->ButtonAbbrechen->isEnabled());
    EXPECT_FALSE(BoxLogger.DataPending);
    // The start pressure is filled in before the surface is needed, so it shows how far the
    // evaluation came before it stopped.
    EXPECT_EQ(form->PanelStartdruck->text(), QStringLiteral("100"));
    EXPECT_EQ(form->PanelDruckabfall->text(), QString()) << "nothing after the stop";
}

TEST_F(LoggerImportWindowTest, WithoutTheBoxTheWindowSaysSo)
{
    // The rig exists but is not connected, so showing the window must leave no list request
    // pending that would never be answered.
    form->show();
    EXPECT_EQ(form->Label5->text(), QStringLiteral("Status: Keine Verbindung zur PeloBOX"));
    EXPECT_FALSE(BoxLogger.ListPending);

    form->ButtonRefreshList->click();
    EXPECT_EQ(form->Label5->text(), QStringLiteral("Status: Keine Verbindung zur PeloBOX"));
    ASSERT_TRUE(rig->connect());
    form->ButtonRefreshList->click();
    // Checked before the event loop runs, while the list is still on its way. The green lasts only
    // until the list is complete, then the label turns black again.
    EXPECT_EQ(form->Label5->text(), QStringLiteral("Status: Synchronisiert ... BITTE WARTEN ..."));
    EXPECT_EQ(colourOf(form->Label5), QColor(0, 0x80, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !BoxLogger.ListPending; }, 5000));
    EXPECT_EQ(colourOf(form->Label5), QColor(0, 0, 0));
}

TEST_F(LoggerImportWindowTest, TheOpeningTestWindowGivesItsKindAndAllowedLoss)
{
    QStringList seen;
    // The hook runs in place of the modal dialog and returns its result at once. What it records
    // therefore shows that kind and allowed loss are set before the dialog opens.
    setModalHook([&](QDialog *dialog) {
        seen << dialog->objectName() << BoxLogger.LoggerTestKind << form->PanelDruckabfallSOLL->text();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(form->showForTest(QStringLiteral("GI"), QStringLiteral("800")), int(QDialog::Accepted));
    // The hook refers to locals of this test, so it has to be removed before they go out of scope.
    setModalHook({});
    EXPECT_EQ(seen,
              QStringList({QStringLiteral("LoggerDatenEinlesenForm"), QStringLiteral("GI"), QStringLiteral("800")}));
}

// A point that comes before any row with a readable date stands on the program's today.
TEST_F(LoggerImportWindowTest, APointWithoutARowDateStandsOnTheProgramsToday)
{
    // A date far from those in the logs, so a point placed on a log's date or on the real today
    // would be noticed.
    FakeClock clock(QDateTime(QDate(2031, 5, 6), QTime(9, 0, 0)));
    LoggerImportView &view = *form;
    // The point carries only a time of day, and no row has been read that could supply the date.
    view.addCurvePoint(QTime(10, 0, 0), 100.0);
    // Points are drawn in batches.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->chartModel()->data().curve.isEmpty(); }, 5000));
    const QList<ChartPoint> curve = form->chartModel()->data().curve;
    ASSERT_EQ(curve.size(), 1);
    // The x value is milliseconds since the epoch, so converting it back shows both the date and
    // the time chosen.
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(curve.first().x())), QDateTime(QDate(2031, 5, 6), QTime(10, 0, 0)));
}
