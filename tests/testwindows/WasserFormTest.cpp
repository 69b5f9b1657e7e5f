// The water window's object pages on their own, without devices: what their forward buttons
// check and where a start goes by the instrument found.
#include "AppWindowsFixture.h"
#include "WaterWindowFixture.h"

#include "app/HauptSeite.h"
#include "common/BoxLogger.h"
#include "common/DeviceLink.h"
#include "common/ProbeInfo.h"
#include "instruments/LoggerDatenEinlesenForm.h"
#include "platform/dialogs/ModalOpener.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace WaterWindow;

namespace {

constexpr int EN1610RohrPegel = 0;
constexpr int EN1610Schacht = 2;
constexpr int EN1610RohrDruck = 17;

const QString NoProbe = QStringLiteral("Keine Sonde angeschlossen! Messung kann nicht gestartet werden.");

class WasserFormTest : public AppWindowsTest {
protected:
    void SetUp() override
    {
        AppWindowsTest::SetUp();
        form()->show();
    }
    void TearDown() override
    {
        TRunTestWindow::probeReaderOverride = {};
        AppWindowsTest::TearDown();
    }

    // Master data with `standard`, then object page 1.
    static void toPage1(int standard)
    {
        fillMasterData(standard);
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));
    }
    static void retype(const QString &edit, const QString &keys)
    {
        control<QLineEdit>(edit)->clear();
        type(edit, keys);
    }
    static void fillPipeType1()
    {
        retype(QStringLiteral("EditNennweiteTyp1"), QStringLiteral("150"));
        retype(QStringLiteral("EditLängeTyp1"), QStringLiteral("10"));
        retype(QStringLiteral("EditFallsträngeTyp1"), QStringLiteral("0"));
    }
    // The messages of one click of `button`.
    QStringList clicked(const QString &button)
    {
        messages.clear();
        click(button);
        return messages.texts();
    }
};

} // namespace

TEST_F(WasserFormTest, TheTestNumberTakesTheCharacterSubstitution)
{
    form()->EditPrüfnummer->clear();
    type(QStringLiteral("EditPrüfnummer"), QStringLiteral("A\"1/2\\3"));
    EXPECT_EQ(text(QStringLiteral("EditPrüfnummer")), QStringLiteral("A'1-2-3"));
}

// The checks of page 1 that depend on the test surface, the pipes and the pressure-led standard.
TEST_F(WasserFormTest, PageOneChecksTheSurfaceThePipesAndTheShaftHeightOfThePressureStandard)
{
    const QString weiter = QStringLiteral("ButtonWeiterZurSchacht2OderMessung");
    toPage1(EN1610RohrPegel);
    choose(QStringLiteral("ComboKanalart"), 0);
    choose(QStringLiteral("ComboGrundwasser"), 1);
    choose(QStringLiteral("ComboVorfüllzeit"), 1);
    EXPECT_EQ(clicked(weiter),
              QStringList{QStringLiteral("Die Prüfoberfläche beträgt 0m². Eine logische Messung kann so nicht "
                                         "erfolgen.\r\nErgänzen Sie bitte fehlende Werte.")});
    choose(QStringLiteral("ComboMessungFreispiegelbehälter"), 0); // "Ja"
    retype(QStringLiteral("EditDurchmesserFreispiegelBehälter"), QStringLiteral("1000"));
    EXPECT_EQ(clicked(weiter), QStringList{QStringLiteral("Bitte Rohrmaterial auswählen!")});
    choose(QStringLiteral("ComboMaterialRohre"), 0);
    EXPECT_EQ(clicked(weiter), QStringList{QStringLiteral("Bitte geben Sie Daten zu den Rohren an...")});
    fillPipeType1();
    EXPECT_EQ(clicked(weiter), QStringList{NoProbe});
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));

    // The pressure-led standard needs the dosing device, which also accepts a test surface of 0.
    DeviceLink.QVLTConnected = true;
    choose(QStringLiteral("ComboPrüfnorm"), EN1610RohrDruck);
    choose(QStringLiteral("ComboMessungFreispiegelbehälter"), 1);
    choose(QStringLiteral("ComboMaterialRohre"), 0);
    choose(QStringLiteral("ComboVorfüllzeit"), 1);
    fillPipeType1();
    auto *height = control<QLineEdit>(QStringLiteral("EditSchachthöhe"));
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
    EXPECT_EQ(height->palette().color(QPalette::Base), QApplication::palette(height).color(QPalette::Base));
}

TEST_F(WasserFormTest, FurtherPagesCheckTheirOwnEntriesAndEachProbeIsNoticedWhenItsPageIsLeft)
{
    connectProbes(3);
    ProbeInfo.CalibrationExpired[1] = ProbeInfo.CalibrationExpired[3] = true;
    TRunTestWindow::probeReaderOverride = [] { return nullptr; };
    auto notice = [](int probe) {
        return QStringList{QStringLiteral("Die Werkskalibrierung der Sonde mit der Seriennummer\r\n%1\r\nist fällig")
                               .arg(1000 + probe)};
    };
    toPage1(EN1610Schacht);
    fillShaftPage(1);
    EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSchacht2OderMessung")), notice(1));
    ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt2Sonden"));

    // The dosing device makes no exception for a further page's test surface.
    DeviceLink.QVLTConnected = true;
    const QString weiter2 = QStringLiteral("ButtonWeiterZurSchacht3OderMessung");
    EXPECT_EQ(clicked(weiter2),
              QStringList{QStringLiteral("Die Prüfoberfläche beträgt 0m².\r\nZum Messen wird hier ein Wert benötigt")});
    DeviceLink.QVLTConnected = false;
    struct Case {
        const char *what;
        std::function<void()> change;
        QString message;
    };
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
        fillShaftPage(2);
        c.change();
        EXPECT_EQ(clicked(weiter2), QStringList{c.message});
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt2Sonden"));
    }
    fillShaftPage(2);
    choose(QStringLiteral("ComboKonus2"), -1);
    choose(QStringLiteral("ComboAusgleichringe2"), -1);
    EXPECT_EQ(clicked(weiter2), QStringList()) << "probe 2's calibration is not due";
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt3Sonden"));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("ComboKonus2"))->currentIndex(), 1) << "no choice means Nein";
    EXPECT_EQ(control<QComboBox>(QStringLiteral("ComboAusgleichringe2"))->currentIndex(), 1);

    fillShaftPage(3);
    EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSchacht4OderMessung")), notice(3));
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetMessung2"));
    EXPECT_TRUE(form()->TimerMessen->isActive());
    EXPECT_FALSE(HauptForm->TimerSonde1->isActive());
}

TEST_F(WasserFormTest, TheBoxLoggerIsReadAsAWaterTestWhenChosen)
{
    DeviceLink.BoxConnected = true;
    DeviceLink.ProbeCount = 1;
    toPage1(EN1610Schacht);
    fillShaftPage(1);
    readLoggerWhenAsked();
    EXPECT_EQ(clicked(QStringLiteral("ButtonWeiterZurSchacht2OderMessung")), QStringList());
    EXPECT_EQ(openedDialogs, QStringList({"MessenOderLesenFORM", "LoggerDatenEinlesenForm"}));
    EXPECT_EQ(BoxLogger.LoggerTestKind, QStringLiteral("Wasser"));
    EXPECT_FALSE(text(QStringLiteral("PanelDruckabfallSOLL")).isEmpty());
    EXPECT_EQ(LoggerDatenEinlesenForm->PanelDruckabfallSOLL->text(), text(QStringLiteral("PanelDruckabfallSOLL")));
    EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetEndeDerPrüfung"));
    EXPECT_FALSE(form()->TimerMessen->isActive()) << "no run tick ever happens";
}
