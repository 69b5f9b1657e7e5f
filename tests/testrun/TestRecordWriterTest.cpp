/*
 * Runs whole saves and updates of a pressure test record against a database, a settings file and
 * recorders for messages and progress, then reads back what each one holds. A test changes the
 * shared state that SetUp prepared, such as the window fields, DeviceLink, TestRun or the customer
 * lookup, calls save or update once or twice, and checks the outcome with the rows, the report
 * number and the messages. The save tests start from report number 17 with one probe and no client
 * looked up. The update tests build on the same fields but start from records and clients already
 * stored.
 */
#include "RecordTestFixture.h"

#include "common/SharedState.h"

#include <QDir>
#include <QFile>

namespace {

// A small-plant test, as the common case of the three kinds, with a client of its own.
class RecordWriter : public RecordTest {
protected:
    // The base SetUp comes first because the fields and the database belong to it. The client
    // texts are set after fillFields so that these values hold whatever it filled in. The
    // expectations below, such as Leipzig as the stored town, rely on them.
    void SetUp() override
    {
        RecordTest::SetUp();
        fillFields(RecordKind::SmallPlant);
        fields.setText(QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral("Bau AG"));
        fields.setText(QStringLiteral("EditBetreiberStrasse"), QStringLiteral("Ringstraße 4"));
        fields.setText(QStringLiteral("EditBetreiberPLZ"), QStringLiteral("04109"));
        fields.setText(QStringLiteral("EditBetreiberOrt"), QStringLiteral("Leipzig"));
        fields.setText(QStringLiteral("EditBetreiberAnscprechpartner"), QStringLiteral("Frau Öz"));
        fields.setText(QStringLiteral("EditBetreiberTelefon"), QStringLiteral("0341 1234"));
        fields.setText(QStringLiteral("EditBetreiberEmail"), QStringLiteral("info@bau.example"));
    }
    // The column name is put into the SQL text because a bound parameter can only stand for a
    // value, while the test number is bound. A NULL column turns into an empty string, which is
    // why tests compare with QString() to show that nothing was stored.
    QString recordValue(const QString &column, const QString &number)
    {
        return scalarOf(QStringLiteral("SELECT \"%1\" FROM KKAPrufung WHERE Prufnummer = ?").arg(column), {number})
            .toString();
    }
    // ProbeCount is the number of probes in use, not the highest one: {1, 3} gives a count of 2
    // with the flags 1 and 3 set. The flags are cleared first so that a probe from an earlier
    // setup doesn't stay present. Probe numbers index ProbePresent directly, without an offset.
    void useProbes(std::initializer_list<int> probes)
    {
        DeviceLink.ProbeCount = int(probes.size());
        DeviceLink.ProbePresent.fill(false);
        for (int probe : probes)
            DeviceLink.ProbePresent[probe] = true;
    }
};

} // namespace

TEST_F(RecordWriter, ASaveAdvancesTheReportNumberOnceAndRemembersTheClient)
{
    // Both passes run in one fixture, so the number is put back to 17 before each save. Four
    // probes store four records but still move it only to 18, once per save and not once per
    // record. The first pass uses the fixture's own single probe.
    for (int probes : {1, 4}) {
        SCOPED_TRACE(probes);
        AppSettings.ReportNumber = QStringLiteral("17");
        if (probes == 4)
            useProbes({1, 2, 3, 4});
        progress.positions.clear();
        ASSERT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
        EXPECT_EQ(iniValue(QStringLiteral("System"), QStringLiteral("Berichtsnummer")), QStringLiteral("18"));
        EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("18"));
        EXPECT_FALSE(progress.visible);
        EXPECT_EQ(progress.caption, QStringLiteral("Daten werden gespeichert"));
        // The exact steps are pinned for a single probe only; with four probes just the caption
        // and the hidden window are checked.
        if (probes == 1) {
            EXPECT_EQ(progress.positions, (QList<int>{0, 25, 50, 70, 80, 90, 100}));
        }
    }
    // Pairs of settings key and expected text. The keys differ from the names of the window
    // fields: the text of EditBetreiberTelefon, for example, is kept under Tel.
    const std::pair<const char *, const char *> lastClient[] = {
        {"Bezeichnung", "Bau AG"},
        {"Strasse", "Ringstraße 4"},
        {"PLZ", "04109"},
        {"Ort", "Leipzig"},
        {"Tel", "0341 1234"},
        {"Email", "info@bau.example"},
        {"Ansprechpartner", "Frau Öz"},
    };
    for (const auto &[key, value] : lastClient) {
        SCOPED_TRACE(key);
        // The table holds plain char strings with ß and Ö in them, so they have to be decoded as
        // UTF-8 to equal the stored text.
        EXPECT_EQ(iniValue(QStringLiteral("LetzterKunde"), QString::fromUtf8(key)), QString::fromUtf8(value));
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(RecordWriter, AFailedRecordLeavesNoPartOfTheSaveButUsesUpTheNumber)
{
    useProbes({1, 2, 3, 4});
    // Report 17 with four probes gives DP-17-1 to DP-17-4, and the trigger refuses the third.
    // RAISE(ABORT) undoes only the statement that fails, so rows inserted before it vanish only if
    // the save rolls back its whole transaction.
    exec(QStringLiteral("CREATE TRIGGER kaputt BEFORE INSERT ON KKAPrufung WHEN NEW.Prufnummer = 'DP-17-3' "
                        "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"));

    EXPECT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::RecordsNotStored);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].plain);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Beim Schreiben in die Datenbank ist ein Fehler "
                                                              "aufgetreten")));
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("Platte voll")));
    EXPECT_EQ(countOf(QStringLiteral("KKAPrufung")), 0);
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 0);
    // The client's row went with the rollback, so the lookup must not hold its key; a later save
    // would otherwise try to update a client that doesn't exist.
    EXPECT_TRUE(CustomerLookup.KundeLookupId.isEmpty());
    // Unlike a save that ends as Stopped, one that fails while storing its records still moves the
    // number on, in the settings file as well as in memory.
    EXPECT_EQ(iniValue(QStringLiteral("System"), QStringLiteral("Berichtsnummer")), QStringLiteral("18"));
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("18"));
    EXPECT_FALSE(progress.visible);
}

TEST_F(RecordWriter, AFullDiskIsSaidInGermanAndNothingOfTheSaveStays)
{
    // The database may not grow: SQLite answers as on a full disk.
    const int pages = scalarOf(QStringLiteral("PRAGMA page_count")).toInt();
    // With the limit at the present size, new content must fit into pages the file already has.
    // The remark of 200000 characters needs about 49 pages of 4096 bytes, so its insert fails.
    exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    fields.setText(QStringLiteral("EditBemerkung"), QString(200000, QLatin1Char('x')));

    EXPECT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::RecordsNotStored);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(
        QStringLiteral("Beim Schreiben in die Datenbank ist ein Fehler aufgetreten\nDie Prüfung wurde nicht "
                       "gespeichert.\nAuf dem Datenträger ist kein Speicherplatz mehr frei.\n")))
        << messages.texts()[0].toStdString();
    // The database's own wording follows the German explanation, so the cause can still be traced.
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("database or disk is full")));
    EXPECT_EQ(countOf(QStringLiteral("KKAPrufung")), 0);
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 0);
}

TEST_F(RecordWriter, ATesterLookUpThatFailsFirstSaysTheTestWasNotStored)
{
    // With the table renamed, the query for the tester fails on an unknown table, and the error
    // text names it. The outcome is Stopped rather than RecordsNotStored, and the number stays at
    // 17.
    exec(QStringLiteral("ALTER TABLE Prufer RENAME TO PruferAlt"));

    EXPECT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stopped);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral(
        "Beim Schreiben in die Datenbank ist ein Fehler aufgetreten\nDie Prüfung wurde nicht gespeichert.\n")))
        << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("Prufer")));
    EXPECT_EQ(countOf(QStringLiteral("KKAPrufung")), 0);
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("17"));
    EXPECT_FALSE(progress.visible);
}

TEST_F(RecordWriter, ASettingsFileThatCannotBeWrittenKeepsTheNumberAndSaysSo)
{
    // The settings folder is a plain file, so nothing can be written below it.
    const QString blocker = home.file(QStringLiteral("keinOrdner"));
    // Opening for writing creates the file; its content doesn't matter, only that its path can't
    // serve as a folder.
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    AppSettings.SettingsFolder = blocker + QLatin1Char('/');

    // The record is kept although the settings can't be written. The number in memory stays at 17
    // to match the file, and a single message covers both the number and the last client.
    EXPECT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    EXPECT_EQ(countOf(QStringLiteral("KKAPrufung")), 1);
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("17"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].type, MsgDlgType::Error);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("Berichtsnummer 18")));
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("bleibt 17")));
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("letzter Kunde")));
}

TEST_F(RecordWriter, AReportNumberThatIsNoNumberStopsTheSaveBeforeAnythingIsWritten)
{
    // The number must be purely numeric, since the next one is worked out from it. The settings
    // file still has the 17 it started with, so the bad text never reached it.
    AppSettings.ReportNumber = QStringLiteral("17a");
    EXPECT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stopped);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("'17a' ist kein gültiger Gleitkommawert")});
    EXPECT_EQ(countOf(QStringLiteral("KKAPrufung")), 0);
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 0);
    EXPECT_EQ(iniValue(QStringLiteral("System"), QStringLiteral("Berichtsnummer")), QStringLiteral("17"));
}

TEST_F(RecordWriter, AControlTheWindowLacksStopsTheSaveBeforeAnythingIsWritten)
{
    // The missing control belongs to probe 3, the second of the two in use. Zero rows therefore
    // also show that no record of probe 1 is left behind.
    useProbes({1, 3});
    fields.remove(QStringLiteral("EditBaujahr3"));
    EXPECT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stopped);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Feld 'EditBaujahr3' nicht gefunden")});
    EXPECT_EQ(countOf(QStringLiteral("KKAPrufung")), 0);
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("17"));
}

TEST_F(RecordWriter, ANewClientGetsTheKeyOfTheRowJustInserted)
{
    // An older client of the same name that the lookup did not offer.
    exec(QStringLiteral("INSERT INTO Kunde (KundeID, Name) VALUES (3, 'Bau AG')"));
    useProbes({1, 3});

    ASSERT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    // Two clients are now called Bau AG, so a key looked up by name could be the wrong one. The
    // highest key is that of the new row, and the comparison with 3 proves that a row was added.
    const QString newId = scalarOf(QStringLiteral("SELECT MAX(KundeID) FROM Kunde")).toString();
    EXPECT_NE(newId, QStringLiteral("3"));
    EXPECT_EQ(CustomerLookup.KundeLookupId, newId);
    EXPECT_EQ(scalarOf(QStringLiteral("SELECT Ort FROM Kunde WHERE KundeID = ?"), {newId}).toString(),
              QStringLiteral("Leipzig"));
    // With several probes the record number ends in the probe number, not in a running count:
    // probes 1 and 3 of report 17 give DP-17-1 and DP-17-3. A single probe gives plain DP-17. Both
    // records here must point to the same client.
    EXPECT_EQ(recordValue(QStringLiteral("KundeID"), QStringLiteral("DP-17-1")), newId);
    EXPECT_EQ(recordValue(QStringLiteral("KundeID"), QStringLiteral("DP-17-3")), newId);

    // The next save of the same window updates that client instead of adding another.
    ASSERT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 2);
}

TEST_F(RecordWriter, AClientFoundByTheLookupIsUpdatedInPlaceWithItsName)
{
    exec(QStringLiteral("INSERT INTO Kunde (KundeID, Name, Ort) VALUES (5, 'Bau GmbH', 'Halle')"));
    // A filled lookup key is what makes the save update client 5 instead of inserting one. The
    // typed name differs from the one looked up, and on a first save it simply replaces it; an
    // update of a stored record treats a changed name differently, see RecordUpdate.
    CustomerLookup.KundeLookupId = QStringLiteral("5");
    CustomerLookup.KundeLookupName = QStringLiteral("Bau GmbH");

    ASSERT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 1);
    EXPECT_EQ(scalarOf(QStringLiteral("SELECT Name || '/' || Ort FROM Kunde WHERE KundeID = 5")).toString(),
              QStringLiteral("Bau AG/Leipzig"));
    EXPECT_EQ(recordValue(QStringLiteral("KundeID"), QStringLiteral("DP-17")), QStringLiteral("5"));
}

TEST_F(RecordWriter, AnEmptyClientNameWithNothingFoundStoresNoClient)
{
    fields.setText(QStringLiteral("EditBetreiberBezeichnung"), QString());
    ASSERT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 0);
    // The record is stored all the same, with its client key left empty.
    EXPECT_EQ(recordValue(QStringLiteral("KundeID"), QStringLiteral("DP-17")), QString());
}

TEST_F(RecordWriter, AnEmptyClientNameLeavesAFoundClientAsItIs)
{
    exec(QStringLiteral("INSERT INTO Kunde (KundeID, Name, Ort) VALUES (5, 'Bau GmbH', 'Halle')"));
    CustomerLookup.KundeLookupId = QStringLiteral("5");
    CustomerLookup.KundeLookupName = QStringLiteral("Bau GmbH");
    fields.setText(QStringLiteral("EditBetreiberBezeichnung"), QString());

    ASSERT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 1);
    EXPECT_EQ(scalarOf(QStringLiteral("SELECT Name || '/' || Ort FROM Kunde WHERE KundeID = 5")).toString(),
              QStringLiteral("Bau GmbH/Halle"));
    // The test names no client, so it is not filed under the one found earlier.
    EXPECT_EQ(recordValue(QStringLiteral("KundeID"), QStringLiteral("DP-17")), QString());
}

TEST_F(RecordWriter, PhotosGoIntoTheirOwnRowOnlyAndAnUnreadableOneIsReported)
{
    // An older record that carries the same test number and a photo.
    exec(QStringLiteral("INSERT INTO KKAPrufung (Prufnummer, Bild1) VALUES ('DP-17-1', ?)"), {QByteArray("alt")});
    useProbes({1, 3});
    const QByteArray red = writePhoto(QStringLiteral("rot.jpg"), Qt::red);
    const QByteArray blue = writePhoto(QStringLiteral("blau.jpg"), Qt::blue);
    // The first index is the probe, the second the photo slot, and slot n ends up in column Bild
    // n. Slot 4 names a file that is never written, to provoke the warning.
    TestRun.Probes[1].ProbePhotoFiles[1] = home.file(QStringLiteral("rot.jpg"));
    TestRun.Probes[1].ProbePhotoFiles[4] = home.file(QStringLiteral("fehlt.jpg"));
    TestRun.Probes[3].ProbePhotoFiles[2] = home.file(QStringLiteral("blau.jpg"));

    const SaveResult result = save(RecordKind::SmallPlant);
    ASSERT_EQ(result.outcome, SaveOutcome::Stored);
    ASSERT_EQ(result.recordKeys.size(), 2);

    // The older row comes first, then the new ones in probe order. Writing photos by test number
    // would also hit the older DP-17-1 and replace its "alt", so they have to go by the key of the
    // inserted row.
    const QList<QVariantMap> rows = rowsOf(QStringLiteral("KKAPrufung"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value(QStringLiteral("Bild1")).toByteArray(), QByteArray("alt"));
    EXPECT_EQ(rows[1].value(QStringLiteral("Prufnummer")).toString(), QStringLiteral("DP-17-1"));
    EXPECT_EQ(rows[1].value(QStringLiteral("Bild1")).toByteArray(), red);
    EXPECT_TRUE(rows[1].value(QStringLiteral("Bild2")).isNull());
    EXPECT_TRUE(rows[1].value(QStringLiteral("Bild4")).isNull());
    EXPECT_EQ(rows[2].value(QStringLiteral("Prufnummer")).toString(), QStringLiteral("DP-17-3"));
    EXPECT_TRUE(rows[2].value(QStringLiteral("Bild1")).isNull());
    EXPECT_EQ(rows[2].value(QStringLiteral("Bild2")).toByteArray(), blue);

    // A photo that can't be read costs only its own slot: Bild4 stays NULL, the save still counts
    // as Stored, and one warning names the file.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].type, MsgDlgType::Warning);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("fehlt.jpg")));
}

TEST_F(RecordWriter, ATestOfTheDosingDeviceAloneIsStoredAsASingleProbeRecord)
{
    fillFields(RecordKind::Water);
    // No probe takes part, yet one record must come out, numbered DP-17 without a suffix. Its
    // photo comes from the test's own list, where slot 3 again means Bild3.
    DeviceLink.ProbeCount = 0;
    DeviceLink.ProbePresent.fill(false);
    TestRun.TestPhotoFiles[3] = home.file(QStringLiteral("foto.jpg"));
    const QByteArray photo = writePhoto(QStringLiteral("foto.jpg"), Qt::green);

    ASSERT_EQ(save(RecordKind::Water).outcome, SaveOutcome::Stored) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(scalarOf(QStringLiteral("SELECT Prufnummer FROM WasserPrufung")).toString(), QStringLiteral("DP-17"));
    EXPECT_EQ(scalarOf(QStringLiteral("SELECT Bild3 FROM WasserPrufung")).toByteArray(), photo);
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("18"));
}

TEST_F(RecordWriter, ATestAbortedBeforeItsTestPhaseIsStoredWithoutADrop)
{
    TestRun.Probes[1].TestStartMbar.clear();
    TestRun.Probes[1].TestEndMbar.clear();
    ASSERT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    // Without a start and an end pressure there is no drop to work out, so the column reads back
    // empty instead of 0, which would look like a tight plant.
    EXPECT_EQ(recordValue(QStringLiteral("Druckabfall"), QStringLiteral("DP-17")), QString());
    EXPECT_EQ(recordValue(QStringLiteral("PrufungAbgebrochen"), QStringLiteral("DP-17")), QStringLiteral("-1"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(RecordWriter, TheTesterAndTheProbeDataAreTakenForTheProtocol)
{
    exec(QStringLiteral("INSERT INTO Prufer (PruferID, Name, Typ) VALUES (4, 'Schmidt', 'Sachkundiger')"));
    // The tester is found by the name shown in the combo box: Schmidt leads to row 4, whose key
    // and type are then kept in TesterLookup.
    fields.setText(QStringLiteral("ComboPrüfer"), QStringLiteral("Schmidt"));
    fields.setText(QStringLiteral("Sonden_Form.EditHesrteller1"), QStringLiteral("KELLER"));
    ASSERT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    EXPECT_EQ(TesterLookup.TesterId, QStringLiteral("4"));
    EXPECT_EQ(TesterLookup.TesterType, QStringLiteral("Sachkundiger"));
    EXPECT_EQ(ProbeInfo.ProbeMaker[1], QStringLiteral("KELLER"));

    // A tester no longer on the list leaves no trace of the previous one.
    fields.setText(QStringLiteral("ComboPrüfer"), QStringLiteral("Weber"));
    // An unknown tester doesn't stop the save, but the key and type of Schmidt must be cleared, or
    // the protocol would show them beside the name Weber.
    ASSERT_EQ(save(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    EXPECT_TRUE(TesterLookup.TesterId.isEmpty());
    EXPECT_TRUE(TesterLookup.TesterType.isEmpty());
}

// Reopened from the archive: record 1 of DP-9 with a stored photo, beside another record that
// carries the same number.
class RecordUpdate : public RecordWriter {
protected:
    void SetUp() override
    {
        RecordWriter::SetUp();
        // Clients 1 and 2 share a name but not a town, so the tests can tell an update by name
        // from one by key.
        exec(QStringLiteral("INSERT INTO Kunde (KundeID, Name, Ort) VALUES (1, 'Bau AG', 'Halle'), "
                            "(2, 'Bau AG', 'Merseburg'), (3, 'Andere', 'Jena')"));
        // Both records share number and client, so only KKAID separates them. A change to "fremd"
        // would mean that the update reached the wrong row.
        exec(QStringLiteral("INSERT INTO KKAPrufung (KKAID, Prufnummer, KundeID, Bild1, Bild2) "
                            "VALUES (1, 'DP-9', '1', 'eins', 'zwei'), (2, 'DP-9', '1', 'fremd', 'fremd')"));
        // The record to update is chosen by its KKAID, held as text, and not by its test number.
        SelectedProtocolId = QStringLiteral("1");
        CustomerLookup.KundeLookupId = QStringLiteral("1");
        CustomerLookup.KundeLookupName = QStringLiteral("Bau AG");
    }
};

TEST_F(RecordUpdate, AnUnchangedClientNameUpdatesEveryClientOfThatName)
{
    ASSERT_EQ(update(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 3);
    // The inner SELECT sorts by key, so the towns read in the order of clients 1, 2, 3. Halle and
    // Merseburg both became Leipzig because both rows are called Bau AG; Jena belongs to another
    // name and stays.
    EXPECT_EQ(scalarOf(QStringLiteral("SELECT group_concat(Ort, '/') FROM (SELECT Ort FROM Kunde ORDER BY KundeID)"))
                  .toString(),
              QStringLiteral("Leipzig/Leipzig/Jena"));
    EXPECT_EQ(scalarOf(QStringLiteral("SELECT KundeID FROM KKAPrufung WHERE KKAID = 1")).toString(),
              QStringLiteral("1"));
}

TEST_F(RecordUpdate, ARenamedClientBecomesANewClientOfTheRecord)
{
    // The name now differs from the one looked up, so the update inserts a fourth client and moves
    // record 1 to it. Client 1 keeps its town Halle, since other records, here record 2, still
    // refer to it.
    fields.setText(QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral("Bau AG & Co. KG"));
    ASSERT_EQ(update(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 4);
    const QString newId =
        scalarOf(QStringLiteral("SELECT KundeID FROM Kunde WHERE Name = 'Bau AG & Co. KG'")).toString();
    EXPECT_EQ(scalarOf(QStringLiteral("SELECT KundeID FROM KKAPrufung WHERE KKAID = 1")).toString(), newId);
    EXPECT_EQ(scalarOf(QStringLiteral("SELECT Ort FROM Kunde WHERE KundeID = 1")).toString(), QStringLiteral("Halle"));
}

TEST_F(RecordUpdate, AnEmptyClientNameTouchesNoClient)
{
    fields.setText(QStringLiteral("EditBetreiberBezeichnung"), QString());
    ASSERT_EQ(update(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 3);
    // Name and town are read together so that a change to either one in any of the three rows
    // would show.
    EXPECT_EQ(scalarOf(QStringLiteral("SELECT group_concat(Name || ':' || Ort, '/') FROM "
                                      "(SELECT Name, Ort FROM Kunde ORDER BY KundeID)"))
                  .toString(),
              QStringLiteral("Bau AG:Halle/Bau AG:Merseburg/Andere:Jena"));
}

TEST_F(RecordUpdate, NewPhotosReplaceTheirSlotOfThisRecordOnly)
{
    const QByteArray photo = writePhoto(QStringLiteral("neu.jpg"), Qt::yellow);
    // Only slot 2 gets a new file. Bild1 must keep "eins", as a slot without a new file is left
    // alone and not emptied.
    TestRun.TestPhotoFiles[2] = home.file(QStringLiteral("neu.jpg"));

    ASSERT_EQ(update(RecordKind::SmallPlant).outcome, SaveOutcome::Stored);
    const QList<QVariantMap> rows = rowsOf(QStringLiteral("KKAPrufung"));
    EXPECT_EQ(rows[0].value(QStringLiteral("Bild1")).toByteArray(), QByteArray("eins"));
    EXPECT_EQ(rows[0].value(QStringLiteral("Bild2")).toByteArray(), photo);
    EXPECT_EQ(rows[1].value(QStringLiteral("Bild2")).toByteArray(), QByteArray("fremd"));
    // An update reports fewer steps than a first save with one probe, which goes through 70, 80
    // and 90 after 50.
    EXPECT_EQ(progress.positions, (QList<int>{0, 25, 50, 75, 100}));
    EXPECT_FALSE(progress.visible);
}

TEST_F(RecordUpdate, ARecordThatIsGoneIsReportedAndNothingIsKept)
{
    // No record has key 99, and the new name would call for a new client. The count of 3 and the
    // unchanged lookup key show that no such client outlives the stopped update.
    SelectedProtocolId = QStringLiteral("99");
    fields.setText(QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral("Neu GmbH"));

    EXPECT_EQ(update(RecordKind::SmallPlant).outcome, SaveOutcome::Stopped);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].type, MsgDlgType::Error);
    EXPECT_EQ(countOf(QStringLiteral("Kunde")), 3);
    EXPECT_EQ(CustomerLookup.KundeLookupId, QStringLiteral("1"));
}
