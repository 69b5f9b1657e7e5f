/*
 * Checks how the entries of the free-input dialog are taken over into the water test window and
 * into the globals AllowedLossRate, Shafts and TestRun. A helper fills a dialog state from five
 * strings, which is then handed to FreieEingabeUebernehmen together with the window's state. One
 * test follows accepted entries through to the displayed texts and stored numbers. The other
 * expects exactly one message per bad dialog and no change at all, because the entries have to be
 * taken over together or not at all.
 */
#include "ScriptedMessages.h"

#include "common/Dimensioning.h"
#include "common/TestRun.h"
#include "standards/WasserFormular.h"
#include "standards/WasserSonderpruefung.h"

#include <gtest/gtest.h>

namespace {

// All five parameters are plain strings, so swapped arguments still compile. Their order is area,
// rate, test time, settling time, measuring surface, which is also the order in which missing
// entries are reported.
FormState eingabe(const char *flaeche, const char *rate, const char *pruefzeit, const char *beruhigung,
                  const char *oberflaeche)
{
    FormState dialog = freieEingabeAnfangszustand();
    dialog.setText(QStringLiteral("EditBenetzteFläche"), QString::fromUtf8(flaeche));
    dialog.setText(QStringLiteral("EditZulWasserverlust"), QString::fromUtf8(rate));
    dialog.setText(QStringLiteral("EditPrüfzeit"), QString::fromUtf8(pruefzeit));
    dialog.setText(QStringLiteral("EditBeruhigungszeit"), QString::fromUtf8(beruhigung));
    dialog.setText(QStringLiteral("EditMessoberfläche"), QString::fromUtf8(oberflaeche));
    return dialog;
}

} // namespace

TEST(WasserSonderpruefung, TakesTheEntriesOverAsTyped)
{
    // Has to exist before the call: it is not passed in, yet it is where the messages of the call
    // are read from.
    ScriptedMessages messages;
    FormState wasser = wasserFensterAnfangszustand();
    ASSERT_TRUE(
        WasserSonderpruefung::FreieEingabeUebernehmen(eingabe("12,5", "0,4", "00:45:00", "00:10:00", "1,234"), wasser));
    EXPECT_TRUE(messages.texts().isEmpty());
    // The loss is area times rate, 12,5 · 0,4 = 5, shown with two decimals, while the rate behind
    // the slash keeps the typed text.
    EXPECT_EQ(wasser.text(QStringLiteral("EditZulässigerWasserVerlust")), QStringLiteral("5,00 / 0,4"));
    EXPECT_EQ(wasser.text(QStringLiteral("PanelDruckabfallSOLL")), QStringLiteral("5,00"));
    // The probe holds a tenth of the displayed loss: 5,00 becomes 0.5, and 12,34 further down
    // becomes 1.234.
    EXPECT_EQ(TestRun.Probes[1].AllowedLoss, 0.5);
    EXPECT_DOUBLE_EQ(AllowedLossRate, 0.4);
    EXPECT_EQ(wasser.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("1,234"));
    // The area appears as typed, "12,5", and is not padded to three decimals.
    EXPECT_EQ(wasser.text(QStringLiteral("EditGesamtfläche")), QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(Shafts[1].TestSurfaceArea, 1.234);
    // 45 minutes are 2700 seconds, stored as a fraction of a day.
    EXPECT_DOUBLE_EQ(TestRun.PlannedTestTime, 2700.0 / 86400.0);
    for (const char *panel : {"PanelPrüfzeit", "PanelPrüfzeit2"})
        EXPECT_EQ(wasser.text(QString::fromUtf8(panel)), QStringLiteral("00:45:00"));
    for (const char *panel : {"PanelBeruhigungszeit", "PanelBeruhigungszeit2"})
        EXPECT_EQ(wasser.text(QString::fromUtf8(panel)), QStringLiteral("00:10:00"));

    // The design rate "0,40" is shown as typed.
    ASSERT_TRUE(
        WasserSonderpruefung::FreieEingabeUebernehmen(eingabe("30,85", "0,40", "00:30:00", "00:05:00", "2"), wasser));
    EXPECT_EQ(wasser.text(QStringLiteral("EditZulässigerWasserVerlust")), QStringLiteral("12,34 / 0,40"));
    EXPECT_EQ(TestRun.Probes[1].AllowedLoss, 1.234);
}

// Only the first problem is reported: the first row lacks everything, yet yields just the message
// about the area. A time of 00:00:00 counts as missing.
TEST(WasserSonderpruefung, RefusesMissingEntriesInOrderAndTakesNothingOver)
{
    struct Fall {
        FormState dialog;
        const char *meldung;
        // Missing entries use Custom, while unreadable or out-of-range numbers use Error; the loop
        // derives the expected plain flag from this.
        MsgDlgType typ;
    };
    const Fall faelle[] = {
        {eingabe("", "", "00:00:00", "00:00:00", ""), "Bitte geben Sie die benetzte Fläche an!", MsgDlgType::Custom},
        {eingabe("12,5", "", "00:30:00", "00:05:00", "1"), "Bitte geben Sie einen zulässigen Wasserverlust an!",
         MsgDlgType::Custom},
        {eingabe("12,5", "0,4", "00:00:00", "00:05:00", "1"),
         "Bitte geben Sie eine Prüfzeit und/oder Beruhigungszeitan!", MsgDlgType::Custom},
        {eingabe("12,5", "0,4", "00:30:00", "00:00:00", "1"),
         "Bitte geben Sie eine Prüfzeit und/oder Beruhigungszeitan!", MsgDlgType::Custom},
        {eingabe("12,5", "0,4", "00:30:00", "00:05:00", ""), "Bitte geben Sie den Messoberfläche an !",
         MsgDlgType::Custom},
        // An entry that is no number: nothing is taken over, not even the entries before it.
        {eingabe("12,5", "0,4", "00:30:00", "00:05:00", "1.2"), "'1.2' ist kein gültiger Gleitkommawert",
         MsgDlgType::Error},
        {eingabe("zwölf", "0,4", "00:30:00", "00:05:00", "1"), "'zwölf' ist kein gültiger Gleitkommawert",
         MsgDlgType::Error},
        // Only numbers as the record stores them and the protocol prints them, within a field's
        // bound: the record of a special test holds them as they were typed.
        {eingabe("1e200", "1e200", "00:30:00", "00:05:00", "1"), "'1e200' ist kein gültiger Gleitkommawert",
         MsgDlgType::Error},
        {eingabe("12,5", "+0,4", "00:30:00", "00:05:00", "1"), "'+0,4' ist kein gültiger Gleitkommawert",
         MsgDlgType::Error},
        {eingabe("1000001", "0,4", "00:30:00", "00:05:00", "1"), "'1000001' liegt nicht im Bereich von 0 bis 1000000",
         MsgDlgType::Error},
        {eingabe("12,5", "0,4", "00:30:00", "00:05:00", "-1"), "'-1' liegt nicht im Bereich von 0 bis 1000000",
         MsgDlgType::Error},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.meldung);
        // A new collector for each row, so the single expected message cannot be mixed with those
        // of earlier rows.
        ScriptedMessages messages;
        FormState wasser = wasserFensterAnfangszustand();
        wasser.setText(QStringLiteral("EditPrüfoberfläche"), QStringLiteral("0,785"));
        // These starting values differ from what the dialogs would produce. An entry of 12,5 and
        // 0,4 would give a rate of 0.4 and a probe loss of 0.5, so even a partial takeover is
        // visible.
        AllowedLossRate = 0.2;
        TestRun.PlannedTestTime = 0.25;
        TestRun.Probes[1].AllowedLoss = 0.3;
        // Discards the change recorded by the setText above; otherwise the check after the call
        // would find the test's own edit.
        wasser.takeChanged();
        EXPECT_FALSE(WasserSonderpruefung::FreieEingabeUebernehmen(fall.dialog, wasser));
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(fall.meldung)});
        EXPECT_EQ(messages.shown().value(0).plain, fall.typ == MsgDlgType::Custom);
        // No recorded change means that no field of the window was written before the refusal.
        EXPECT_TRUE(wasser.takeChanged().isEmpty());
        EXPECT_EQ(AllowedLossRate, 0.2);
        EXPECT_EQ(TestRun.PlannedTestTime, 0.25);
        EXPECT_EQ(TestRun.Probes[1].AllowedLoss, 0.3);
    }
}
