/*
 * Checks the list of additional shafts and free areas that is stored per test number and added to
 * the totals of page 1. Values go from a dialog's FormState through a save call into the table
 * Schaechte; ListeLaden reads the rows of one number back and sums them into BentzteFlaehceZusatz
 * and PruefOberflaecheZusatz. A new entry needs NeueFlaeche before saving; a change needs
 * ListeLaden, a selected SchaechtID and Bearbeiten, in that order.
 */
#include "SchaechteTabelle.h"
#include "ScriptedMessages.h"
#include "WasserTestFenster.h"

#include "common/Dimensioning.h"
#include "standards/WasserSchacht.h"
#include "standards/ZusatzSchacht.h"
#include "standards/ZusatzSchaechte.h"

#include <QSqlRecord>

// Adds the shaft database and the list under test to the water form, so that a test can follow an
// area from its entry to the page totals.
class ZusatzSchaechte : public WasserFenster {
protected:
    QSqlDatabase db = schaechteDatenbank();
    TZusatzSchaechte liste;
    const QString nummer = QStringLiteral("W-0815");

    // Stores one free area under the number nr by the same two calls a new entry takes. A failed
    // ASSERT leaves only this helper, not the calling test.
    void flaeche(const char *bezeichnung, const char *benetzt, const char *pruef, const QString &nr)
    {
        FormState dialog;
        dialog.setText(QStringLiteral("EditBezeichnung"), QString::fromUtf8(bezeichnung));
        dialog.setText(QStringLiteral("EditbentzteFlaeche"), QString::fromUtf8(benetzt));
        dialog.setText(QStringLiteral("EditPruefflaeche"), QString::fromUtf8(pruef));
        ASSERT_TRUE(liste.NeueFlaeche(false));
        ASSERT_TRUE(liste.FlaecheSpeichern(dialog, nr));
    }
    // Reads one column over all rows, whatever their test number, and so sees what the list
    // filters out. NULL becomes the text "NULL" to keep it apart from an empty string. The query
    // sets no order, so the tests compare equal values, single rows or the count.
    QStringList spalte(const char *name)
    {
        QStringList werte;
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT ") + QString::fromLatin1(name) + QStringLiteral(" FROM Schaechte"));
        while (query.next())
            werte << (query.value(0).isNull() ? QStringLiteral("NULL") : query.value(0).toString());
        return werte;
    }
    // A grid click on the row of the list with this name.
    void klicke(const char *bezeichnung)
    {
        // Works on the loaded list, so ListeLaden must come first. With duplicate names the last
        // row wins; an unknown name leaves the selection as it was.
        for (const TSchachtZeile &z : liste.Liste) {
            if (z.Bezeichnung == QString::fromUtf8(bezeichnung))
                liste.SchaechtID = z.Schacht_ID;
        }
    }
};

TEST_F(ZusatzSchaechte, FreeAreasAreSummedAndReachTheTotalsOfPageOne)
{
    flaeche("Rinne", "1,5", "0,2", nummer);
    flaeche("Becken", "2,5", "0,3", nummer);
    // Stored under another number: if it were counted, the sums would be 11 and 7,5 instead of 4
    // and 0,5.
    flaeche("anderer Test", "7", "7", QStringLiteral("W-0816"));
    liste.ListeLaden(nummer);
    ASSERT_EQ(liste.Liste.size(), 2);
    EXPECT_EQ(liste.Liste[0].Bezeichnung, QStringLiteral("Rinne"));
    EXPECT_EQ(liste.Liste[1].Art, QStringLiteral("freie Eingabe"));
    EXPECT_EQ(liste.benetztGesamtText(), QStringLiteral("Benetzte Fläche Gesamt: 4 m²"));
    EXPECT_EQ(liste.pruefoberflaecheGesamtText(), QStringLiteral("Prüfoberfläche Gesamt: 0,5 m²"));
    // Free-area rows fill only their own columns.
    EXPECT_EQ(spalte("Form"), (QStringList{"NULL", "NULL", "NULL"}));
    // Three values, not two, because the column is read across both test numbers.
    EXPECT_EQ(spalte("Durch_Unten"), (QStringList{"NULL", "NULL", "NULL"}));

    // "Werte übernehmen und Fenster schließen" recomputes page 1.
    waehleNorm(4);
    zylinder(1, QStringLiteral("1000"), QStringLiteral("2000"));
    // The stored areas enter the page only through this calculation, which picks up the sums left
    // by ListeLaden.
    WasserGeometrie::BerechnenWerte_1(form);
    // The cylinder of 1 m diameter and 2 m level has a wall of 6,283 and a base of 0,785, together
    // 7,069.
    EXPECT_EQ(text(QStringLiteral("EditGesamtfläche")), QStringLiteral("11,069"));  // 7,069 + 4
    EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("1,285")); // 0,785 + 0,5
}

TEST_F(ZusatzSchaechte, UnreadableAreasAreListedButLeftOutOfTheSums)
{
    // The wetted area decides about the row: when it is empty or unreadable, the row's test
    // surface is not counted either, so this 0,4 is missing from the sum.
    flaeche("nur Prüfoberfläche", "", "0,4", nummer);
    flaeche("nur benetzt", "2", "", nummer);
    // Only the decimal comma is read as a number; "1.5" fails, and the 0,1 beside it is dropped
    // too.
    flaeche("Punkt", "1.5", "0,1", nummer);
    liste.ListeLaden(nummer);
    EXPECT_EQ(liste.Liste.size(), 3);
    EXPECT_DOUBLE_EQ(BentzteFlaehceZusatz, 2.0);
    EXPECT_DOUBLE_EQ(PruefOberflaecheZusatz, 0.0);

    // Two areas of 309 digits each: the second would carry the sum beyond the range of a double.
    const QByteArray riesig = "1" + QByteArray(308, '0');
    // Each value is 1e308, while a double ends near 1.8e308, so one fits into the sum and two
    // would not.
    flaeche("riesig 1", riesig.constData(), riesig.constData(), nummer);
    flaeche("riesig 2", riesig.constData(), riesig.constData(), nummer);
    liste.ListeLaden(nummer);
    EXPECT_EQ(liste.Liste.size(), 5);
    // The first huge row is added and the second skipped, leaving the sum finite.
    EXPECT_DOUBLE_EQ(BentzteFlaehceZusatz, 2.0 + 1e308);
    EXPECT_DOUBLE_EQ(PruefOberflaecheZusatz, 1e308);

    // A recorder of its own, so that it holds just the two refusals below.
    ScriptedMessages refusals;
    FormState leer;
    EXPECT_FALSE(liste.FlaecheSpeichern(leer, nummer));
    // The same empty form is now tried as a change to an existing row. The click follows the
    // loading, because ListeLaden clears the selection.
    liste.SchachtBearbeiten = true;
    liste.ListeLaden(nummer);
    klicke("Punkt");
    EXPECT_FALSE(liste.FlaecheSpeichern(leer, nummer));
    EXPECT_EQ(refusals.texts(),
              QStringList(2, QStringLiteral("Keine Gesmatfläche oder Prüffläche vorhanden. Speichern nicht möglich.")));
    // Neither refused save added a row.
    EXPECT_EQ(spalte("Bezeichnung").size(), 5);
}

TEST_F(ZusatzSchaechte, AdditionalCylinderIsComputedStoredAndOpenedAgain)
{
    TZusatzSchacht dialog;
    FormState d = TZusatzSchacht::anfangszustand();
    d.setText(QStringLiteral("EditBezeichnung"), QStringLiteral("Schacht 5"));
    d.setItemIndex(QStringLiteral("ComboForm"), 0);
    // Choosing the shape also sets the cone to "Nein" but leaves the rings unchosen, which decides
    // whether the level is copied further down.
    dialog.ComboFormChange(d);
    EXPECT_EQ(d.itemText(QStringLiteral("ComboKonus")), QStringLiteral("Nein"));
    EXPECT_EQ(d.itemIndex(QStringLiteral("ComboAusgleichringe")), -1);
    dialog.setEntryText(d, QStringLiteral("EditSchachtDurchmesser"), QStringLiteral("1000"));
    dialog.setEntryText(d, QStringLiteral("EditSchachthöhe"), QStringLiteral("2000"));
    dialog.EditSchachthöheKeyUp(d); // cone "Nein" and no ring choice: no copy
    EXPECT_EQ(d.text(QStringLiteral("EditSchachtEinstauhöhe")), QString());
    dialog.setEntryText(d, QStringLiteral("EditSchachtEinstauhöhe"), QStringLiteral("2000"));
    // Diameter 1 m gives a base of 0,785; the wall is pi times 1 m times 2 m, or 6,283; both add
    // up to 7,069.
    EXPECT_EQ(d.text(QStringLiteral("EditGrundfläche")), QStringLiteral("0,785"));
    EXPECT_EQ(d.text(QStringLiteral("EditMantelflächeSchacht")), QStringLiteral("6,283"));
    EXPECT_EQ(d.text(QStringLiteral("EditGesamtfläche")), QStringLiteral("7,069"));
    EXPECT_EQ(d.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,785"));
    ASSERT_TRUE(liste.NeueFlaeche(false));
    ASSERT_TRUE(liste.SchachtSpeichern(d, nummer));
    EXPECT_EQ(spalte("benetzteflaeche"), QStringList{"7,069"});
    EXPECT_EQ(spalte("messflaeche"), QStringList{"0,785"});
    EXPECT_EQ(spalte("Art"), QStringList{"Schacht"});
    EXPECT_EQ(spalte("Form"), QStringList{"0"});
    // Combos are stored by index, not by text: 1 is "Nein" for the cone, and -1 means no choice
    // was made for the rings.
    EXPECT_EQ(spalte("Konus"), QStringList{"1"});
    EXPECT_EQ(spalte("Ring"), QStringList{"-1"});
    EXPECT_EQ(spalte("Protokoll_Nr"), QStringList{nummer});

    // Adding a cone: the level rule holds whenever the rings are not chosen.
    ScriptedMessages meldungen;
    d.setItemIndex(QStringLiteral("ComboKonus"), 0);
    // The level of 2000 is already entered, so choosing the cone brings no message.
    dialog.ComboKonusChange(d);
    EXPECT_TRUE(meldungen.texts().isEmpty());
    dialog.setEntryText(d, QStringLiteral("EditKonusOben"), QStringLiteral("625"));
    dialog.setEntryText(d, QStringLiteral("EditKonusUnten"), QStringLiteral("1000"));
    dialog.setEntryText(d, QStringLiteral("EditKonusHöhe"), QStringLiteral("600"));
    EXPECT_EQ(d.text(QStringLiteral("EditMantelflächeKonus")), QStringLiteral("1,643"));
    // The cone's 1,643 is added to the cylinder's 7,069.
    EXPECT_EQ(d.text(QStringLiteral("EditGesamtfläche")), QStringLiteral("8,712"));
    // The test surface shrinks with the narrowing cone: 0,371 lies between the circles of 625 mm
    // (0,307) and 1000 mm (0,785).
    EXPECT_EQ(d.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,371"));
    liste.ListeLaden(nummer);
    klicke("Schacht 5");
    // Turns the next save into a change of the selected row; the single values expected below show
    // that no second row was added.
    ASSERT_TRUE(liste.Bearbeiten(false, nummer));
    ASSERT_TRUE(liste.SchachtSpeichern(d, nummer));
    EXPECT_EQ(spalte("benetzteflaeche"), QStringList{"8,712"});
    EXPECT_EQ(spalte("Hoehe_Kon"), QStringList{"600"});

    // Editing the stored shaft opens the dialog with its cone and areas.
    liste.ListeLaden(nummer);
    klicke("Schacht 5");
    // Yields the stored row, or nothing when editing is refused, hence the check before it is
    // dereferenced.
    const auto zeile = liste.Bearbeiten(false, nummer);
    ASSERT_TRUE(zeile);
    TZusatzSchacht wieder;
    FormState w = TZusatzSchacht::anfangszustand();
    wieder.laden(w, *zeile);
    EXPECT_EQ(w.itemText(QStringLiteral("ComboKonus")), QStringLiteral("Ja"));
    EXPECT_EQ(w.text(QStringLiteral("EditKonusOben")), QStringLiteral("625"));
    // The enabled fields must follow the loaded choices: a cone opens its height, while a cylinder
    // has no use for a width.
    EXPECT_TRUE(w.enabled(QStringLiteral("EditKonusHöhe")));
    EXPECT_FALSE(w.enabled(QStringLiteral("EditSchachtBreite")));
    EXPECT_EQ(w.text(QStringLiteral("EditGesamtfläche")), QStringLiteral("8,712"));
    EXPECT_EQ(w.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("0,371"));
    EXPECT_EQ(w.text(QStringLiteral("EditBezeichnung")), QStringLiteral("Schacht 5"));
}

TEST_F(ZusatzSchaechte, DialogMessagesAreNeverSilencedAndANewShaftNeedsAnArea)
{
    TZusatzSchacht dialog;
    FormState d = TZusatzSchacht::anfangszustand();
    d.setItemIndex(QStringLiteral("ComboForm"), 0);
    dialog.ComboFormChange(d);
    d.setItemIndex(QStringLiteral("ComboKonus"), 0);
    // No level has been typed yet, unlike in the test above, so the cone choice is answered with a
    // message.
    dialog.ComboKonusChange(d);
    d.setItemIndex(QStringLiteral("ComboAusgleichringe"), 1);
    dialog.ComboAusgleichringeChange(d);
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Bitte geben Sie mindestens die \"Einstauhöhe\" an."),
                                             WasserSchacht::ausgleichringeMeldung()}));
    // The cone falls back to "Nein" although index 0 had been chosen.
    EXPECT_EQ(d.itemText(QStringLiteral("ComboKonus")), QStringLiteral("Nein"));

    // A fresh dialog has computed nothing yet.
    messages.clear();
    ASSERT_TRUE(liste.NeueFlaeche(false));
    // The state is passed untouched, so both area fields are still empty and nothing may be
    // inserted.
    EXPECT_FALSE(liste.SchachtSpeichern(TZusatzSchacht::anfangszustand(), nummer));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Keine Gesmatfläche oder Prüffläche vorhanden. Speichern nicht möglich.")});
    EXPECT_TRUE(spalte("Art").isEmpty());
}

TEST_F(ZusatzSchaechte, RefusalsInTheArchiveAndWithoutSelection)
{
    flaeche("Rinne", "1,5", "0,2", nummer);
    liste.ListeLaden(nummer);
    EXPECT_FALSE(liste.NeueFlaeche(true));
    // Nothing is selected here, yet the message is the archive's: that check comes before the one
    // for a selection.
    EXPECT_FALSE(liste.Bearbeiten(true, nummer));
    EXPECT_FALSE(liste.Loeschen(true, nummer));
    // The list is loaded but no row was clicked, so outside the archive the missing selection is
    // what refuses.
    EXPECT_FALSE(liste.Bearbeiten(false, nummer));
    EXPECT_FALSE(liste.Loeschen(false, nummer));
    EXPECT_EQ(messages.texts(),
              (QStringList{"Das Erfassen von Daten ist nachträglich nicht mehr erlaubt.",
                           "Das Ändern von Daten ist nachträglich nicht mehr erlaubt.",
                           "Das Löschen von Daten ist nachträglich nicht mehr erlaubt.",
                           "Sie haben keinen Schacht ausgewählt!", "Sie haben keinen Schacht ausgewählt!"}));
    EXPECT_EQ(spalte("Bezeichnung"), QStringList{"Rinne"});
}

TEST_F(ZusatzSchaechte, DeletingAsksAndTheOnlyRowLeavesEmptySums)
{
    flaeche("Rinne", "1,5", "0,2", nummer);
    liste.ListeLaden(nummer);
    klicke("Rinne");
    // The answer has to be queued before the call that asks the question.
    messages.answer(mrNo);
    EXPECT_FALSE(liste.Loeschen(false, nummer));
    // value(0) gives an empty entry if no message was shown, so the test then fails instead of
    // reading past the list.
    EXPECT_EQ(messages.shown().value(0).text, QStringLiteral("Schacht löschen?"));
    EXPECT_EQ(messages.shown().value(0).caption, QStringLiteral("Möchten Sie wirklich löschen?"));
    EXPECT_EQ(messages.shown().value(0).buttons, mbYesNo);
    EXPECT_EQ(spalte("Bezeichnung").size(), 1);
    messages.answer(mrYes);
    // The selection survived the earlier "no", so no second click is needed. Deleting also
    // refreshes the list and the sums without another ListeLaden.
    EXPECT_TRUE(liste.Loeschen(false, nummer));
    EXPECT_TRUE(liste.Liste.isEmpty());
    EXPECT_EQ(liste.benetztGesamtText(), QStringLiteral("Benetzte Fläche Gesamt: 0 m²"));
    EXPECT_EQ(liste.pruefoberflaecheGesamtText(), QStringLiteral("Prüfoberfläche Gesamt: 0 m²"));
}

TEST_F(ZusatzSchaechte, RowsOfAnotherTestAreNeverEditedOrDeleted)
{
    flaeche("alt", "1,5", "0,2", QStringLiteral("W-0001"));
    liste.ListeLaden(QStringLiteral("W-0001"));
    klicke("alt");
    ASSERT_FALSE(liste.SchaechtID.isEmpty());
    // Copied now, because loading the next list clears SchaechtID.
    const QString alteId = liste.SchaechtID;

    // The next test's list forgets the selection.
    liste.ListeLaden(nummer);
    EXPECT_TRUE(liste.SchaechtID.isEmpty());
    EXPECT_FALSE(liste.Bearbeiten(false, nummer));
    // Any question would be confirmed, so a refusal cannot come from the answer.
    messages.setDefaultAnswer(mrYes);
    EXPECT_FALSE(liste.Loeschen(false, nummer));

    // Even a stale id of another test reaches no row.
    liste.SchaechtID = alteId;
    EXPECT_FALSE(liste.Bearbeiten(false, nummer));
    liste.SchachtBearbeiten = true;
    FormState d;
    // One area is enough to be saved, so the refusal below comes from the foreign number and not
    // from a missing value.
    d.setText(QStringLiteral("EditbentzteFlaeche"), QStringLiteral("9"));
    // Set again before each call, so that a selection cleared by the call before cannot be the
    // reason for the refusal.
    liste.SchaechtID = alteId;
    EXPECT_FALSE(liste.FlaecheSpeichern(d, nummer));
    liste.SchaechtID = alteId;
    EXPECT_FALSE(liste.Loeschen(false, nummer));
    // The row keeps its 1,5; a change that got through would show 9.
    EXPECT_EQ(spalte("benetzteflaeche"), QStringList{"1,5"});
    EXPECT_EQ(spalte("Protokoll_Nr"), QStringList{"W-0001"});
}
