#include "LuftFenster.h"

#include "common/AirRun.h"
#include "common/TextForms.h"
#include "standards/LuftZeit.h"

namespace {

const QString Fuenf = QStringLiteral("05:00");

struct Zeitfall {
    int norm;
    const char *dn;
    const char *laenge;
    const char *pruefzeit;
    const char *beruhigungszeit;
};

} // namespace

class LuftPruefzeit : public LuftFenster {
protected:
    void pruefe(const Zeitfall &fall)
    {
        SCOPED_TRACE(testing::Message() << luftNormen().at(fall.norm).text.toStdString() << " DN " << fall.dn << " L "
                                        << fall.laenge);
        waehleNorm(fall.norm);
        luft.setText(QStringLiteral("EditNennweite"), QString());
        tippe("EditLänge", QString::fromUtf8(fall.laenge));
        tippe("EditNennweite", QString::fromUtf8(fall.dn));
        EXPECT_EQ(pruefzeit(), QString::fromUtf8(fall.pruefzeit));
        EXPECT_EQ(beruhigungszeit(), QString::fromUtf8(fall.beruhigungszeit));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    }
};

TEST_F(LuftPruefzeit, DinEn1610KeepsItsMinimumBelow231AndRoundsAbove)
{
    const Zeitfall faelle[] = {
        {1, "200", "", "05:00", "05:00"},
        {1, "231", "", "05:30", "05:00"},
        {1, "300", "", "07:00", "05:00"},
        {1, "1000", "", "24:00", "05:00"},
        {2, "230", "", "04:00", "05:00"},
        {2, "231", "", "04:00", "05:00"},
        {2, "300", "", "05:30", "05:00"},
        {2, "800", "", "15:00", "05:00"},
        {3, "200", "", "03:00", "05:00"},
        {3, "400", "", "05:00", "05:00"},
        {3, "500", "", "07:00", "05:00"},
        {4, "230", "", "01:30", "05:00"},
        {4, "231", "", "01:30", "05:00"},
        {4, "400", "", "02:30", "05:00"},
        {4, "500", "", "03:00", "05:00"},
        {4, "600", "", "04:00", "05:00"},
        {4, "1000", "", "07:00", "05:00"},
        // Wide pipes reach an hour and beyond: minutes go on counting instead of wrapping to 00.
        {1, "2500", "", "60:00", "05:00"},
        {1, "3000", "", "72:00", "05:00"},
    };
    for (const Zeitfall &fall : faelle)
        pruefe(fall);
}

TEST_F(LuftPruefzeit, Din1986AndDwaGiveTheSameTextToBothTimes)
{
    const Zeitfall faelle[] = {
        {0, "150", "", "01:30", "01:30"},   {0, "300", "", "03:00", "03:00"},  {0, "225", "", "02:15", "02:15"},
        {10, "300", "", "04:30", "04:30"},  {11, "300", "", "03:00", "03:00"}, {8, "300", "", "04:30", "04:30"},
        {9, "300", "", "03:00", "03:00"},   {10, "150", "", "02:15", "02:15"}, {0, "6400", "", "64:00", "64:00"},
        {10, "5000", "", "75:00", "75:00"}, {0, "0123", "", "01:13", "01:13"},
    };
    for (const Zeitfall &fall : faelle)
        pruefe(fall);
}

TEST_F(LuftPruefzeit, Sia190TakesTheTimeToTheNearestHalfMinuteWithQuartersToTheEvenHalf)
{
    const Zeitfall faelle[] = {
        {12, "300", "50", "05:00", "03:00"},
        {13, "300", "50", "02:30", "03:00"},
        {14, "300", "50", "09:30", "03:00"},
        {12, "250", "20", "04:00", "02:30"},
        // 3,248 min is written 3,25: a quarter, which goes down to the even 3:00 ...
        {12, "203", "10", "03:00", "02:01"},
        // ... and 2,75 up to the even 3:00.
        {12, "172", "10", "03:00", "01:43"},
    };
    for (const Zeitfall &fall : faelle)
        pruefe(fall);

    // Without a length nothing is computed.
    waehleNorm(12);
    luft.setText(QStringLiteral("EditPrüfzeitSOLL"), QStringLiteral("01:00"));
    tippe("EditLänge", QString());
    tippe("EditNennweite", QStringLiteral("300"));
    EXPECT_EQ(pruefzeit(), QStringLiteral("01:00"));
}

TEST_F(LuftPruefzeit, JointsNeedAPackerAndShrinkForItsCore)
{
    packer.insert(QStringLiteral("200"), QStringLiteral("150"));
    packer.insert(QStringLiteral("300"), QStringLiteral("280"));
    packer.insert(QStringLiteral("400"), QStringLiteral("300"));
    struct Fall {
        int norm;
        bool kern;
        const char *dn;
        const char *pruefzeit;
    } const faelle[] = {
        {5, true, "200", "00:39"},
        // 2:00 × (1 - (280/300)²) is 0,26 min: raised to the half-minute floor.
        {5, true, "300", "00:30"},
        {6, true, "400", "02:11"},
        {5, false, "200", "01:30"},
        {6, false, "200", "01:30"},
        {6, false, "400", "05:00"},
        {5, true, "250", "kein Packer hinterlegt"},
        {6, false, "250", "kein Packer hinterlegt"},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.norm << " core " << fall.kern << " DN " << fall.dn);
        waehleNorm(fall.norm);
        MuffenpackerWithCore = fall.kern;
        tippe("EditNennweite", QString::fromUtf8(fall.dn));
        EXPECT_EQ(pruefzeit(), QString::fromUtf8(fall.pruefzeit));
        EXPECT_EQ(beruhigungszeit(), Fuenf);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(LuftPruefzeit, ValuesOutsideTheRulesShowAnErrorAndKeepEveryField)
{
    packer.insert(QStringLiteral("0"), QStringLiteral("100"));
    packer.insert(QStringLiteral("500"), QString());
    struct Fall {
        int norm;
        const char *dn;
        const char *laenge;
        const char *meldung;
    } const faelle[] = {
        {1, "0", "", "Gleitkommadivision durch Null."},
        {5, "0", "", "Gleitkommadivision durch Null."},
        {12, "0", "50", "Ungültige Gleitkommaoperation."},
        {12, "300", "0", "Ungültige Gleitkommaoperation."},
        {12, "300", "1.2.3", "'1.2.3' ist kein gültiger Gleitkommawert"},
        {5, "500", "", "'' ist kein gültiger Gleitkommawert"},
        {0, "99999999999999", "", "Gleitkommaüberlauf."},
    };
    MuffenpackerWithCore = true;
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.meldung);
        waehleNorm(fall.norm);
        luft.setText(QStringLiteral("EditLänge"), QString::fromUtf8(fall.laenge));
        luft.setText(QStringLiteral("EditPrüfzeitSOLL"), QStringLiteral("07:00"));
        luft.setText(QStringLiteral("EditBeruhigungszeitSOLL"), QStringLiteral("06:00"));
        messages.clear();
        tippe("EditNennweite", QString::fromUtf8(fall.dn));
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(fall.meldung)});
        EXPECT_EQ(messages.shown().value(0).type, MsgDlgType::Error);
        EXPECT_EQ(pruefzeit(), QStringLiteral("07:00"));
        EXPECT_EQ(beruhigungszeit(), QStringLiteral("06:00"));
    }
}

TEST_F(LuftPruefzeit, TheSpecialTestCopiesTheDialogTimesWithOrWithoutAWidth)
{
    waehleNorm(4);
    tippe("EditNennweite", QStringLiteral("1000"));
    ASSERT_EQ(pruefzeit(), QStringLiteral("07:00"));

    // The window empties the width when page 1 is left; the special test's times must not be
    // the ones of the standard chosen before it.
    dialog.setText(QStringLiteral("EditPrüfzeit"), QStringLiteral("01:04:30"));
    dialog.setText(QStringLiteral("EditBeruhigungszeit"), QStringLiteral("00:10:00"));
    waehleNorm(TLuftPruefnorm::NormSonderpruefung);
    tippe("EditNennweite", QString());
    EXPECT_EQ(pruefzeit(), QStringLiteral("64:30"));
    EXPECT_EQ(beruhigungszeit(), QStringLiteral("10:00"));

    // A cancelled dialog leaves the reset times, which page 2 refuses.
    dialog.setText(QStringLiteral("EditPrüfzeit"), QStringLiteral("00:00:00"));
    tippe("EditNennweite", QStringLiteral("300"));
    EXPECT_EQ(pruefzeit(), QStringLiteral("00:00"));
}

TEST_F(LuftFenster, ChoosingAStandardWritesItsRowButNotTheTimes)
{
    struct Fall {
        int norm;
        const char *druck;
        double testPressure;
        const char *toleranz;
        const char *beruhigung;
        bool muffe;
        bool vakuum;
    } const faelle[] = {
        {0, "100", 100, "15", "-", false, false},      {1, "10", 10, "2,5", "05:00", false, false},
        {2, "50", 50, "10", "05:00", false, false},    {3, "100", 100, "15", "05:00", false, false},
        {4, "200", 200, "15", "05:00", false, false},  {5, "200", 200, "15", "05:00", true, false},
        {6, "100", 100, "15", "05:00", true, false},   {8, "-100", -100, "11", "05:00", false, true},
        {9, "-200", -200, "11", "05:00", false, true}, {10, "100", 100, "15", "05:00", false, false},
        {11, "200", 200, "15", "05:00", false, false}, {12, "200", 200, "15", "05:00", false, false},
        {13, "200", 200, "15", "05:00", false, false}, {14, "200", 200, "15", "05:00", false, false},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.norm);
        // Start from a vacuum shaft test with a computed time, so every reset shows.
        waehleNorm(TLuftPruefnorm::NormDwaLFu);
        luft.setItemIndex(QStringLiteral("Combo_ArtderPruefung"), TLuftPruefnorm::ArtSchacht);
        MuffenpruefungActive = !fall.muffe;
        luft.setText(QStringLiteral("EditPrüfzeitSOLL"), QStringLiteral("12:34"));
        luft.setText(QStringLiteral("EditBeruhigungszeitSOLL"), QStringLiteral("-"));

        const auto achse = waehleNorm(fall.norm);
        EXPECT_EQ(text("EditPrüfdruckSOLL"), QString::fromUtf8(fall.druck));
        EXPECT_EQ(AirRun.TestPressure, fall.testPressure);
        EXPECT_EQ(text("EditToleranzZulässig"), QString::fromUtf8(fall.toleranz));
        EXPECT_EQ(text("PanelDruckabfallSOLL"), QString::fromUtf8(fall.toleranz));
        EXPECT_EQ(beruhigungszeit(), QString::fromUtf8(fall.beruhigung));
        EXPECT_EQ(pruefzeit(), QStringLiteral("12:34"));
        EXPECT_EQ(MuffenpruefungActive, fall.muffe);
        EXPECT_EQ(achse,
                  fall.vakuum ? TLuftPruefnorm::Druckachse::MaximumNull : TLuftPruefnorm::Druckachse::MinimumNull);
        EXPECT_EQ(luft.visible(QStringLiteral("Combo_ArtderPruefung")), fall.vakuum);
        EXPECT_EQ(luft.visible(QStringLiteral("LabelArtderPruefung")), fall.vakuum);
        EXPECT_EQ(luft.itemIndex(QStringLiteral("Combo_ArtderPruefung")),
                  fall.vakuum ? TLuftPruefnorm::ArtSchacht : TLuftPruefnorm::ArtLeitung);
        const QStringList beschriftung = {text("LabelDruckabfall"), text("LabelDruckabfallSOLL"),
                                          text("LabelToleranzZulässig")};
        const QStringList zunahme = {QStringLiteral("Druckzunahme (mbar)"), QStringLiteral("zul. Druckzun. (mbar)"),
                                     QStringLiteral("zulässige Druckzunahme (mbar):")};
        const QStringList abfall = {QStringLiteral("Druckabfall (mbar):"), QStringLiteral("zul. Druckabfall (mbar):"),
                                    QStringLiteral("zulässiger Druckabfall (mbar):")};
        EXPECT_EQ(beschriftung, fall.vakuum ? zunahme : abfall);
    }
    EXPECT_EQ(luftNormTexte().value(11), QStringLiteral("DWA-A-139 LF "));
}

TEST_F(LuftFenster, TheSpecialTestEndsAJointSeriesAndKeepsTheValuesOfItsDialog)
{
    waehleNorm(TLuftPruefnorm::NormMuffeLD);
    ASSERT_TRUE(MuffenpruefungActive);
    luft.setText(QStringLiteral("EditPrüfdruckSOLL"), QStringLiteral("77"));
    AirRun.TestPressure = 77;
    EXPECT_EQ(waehleNorm(TLuftPruefnorm::NormSonderpruefung), TLuftPruefnorm::Druckachse::MinimumNull);
    EXPECT_FALSE(MuffenpruefungActive);
    EXPECT_EQ(text("EditPrüfdruckSOLL"), QStringLiteral("77"));
    EXPECT_EQ(AirRun.TestPressure, 77);
    EXPECT_EQ(text("LabelDruckabfall"), QStringLiteral("Druckabfall (mbar):"));
}

TEST_F(LuftFenster, TheSiaFactorStaysUntilTheNextSiaStandard)
{
    waehleNorm(14);
    EXPECT_EQ(AirRun.SIATimeFactor, 128);
    waehleNorm(3);
    EXPECT_EQ(AirRun.SIATimeFactor, 128);
    waehleNorm(13);
    EXPECT_EQ(AirRun.SIATimeFactor, 32);
}

TEST_F(LuftFenster, TheShaftVariantTakesItsTimesFromTheDialogAndThePipeVariantEmptiesTheWidth)
{
    waehleNorm(TLuftPruefnorm::NormDwaLEu);
    luft.setItemIndex(QStringLiteral("Combo_ArtderPruefung"), TLuftPruefnorm::ArtSchacht);
    EXPECT_TRUE(TLuftPruefnorm::schachtDialogOeffnen(luft, true, false));
    EXPECT_FALSE(TLuftPruefnorm::schachtDialogOeffnen(luft, false, false));
    EXPECT_FALSE(TLuftPruefnorm::schachtDialogOeffnen(luft, true, true));

    dialog.setText(QStringLiteral("EditPrüfzeit"), QStringLiteral("00:20:00"));
    dialog.setText(QStringLiteral("EditBeruhigungszeit"), QStringLiteral("00:03:00"));
    norm.Combo_ArtderPruefungChange(luft, dialog);
    EXPECT_EQ(text("Label15"), QStringLiteral("SCHACHT"));
    EXPECT_EQ(text("LabelLänge"), QStringLiteral("Höhe (m):"));
    EXPECT_EQ(text("EditNennweite"), QStringLiteral("1000"));
    EXPECT_EQ(pruefzeit(), QStringLiteral("20:00"));
    EXPECT_EQ(beruhigungszeit(), QStringLiteral("03:00"));
    // The width does not count in the shaft variant.
    tippe("EditNennweite", QStringLiteral("300"));
    EXPECT_EQ(pruefzeit(), QStringLiteral("20:00"));

    luft.setItemIndex(QStringLiteral("Combo_ArtderPruefung"), TLuftPruefnorm::ArtLeitung);
    EXPECT_FALSE(TLuftPruefnorm::schachtDialogOeffnen(luft, true, false));
    norm.Combo_ArtderPruefungChange(luft, dialog);
    EXPECT_EQ(text("Label15"), QStringLiteral("LEITUNGEN / ROHRE"));
    EXPECT_EQ(text("LabelLänge"), QStringLiteral("Länge (m):"));
    EXPECT_EQ(text("EditNennweite"), QString());
    tippe("EditNennweite", QStringLiteral("300"));
    EXPECT_EQ(pruefzeit(), QStringLiteral("04:30"));
}

TEST(LuftZeit, RoundTestTimeGoesToHalfOrWholeMinutes)
{
    struct Fall {
        qint64 vorher;
        qint64 nachher;
    } const faelle[] = {
        {5 * 60 + 45, 6 * 60}, {5 * 60 + 44, 5 * 60 + 30}, {5 * 60 + 31, 5 * 60 + 30}, {5 * 60 + 30, 5 * 60 + 30},
        {5 * 60 + 29, 5 * 60}, {0 * 60 + 44, 30},          {0 * 60 + 59, 60},          {6 * 60 + 29, 6 * 60},
        {6 * 60 + 30, 7 * 60}, {59 * 60 + 30, 60 * 60},    {64 * 60 + 10, 64 * 60},    {0, 0},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.vorher);
        EXPECT_EQ(LuftZeit::gerundet(fall.vorher), fall.nachher);
        // On a day fraction the milliseconds pass through.
        const double tag = (static_cast<double>(fall.vorher) + 0.25) / 86400.0;
        EXPECT_NEAR(LuftZeit::RoundTestTime(tag) * 86400.0, static_cast<double>(fall.nachher) + 0.25, 1e-6);
    }
}

// A computed time in minutes is written with two decimals and at most five significant digits,
// rounded once: as a reading of the same value is written.
TEST(LuftZeit, ComputedMinutesAreRoundedOnceAsTheirTextIsWritten)
{
    const struct {
        double minuten;
        qint64 hundertstel;
        qint64 sekunden;
    } faelle[] = {
        {1.014995, 101, 60}, // not 1,0150 first and then 1,02
        {10.144951, 1014, 60 * 10 + 8},
        {0.665, 67, 40},
        {98.7549, 9875, 98 * 60 + 45},
        {1234.567, 123460, 1234 * 60 + 36},
        {12345.67, 1234600, 12346 * 60},
        {0.0, 0, 0},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.minuten);
        EXPECT_EQ(LuftZeit::minutenHundertstel(fall.minuten), fall.hundertstel);
        EXPECT_EQ(TextForms::hundredths(TextForms::numberOr(TextForms::formatReading(fall.minuten), -1.0)),
                  fall.hundertstel)
            << "the number of the written text";
        EXPECT_EQ(LuftZeit::minutenAlsSekunden(fall.minuten), fall.sekunden);
    }
}

TEST(LuftZeit, MinutesAndSecondsBeyondAnHourReadBackAsTheyWereWritten)
{
    for (const qint64 sekunden : {0LL, 59LL, 90LL, 3599LL, 3600LL, 3840LL, 6000LL, 360000LL}) {
        SCOPED_TRACE(sekunden);
        EXPECT_EQ(LuftZeit::sekunden(LuftZeit::text(sekunden)), sekunden);
    }
    EXPECT_EQ(LuftZeit::text(3840), QStringLiteral("64:00"));
    EXPECT_EQ(LuftZeit::text(6000), QStringLiteral("100:00"));
    for (const char *kein : {"", "kein Packer hinterlegt", "05:60", "5", "-1:00", "01:02:03", "1,5:00"})
        EXPECT_FALSE(LuftZeit::sekunden(QString::fromUtf8(kein)).has_value()) << kein;
}
