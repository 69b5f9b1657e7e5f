// The archive window: list, search, selection and deletion of stored tests.
#include "ArchiveWindowFixture.h"

#include "archive/ArchiveKinds.h"
#include "archive/ArchiveList.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "data/Databases.h"
#include "data/MeasurementSeries.h"
#include "platform/dialogs/ProgressDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

// Asks the main database only; the series tables lie in the measurement database and need its own
// connection.
int count(const QString &statement)
{
    return scalar(Databases.SQLConnection1.database(), statement).toInt();
}

} // namespace

// Compares SQL texts only, so it needs neither a database nor the window.
TEST(ArchiveKindsTest, StatementsOfTheFiveKinds)
{
    EXPECT_EQ(ArchiveKinds::listStatement(ArchiveKinds::Water),
              QStringLiteral("SELECT WasserID,Prufnummer,PrufDatum,AuftragsortBezeichnung,Objektart FROM WasserPrufung "
                             "ORDER BY WasserID DESC;"));
    // A taring has no Objektart: its fifth column is Bezeichnung, which the list then carries in
    // the same place.
    EXPECT_EQ(ArchiveKinds::listStatement(ArchiveKinds::Taring),
              QStringLiteral("SELECT TarierungID,Prufnummer,PrufDatum,AuftragsortBezeichnung,Bezeichnung FROM "
                             "Tarierung ORDER BY TarierungID DESC;"));
    // The other three kinds are checked only for their table and for how the statements end.
    const std::pair<int, const char *> tables[] = {{ArchiveKinds::Air, "RohrPrufung"},
                                                   {ArchiveKinds::SmallPlant, "KKAPrufung"},
                                                   {ArchiveKinds::Separator, "GIPrufung"}};
    for (const auto &[kind, table] : tables) {
        EXPECT_TRUE(ArchiveKinds::listStatement(kind).contains(QStringLiteral(" FROM %1 ORDER BY").arg(table)));
        EXPECT_TRUE(
            ArchiveKinds::searchStatement(kind).endsWith(QStringLiteral("WHERE AuftragsortBezeichnung LIKE ?;")));
        // A search is left unsorted, while the list sorts by key descending.
        EXPECT_FALSE(ArchiveKinds::searchStatement(kind).contains(QStringLiteral("ORDER")));
    }
    // The pattern is bound to the statement's ? and has % on both sides, so "Nord" finds a site
    // that holds it anywhere, such as "Am Nordring".
    EXPECT_EQ(ArchiveKinds::searchPattern(QStringLiteral("Nord")), QStringLiteral("%Nord%"));
}

// Looks at the window before it is first shown, so everything here must come from its construction
// and not from a list load.
TEST_F(ArchiveWindowTest, TheWindowAsItIsBuilt)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("PeloDP - Protokolle ansehen / ausgeben"));
    QStringList items;
    for (int i = 0; i < form->ComboPrüfungAnzeigen->count(); ++i)
        items << form->ComboPrüfungAnzeigen->itemText(i);
    // The order is a rule, not a matter of looks: a kind's number is used as its index in this
    // box, so a moved entry would list another table.
    EXPECT_EQ(items,
              QStringList({"Luftprüfung", "Wasserprüfung", "Kleinkläranlagen", "Generalinspektion", "Tarierung"}));
    EXPECT_EQ(form->ComboPrüfungAnzeigen->currentIndex(), 0);
    EXPECT_EQ(form->JvProgressDialog1->caption(), QStringLiteral("Daten werden geladen ..."));
    EXPECT_EQ(form->JvProgressDialog1->text(), QStringLiteral("Daten werden importiert ..."));
    EXPECT_EQ(form->StringGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    // findChild() looks up the object name, so a renamed widget fails here even if it looks the
    // same.
    for (const char *name : {"ButtonBerichtAnzeigen", "ButtonProtokollErstellen", "ButtonProtokollDrucken",
                             "ButtonBerichtLöschen", "Button3", "EditSuchfeld", "StringGrid1", "Label33"})
        EXPECT_TRUE(form->findChild<QWidget *>(QString::fromUtf8(name))) << name;
}

TEST_F(ArchiveWindowTest, TheListShowsTheNewestRecordFirstWithTheKeyHidden)
{
    insert(ArchiveKinds::Air, QStringLiteral("L-1"), QStringLiteral("Altstadt"));
    // The second of three records, so it must land in the middle row; its own object type
    // "Schacht" shows that the fifth column is read per record.
    const QString older =
        insert(ArchiveKinds::Air, QStringLiteral("L-2"), QStringLiteral("Nordring"), QStringLiteral("Schacht"));
    const QString newest = insert(ArchiveKinds::Air, QStringLiteral("L-3"), QStringLiteral("Südweg"));
    show();
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(row(0), QStringList({newest, "L-3", "03.05.2024", "Südweg", "Rohr"}));
    EXPECT_EQ(row(1), QStringList({older, "L-2", "03.05.2024", "Nordring", "Schacht"}));
    EXPECT_EQ(ArchiveGridModel::HeaderTexts,
              QStringList({"ID", "Prüfnummer", "Prüfdatum", "Bezeichnung", "Objektart"}));
    // The key is hidden by a width of 0 and not left out: row(0) above still reads it from the
    // model's column 0.
    EXPECT_EQ(form->StringGrid1->columnWidth(0), 0);
    EXPECT_TRUE(form->EditSuchfeld->isEnabled());
    // Showing the list chooses nothing by itself, so no record can be opened or deleted before the
    // user picks one.
    EXPECT_TRUE(SelectedProtocolId.isEmpty());
}

// Each column as wide as its widest text plus 10 px, never narrower than 160 px.
TEST_F(ArchiveWindowTest, ColumnsAreSizedToTheirWidestText)
{
    // Pixel widths depend on the font in use, so the expected values are measured with the grid's
    // own font.
    const QFontMetrics metrics(form->StringGrid1->font());
    QString wide = QStringLiteral("Kanal");
    // At 300 px or more the text is well past the 150 px at which the minimum stops deciding.
    while (metrics.horizontalAdvance(wide) < 300)
        wide += QStringLiteral(" Kanal");
    // This older record lands in the second row, so its wide text counts only if the sizing looks
    // beyond the first row.
    insert(ArchiveKinds::Air, QStringLiteral("1"), QStringLiteral("kurz"), wide);
    insert(ArchiveKinds::Air, QStringLiteral("2"), QStringLiteral("x"));
    show();
    // A short text is raised to 150 px before the 10 px are added, which gives 160.
    EXPECT_EQ(form->StringGrid1->columnWidth(1), 160);
    EXPECT_EQ(form->StringGrid1->columnWidth(3), 160);
    EXPECT_EQ(form->StringGrid1->columnWidth(4), metrics.horizontalAdvance(wide) + 10);
    EXPECT_EQ(form->StringGrid1->columnWidth(0), 0);
}

// A stored text longer than a screen holds shows its first 300 characters and "…", its column
// sized to them; one of 300 characters shows whole.
TEST_F(ArchiveWindowTest, ACellShowsNoMoreThanAScreenOfItsText)
{
    const QString x300(300, QLatin1Char('x'));
    // "Kanal " has 6 characters, so 50 of them make exactly 300: `words` is what must remain of
    // the long site, which repeats it 334 times to 100,200 characters.
    const QString words = QStringLiteral("Kanal ").repeated(50);
    // The ellipsis is one character added after the cut, so a shortened cell shows 301 characters.
    const QString cut(QChar(0x2026));
    const struct {
        const char *what;
        int kind;
        QString site, type, shownSite, shownType;
    } cases[] = {
        {"an object type of 100,000 characters", ArchiveKinds::Air, QStringLiteral("kurz"),
         QString(100000, QLatin1Char('x')), QStringLiteral("kurz"), x300 + cut},
        {"a site of 100,000 characters in words", ArchiveKinds::Water, words.repeated(334), QStringLiteral("Rohr"),
         words + cut, QStringLiteral("Rohr")},
        {"300 characters", ArchiveKinds::Separator, x300, x300, x300, x300},
    };
    const QFontMetrics metrics(form->StringGrid1->font());
    // Each case uses a kind of its own, so each list holds just the one record.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = insert(c.kind, QStringLiteral("1"), c.site, c.type);
        form->ComboPrüfungAnzeigen->setCurrentIndex(c.kind);
        // Air is already the current index in the first case and setting it again reports no
        // change. Hiding and showing loads the list in each case, whether the index moved or not.
        form->hide();
        show();
        ASSERT_EQ(rows(), 1);
        EXPECT_EQ(row(0), QStringList({key, "1", "03.05.2024", c.shownSite, c.shownType}));
        // The width follows the shown text: "kurz" gives 150 + 10 = 160, and the long text is
        // measured after the cut, with its ellipsis.
        for (int column : {3, 4})
            EXPECT_EQ(form->StringGrid1->columnWidth(column),
                      std::max(150, metrics.horizontalAdvance(row(0)[column])) + 10);
        // Only the display is shortened; cell() hands out the full stored text.
        EXPECT_EQ(form->GridModel->cell(0, 4), c.type) << "the record keeps its text";
    }
}

TEST_F(ArchiveWindowTest, AKindChangeListsThatKindAndForgetsTheSelection)
{
    insert(ArchiveKinds::Air, QStringLiteral("L-1"), QStringLiteral("Altstadt"));
    const QString taring =
        insert(ArchiveKinds::Taring, QStringLiteral("T-1"), QStringLiteral("Hof"), QStringLiteral("Schwimmer A"));
    show();
    // "Alt" still matches "Altstadt", so a row is left to click, and there is a search text for
    // the kind change to clear.
    form->EditSuchfeld->setText(QStringLiteral("Alt"));
    clickCell(0, 1);
    ASSERT_FALSE(SelectedProtocolId.isEmpty());
    form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Taring);
    // A key means something only within its own table. Carried over to the tarings, it could point
    // at an unrelated record.
    EXPECT_TRUE(SelectedProtocolId.isEmpty());
    EXPECT_TRUE(form->EditSuchfeld->text().isEmpty());
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(row(0), QStringList({taring, "T-1", "03.05.2024", "Hof", "Schwimmer A"}))
        << "the designation of a taring stands under \"Objektart\"";
    EXPECT_FALSE(form->ButtonBerichtAnzeigen->isEnabled());
    EXPECT_FALSE(form->ButtonBerichtLöschen->isEnabled()) << "a taring is not deleted";

    // An empty kind: the header and one empty row, and nothing to search in.
    form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Separator);
    // An empty list still counts one row, so rowCount() cannot tell whether there are records;
    // hasRecords() can.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(row(0), QStringList({"", "", "", "", ""}));
    EXPECT_FALSE(form->GridModel->hasRecords());
    EXPECT_FALSE(form->EditSuchfeld->isEnabled());
    // Whether this button is enabled depends on the kind and not on the rows: it comes back for an
    // empty kind that allows deletion.
    EXPECT_TRUE(form->ButtonBerichtLöschen->isEnabled());
}

TEST_F(ArchiveWindowTest, TheWindowShownAgainListsTheKindOfItsLastUse)
{
    insert(ArchiveKinds::Separator, QStringLiteral("G-1"), QStringLiteral("Werkhof"));
    show();
    form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Separator);
    form->Button3->click();
    EXPECT_FALSE(form->isVisible());
    // Stored while the window is hidden, so it can appear only if showing the window reads the
    // table again.
    insert(ArchiveKinds::Separator, QStringLiteral("G-2"), QStringLiteral("Werkhof"));
    show();
    // The box keeps its index over a close; the window does not fall back to the first kind.
    EXPECT_EQ(form->ComboPrüfungAnzeigen->currentIndex(), int(ArchiveKinds::Separator));
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(row(0)[1], QStringLiteral("G-2"));
}

TEST_F(ArchiveWindowTest, ASearchNarrowsTheListInStoredOrderAndShowsTheKey)
{
    const QString first = insert(ArchiveKinds::Air, QStringLiteral("1"), QStringLiteral("Nordring 4"));
    insert(ArchiveKinds::Air, QStringLiteral("2"), QStringLiteral("Südweg"));
    const QString third = insert(ArchiveKinds::Air, QStringLiteral("3"), QStringLiteral("Am Nordring"));
    // Stored as NULL, which LIKE never matches, so no search text can find this record.
    insert(ArchiveKinds::Air, QStringLiteral("4"), QString()); // no designation at all
    show();
    const int widthBefore = form->StringGrid1->columnWidth(3);
    // Lower-case letters must find both "Nordring 4" and "Am Nordring", at the start and in the
    // middle of the site.
    QTest::keyClicks(form->EditSuchfeld, QStringLiteral("nordr"));
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(row(0)[0], first) << "stored order, not newest first";
    EXPECT_EQ(row(1)[0], third);
    // A search with hits opens the key column to 40 px, while the plain list keeps it at 0.
    EXPECT_EQ(form->StringGrid1->columnWidth(0), 40);
    EXPECT_EQ(form->StringGrid1->columnWidth(3), widthBefore);

    struct Case {
        const char *text;
        int rows;
        bool records;
    };
    // "zzz" finds nothing and leaves the one empty row. An empty text still searches, with the
    // pattern "%%": it matches the three records that have a site but not the NULL one, hence 3
    // and not 4. A typed "%" is not escaped and acts as a wildcard too.
    for (const Case &c : {Case{"zzz", 1, false}, Case{"", 3, true}, Case{"%", 3, true}}) {
        SCOPED_TRACE(c.text);
        form->EditSuchfeld->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(form->GridModel->hasRecords(), c.records);
        // The box stays enabled even without hits, otherwise the user could not change the text
        // that found nothing.
        EXPECT_TRUE(form->EditSuchfeld->isEnabled());
    }
}

// Whole rows are chosen: the key of the row, whichever cell; every list load forgets it.
TEST_F(ArchiveWindowTest, ChoosingARowSelectsItsKeyAndSwitchesTheSensorOff)
{
    const QString older = insert(ArchiveKinds::Air, QStringLiteral("100"), QStringLiteral("A"));
    insert(ArchiveKinds::Air, QStringLiteral("101"), QStringLiteral("B"));
    show();
    // The newest record is listed first, so the older one is in row 1.
    clickCell(1, 1);
    EXPECT_EQ(SelectedProtocolId, older) << "the key, not the test number";
    EXPECT_EQ(sensor.switchOffs, 1);
    // Moving with the keyboard must choose a row as a click does: Up goes from row 1 to row 0.
    QTest::keyClick(form->StringGrid1, Qt::Key_Up);
    EXPECT_EQ(SelectedProtocolId, row(0)[0]);
    // The older record matches "A" and could stay listed, yet the choice is dropped with the new
    // search.
    form->EditSuchfeld->setText(QStringLiteral("A"));
    EXPECT_TRUE(SelectedProtocolId.isEmpty());
}

TEST_F(ArchiveWindowTest, ClosingSwitchesTheSensorOnAgainOnlyOnTablets)
{
    // The sensor's counters run on through the test, so each pass compares with the count taken
    // before it.
    for (bool tablet : {false, true}) {
        SCOPED_TRACE(tablet);
        AppSettings.IsTablet = tablet;
        const int before = sensor.switchOns;
        show();
        form->Button3->click();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(sensor.switchOns - before, tablet ? 1 : 0);
    }
    // IsTablet is still true from the last pass. Esc therefore adds one more switch-on: 0 for the
    // desktop, 1 for the tablet and 1 here make the 2 below.
    show();
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(sensor.switchOns, 2) << "Esc closes through the close handler as well";
}

TEST_F(ArchiveWindowTest, DeletingRemovesOnlyTheRecordRowAfterTheQuestion)
{
    const QString key = insert(ArchiveKinds::Water, QStringLiteral("W-1"), QStringLiteral("Hafen"));
    const QString other = insert(ArchiveKinds::Water, QStringLiteral("W-2"), QStringLiteral("Hafen"));
    // Ties the record to a series table of that name in the measurement database, so that the end
    // of the test can tell whether deletion touches it.
    QSqlQuery(Databases.SQLConnection1.database())
        .exec(QStringLiteral("UPDATE WasserPrufung SET Messdaten_TableName = '03-05-2024_10:00:00' WHERE WasserID = %1")
                  .arg(key));
    ASSERT_TRUE(MeasurementSeries::createTable(Databases.SQLConnectionMessungen.database(),
                                               QStringLiteral("03-05-2024_10:00:00"), true));
    show();
    form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Water);

    // Nothing chosen: nothing asked, nothing deleted.
    form->ButtonBerichtLöschen->click();
    EXPECT_TRUE(messages.shown().isEmpty());

    // W-2 is newer and stands in row 0, so row 1 is W-1, the record of `key`.
    clickCell(1, 2);
    // The answer must be ready before the click, because the question is asked while click() is
    // still running.
    messages.answer(mrNo);
    form->ButtonBerichtLöschen->click();
    // Exactly one message: the click without a chosen row has added none.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Datensatz löschen?"));
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Möchten Sie wirklich löschen?"));
    EXPECT_EQ(messages.shown()[0].buttons, mbYesNo);
    EXPECT_EQ(messages.shown()[0].type, MsgDlgType::Confirmation);
    EXPECT_EQ(rows(), 2);
    // "No" keeps the choice, and the second click below relies on it, as no row is clicked again.
    EXPECT_EQ(SelectedProtocolId, key);

    // The main database is connected by the button itself.
    Databases.SQLConnection1.disconnect();
    messages.answer(mrYes);
    form->ButtonBerichtLöschen->click();
    // Two messages are the two questions; a third would be an error report, so the texts are
    // printed on failure.
    EXPECT_EQ(messages.shown().size(), 2) << messages.texts().join(QLatin1Char('|')).toStdString();
    // The count uses the main connection too, so it also shows that the button has opened it
    // again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WasserPrufung")), 1);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(row(0)[0], other);
    EXPECT_TRUE(SelectedProtocolId.isEmpty());
    EXPECT_TRUE(Databases.SQLConnectionMessungen.database().tables().contains(QStringLiteral("03-05-2024_10:00:00")))
        << "the series table stays";
}

// Deleting a record of any kind takes its own row only: the additional shafts and joints stored
// under its test number, its client and every other record, the one with the same test number
// too, stay.
TEST_F(ArchiveWindowTest, DeletingARecordLeavesEverythingElse)
{
    const QSqlDatabase db = Databases.SQLConnection1.database();
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("INSERT INTO Kunde (Name) VALUES ('Stadtwerke')")));
    ASSERT_TRUE(QSqlQuery(db).exec(
        QStringLiteral("INSERT INTO Schaechte (Protokoll_Nr, Bezeichnung) VALUES ('DP-17', 'S 2')")));
    // A joint is stored under test number and date run together: "DP-17" and "03.05.2024", the
    // date insert() gives its records. This row therefore belongs to the air tests made below.
    ASSERT_TRUE(QSqlQuery(db).exec(
        QStringLiteral("INSERT INTO MuffenPrüfung (RohrprüfungsNummer, MuffeNr) VALUES ('DP-1703.05.2024', '1')")));
    // Taring is left out because its delete button is disabled.
    const int kinds[] = {ArchiveKinds::Air, ArchiveKinds::Water, ArchiveKinds::SmallPlant, ArchiveKinds::Separator};
    // One record per kind, stored first and never chosen for deletion; it shares its number, date
    // and site with the one that will go.
    QList<QString> kept;
    for (const int kind : kinds)
        kept.append(insert(kind, QStringLiteral("DP-17"), QStringLiteral("Hafen")));
    show();
    for (int k = 0; k < 4; ++k) {
        const int kind = kinds[k];
        SCOPED_TRACE(kind);
        const ArchiveKinds::KindInfo &info = ArchiveKinds::info(kind);
        const QString doomed = insert(kind, QStringLiteral("DP-17"), QStringLiteral("Hafen"));
        // The detour over Taring forces a list load. Setting the current index again reports no
        // change, and in the first pass Air is already current, so the record just inserted would
        // not appear.
        form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Taring);
        form->ComboPrüfungAnzeigen->setCurrentIndex(kind);
        ASSERT_EQ(rows(), 2);
        // Both rows show the same texts apart from the key, so the key must confirm that the click
        // hits the newer record.
        ASSERT_EQ(row(0)[0], doomed);
        clickCell(0, 1);
        messages.answer(mrYes);
        form->ButtonBerichtLöschen->click();
        // Counts by key, since the test number would also find the kept record.
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(info.table, info.keyColumn, doomed)), 0);
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(row(0)[0], kept[k]);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Schaechte")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MuffenPrüfung")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Kunde")), 1);
    }
    // Looks at the four tables again after the last deletion, so a later pass that had removed a
    // row from an earlier kind's table would show up.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const ArchiveKinds::KindInfo &info = ArchiveKinds::info(kinds[i]);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(info.table)), 1) << info.table.toStdString();
    }
}

// Without rows to show, a list or a search leaves the columns as they were: no header-only sizing,
// and the key column stays hidden.
TEST_F(ArchiveWindowTest, AnEmptyListOrAnUnmatchedSearchKeepsTheColumnWidths)
{
    const QFontMetrics metrics(form->StringGrid1->font());
    QString wide = QStringLiteral("Kanal");
    while (metrics.horizontalAdvance(wide) < 300)
        wide += QStringLiteral(" Kanal");
    insert(ArchiveKinds::Air, QStringLiteral("1"), wide, wide);
    show();
    QList<int> widths;
    for (int column = 0; column < 5; ++column)
        widths.append(form->StringGrid1->columnWidth(column));
    ASSERT_EQ(widths[0], 0);
    // Makes the comparison meaningful: a column at the 160 px minimum could be sized anew without
    // any visible change.
    ASSERT_GT(widths[3], 160);
    const auto current = [this] {
        QList<int> now;
        for (int column = 0; column < 5; ++column)
            now.append(form->StringGrid1->columnWidth(column));
        return now;
    };

    // Unlike a search with hits, this one must not open the key column to 40 px; widths[0] stays
    // 0.
    form->EditSuchfeld->setText(QStringLiteral("nirgends"));
    EXPECT_FALSE(form->GridModel->hasRecords());
    EXPECT_EQ(current(), widths) << "an unmatched search";
    form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Separator);
    EXPECT_FALSE(form->GridModel->hasRecords());
    EXPECT_EQ(current(), widths) << "an empty list";
}

// A database fault is said in German; the grid stays as it was and the window open.
TEST_F(ArchiveWindowTest, ADatabaseErrorIsShownAndTheGridKept)
{
    insert(ArchiveKinds::Water, QStringLiteral("W-1"), QStringLiteral("Hafen"));
    show();
    form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Water);
    ASSERT_EQ(rows(), 1);
    const QStringList before = row(0);
    clickCell(0, 1);
    // Taking the table away under the open window makes the search, the deletion and the list load
    // below fail while the connection stays up.
    ASSERT_TRUE(QSqlQuery(Databases.SQLConnection1.database()).exec(QStringLiteral("DROP TABLE WasserPrufung")));

    form->EditSuchfeld->setText(QStringLiteral("Ha"));
    EXPECT_EQ(row(0), before);
    // The deletion gets as far as its question only with a chosen row, so the failed search must
    // have kept the choice as well.
    messages.answer(mrYes);
    form->ButtonBerichtLöschen->click();
    EXPECT_EQ(row(0), before);
    // Hiding and showing makes the window load its list again, which now fails too.
    form->hide();
    show();
    EXPECT_EQ(row(0), before);
    const QStringList texts = messages.texts();
    // The order of messages is the search error, the delete question at index 1, the delete error
    // at index 2 and the list error last.
    ASSERT_GE(texts.size(), 4);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Die Suche ist fehlgeschlagen.\nDie Datenbank meldet: ")))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Der Datensatz konnte nicht gelöscht werden.")));
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Die Prüfungen können nicht angezeigt werden.")));
    EXPECT_TRUE(form->isVisible());

    // Another kind that cannot be listed keeps none of the rows of the kind before.
    ASSERT_TRUE(QSqlQuery(Databases.SQLConnection1.database()).exec(QStringLiteral("DROP TABLE RohrPrufung")));
    // Here the old rows must go: water tests left standing under the air kind would offer keys of
    // the wrong table.
    form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Air);
    EXPECT_FALSE(form->GridModel->hasRecords());
    EXPECT_TRUE(SelectedProtocolId.isEmpty());
}

// The window with records of every kind, one picture per kind; only when a folder is given.
TEST_F(ArchiveWindowTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("PELODP_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "PELODP_SCREENSHOTS not set";
    const char *const sites[] = {"Hafen Nord, Kaistraße 5", "Altstadt", "Gewerbegebiet Süd, Halle 3",
                                 "Autohaus Nord", "Werkhof der Stadtwerke"};
    const char *const objects[] = {"Haltung", "Schacht", "Kleinkläranlage", "Abscheider", "Koaleszenz-3"};
    // Twelve records for each of five kinds, numbered without overlap: kind 0 gets DP-101 to
    // DP-112, kind 4 gets DP-149 to DP-160. The sites rotate with n % 5, starting at "Altstadt".
    for (int kind = 0; kind < 5; ++kind)
        for (int n = 1; n <= 12; ++n)
            insert(kind, QStringLiteral("DP-%1").arg(100 + 12 * kind + n), QString::fromUtf8(sites[n % 5]),
                   QString::fromUtf8(objects[kind]));
    form->move(138, 60); // centred on a 1366 x 768 screen
    show();
    for (int kind = 0; kind < 5; ++kind) {
        form->ComboPrüfungAnzeigen->setCurrentIndex(kind);
        // Only the water kind gets two more pictures, one with a chosen row and one with a search.
        // "Nord" leaves four of its twelve records: n = 5 and 10 at "Hafen Nord", n = 3 and 8 at
        // "Autohaus Nord".
        if (kind == 1) {
            clickCell(2, 1);
            // Lets pending events, repaints among them, run before the window is grabbed.
            QTest::qWait(20);
            form->grab().save(QStringLiteral("%1/archiv-gewaehlt.png").arg(folder));
            form->EditSuchfeld->setText(QStringLiteral("Nord"));
            QTest::qWait(20);
            form->grab().save(QStringLiteral("%1/archiv-suche.png").arg(folder));
            // Going to another kind and back clears the search text and the choice, so the plain
            // picture of this kind shows its full list.
            form->ComboPrüfungAnzeigen->setCurrentIndex(0);
            form->ComboPrüfungAnzeigen->setCurrentIndex(1);
        }
        QTest::qWait(20);
        // Named by the kind's number, archiv-0.png to archiv-4.png; a second run into the same
        // folder writes the same names.
        form->grab().save(QStringLiteral("%1/archiv-%2.png").arg(folder).arg(kind));
    }
}
