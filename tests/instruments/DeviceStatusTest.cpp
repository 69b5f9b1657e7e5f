// What the device link tells the windows through the device status model, seen on the windows.
#include "TempHome.h"

#include "app/AppWindows.h"
#include "app/HauptSeite.h"
#include "instruments/DeviceStatusModel.h"
#include "instruments/StatusLabels.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserDruckVorfuellungFORM.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace {

// The status colours are looked for in the label's palette, under the role that draws its text.
QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// The windows are globals such as HauptForm and KleinklaeranlagenForm. They exist only between
// SetUp and TearDown, so no test may hold on to one of their widgets.
class DeviceStatusTest : public TempHomeTest {
protected:
    void SetUp() override { createAppWindows(); }
    void TearDown() override { destroyAppWindows(); }
};

} // namespace

TEST_F(DeviceStatusTest, ALabelShowsItsOwnStatusFromTheMomentItIsMadeAndKeepsItsColourOnKept)
{
    DeviceStatusModel &model = deviceStatus();
    model.setStatus(StatusLabel::KKAWindow, QStringLiteral("SN# 42"), StatusColour::Red);
    // This label is made after the status was set, so it can get its text and colour only from
    // showDeviceStatus, not from a change that follows.
    auto late = std::make_unique<QLabel>();
    showDeviceStatus(late.get(), StatusLabel::KKAWindow);
    EXPECT_EQ(late->text(), QStringLiteral("SN# 42"));
    EXPECT_EQ(textColour(late.get()), QColor(0xFF, 0, 0));

    // Kept replaces the text and leaves the colour, so the label stays red and statusIsRed still
    // answers true for a text that says connected.
    model.setStatus(StatusLabel::KKAWindow, QStringLiteral("verbunden "), StatusColour::Kept);
    // A status for another label must not reach this one.
    model.setStatus(StatusLabel::GIWindow, QStringLiteral("anderes Fenster"), StatusColour::Green);
    EXPECT_EQ(late->text(), QStringLiteral("verbunden "));
    EXPECT_EQ(textColour(late.get()), QColor(0xFF, 0, 0));
    EXPECT_EQ(KleinklaeranlagenForm->Label4->text(), QStringLiteral("verbunden "));
    EXPECT_TRUE(model.statusIsRed(StatusLabel::KKAWindow));

    // A label that is gone is no longer written.
    late.reset();
    // The model must have dropped the destroyed label, or this call would write to freed memory.
    // The window's own label still follows and turns green.
    model.setStatus(StatusLabel::KKAWindow, QStringLiteral("weiter"), StatusColour::Green);
    EXPECT_EQ(textColour(KleinklaeranlagenForm->Label4), QColor(0, 0x80, 0));
}

TEST_F(DeviceStatusTest, TheWindowsFollowTheDosingDeviceTheProbeBoxesAndThePollingSwitch)
{
    DeviceStatusModel &model = deviceStatus();
    EXPECT_EQ(HauptForm->LabelStatusLuftSonde->text(), QStringLiteral("suche ..."));
    EXPECT_EQ(WasserPrufungHauptForm->Label4->text(), QStringLiteral("nicht verbunden"));

    model.setDosingButtonsVisible(true);
    // The windows are not shown here, so isVisibleTo is asked instead of isVisible. The buttons
    // are found by object name, which both windows therefore have to share.
    for (QWidget *window : {static_cast<QWidget *>(HauptForm), static_cast<QWidget *>(WasserPrufungHauptForm)})
        for (const char *name : {"ButtonQVLTFuellen", "ButtonQVLTReset"})
            EXPECT_TRUE(window->findChild<QPushButton *>(QString::fromLatin1(name))->isVisibleTo(window)) << name;
    model.setPrefillPressure(QStringLiteral("12,5 mbar"));
    EXPECT_EQ(WasserDruckVorfuellungFORM->LabelISTDruck->text(), QStringLiteral("12,5 mbar"));

    model.setProbeBoxVisible(3, true);
    EXPECT_TRUE(HauptForm->CheckSonde3->isVisibleTo(HauptForm));
    // Choosing probe 3 also has to clear probe 1, and the model reads both states back from the
    // boxes.
    HauptForm->SondenAuswählen(HauptForm->CheckSonde3);
    EXPECT_FALSE(model.probeBoxChecked(1));
    EXPECT_TRUE(model.probeBoxChecked(3));

    // The interval is set while polling is off and must be in force when the timer starts.
    model.setPollingInterval(250);
    model.switchPolling(true);
    EXPECT_TRUE(HauptForm->TimerSonde1->isActive());
    EXPECT_EQ(HauptForm->TimerSonde1->interval(), 250);
    model.switchPolling(false);
    EXPECT_FALSE(HauptForm->TimerSonde1->isActive());

    model.setHeading(QStringLiteral("Messwert Sonde 3"));
    model.setMainDisplay(QStringLiteral("100,0 mbar"));
    EXPECT_EQ(HauptForm->Label8->text(), QStringLiteral("Messwert Sonde 3"));
    EXPECT_EQ(HauptForm->LabelMbarAnzeige->text(), QStringLiteral("100,0 mbar"));
}
