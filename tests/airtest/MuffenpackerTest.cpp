/*
 * Drives the packer window with real key presses and mouse clicks against a freshly written main
 * database, and checks what the user then sees in the list and in the message boxes. The fixture
 * connects the database before a test shows the form, since showing it reads the packer table.
 * Entries made through the form land in that table, and the air test standard looks packers up
 * there too, so the later tests check the planned joint time after each change to the list.
 * Message boxes are answered from a script queued before the click that raises them.
 */
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "airtest/MuffenpackerForm.h"
#include "airtest/MuffenpackerTabelle.h"
#include "common/AirRun.h"
#include "common/AppSettings.h"
#include "data/DatabaseSchema.h"
#include "data/Databases.h"
#include "standards/LuftPruefnorm.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

namespace {

class Muffenpacker : public TempHomeTest {
protected:
    // Members are built in this order and destroyed in reverse, so the scripted message boxes are
    // ready before the form exists and outlive it.
    ScriptedMessages messages;
    TMuffenpackerForm form;

    void SetUp() override
    {
        AppSettings.DataFolder = home.file(QStringLiteral("daten/"));
        QDir().mkpath(AppSettings.DataFolder);
        QString fehler;
        // The template has to be on disk before the connection is opened. A failed assertion in
        // SetUp also keeps the test body from running against a missing database.
        ASSERT_TRUE(DatabaseSchema::writeMainTemplate(AppSettings.DataFolder + QStringLiteral("PeloDP.db"), &fehler))
            << fehler.toStdString();
        ASSERT_TRUE(Databases.SQLConnection1.connect(&fehler)) << fehler.toStdString();
    }
    void TearDown() override { Databases.disconnectAll(); }

    // Replaces both texts and then clicks the button, so the entry takes the same path as a
    // user's. setText sends no key events, so filtering of typed characters has to be tested with
    // keyClicks instead.
    void anlegen(const QString &dimension, const QString &aussen)
    {
        form.EditDimension->setText(dimension);
        form.EditAußendimension->setText(aussen);
        QTest::mouseClick(form.ButtonAnlegen, Qt::LeftButton);
    }
    // The list as the user sees it, one "Nr|Dimension|Außendimension" per row.
    QStringList zeilen() const
    {
        QStringList zeilen;
        for (int row = 0; row < form.StringGrid1->rowCount(); ++row) {
            QStringList zellen;
            for (int column = 0; column < form.StringGrid1->columnCount(); ++column)
                zellen << form.StringGrid1->item(row, column)->text();
            zeilen << zellen.join(u'|');
        }
        return zeilen;
    }
    // The cells are drawn on the table's viewport and visualItemRect answers in viewport
    // coordinates, so the click must go there and not to the table itself. The row must exist,
    // because its item is dereferenced.
    void klicke(int row)
    {
        const QRect zelle = form.StringGrid1->visualItemRect(form.StringGrid1->item(row, 2));
        QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {}, zelle.center());
    }
};

} // namespace

TEST_F(Muffenpacker, TheListShowsEveryPackerAndRefusesIncompleteEntries)
{
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Muffenpacker Verwalten"));
    EXPECT_TRUE(zeilen().isEmpty());
    EXPECT_EQ(form.StringGrid1->horizontalHeaderItem(2)->text(), QStringLiteral("Außendimension Packer"));

    // The letter and the apostrophe are dropped while typing, leaving 200. The outer dimension is
    // still empty, so the click below must be refused with a message and store nothing.
    QTest::keyClicks(form.EditDimension, QStringLiteral("2a0'0"));
    EXPECT_EQ(form.EditDimension->text(), QStringLiteral("200"));
    QTest::mouseClick(form.ButtonAnlegen, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Bitte alle Werte eingeben!")});
    EXPECT_TRUE(zeilen().isEmpty());

    anlegen(QStringLiteral("200"), QStringLiteral("150"));
    anlegen(QStringLiteral("300"), QStringLiteral("280"));
    // The fields keep their texts for the next similar packer.
    EXPECT_EQ(form.EditDimension->text(), QStringLiteral("300"));
    EXPECT_EQ(zeilen(), (QStringList{QStringLiteral("1|200|150"), QStringLiteral("2|300|280")}));

    // Every opening reads the table again.
    form.hide();
    // Deletes behind the form's back, so only a fresh read on show can drop the row. The remaining
    // packer keeps number 2: the first column is the stored key, not the position in the list.
    QSqlQuery(Databases.SQLConnection1.database()).exec(QStringLiteral("DELETE FROM Muffenpacker WHERE PackerID = 1"));
    form.show();
    EXPECT_EQ(zeilen(), QStringList{QStringLiteral("2|300|280")});
}

TEST_F(Muffenpacker, DeletingAsksFirstAndNeedsAClickedRow)
{
    form.show();
    anlegen(QStringLiteral("200"), QStringLiteral("150"));
    anlegen(QStringLiteral("300"), QStringLiteral("280"));
    messages.clear();

    QTest::mouseClick(form.ButtonLöschen, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Sie haben keine Packer ausgewählt!")});

    klicke(1);
    EXPECT_EQ(form.SelectedPackerId, QStringLiteral("2"));
    messages.clear();
    messages.answer(mrNo);
    QTest::mouseClick(form.ButtonLöschen, Qt::LeftButton);
    // Stops the test here if no box came up, since the next lines index the first one.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Datensatz löschen?"));
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Möchten Sie wirklich löschen?"));
    EXPECT_EQ(messages.shown()[0].buttons, mbYesNo);
    EXPECT_EQ(zeilen().size(), 2);

    // No new click on the row is needed: answering "No" kept the selection, so this deletes key 2.
    messages.answer(mrYes);
    QTest::mouseClick(form.ButtonLöschen, Qt::LeftButton);
    EXPECT_EQ(zeilen(), QStringList{QStringLiteral("1|200|150")});
    // The remembered key of the deleted row deletes nothing more.
    messages.answer(mrYes);
    QTest::mouseClick(form.ButtonLöschen, Qt::LeftButton);
    EXPECT_EQ(zeilen(), QStringList{QStringLiteral("1|200|150")});

    klicke(0);
    messages.answer(mrYes);
    QTest::mouseClick(form.ButtonLöschen, Qt::LeftButton);
    EXPECT_TRUE(zeilen().isEmpty());
}

TEST_F(Muffenpacker, PackersStoredInTheWindowSetTheJointTestTime)
{
    FormState luft = luftPruefnormAnfangszustand();
    TLuftPruefnorm norm;
    // Gives the standard its packer lookup in the main database, the one the form writes to, so no
    // refresh between the two is needed.
    norm.packerSuche = MuffenpackerTabelle::hauptdatenbank();
    luft.setItemIndex(QStringLiteral("ComboPrüfnorm"), TLuftPruefnorm::NormMuffeLD);
    norm.ComboPrüfnormChange(luft);
    MuffenpackerWithCore = true;
    // Enters a width and recalculates on the same state, so each call sees the packers stored at
    // that moment.
    const auto zeitBei = [&](const char *dn) {
        luft.setText(QStringLiteral("EditNennweite"), QString::fromUtf8(dn));
        norm.Berechnen(luft, FormState());
        return luft.text(QStringLiteral("EditPrüfzeitSOLL"));
    };

    form.show();
    EXPECT_EQ(zeitBei("200"), QStringLiteral("kein Packer hinterlegt"));
    anlegen(QStringLiteral("200"), QStringLiteral("150"));
    // 1:30 × (1 - (150/200)²) = 90 s × 0.4375 = 39.375 s, shown as 00:39.
    EXPECT_EQ(zeitBei("200"), QStringLiteral("00:39"));
    // A leading zero still finds the packer stored as 200.
    EXPECT_EQ(zeitBei("0200"), QStringLiteral("00:39"));

    // A second packer for the same width is listed, but the first one stored keeps serving it.
    anlegen(QStringLiteral("200"), QStringLiteral("100"));
    EXPECT_EQ(zeilen().size(), 2);
    EXPECT_EQ(zeitBei("200"), QStringLiteral("00:39"));
    // Row 0 is the older packer with 150, so the one with 100 takes over.
    klicke(0);
    messages.answer(mrYes);
    QTest::mouseClick(form.ButtonLöschen, Qt::LeftButton);
    // 1:30 × (1 - (100/200)²) = 1,125 min
    EXPECT_EQ(zeitBei("200"), QStringLiteral("01:07"));

    klicke(0);
    messages.answer(mrYes);
    QTest::mouseClick(form.ButtonLöschen, Qt::LeftButton);
    EXPECT_EQ(zeitBei("200"), QStringLiteral("kein Packer hinterlegt"));
    // Just the two delete questions: a missing packer is reported in the time field, without a
    // box.
    EXPECT_EQ(messages.shown().size(), 2);
}

TEST_F(Muffenpacker, DatabaseErrorsAreShownAndChangeNothing)
{
    QSqlQuery(Databases.SQLConnection1.database()).exec(QStringLiteral("DROP TABLE Muffenpacker"));
    form.show();
    anlegen(QStringLiteral("200"), QStringLiteral("150"));
    // One box for reading the list on show, one for the failed insert.
    ASSERT_EQ(messages.shown().size(), 2);
    for (const MessageRequest &box : messages.shown()) {
        EXPECT_EQ(box.type, MsgDlgType::Error);
        EXPECT_TRUE(box.text.contains(QStringLiteral("Muffenpacker"))) << box.text.toStdString();
    }

    FormState luft = luftPruefnormAnfangszustand();
    TLuftPruefnorm norm;
    norm.packerSuche = MuffenpackerTabelle::hauptdatenbank();
    luft.setItemIndex(QStringLiteral("ComboPrüfnorm"), TLuftPruefnorm::NormMuffeLC);
    norm.ComboPrüfnormChange(luft);
    // A recognisable time, set after the change of standard, so that a failed lookup overwriting
    // or emptying it would show.
    luft.setText(QStringLiteral("EditPrüfzeitSOLL"), QStringLiteral("03:00"));
    luft.setText(QStringLiteral("EditNennweite"), QStringLiteral("200"));
    messages.clear();
    norm.Berechnen(luft, FormState());
    // value(0) yields a default request when no box was shown, so the check never indexes an empty
    // list.
    EXPECT_EQ(messages.shown().value(0).type, MsgDlgType::Error);
    EXPECT_EQ(luft.text(QStringLiteral("EditPrüfzeitSOLL")), QStringLiteral("03:00"));
}
