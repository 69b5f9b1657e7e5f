#include "testwindows/GlaettungForm.h"
#include "testwindows/PopUpGIForm.h"
#include "testwindows/RunSounds.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

TEST(GlaettungForm, TheLevelStaysInTheSliderAcrossShowsAndLandsOnWholeSteps)
{
    TGlaettungForm dialog;
    EXPECT_EQ(dialog.level(), 0) << "unsmoothed until the technician moves it";
    // A click at the right end of the track moves the thumb there, not one page step.
    dialog.resize(635, 379);
    dialog.show();
    QSlider *slider = dialog.SliderMesswert;
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, slider->height() / 2));
    EXPECT_EQ(dialog.level(), 4);
    dialog.Button1->click();
    EXPECT_FALSE(dialog.isVisible());
    // The next test starts with the level chosen for the last.
    dialog.show();
    EXPECT_EQ(dialog.level(), 4);
    dialog.close(); // closing another way counts alike
    EXPECT_EQ(dialog.level(), 4);
}

TEST(PopUpGIForm, ShowsTheRefillTextOnTopWithoutWaitingAndOkCloses)
{
    TPopUpGIForm prompt;
    EXPECT_TRUE(prompt.windowFlags() & Qt::WindowStaysOnTopHint);
    playRunSound(QStringLiteral("Windows Exclamation.wav"));
    prompt.prompt(QStringLiteral("Bitte geben Sie nun 250 ml Wasser hinzu!"));
    EXPECT_TRUE(prompt.isVisible()) << "shown without waiting";
    EXPECT_EQ(prompt.Label1->text(), QStringLiteral("Bitte geben Sie nun 250 ml Wasser hinzu!"));
    prompt.Button1->click();
    EXPECT_FALSE(prompt.isVisible());
    // OK after the sound has ended only closes.
    prompt.prompt(QStringLiteral("x"));
    prompt.Button1->click();
    EXPECT_FALSE(prompt.isVisible());
}
