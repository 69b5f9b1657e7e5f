#include "ScriptedMessages.h"
#include "TempHome.h"

#include "app/AppWindows.h"
#include "app/HauptSeite.h"
#include "common/TestRun.h"
#include "data/SettingsFile.h"
#include "instruments/COMWaehlenFORM.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/MessenOderLesenFORM.h"
#include "instruments/PeloBOXForm.h"
#include "instruments/SchnittstelleVentrikFORM.h"
#include "instruments/Sonden_Form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

class DeviceWindowsTest : public TempHomeTest {
protected:
    void SetUp() override { createAppWindows(); }
    void TearDown() override { destroyAppWindows(); }
    // As a member it is built before SetUp runs, so it is already in place when the windows are
    // created.
    ScriptedMessages messages;
};

} // namespace

TEST_F(DeviceWindowsTest, FixedPortsAreStoredAndAnnouncedWhenAnyIsSet)
{
    // The four numbers are list positions, and 0 stands for automatic. Any other position in any
    // list is enough for the message, even when it is only the one for the box.
    const struct {
        const char *what;
        int znr, ktv01, ktv02, pbox;
        bool announced;
    } cases[] = {
        {"all automatic", 0, 0, 0, 0, false},
        {"converter on COM5", 5, 0, 0, 0, true},
        {"only the box, which no device uses", 0, 0, 0, 3, true},
        {"every list", 1, 2, 20, 4, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The windows and messages serve all the cases, so the texts of the case before have to go
        // first.
        messages.clear();
        COMWaehlenFORM->show();
        COMWaehlenFORM->ComboZNR->setCurrentIndex(c.znr);
        COMWaehlenFORM->ComboKTV01->setCurrentIndex(c.ktv01);
        COMWaehlenFORM->ComboKTV02->setCurrentIndex(c.ktv02);
        COMWaehlenFORM->ComboPbox->setCurrentIndex(c.pbox);
        COMWaehlenFORM->ButtonSpeichern->click();
        // The file is opened again after the click, so the values are read as they were saved. The
        // default of -9 is no list position: a key that was not written can't pass for a stored 0.
        const IniFile ini = SettingsFile::open();
        const QString com = QStringLiteral("COM");
        EXPECT_EQ(ini.readInteger(com, QStringLiteral("ZNR"), -9), c.znr);
        EXPECT_EQ(ini.readInteger(com, QStringLiteral("KTV01"), -9), c.ktv01);
        EXPECT_EQ(ini.readInteger(com, QStringLiteral("KTV02"), -9), c.ktv02);
        EXPECT_EQ(ini.readInteger(com, QStringLiteral("Pbox"), -9), c.pbox);
        EXPECT_EQ(messages.texts(),
                  c.announced ? QStringList{QStringLiteral("Feste Ports zugewiesen!")} : QStringList());
        EXPECT_FALSE(COMWaehlenFORM->isVisible());
    }
}

TEST_F(DeviceWindowsTest, LiveOrLoggerAnswerGoesToTheRunAndClosingByTheBorderKeepsIt)
{
    // Starting from true makes the logger button's false a visible change.
    TestRun.LiveMeasurementChosen = true;
    MessenOderLesenFORM->show();
    MessenOderLesenFORM->ButtonLogger->click();
    EXPECT_FALSE(TestRun.LiveMeasurementChosen);
    EXPECT_FALSE(MessenOderLesenFORM->isVisible());
    MessenOderLesenFORM->show();
    // reject is how a dialog closes when it is dismissed without an answer. The logger choice made
    // before must survive it.
    MessenOderLesenFORM->reject();
    EXPECT_FALSE(TestRun.LiveMeasurementChosen);
    MessenOderLesenFORM->show();
    MessenOderLesenFORM->ButtonLive->click();
    EXPECT_TRUE(TestRun.LiveMeasurementChosen);
}

TEST_F(DeviceWindowsTest, F1ShowsTheFloatingDisplayAtTheTopRightEveryTime)
{
    HauptForm->Action1->trigger();
    ASSERT_TRUE(DruckanzeigeForm->isVisible());
    EXPECT_TRUE(DruckanzeigeForm->windowFlags() & Qt::WindowStaysOnTopHint);
    const int screenWidth = DruckanzeigeForm->screen()->geometry().width();
    // The display sits 270 pixels in from the right edge, so on a screen 1920 wide it opens at x =
    // 1650.
    EXPECT_EQ(DruckanzeigeForm->pos(), QPoint(screenWidth - 270, 0));
    DruckanzeigeForm->move(100, 200); // the user drags it away
    // The action is a switch: this trigger hides the display and the next shows it again, which
    // must put it back in the corner instead of where it was dragged.
    HauptForm->Action1->trigger();
    EXPECT_FALSE(DruckanzeigeForm->isVisible());
    HauptForm->Action1->trigger();
    EXPECT_EQ(DruckanzeigeForm->pos(), QPoint(screenWidth - 270, 0));
}

TEST_F(DeviceWindowsTest, ExactlyOneProbeBoxIsCheckedWhateverIsClicked)
{
    // Reads all the boxes in order, so one comparison shows both that the right box is checked and
    // that the others are not.
    const auto checked = [] {
        QList<bool> result;
        for (const QCheckBox *box : HauptForm->CheckSonde)
            result.append(box->isChecked());
        return result;
    };
    EXPECT_EQ(checked(), QList<bool>({true, false, false, false}));
    // A plain check box would go off when clicked again. Here that would leave no probe chosen, so
    // the click must not clear it.
    HauptForm->CheckSonde1->click(); // the one already checked stays checked
    EXPECT_EQ(checked(), QList<bool>({true, false, false, false}));
    HauptForm->CheckSonde3->click();
    EXPECT_EQ(checked(), QList<bool>({false, false, true, false}));
}

TEST_F(DeviceWindowsTest, DeviceWindowsFitASmallScreenAndCutNoFieldOffAtTheSide)
{
    const QRect available = HauptForm->screen()->availableGeometry();
    const struct {
        QDialog *window;
        QPushButton *closer;
    } cases[] = {{Sonden_Form, Sonden_Form->ButtonOK}, {PeloBOXForm, PeloBOXForm->Button1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        c.window->show();
        // Layout and placement are settled through events, so these have to run before any
        // geometry is measured.
        QCoreApplication::processEvents();
        // The height leaves out the window frame, so 30 pixels are kept free for the title bar.
        EXPECT_LE(c.window->height() + 30, available.height()) << "room is left for a title bar";
        EXPECT_TRUE(available.contains(c.window->geometry()));
        EXPECT_TRUE(c.window->rect().contains(c.closer->geometry())) << "the closing button can be reached";
        const auto *area = c.window->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));
        EXPECT_NE(area, nullptr) << "the groups scroll";
        // Both sizes are taken before the loop resizes anything, so the first is the size as
        // shown. A missing scroll area has already been reported by then, and the break only keeps
        // the null pointer from being used.
        for (const QSize size : {c.window->size(), c.window->minimumSize()}) { // as shown, and shrunk by the user
            if (!area)
                break;
            c.window->resize(size);
            QCoreApplication::processEvents();
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
            // The contents must fit the width even at the smallest size, because a hidden scroll
            // bar alone would also be seen if fields were cut off.
            EXPECT_LE(area->widget()->minimumSizeHint().width(), area->viewport()->width());
        }
        c.window->hide();
    }
}

TEST_F(DeviceWindowsTest, ATypedAirCasePortReplacesTheProposedOne)
{
    // The second opening finds the port typed in the first one. If typing added to it, the text
    // would read /dev/ttyUSB0/dev/ttyUSB0.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        SchnittstelleVentrikFORM->show();
        QTest::keyClicks(SchnittstelleVentrikFORM->ComboBox1->lineEdit(), QStringLiteral("/dev/ttyUSB0"));
        EXPECT_EQ(SchnittstelleVentrikFORM->ComboBox1->currentText(), QStringLiteral("/dev/ttyUSB0"));
        SchnittstelleVentrikFORM->hide();
    }
}
