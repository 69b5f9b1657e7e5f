// The programming of the box's logger: the command sequence with its pauses, and the box
// settings window against the simulated box.
#include "BoxTestRig.h"
#include "FakeClock.h"

#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "data/SettingsFile.h"
#include "instruments/LoggerProgramming.h"
#include "instruments/PeloBOXForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <numeric>

namespace {

// Runs a sequence with its pauses recorded instead of waited.
struct RecordedRun {
    // Holds only the blocks that were accepted; a refused one is not recorded.
    QList<QByteArray> sent;
    QList<int> waits;
    QList<int> progress;
    // Stays empty until onFinished is called, so comparing it with true or false also proves that
    // the sequence reported its end.
    std::optional<bool> ok;
    // Compared with the number of blocks already sent: 2 lets two through and refuses the third,
    // and -1 never matches.
    int failAt = -1; // the send with this index fails

    void run(const LoggerProgram &program)
    {
        // Declared before the programming object, whose scheduler refers to it, so it outlives
        // that object.
        QList<std::function<void()>> pending;
        LoggerProgramming programming(
            [this](const QByteArray &block) {
                if (sent.size() == failAt)
                    return false;
                sent.append(block);
                return true;
            },
            [&](int ms, std::function<void()> then) {
                waits.append(ms);
                pending.append(std::move(then));
            });
        // Both callbacks are set before start, so nothing reported during the first step is lost.
        programming.onProgress = [this](int percent) { progress.append(percent); };
        programming.onFinished = [this](bool success, const QByteArray &) { ok = success; };
        // The scheduler only queues, so start returns after its first step and the loop then runs
        // the rest. A step may queue the next one while it runs, which is why each is taken off
        // the list before it is called.
        programming.start(program);
        while (!pending.isEmpty())
            pending.takeFirst()();
    }
    // Gives only the sum, so tests fix the total pause and not how it is divided among the steps.
    int waited() const { return std::accumulate(waits.begin(), waits.end(), 0); }
};

// Leaves the logger switch and the SMS fields at their defaults. The plain run therefore expects
// STLoggerOFF and no SMS commands, and the SMS test sets those fields itself.
LoggerProgram augustProgram()
{
    LoggerProgram p;
    p.startDate = QDate(2021, 8, 12);
    p.startTime = QTime(14, 30, 0);
    p.endDate = QDate(2021, 8, 13);
    p.endTime = QTime(8, 0, 0);
    p.interval = QStringLiteral("10");
    p.fileName = LoggerProgramming::logFileName(p.startDate, p.startTime);
    return p;
}

} // namespace

TEST(LoggerProgramming, FileNameAndBoxDate)
{
    TempHome home;
    // Seconds are cut off, not rounded: 14:30:59 still gives 14_30.
    EXPECT_EQ(LoggerProgramming::logFileName(QDate(2021, 8, 12), QTime(14, 30, 59)),
              QStringLiteral("12_08_2021-14_30.log"));
    // The box expects English month names and a day of two digits, so all twelve months are
    // checked against a fixed list.
    const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(LoggerProgramming::boxDate(QDate(2021, m, 5)), months.at(m - 1) + QStringLiteral(" 05 2021"));
    }
}

TEST(LoggerProgramming, SendsTheCommandsWithTheirPauses)
{
    TempHome home;
    // The UZ time and the DT date come from this clock, while the start and end come from the
    // program. The different dates keep the two sources apart.
    FakeClock clock(QDateTime(QDate(2021, 3, 5), QTime(9, 15, 7)));
    RecordedRun run;
    run.run(augustProgram());
    EXPECT_EQ(run.sent, (QList<QByteArray>{
                            "|LoggerPrg|STLoggerOFF|UZ09:15:07|",
                            "|LoggerPrg|SD12.08.2021|SU14:30:00|",
                            "|LoggerPrg|EU08:00:00|ED13.08.2021|",
                            "|LoggerPrg|IV10|DN12_08_2021-14_30.log|",
                            "|LoggerPrg|DTMar 05 2021|",
                            "|LoggerPrg|UE|",
                        }));
    EXPECT_EQ(run.waited(), 7500);
    // Progress jumps from 40 to 70 because 50 and 60 belong to the two SMS commands, which this
    // program does not send.
    EXPECT_EQ(run.progress, (QList<int>{10, 20, 30, 40, 70, 100}));
    EXPECT_EQ(run.ok, true);
    // A completed run hands over the state: the logger counts as active and the device as no
    // longer connected.
    EXPECT_TRUE(DeviceLink.BoxLoggerActive);
    EXPECT_FALSE(DeviceLink.DeviceConnected);
}

TEST(LoggerProgramming, SmsCommandsFollowTheChosenSendingTimes)
{
    TempHome home;
    FakeClock clock(QDateTime(QDate(2021, 1, 20), QTime(10, 0, 0)));
    // Indexed by smsTimes: 0 sends SS, 1 sends SE and 2 sends both, each followed by the phone
    // number.
    const char *const heads[] = {"|LoggerPrg|SS|SR", "|LoggerPrg|SE|SR", "|LoggerPrg|SS|SE|SR"};
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        LoggerProgram p = augustProgram();
        p.loggerOn = true;
        p.sms = true;
        p.smsTimes = item;
        p.phoneNumber = QStringLiteral("01701234567");
        p.smsText = QStringLiteral("Pruefung gestartet");
        RecordedRun run;
        run.run(p);
        // Stops here on a wrong count, since the checks below index up to 7. The two SMS commands
        // stand between the DT command and the closing UE.
        ASSERT_EQ(run.sent.size(), 8);
        EXPECT_TRUE(run.sent[0].startsWith("|LoggerPrg|STLoggerON|UZ"));
        EXPECT_EQ(run.sent[4], QByteArray("|LoggerPrg|DTJan 20 2021|"));
        EXPECT_EQ(run.sent[5], QByteArray(heads[item]) + "01701234567|");
        EXPECT_EQ(run.sent[6], QByteArray("|LoggerPrg|SXPruefung gestartet|"));
        EXPECT_EQ(run.sent[7], QByteArray("|LoggerPrg|UE|"));
        // The two extra commands add 5000 ms to the 7500 of the plain sequence.
        EXPECT_EQ(run.waited(), 12500);
        EXPECT_EQ(run.progress, (QList<int>{10, 20, 30, 40, 50, 60, 70, 100}));
    }
}

TEST(LoggerProgramming, AFailedSendEndsTheSequenceThereAndChangesNoState)
{
    TempHome home;
    // Set to the opposite of what a completed run leaves, so the check below can tell an untouched
    // flag from a cleared one.
    DeviceLink.DeviceConnected = true;
    RecordedRun run;
    run.failAt = 2;
    run.run(augustProgram());
    EXPECT_EQ(run.sent.size(), 2);
    EXPECT_EQ(run.ok, false);
    // Progress is reported only for accepted blocks, so the refused third one adds no 30.
    EXPECT_EQ(run.progress, (QList<int>{10, 20}));
    EXPECT_TRUE(DeviceLink.DeviceConnected);
    EXPECT_FALSE(DeviceLink.BoxLoggerActive);
}

class PeloBOXFormTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // Set before the form is built, so the form and the tests work with settings in the
        // temporary home.
        AppSettings.SettingsFolder = home.path() + QLatin1Char('/');
        rig = std::make_unique<BoxRig>(home.file(QStringLiteral("PeloDPMesswerte.db")));
        ASSERT_TRUE(rig->connect());
        form = std::make_unique<TPeloBOXForm>();
        form->setLink(&rig->link);
        // Drops the length of each pause but still goes through the event loop. A transfer thus
        // takes no seconds of waiting, yet remains unfinished when the click returns.
        form->setScheduler([](int, std::function<void()> then) { QTimer::singleShot(0, std::move(then)); });
    }

    // A member, so the fake time already applies when SetUp builds the form and its date fields
    // take their defaults.
    FakeClock clock{QDateTime(QDate(2021, 3, 5), QTime(9, 15, 7))};
    ScriptedMessages messages;
    std::unique_ptr<BoxRig> rig;
    // Declared after the rig and so destroyed before it, because the form holds a pointer to the
    // rig's link.
    std::unique_ptr<TPeloBOXForm> form;
};

TEST_F(PeloBOXFormTest, ProgramsTheBoxAndLetsItRecordOnItsOwn)
{
    form->show();
    EXPECT_EQ(form->DateTimePicker3->date(), QDate(2021, 3, 5));
    EXPECT_FALSE(form->DateTimePicker1->isEnabled());
    form->ToggleSwitch3->click();
    EXPECT_TRUE(form->DateTimePicker1->isEnabled());
    EXPECT_EQ(form->ToggleSwitch3->text(), QStringLiteral("Ja"));
    form->DateTimePicker1->setTime(QTime(14, 30, 0));
    form->DateTimePicker3->setDate(QDate(2021, 8, 12));
    // Enabled by hand, because Qt ignores click on a disabled button.
    form->Button2->setEnabled(true);
    form->Button2->click();
    EXPECT_EQ(form->LabeledEdit8->text(), QStringLiteral("12_08_2021-14_30.log"));
    // Still true here because the remaining steps wait for the event loop, which first runs in the
    // wait below.
    EXPECT_TRUE(form->transferRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig->sim.commands().size() == 6; }, 5000));
    // The start comes from the two fields changed above. The end fields were left alone and so
    // carry the fake clock's date and time.
    EXPECT_EQ(rig->sim.commands(), (QStringList{
                                       "|LoggerPrg|STLoggerON|UZ09:15:07|",
                                       "|LoggerPrg|SD12.08.2021|SU14:30:00|",
                                       "|LoggerPrg|EU09:15:07|ED05.03.2021|",
                                       "|LoggerPrg|IV10|DN12_08_2021-14_30.log|",
                                       "|LoggerPrg|DTMar 05 2021|",
                                       "|LoggerPrg|UE|",
                                   }));
    EXPECT_TRUE(DeviceLink.BoxLoggerActive);
    EXPECT_FALSE(form->JvProgressDialog1->isVisible());

    // After a transfer this button also drops the link, leaving the box to record without the
    // program.
    form->Button1->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(rig->link.isConnected());
    // The simulator learns of the closed connection only through the event loop, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig->sim.hasClient(); }, 5000));
}

TEST_F(PeloBOXFormTest, WithoutATransferFertigOnlyCloses)
{
    form->show();
    form->Button1->click();
    EXPECT_FALSE(form->isVisible());
    // The counterpart to the test above: closing alone must not cut a link that other windows may
    // still use.
    EXPECT_TRUE(rig->link.isConnected());
}

TEST_F(PeloBOXFormTest, TheServiceCodeUnlocksTheProviderFields)
{
    EXPECT_EQ(form->LabeledEdit14->echoMode(), QLineEdit::Password);
    form->LabeledEdit14->setText(QStringLiteral("1234"));
    form->Button3->click();
    EXPECT_EQ(messages.texts(), QStringList{"Entschuldigung, falsches Passwort !"});
    EXPECT_FALSE(form->LabeledEdit9->isEnabled());
    form->LabeledEdit14->setText(TPeloBOXForm::DefaultServiceCode);
    form->Button3->click();
    EXPECT_TRUE(form->LabeledEdit9->isEnabled());
    EXPECT_TRUE(form->LabeledEdit13->isEnabled());

    // The code is a setting.
    IniFile ini = SettingsFile::open();
    // Written while the form is already open. The default code is then refused, which shows that
    // the code is looked up at each click and not kept from the form's creation.
    ASSERT_TRUE(ini.writeString(QStringLiteral("System"), TPeloBOXForm::ServiceCodeKey, QStringLiteral("4711")));
    // Clears the message from the first wrong code, so the count of 1 can only come from the last
    // click.
    messages.clear();
    form->LabeledEdit14->setText(TPeloBOXForm::DefaultServiceCode);
    form->Button3->click();
    EXPECT_EQ(messages.texts().size(), 1);
}

TEST_F(PeloBOXFormTest, TheSwitchesEnableTheirGroupsAndTheSmsTextIsLimited)
{
    EXPECT_FALSE(form->LabeledEdit3->isEnabled());
    form->ToggleSwitch1->click();
    EXPECT_TRUE(form->LabeledEdit3->isEnabled());
    EXPECT_TRUE(form->Memo1->isEnabled());
    // 100 characters go in and 80 remain, so the limit also holds for text set from code and not
    // just for typing.
    form->Memo1->setPlainText(QString(100, QLatin1Char('x')));
    EXPECT_EQ(form->Memo1->toPlainText().size(), 80);
    EXPECT_FALSE(form->LabeledEdit7->isEnabled());
    form->ToggleSwitch2->click();
    EXPECT_TRUE(form->LabeledEdit7->isEnabled());
    // The second click switches the group off again, and the checks below run in that state.
    form->ToggleSwitch2->click();
    EXPECT_FALSE(form->ComboBox2->isEnabled());
    EXPECT_EQ(form->ComboBox2->currentIndex(), 1);
    EXPECT_FALSE(form->LabeledEdit8->isEnabled());
    EXPECT_FALSE(form->Button5->isEnabled());
}
