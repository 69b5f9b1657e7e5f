/*
 * Saves air tests through LuftRecordWriter and reads the database back to check what was stored.
 * SetUp() fills the window fields and the program-wide TestRun and AirRun; a test changes what it
 * needs, calls saveAir() and compares the RohrPrufung and Kunde rows, the ini values and the
 * in-memory settings. Because the writer also reads and changes globals such as CustomerLookup and
 * AppSettings, the tests check those beside the tables. Report numbers start at 17, so one stored
 * test leaves 18.
 */
#include "airtest/LuftRecordWriter.h"
#include "RecordTestFixture.h"
#include "common/SharedState.h"
#include "common/TextForms.h"

#include <QSqlQuery>

namespace {

// A finished air run in the program-wide records and an air window whose every control holds
// its own name (combo indexes and dates derived from the name).
class LuftRecordTest : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        // The text of each control differs from the others', so a column filled from the wrong
        // text control shows up in the comparison.
        for (const QString &name : LuftRecordWriter::fieldNames()) {
            fields.setText(name, name);
            fields.setItemIndex(name, indexFor(name));
            fields.setDate(name, dateFor(name));
        }
        // Must follow the loop, which has just given this control its own name as text.
        fields.setText(QStringLiteral("EditPrüfnummer"), QStringLiteral("DP-17"));
        TestRun.Steps.TestAborted = false;
        TestRun.Probes[1].TestStartMbar = QStringLiteral("112");
        TestRun.Probes[1].TestEndMbar = QStringLiteral("108,5");
        TestRun.Probes[1].TestPassed = true;
        // The actual duration is held as a negative fraction of a day: 240 seconds is 240/86400,
        // stored here with a minus sign, and the row must still read 00:04:00. It matches the
        // start 10:00:05 and the end 10:04:05 below.
        TestRun.TestDurationActual = -TextForms::secondsToDayFraction(240);
        AirRun.TestStartTime = QStringLiteral("10:00:05");
        AirRun.TestEndTime = QStringLiteral("10:04:05");
        AirRun.SettlingStartTime = QStringLiteral("09:55:05");
        AirRun.SettlingStartDate = QStringLiteral("17.12.2026");
        AirRun.SettlingStartMbar = QStringLiteral("115");
        // Agrees with the probe readings above: 112 - 108,5 = 3,5. The number is a double here and
        // is expected in the row with a decimal comma.
        AirRun.PressureLoss = 3.5;
    }

    SaveResult saveAir() { return LuftRecordWriter::saveNewTest(fields, progress, db); }
    // Needs at least one stored row, since last() on an empty list is not allowed; the tests
    // therefore assert the outcome Stored before they call it.
    QVariantMap lastRow() { return rowsOf(QStringLiteral("RohrPrufung")).last(); }
};

} // namespace

TEST_F(LuftRecordTest, ARunRowHoldsTheWindowAndTheRunAndAdvancesTheReportNumber)
{
    ASSERT_EQ(saveAir().outcome, SaveOutcome::Stored);
    // The cases below sample only some columns, so the count catches a column added or dropped
    // elsewhere in the row.
    EXPECT_EQ(LuftRecordWriter::rowColumns(false).size(), 58);
    const QVariantMap row = lastRow();
    // A lit entry gives the stored text itself; the others name the control the value comes from.
    // Yes/no columns are expected as -1 for true and 0 for false.
    const struct {
        const char *column;
        Expect expect;
    } cases[] = {
        {"Prufnummer", lit("DP-17")},
        {"PrufDatum", day("EditPrüfdatum")},
        {"Prufer", txt("ComboPrüfer")},
        {"Prufnorm", idx("ComboPrüfnorm")},
        {"Kanalart", idx("ComboKanalart")},
        {"Material", txt("ComboMaterial")},
        {"DruckabfallSOLL", txt("EditToleranzZulässig")},
        {"Bild4Text", txt("EditBemerkungFoto4")},
        {"Messdateiname", lit("17-12-2026_08:00:00")},
        {"MessungStartZeit", lit("10:00:05")},
        {"PrufungBestanden", lit("-1")},
        {"PrufungAbgebrochen", lit("0")},
        {"MbarSonde1End", lit("108,5")},
        {"Druckverlust", lit("3,5")},
        {"PrufzeitIST", lit("00:04:00")},
        {"BeruhigungStartDatum", lit("17.12.2026")},
        {"SondeHersteller", txt("HauptForm.SondeLuftHersteller")},
        {"Prufungsart_Luft", idx("Combo_ArtderPruefung")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(row.value(QString::fromUtf8(c.column)).toString(), expectedText(c.expect));
    }
    // This column belongs to the header of a joint series and stays null in the row of a run.
    EXPECT_TRUE(row.value(QStringLiteral("PackerMitKern")).isNull());
    // The next number must reach both the ini file and AppSettings; if only one moved on, the
    // number in use and the one read at the next start would differ.
    EXPECT_EQ(iniValue(QStringLiteral("System"), QStringLiteral("Berichtsnummer")), QStringLiteral("18"));
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("18"));
    EXPECT_EQ(iniValue(QStringLiteral("LetzterKunde"), QStringLiteral("Bezeichnung")),
              QStringLiteral("EditBetreiberBezeichnung"));
    EXPECT_EQ(progress.caption, QStringLiteral("Daten speichern ..."));
    EXPECT_EQ(progress.positions.first(), 0);
    EXPECT_EQ(progress.positions.last(), 100);
    EXPECT_FALSE(progress.visible);
}

TEST_F(LuftRecordTest, AnAbortedRunIsStoredAsNotPassed)
{
    // SetUp() left TestPassed true, and the run engine can also leave both flags set when a run is
    // aborted after its end. The save has to settle this in favour of the abort, in the row and in
    // TestRun itself.
    TestRun.Steps.TestAborted = true;
    ASSERT_EQ(saveAir().outcome, SaveOutcome::Stored);
    EXPECT_EQ(lastRow().value(QStringLiteral("PrufungBestanden")).toString(), QStringLiteral("0"));
    EXPECT_EQ(lastRow().value(QStringLiteral("PrufungAbgebrochen")).toString(), QStringLiteral("-1"));
    EXPECT_FALSE(TestRun.Probes[1].TestPassed);
}

// The header keeps the air device, as a run's row does: the series' protocol issued again names
// the device that measured its joints.
TEST_F(LuftRecordTest, AJointSeriesHeaderWritesItsColumnsAndItsDeviceAndTakesANumberOfItsOwn)
{
    // This flag selects the joint series header with its 43 columns instead of the 58 of a run.
    MuffenpruefungActive = true;
    MuffenpackerWithCore = true;
    ASSERT_EQ(saveAir().outcome, SaveOutcome::Stored);
    EXPECT_EQ(LuftRecordWriter::rowColumns(true).size(), 43);
    const QVariantMap row = lastRow();
    EXPECT_EQ(row.value(QStringLiteral("PackerMitKern")).toString(), QStringLiteral("-1"));
    EXPECT_EQ(row.value(QStringLiteral("Bemerkungen")).toString(), QStringLiteral("EditBemerkung"));
    for (const auto &[column, field] : {std::pair{"SondeHersteller", "HauptForm.SondeLuftHersteller"},
                                        std::pair{"SondeTYP", "HauptForm.SondeLuftTYP"},
                                        std::pair{"SondeKalibriertBis", "HauptForm.SondeLuftKalibriert"}})
        EXPECT_EQ(row.value(QString::fromUtf8(column)).toString(), expectedText(txt(field))) << column;
    // SetUp() filled in the values of a run, so these nulls show that the header leaves them out
    // even when they are at hand.
    for (const char *runColumn : {"Messdateiname", "PrufungBestanden", "Druckverlust", "Prufungsart_Luft"})
        EXPECT_TRUE(row.value(QString::fromUtf8(runColumn)).isNull()) << runColumn;
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("18"));
}

TEST_F(LuftRecordTest, TheClientOfANewTest)
{
    const QString name = QStringLiteral("EditBetreiberBezeichnung");
    exec(QStringLiteral("INSERT INTO Kunde (Name, Strasse) VALUES ('Stadtwerke', 'Alte Str. 1')"));
    const QString known = scalarOf(QStringLiteral("SELECT KundeID FROM Kunde WHERE Name = 'Stadtwerke'")).toString();
    struct Case {
        const char *name;
        QString typed, lookupId;
        int clients;         // Kunde rows afterwards
        bool idStored;       // the record carries a client key
        QString knownStreet; // Strasse of the known client afterwards
    } cases[] = {
        {"empty name, no client found", QString(), QString(), 1, false, "Alte Str. 1"},
        {"empty name keeps the found client", QString(), known, 1, false, "Alte Str. 1"},
        {"a new name adds one client", QStringLiteral("Neu GmbH"), QString(), 2, true, "Alte Str. 1"},
        {"a found client is updated in place", QStringLiteral("Stadtwerke"), known, 1, true, "EditBetreiberStrasse"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the one known client. Its row is kept and reset rather than
        // inserted anew, so that the key in known stays valid. The test rows of earlier cases
        // remain, which is why the check reads the last one.
        exec(QStringLiteral("DELETE FROM Kunde WHERE KundeID <> ?"), {known});
        exec(QStringLiteral("UPDATE Kunde SET Name = 'Stadtwerke', Strasse = 'Alte Str. 1'"));
        fields.setText(name, c.typed);
        CustomerLookup.KundeLookupId = c.lookupId;
        CustomerLookup.KundeLookupName = c.lookupId.isEmpty() ? QString() : QStringLiteral("Stadtwerke");
        ASSERT_EQ(saveAir().outcome, SaveOutcome::Stored);
        EXPECT_EQ(countOf(QStringLiteral("Kunde")), c.clients);
        const QString stored = lastRow().value(QStringLiteral("KundeID")).toString();
        EXPECT_EQ(!stored.isEmpty(), c.idStored);
        // Holds in both directions: a new client's key is put into the lookup, and with an empty
        // name the lookup is emptied. In the second case it starts as known, the row carries no
        // key, and so it must end empty.
        EXPECT_EQ(stored, CustomerLookup.KundeLookupId);
        EXPECT_EQ(scalarOf(QStringLiteral("SELECT Strasse FROM Kunde WHERE KundeID = ?"), {known}).toString(),
                  c.knownStreet);
        // With an empty name the save must neither add a nameless client nor blank the name of the
        // one found before.
        EXPECT_EQ(scalarOf(QStringLiteral("SELECT COUNT(*) FROM Kunde WHERE Name = ''")).toInt(), 0);
    }
}

TEST_F(LuftRecordTest, AFailedInsertStoresNothingAndARetryStoresTheTestOnce)
{
    // Only the insert of the test row is refused, so the Kunde count of 0 below shows that the new
    // client does not stay behind without its test.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON RohrPrufung BEGIN SELECT RAISE(ABORT, 'voll'); END"));
    fields.setText(QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral("Neu GmbH"));
    EXPECT_EQ(saveAir().outcome, SaveOutcome::RecordsNotStored);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(
        QStringLiteral("Beim Schreiben in die Datenbank ist ein Fehler aufgetreten")));
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 0);
    // A key left here would point the retry to a client that is not in the table.
    EXPECT_TRUE(CustomerLookup.KundeLookupId.isEmpty());
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("17"));

    exec(QStringLiteral("DROP TRIGGER refuse"));
    // The same input is saved again without resetting anything. One test, one client and a step
    // from 17 to 18 show that the failed attempt left nothing to be counted twice.
    EXPECT_EQ(saveAir().outcome, SaveOutcome::Stored);
    EXPECT_EQ(countOf(QStringLiteral("RohrPrufung")), 1);
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 1);
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("18"));
}

TEST_F(LuftRecordTest, PhotosGoToTheirOwnRecordAndPastedTextIsStoredAsItStands)
{
    const QByteArray red = writePhoto(QStringLiteral("rot.jpg"), Qt::red);
    const QByteArray blue = writePhoto(QStringLiteral("blau.jpg"), Qt::blue);
    AirRun.PhotoFiles[1] = home.file(QStringLiteral("rot.jpg"));
    ASSERT_EQ(saveAir().outcome, SaveOutcome::Stored);
    AirRun.PhotoFiles[1] = home.file(QStringLiteral("blau.jpg"));
    // Quotes, a semicolon and a whole SQL statement must come back character for character, as
    // plain data.
    const QString pasted = QStringLiteral("a\"b'; DROP TABLE Kunde; --");
    fields.setText(QStringLiteral("EditBemerkung"), pasted);
    ASSERT_EQ(saveAir().outcome, SaveOutcome::Stored); // the same test number
    const QList<QVariantMap> rows = rowsOf(QStringLiteral("RohrPrufung"));
    ASSERT_EQ(rows.size(), 2);
    // Both rows carry the test number DP-17, so a photo assigned by that number would land in the
    // wrong row or in both. The bytes are compared with those of the file.
    EXPECT_EQ(rows[0].value(QStringLiteral("Bild1")).toByteArray(), red);
    EXPECT_EQ(rows[1].value(QStringLiteral("Bild1")).toByteArray(), blue);
    EXPECT_TRUE(rows[1].value(QStringLiteral("Bild2")).isNull());
    EXPECT_EQ(rows[1].value(QStringLiteral("Bemerkungen")).toString(), pasted);
}

TEST_F(LuftRecordTest, AReopenedRecordIsUpdatedInPlace)
{
    const QByteArray blue = writePhoto(QStringLiteral("blau.jpg"), Qt::blue);
    ASSERT_EQ(saveAir().outcome, SaveOutcome::Stored);
    ASSERT_EQ(saveAir().outcome, SaveOutcome::Stored);
    const QList<QVariantMap> before = rowsOf(QStringLiteral("RohrPrufung"));
    // Two rows share one test number, so the update has to find its row by RohrID.
    SelectedProtocolId = before[0].value(QStringLiteral("RohrID")).toString();
    CustomerLookup.KundeLookupName = QStringLiteral("EditBetreiberBezeichnung");
    fields.setText(QStringLiteral("EditLage"), QStringLiteral("neue Lage"));
    // Changed in the window, yet the row is expected to keep the old value: an update does not
    // write this column.
    fields.setText(QStringLiteral("EditNennweite"), QStringLiteral("999"));
    fields.setText(QStringLiteral("EditBetreiberOrt"), QStringLiteral("Neustadt"));
    AirRun.PhotoFiles[2] = home.file(QStringLiteral("blau.jpg"));
    // Cleared so that the steps compared below are those of the update alone.
    progress.positions.clear();
    progress.caption.clear();
    ASSERT_EQ(LuftRecordWriter::updateStoredTest(fields, progress, db).outcome, SaveOutcome::Stored);
    const QList<QVariantMap> after = rowsOf(QStringLiteral("RohrPrufung"));
    EXPECT_EQ(after[0].value(QStringLiteral("Lage")).toString(), QStringLiteral("neue Lage"));
    EXPECT_EQ(after[0].value(QStringLiteral("Nennweite")).toString(), QStringLiteral("EditNennweite"));
    EXPECT_EQ(after[0].value(QStringLiteral("Bild2")).toByteArray(), blue);
    EXPECT_EQ(after[1], before[1]) << "the other record with the same test number is untouched";
    EXPECT_EQ(scalarOf(QStringLiteral("SELECT Ort FROM Kunde")).toString(), QStringLiteral("Neustadt"));
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 1);
    EXPECT_EQ(progress.positions, QList<int>({0, 25, 50, 75, 100}));
    EXPECT_EQ(progress.caption, QStringLiteral("Daten speichern ..."));
    // The two saves moved the number from 17 to 19; the update takes none.
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("19"));

    // No row has this key, and an update that changes no row must not be reported as stored.
    SelectedProtocolId = QStringLiteral("999");
    EXPECT_NE(LuftRecordWriter::updateStoredTest(fields, progress, db).outcome, SaveOutcome::Stored);
}
