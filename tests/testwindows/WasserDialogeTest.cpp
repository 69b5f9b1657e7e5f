#include "ScriptedMessages.h"

#include "common/ArchiveState.h"
#include "common/Dimensioning.h"
#include "common/TestRun.h"
#include "platform/dialogs/ModalOpener.h"
#include "testwindows/FormZusaetzlicheFlaecheErfassen.h"
#include "testwindows/FormZusaetzlichenSchachtErfassen.h"
#include "testwindows/FormZusaetzlicherSchacht_Auswahl.h"
#include "testwindows/FormZusatzlicherSchacht_Zusammenfassung.h"
#include "testwindows/FreieEingabeWasserForm.h"

#include "../standards/SchaechteTabelle.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// The controls of the water window that the special-test dialog writes.
struct WasserFensterAttrappe {
    QWidget window;
    QLineEdit *edit(const char *name) { return window.findChild<QLineEdit *>(QString::fromUtf8(name)); }
    QLabel *panel(const char *name) { return window.findChild<QLabel *>(QString::fromUtf8(name)); }
    WasserFensterAttrappe()
    {
        for (const char *name : {"EditZulässigerWasserVerlust", "EditPrüfoberfläche", "EditGesamtfläche"})
            (new QLineEdit(&window))->setObjectName(QString::fromUtf8(name));
        for (const char *name : {"PanelDruckabfallSOLL", "PanelBeruhigungszeit", "PanelBeruhigungszeit2",
                                 "PanelPrüfzeit", "PanelPrüfzeit2"})
            (new QLabel(&window))->setObjectName(QString::fromUtf8(name));
    }
};

void tippe(QLineEdit *edit, const QString &text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace

TEST(FreieEingabeWasserForm, WeiterWritesTheWaterWindowAndAbbrechenKeepsIt)
{
    ScriptedMessages messages;
    WasserFensterAttrappe wasser;
    TFreieEingabeWasserForm dialog;
    dialog.setWasserFenster(&wasser.window);
    EXPECT_EQ(FreieEingabeWasserForm, &dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sonderprüfung"));
    EXPECT_EQ(dialog.EditZulWasserverlust->text(), QStringLiteral("0,40"));

    setModalHook([&](QDialog *d) {
        d->show();
        tippe(dialog.EditBenetzteFläche, QStringLiteral("12,5"));
        tippe(dialog.EditZulWasserverlust, QStringLiteral("0,4"));
        dialog.EditPrüfzeit->setTime(QTime(0, 30));
        dialog.EditBeruhigungszeit->setTime(QTime(0, 5));
        dialog.Button3->click(); // refused: no test surface
        EXPECT_TRUE(d->isVisible());
        tippe(dialog.EditMessoberfläche, QStringLiteral("1,234"));
        dialog.Button3->click();
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    EXPECT_EQ(ShowModal(&dialog), int(QDialog::Accepted));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Bitte geben Sie den Messoberfläche an !")});
    EXPECT_EQ(wasser.edit("EditZulässigerWasserVerlust")->text(), QStringLiteral("5,00 / 0,4"));
    EXPECT_EQ(wasser.panel("PanelDruckabfallSOLL")->text(), QStringLiteral("5,00"));
    EXPECT_EQ(wasser.edit("EditPrüfoberfläche")->text(), QStringLiteral("1,234"));
    EXPECT_EQ(wasser.edit("EditGesamtfläche")->text(), QStringLiteral("12,5"));
    EXPECT_EQ(wasser.panel("PanelPrüfzeit2")->text(), QStringLiteral("00:30:00"));
    EXPECT_EQ(wasser.panel("PanelBeruhigungszeit")->text(), QStringLiteral("00:05:00"));
    EXPECT_EQ(TestRun.Probes[1].AllowedLoss, 0.5);

    // "Abbrechen" after an earlier "Weiter" leaves the window as it was; the entries stay.
    setModalHook([&](QDialog *d) {
        d->show();
        tippe(dialog.EditBenetzteFläche, QStringLiteral("99"));
        dialog.Button1->click();
        return d->result();
    });
    EXPECT_EQ(ShowModal(&dialog), int(QDialog::Rejected));
    setModalHook({});
    EXPECT_EQ(wasser.edit("EditGesamtfläche")->text(), QStringLiteral("12,5"));
    EXPECT_EQ(dialog.eingaben().text(QStringLiteral("EditBenetzteFläche")), QStringLiteral("99"));

    // Not shown, "Weiter" takes nothing over.
    dialog.Button3Click();
    EXPECT_EQ(wasser.edit("EditGesamtfläche")->text(), QStringLiteral("12,5"));
}

class ZusatzFenster : public ::testing::Test {
protected:
    QSqlDatabase db = schaechteDatenbank();
    ScriptedMessages messages;
    TFormZusatzlicherSchacht_Zusammenfassung summary;
    int seite1Berechnet = 0;
    QMap<QString, std::function<void(QDialog *)>> bediene;

    void SetUp() override
    {
        summary.Prüfnummer = [] { return QStringLiteral("W-0815"); };
        summary.WasserSeite1Berechnen = [this] { ++seite1Berechnet; };
        setModalHook([this](QDialog *d) {
            d->setResult(0);
            d->show();
            if (bediene.contains(d->objectName()))
                bediene[d->objectName()](d);
            return d->result();
        });
    }
    void TearDown() override { setModalHook({}); }

    QString zelle(int row, int column) const
    {
        const QTableWidgetItem *item = summary.StringGrid1->item(row, column);
        return item ? item->text() : QString();
    }
    void klickeZeile(int row)
    {
        const QRect rect = summary.StringGrid1->visualRect(summary.StringGrid1->model()->index(row, 1));
        QTest::mouseClick(summary.StringGrid1->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

TEST_F(ZusatzFenster, FreeAreaIsEnteredListedEditedAndTheSumsReachTheWaterWindow)
{
    summary.show();
    EXPECT_EQ(summary.scGPLabel1->text(), QStringLiteral("Benetzte Fläche Gesamt: 0 m²"));
    bediene[QStringLiteral("FormZusaetzlicherSchacht_Auswahl")] = [this](QDialog *) {
        summary.Auswahl->scGPCharGlyphButton2->click();
    };
    bediene[QStringLiteral("FormZusaetzlicheFlaecheErfassen")] = [this](QDialog *d) {
        TFormZusaetzlicheFlaecheErfassen *f = summary.FlaecheErfassen;
        tippe(f->EditBezeichnung, QStringLiteral("Rinne"));
        tippe(f->EditbentzteFlaeche, QStringLiteral("1,5x")); // the key filter drops the x
        tippe(f->EditPruefflaeche, QStringLiteral("0,2"));
        f->scGPCharGlyphButton2->click();
        EXPECT_FALSE(d->isVisible());
    };
    summary.scGPCharGlyphButton1->click();
    bediene[QStringLiteral("FormZusaetzlicheFlaecheErfassen")] = [this](QDialog *) {
        TFormZusaetzlicheFlaecheErfassen *f = summary.FlaecheErfassen;
        EXPECT_EQ(f->EditBezeichnung->text(), QStringLiteral("Rinne")); // not emptied between uses
        tippe(f->EditBezeichnung, QStringLiteral("Becken"));
        tippe(f->EditbentzteFlaeche, QStringLiteral("2,5"));
        tippe(f->EditPruefflaeche, QStringLiteral("0,3"));
        f->scGPCharGlyphButton2->click();
    };
    summary.scGPCharGlyphButton1->click();
    ASSERT_EQ(summary.StringGrid1->rowCount(), 2);
    EXPECT_EQ(zelle(0, 1), QStringLiteral("Rinne"));
    EXPECT_EQ(zelle(0, 2), QStringLiteral("freie Eingabe"));
    EXPECT_EQ(zelle(0, 3), QStringLiteral("1,5"));
    EXPECT_EQ(zelle(1, 4), QStringLiteral("0,3"));
    EXPECT_TRUE(summary.StringGrid1->isColumnHidden(0));
    EXPECT_EQ(summary.scGPLabel1->text(), QStringLiteral("Benetzte Fläche Gesamt: 4 m²"));
    EXPECT_EQ(summary.scGPLabel2->text(), QStringLiteral("Prüfoberfläche Gesamt: 0,5 m²"));

    // Editing the clicked row loads it into the free-area dialog.
    klickeZeile(1);
    bediene[QStringLiteral("FormZusaetzlicheFlaecheErfassen")] = [this](QDialog *) {
        TFormZusaetzlicheFlaecheErfassen *f = summary.FlaecheErfassen;
        EXPECT_EQ(f->EditbentzteFlaeche->text(), QStringLiteral("2,5"));
        tippe(f->EditbentzteFlaeche, QStringLiteral("3,5"));
        f->scGPCharGlyphButton2->click();
    };
    summary.scGPCharGlyphButton2->click();
    EXPECT_EQ(zelle(1, 3), QStringLiteral("3,5"));
    EXPECT_EQ(BentzteFlaehceZusatz, 5.0);

    // The list forgot the selection when it reloaded.
    summary.scGPCharGlyphButton3->click();
    EXPECT_EQ(messages.texts().value(0), QStringLiteral("Sie haben keinen Schacht ausgewählt!"));

    // Esc does not close the summary; its accept button recomputes the water window.
    QTest::keyClick(&summary, Qt::Key_Escape);
    EXPECT_TRUE(summary.isVisible());
    summary.scGPCharGlyphButton4->click();
    EXPECT_EQ(seite1Berechnet, 1);
    EXPECT_FALSE(summary.isVisible());
}

TEST_F(ZusatzFenster, AdditionalShaftIsComputedWhileTypedAndSavedWithItsAreas)
{
    summary.show();
    bediene[QStringLiteral("FormZusaetzlicherSchacht_Auswahl")] = [this](QDialog *) {
        summary.Auswahl->scGPCharGlyphButton1->click();
    };
    bediene[QStringLiteral("FormZusaetzlichenSchachtErfassen")] = [this](QDialog *d) {
        TFormZusaetzlichenSchachtErfassen *s = summary.SchachtErfassen;
        EXPECT_EQ(s->ComboForm->count(), 2);
        EXPECT_FALSE(s->EditSchachtDurchmesser->isEnabled());
        s->scGPCharGlyphButton2->click(); // nothing computed yet
        EXPECT_TRUE(d->isVisible());
        tippe(s->EditBezeichnung, QStringLiteral("Schacht 5"));
        s->ComboForm->setCurrentIndex(0);
        emit s->ComboForm->activated(0);
        EXPECT_EQ(s->ComboKonus->currentText(), QStringLiteral("Nein"));
        tippe(s->EditSchachtDurchmesser, QStringLiteral("10a00")); // digits only
        tippe(s->EditSchachthöhe, QStringLiteral("2000"));
        tippe(s->EditSchachtEinstauhöhe, QStringLiteral("2000"));
        EXPECT_EQ(s->EditGrundfläche->text(), QStringLiteral("0,785"));
        EXPECT_EQ(s->EditMantelflächeSchacht->text(), QStringLiteral("6,283"));
        EXPECT_EQ(s->EditGesamtfläche->text(), QStringLiteral("7,069"));
        EXPECT_EQ(s->EditPrüfoberfläche->text(), QStringLiteral("0,785"));
        s->scGPCharGlyphButton2->click();
        EXPECT_FALSE(d->isVisible());
    };
    summary.scGPCharGlyphButton1->click();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Keine Gesmatfläche oder Prüffläche vorhanden. Speichern nicht möglich.")});
    ASSERT_EQ(summary.StringGrid1->rowCount(), 1);
    EXPECT_EQ(zelle(0, 2), QStringLiteral("Schacht"));
    EXPECT_EQ(zelle(0, 3), QStringLiteral("7,069"));
    EXPECT_EQ(zelle(0, 4), QStringLiteral("0,785"));
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT Durch_Unten, Form, Konus FROM Schaechte"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("1000"));
    EXPECT_EQ(query.value(1).toInt(), 0);
    EXPECT_EQ(query.value(2).toInt(), 1);

    // In archive mode the list only shows.
    messages.clear();
    ArchiveEdit.ArchiveEditWater = true;
    klickeZeile(0);
    summary.scGPCharGlyphButton1->click();
    summary.scGPCharGlyphButton2->click();
    summary.scGPCharGlyphButton3->click();
    EXPECT_EQ(messages.texts(), (QStringList{"Das Erfassen von Daten ist nachträglich nicht mehr erlaubt.",
                                             "Das Ändern von Daten ist nachträglich nicht mehr erlaubt.",
                                             "Das Löschen von Daten ist nachträglich nicht mehr erlaubt."}));
    summary.scGPCharGlyphButton4->click();
    EXPECT_EQ(seite1Berechnet, 1);
}
