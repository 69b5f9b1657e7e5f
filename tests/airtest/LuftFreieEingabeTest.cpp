#include "LuftFenster.h"

#include "airtest/FreieEingabeLuftform.h"
#include "common/AirRun.h"
#include "common/ArchiveState.h"
#include "platform/dialogs/ModalOpener.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace {

FormState eingabe(const char *druck, const char *abfall, const char *pruefzeit, const char *beruhigungszeit)
{
    FormState dialog = LuftFreieEingabe::anfangszustand();
    dialog.setText(QStringLiteral("EditPrüfdruck"), QString::fromUtf8(druck));
    dialog.setText(QStringLiteral("EditZulDruckabfall"), QString::fromUtf8(abfall));
    dialog.setText(QStringLiteral("EditPrüfzeit"), QString::fromUtf8(pruefzeit));
    dialog.setText(QStringLiteral("EditBeruhigungszeit"), QString::fromUtf8(beruhigungszeit));
    return dialog;
}

} // namespace

TEST_F(LuftFenster, WeiterRefusesMissingEntriesInOrderAndTakesNothingOver)
{
    struct Fall {
        FormState dialog;
        const char *meldung;
    } const faelle[] = {
        {eingabe("", "", "00:00:00", "00:00:00"), "Bitte geben Sie einen Prüfdruck an!"},
        {eingabe("150", "", "00:10:00", "00:05:00"), "Bitte geben Sie einen zulässigen Druckabfall an!"},
        {eingabe("150", "12", "00:00:00", "00:05:00"), "Bitte geben Sie eine Prüfzeit und/oder Beruhigungszeitan!"},
        {eingabe("150", "12", "00:10:00", "00:00:00"), "Bitte geben Sie eine Prüfzeit und/oder Beruhigungszeitan!"},
        {eingabe("1 50", "12", "00:10:00", "00:05:00"), "'1 50' ist kein gültiger Gleitkommawert"},
    };
    waehleNorm(TLuftPruefnorm::NormSonderpruefung);
    AirRun.TestPressure = 33;
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.meldung);
        messages.clear();
        luft.takeChanged();
        EXPECT_FALSE(LuftFreieEingabe::Uebernehmen(fall.dialog, luft));
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(fall.meldung)});
        EXPECT_TRUE(luft.takeChanged().isEmpty());
        EXPECT_EQ(AirRun.TestPressure, 33);
    }
}

TEST_F(LuftFenster, WeiterWritesThePressuresAndInTheShaftVariantAlsoTheTimes)
{
    waehleNorm(TLuftPruefnorm::NormSonderpruefung);
    luft.setText(QStringLiteral("EditPrüfzeitSOLL"), QStringLiteral("07:00"));
    ASSERT_TRUE(LuftFreieEingabe::Uebernehmen(eingabe("150", "12", "00:10:00", "00:05:00"), luft));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(text("EditPrüfdruckSOLL"), QStringLiteral("150"));
    EXPECT_EQ(text("EditToleranzZulässig"), QStringLiteral("12"));
    EXPECT_EQ(text("PanelDruckabfallSOLL"), QStringLiteral("12"));
    EXPECT_EQ(AirRun.TestPressure, 150);
    EXPECT_EQ(pruefzeit(), QStringLiteral("07:00")); // the calculation copies them

    waehleNorm(TLuftPruefnorm::NormDwaLFu);
    luft.setItemIndex(QStringLiteral("Combo_ArtderPruefung"), TLuftPruefnorm::ArtSchacht);
    FormState schacht = eingabe("", "", "01:15:00", "00:05:00");
    LuftFreieEingabe::schachtForm(schacht, luft);
    EXPECT_EQ(schacht.text(QStringLiteral("EditPrüfdruck")), QStringLiteral("-200"));
    EXPECT_FALSE(schacht.enabled(QStringLiteral("EditPrüfdruck")));
    EXPECT_FALSE(schacht.enabled(QStringLiteral("EditZulDruckabfall")));
    EXPECT_EQ(schacht.text(QStringLiteral("Label14")), QStringLiteral("Unterdruck Schachtprüfung - Kriterien"));
    ASSERT_TRUE(LuftFreieEingabe::Uebernehmen(schacht, luft));
    EXPECT_EQ(text("EditPrüfdruckSOLL"), QStringLiteral("-200"));
    EXPECT_EQ(text("EditToleranzZulässig"), QStringLiteral("11"));
    EXPECT_EQ(AirRun.TestPressure, -200);
    EXPECT_EQ(pruefzeit(), QStringLiteral("75:00"));
    EXPECT_EQ(beruhigungszeit(), QStringLiteral("05:00"));
}

namespace {

// The air window's controls that the dialog reads and writes.
struct LuftFensterAttrappe {
    QWidget window;
    QLineEdit *edit(const char *name) { return window.findChild<QLineEdit *>(QString::fromUtf8(name)); }
    LuftFensterAttrappe()
    {
        for (const char *name : {"EditPrüfdruckSOLL", "EditToleranzZulässig", "EditPrüfzeitSOLL",
                                 "EditBeruhigungszeitSOLL", "PanelDruckabfallSOLL"})
            (new QLineEdit(&window))->setObjectName(QString::fromUtf8(name));
        auto *art = new QComboBox(&window);
        art->setObjectName(QStringLiteral("Combo_ArtderPruefung"));
        art->addItems({QStringLiteral("Leitungsprüfung"), QStringLiteral("Schachtprüfung")});
    }
    void art(int index)
    {
        window.findChild<QComboBox *>(QStringLiteral("Combo_ArtderPruefung"))->setCurrentIndex(index);
    }
};

} // namespace

TEST(FreieEingabeLuftform, TheShaftFormIsUndoneByEitherButtonAndTheTimesStartEmptyOnEveryOpening)
{
    ScriptedMessages messages;
    LuftFensterAttrappe luft;
    TFreieEingabeLuftform dialog;
    dialog.setLuftFenster(&luft.window);
    EXPECT_EQ(FreieEingabeLuftform, &dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sonderprüfung"));
    EXPECT_EQ(dialog.Label14->text(), QStringLiteral("Sonderprüfung - Freie Eingabe"));

    // A shaft test: the pressures come from the window; the user sets the times, then cancels.
    luft.art(TLuftPruefnorm::ArtSchacht);
    luft.edit("EditPrüfdruckSOLL")->setText(QStringLiteral("-100"));
    luft.edit("EditToleranzZulässig")->setText(QStringLiteral("11"));
    luft.edit("EditPrüfzeitSOLL")->setText(QStringLiteral("04:30"));
    setModalHook([&](QDialog *d) {
        d->show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Unterdruck Schachtprüfung - Kriterien"));
        EXPECT_EQ(dialog.EditPrüfdruck->text(), QStringLiteral("-100"));
        EXPECT_FALSE(dialog.EditPrüfdruck->isEnabled());
        EXPECT_EQ(dialog.EditPrüfzeit->time(), QTime(0, 0));
        dialog.EditPrüfzeit->setTime(QTime(0, 20));
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        return d->result();
    });
    dialog.schachtFormZeigen();
    EXPECT_EQ(ShowModal(&dialog), QDialog::Rejected);
    EXPECT_EQ(luft.edit("EditPrüfzeitSOLL")->text(), QStringLiteral("04:30"));
    EXPECT_TRUE(dialog.EditPrüfdruck->isEnabled());
    EXPECT_TRUE(dialog.EditZulDruckabfall->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("SONDERPRÜFUNG"));
    EXPECT_EQ(dialog.Label14->text(), QStringLiteral("Sonderprüfung - Freie Eingabe"));

    // The next special test: the times start empty again; typed values reach the window.
    luft.art(TLuftPruefnorm::ArtLeitung);
    setModalHook([&](QDialog *d) {
        d->show();
        EXPECT_EQ(dialog.EditPrüfzeit->time(), QTime(0, 0));
        dialog.EditPrüfdruck->clear();
        QTest::keyClicks(dialog.EditPrüfdruck, QStringLiteral("-1x50"));
        dialog.EditZulDruckabfall->clear();
        QTest::keyClicks(dialog.EditZulDruckabfall, QStringLiteral("12"));
        QTest::mouseClick(dialog.Button3, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible()); // no times yet
        dialog.EditPrüfzeit->setTime(QTime(0, 10));
        dialog.EditBeruhigungszeit->setTime(QTime(0, 5));
        QTest::mouseClick(dialog.Button3, Qt::LeftButton);
        return d->result();
    });
    EXPECT_EQ(ShowModal(&dialog), QDialog::Accepted);
    setModalHook({});
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Bitte geben Sie eine Prüfzeit und/oder Beruhigungszeitan!")});
    EXPECT_EQ(luft.edit("EditPrüfdruckSOLL")->text(), QStringLiteral("150"));
    EXPECT_EQ(luft.edit("PanelDruckabfallSOLL")->text(), QStringLiteral("12"));
    EXPECT_EQ(luft.edit("EditPrüfzeitSOLL")->text(), QStringLiteral("04:30"));
    EXPECT_EQ(AirRun.TestPressure, 150);

    // A stored test reopened by the archive keeps the times the archive wrote.
    ArchiveEdit.ArchiveEditAir = true;
    dialog.EditPrüfzeit->setTime(QTime(0, 12));
    dialog.show();
    EXPECT_EQ(dialog.EditPrüfzeit->time(), QTime(0, 12));
    dialog.reject();
}
