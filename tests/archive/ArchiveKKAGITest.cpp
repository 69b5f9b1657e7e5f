// Stored small-plant and separator tests reopened in their windows and issued again as protocols
// from the archive.
#include "ArchiveLoaderTest.h"
#include "OneTransaction.h"
#include "PdfTools.h"
#include "StoredColumnProperties.h"
#include "StoredKKAGITest.h"
#include "StoredWaterTest.h"
#include "WindowDriver.h"

#include "app/AppWindows.h"
#include "archive/ArchiveKinds.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "common/DebugLog.h"
#include "common/Lookups.h"
#include "common/ProbeInfo.h"
#include "common/SettingsOptions.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "data/MeasurementSeries.h"
#include "instruments/Sonden_Form.h"
#include "platform/Shell.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/ProgressDialog.h"
#include "testrun/ChartModel.h"
#include "testrun/RecordColumns.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Doubles as the name of the measurement table that SetUp creates and as the start time of the
// recording in it. The suffix "_Sonde2" turns it into the table of a second probe, so both names
// must keep this common stem.
const QString Series = QStringLiteral("03-05-2024_10:00:00");

// The pressure at a time of day of a chart point.
QString timeOf(double x)
{
    // A chart's x value is a count of milliseconds since the epoch. It is turned into local time,
    // so the result is a wall-clock reading to compare with the stored times; the fraction of a
    // second is dropped, so 10:10:00.900 would read as 10:10:00.
    return QDateTime::fromMSecsSinceEpoch(qint64(x)).time().toString(QStringLiteral("hh:mm:ss"));
}

// Fixture for records kept in the main database with their readings in the measurement database. A
// test stores a record through a store function, which returns its key, and hands that key to
// reopen() or reissue(); these press the archive window's own buttons. The outcome is then read
// from the reopened window, the shared TestRun state, the chart, the text of the PDF, or the
// message boxes collected in messages.
class ArchiveKKAGITest : public ArchiveLoaderTest {
protected:
    // Builds what the stored records refer to: a measurement series for a single test, a second
    // one for a probe of a multi-probe run, and a client. Without the series a stored test would
    // bring up a box about its missing chart.
    void SetUp() override
    {
        // A fatal assertion in the base class only leaves the base class's own SetUp, so control
        // comes back here even after a failure. The check below keeps the rest from working on
        // databases that may not be open.
        ArchiveLoaderTest::SetUp();
        if (HasFatalFailure())
            return;
        const QSqlDatabase series = Databases.SQLConnectionMessungen.database();
        // The named object lives until SetUp returns, so it spans the creation of both tables and
        // all their rows. An unnamed temporary would be gone again at the end of its statement.
        const OneTransaction rows(series);
        ASSERT_TRUE(MeasurementSeries::createTable(series, Series, true));
        // Writes five readings, at 10:00, 10:10, 10:20, 10:30 and 10:40. Only the first is high,
        // at 150,2 mbar; the other four are 49,8. The tests count on five curve points and on a
        // recording that begins ten minutes before the test does.
        for (int minute = 0; minute <= 40; minute += 10)
            ASSERT_TRUE(MeasurementSeries::appendRow(
                series, Series,
                MeasurementSeries::rowAt(QDateTime(QDate(2024, 5, 3), QTime(10, minute)),
                                         minute < 10 ? QStringLiteral("150,2") : QStringLiteral("49,8")),
                true));
        // The series of probe 2 of a multi-probe run.
        ASSERT_TRUE(MeasurementSeries::createTable(series, Series + QStringLiteral("_Sonde2"), true));
        // One reading is enough here: the records that name this table need it to exist and be
        // readable, while their pressures and times come from the record itself.
        ASSERT_TRUE(MeasurementSeries::appendRow(
            series, Series + QStringLiteral("_Sonde2"),
            MeasurementSeries::rowAt(QDateTime(QDate(2024, 5, 3), QTime(10, 10)), QStringLiteral("50,00")), true));
        // The returned key goes into the KundeID column of the records; the name "Gut Hof" is what
        // the windows, the protocols and the taring's file name are later expected to show.
        client = storeClient(QStringLiteral("Gut Hof"));
        // addItem appends, so the indices of the standards before it stay as they are; a record
        // stores its standard as such an index. Tests that take the number of entries from this
        // box, such as the ones for the last known and the first unknown standard, count this
        // entry too.
        GeneralinspektionForm->ComboPrüfnorm->addItem(QStringLiteral("Schutzrohrprüfung nach §46-1 AwSV"));
    }

    // "Bericht anzeigen" on record `key` of `kind`; `inWindow` runs while the window is open.
    // False when the window did not open.
    bool reopen(int kind, const QString &key, const std::function<void(TRunTestWindow *)> &inWindow = {})
    {
        // Only a dialog that is this very window counts as the reopened test, so a message box
        // that comes up instead leaves the result false.
        TRunTestWindow *window = windowOf(kind);
        ProtokolleAnsehenForm->show();
        // The kind is used directly as the index in the box, so the numbers in ArchiveKinds and
        // the order of the box's entries have to agree.
        ProtokolleAnsehenForm->ComboPrüfungAnzeigen->setCurrentIndex(kind);
        // Set after the kind has been chosen, so that nothing triggered by the change of the box
        // can replace the key under test.
        SelectedProtocolId = key;
        bool opened = false;
        // The hook runs in place of the user whenever a dialog opens modally. It refers to local
        // variables of this function, which is why it is taken out again below before the function
        // returns. Other dialogs are answered with 0, the result of a rejected dialog.
        setModalHook([&](QDialog *dialog) {
            if (dialog != window)
                return 0;
            opened = true;
            // Has to be read at this moment: once the click has returned, the progress dialog
            // tells nothing about whether it still covered the opening window.
            progressShownAtOpen = ProtokolleAnsehenForm->JvProgressDialog1->isVisible();
            // The window is really shown, so that inWindow can read its fields and press its
            // buttons as a user would.
            dialog->show();
            if (inWindow)
                inWindow(window);
            // inWindow may have closed the window itself; closeWindow() is only called while it is
            // still open.
            if (dialog->isVisible())
                window->closeWindow();
            return 0;
        });
        // click() returns only after the handler has finished, and with it the hook, so opened is
        // final on the next line. On a disabled button click() does nothing and the function
        // returns false.
        ProtokolleAnsehenForm->ButtonBerichtAnzeigen->click();
        setModalHook({});
        // Reopening may leave a database closed; it is connected again here because the tests go
        // on to store further records. EXPECT is used since the ASSERT macros cannot stand in a
        // function that returns a value.
        EXPECT_TRUE(Databases.SQLConnection1.connected() || Databases.SQLConnection1.connect());
        EXPECT_TRUE(Databases.SQLConnectionMessungen.connected() || Databases.SQLConnectionMessungen.connect());
        return opened;
    }

    // "Protokoll erstellen" on record `key` of `kind`: the PDF opened, or empty.
    QString reissue(int kind, const QString &key)
    {
        ProtokolleAnsehenForm->show();
        ProtokolleAnsehenForm->ComboPrüfungAnzeigen->setCurrentIndex(kind);
        // As in reopen(), the key follows the kind, so the protocol is made for this record and
        // not for one the list has picked itself.
        SelectedProtocolId = key;
        // Forgets the files opened by earlier calls; otherwise the first entry read below could be
        // the PDF of the record before.
        shell.opened.clear();
        ProtokolleAnsehenForm->ButtonProtokollErstellen->click();
        EXPECT_TRUE(Databases.SQLConnection1.connect());
        EXPECT_TRUE(Databases.SQLConnectionMessungen.connect());
        // value(0) gives an empty string when nothing was opened. The tests use that as the sign
        // that no protocol was made, so callers check for it before they read the PDF.
        return shell.opened.value(0);
    }

    // The records of `kind` as the archive walks their columns.
    StoredKind storedKind(int kind)
    {
        // Describes one kind of record to the checks shared by all kinds: its table, the columns
        // whose values are checked, those taken as typed, and functions to store, issue and reopen
        // a record. The functions refer to this fixture, so the description must not be used after
        // the test has ended.
        StoredKind stored;
        stored.table = ArchiveKinds::info(kind).table;
        // Whatever is neither a small plant nor a separator is treated as a taring, here and
        // further down. The function is therefore only meant for these three kinds; a water test
        // would get the taring's fields.
        stored.fields = kind == ArchiveKinds::SmallPlant  ? smallPlantStoredFields()
                        : kind == ArchiveKinds::Separator ? separatorStoredFields()
                                                          : taringStoredFields();
        // A taring has no window of its own among the test windows; its selection lists are looked
        // up in GeneralinspektionForm.
        const QWidget *window =
            kind == ArchiveKinds::Taring ? static_cast<QWidget *>(GeneralinspektionForm) : windowOf(kind);
        // Gives the number of entries of a selection list at the time of the call, so entries
        // added in SetUp count. A name that no combo box bears gives 0, which leaves no index
        // valid. The window pointer is copied because the function outlives this call.
        stored.items = [window](const QString &list) {
            const auto *items = window->findChild<QComboBox *>(list);
            return items ? items->count() : 0;
        };
        stored.asTyped = orderHeadColumns() + QStringList{"Baujahr", "Sonstiges"};
        // Columns the program fills by itself: keys, photos and the name of the measurement
        // series. The branches below add the record's own key, KKAID or GIID.
        stored.own = {"KundeID", "Bild1", "Bild2", "Bild3", "Bild4", "Messdaten_TableName"};
        if (kind == ArchiveKinds::SmallPlant) {
            stored.asTyped += QStringList{"Objektart", "Typ", "Hersteller", "ZuleitungMaterial"} + closingColumns();
            stored.withFallback = {"Druckabfall", "Wasserverlust_Soll"};
            stored.own << QStringLiteral("KKAID");
        } else if (kind == ArchiveKinds::Separator) {
            stored.asTyped += QStringList{"Objektart",   "Hersteller",   "Komponenten",         "Werkstoffe",
                                          "Prüfzeichen", "Einbaustelle", "VisuelleBegutachtung"} +
                              closingColumns();
            stored.withFallback = {"Druckabfall"};
            stored.own << QStringLiteral("GIID");
        } else {
            // Assigned, not appended: a taring has a column list of its own. The same goes for the
            // list of its own columns below, where the photos and the series name drop out and
            // only the two keys remain.
            stored.asTyped = orderHeadColumns() + QStringList{"Baujahr",
                                                              "Sonstiges",
                                                              "Bezeichnung",
                                                              "Komponenten",
                                                              "Hersteller",
                                                              "Werkstoffe",
                                                              "Dichteklasse",
                                                              "Pruefzeichen",
                                                              "Einbaustelle",
                                                              "Sichtpruefung",
                                                              "Dichte_Leichtflussigkeit",
                                                              "Ergebnis",
                                                              "SondeTYP",
                                                              "SondeKalibriertBis"};
            stored.withFallback = {"Durchm_Prufzylinder"};
            stored.own = {"KundeID", "TarierungID"};
        }
        // Works on a copy of the changes and adds the client only if the caller has not set one,
        // so a check can store its own value in KundeID as well.
        stored.store = [this, kind](const QMap<QString, QVariant> &changes) {
            QMap<QString, QVariant> columns = changes;
            if (!columns.contains(QStringLiteral("KundeID")))
                columns.insert(QStringLiteral("KundeID"), client);
            return kind == ArchiveKinds::SmallPlant  ? storeKKATest(columns)
                   : kind == ArchiveKinds::Separator ? storeGITest(columns)
                                                     : storeTaring(columns);
        };
        // Passes on the text of the protocol instead of its path. An empty path stays an empty
        // string, so that the PDF tool is never started without a file.
        stored.reissue = [this, kind](const QString &key) {
            const QString pdf = reissue(kind, key);
            return pdf.isEmpty() ? QString() : pdfText(pdf);
        };
        // Left unset for a taring, whose button for reopening is disabled in the archive window;
        // such a record can only be issued.
        if (kind != ArchiveKinds::Taring)
            stored.reopen = [this, kind](const QString &key) { return reopen(kind, key); };
        // The boxes are read through the fixture at the time of the call, so a check can clear
        // them, act, and then see only what that action brought up.
        stored.boxes = [this] { return messages.texts(); };
        stored.clearBoxes = [this] { messages.clear(); };
        return stored;
    }

    // Records with every value the windows let be typed, for every standard of `kind`.
    void expectGeneratedRecordsOpen(int kind)
    {
        // Collects for each checked column the values the window can write, turns them into
        // records and has each issued and, where the kind allows it, reopened; no message box may
        // come up.
        const StoredKind stored = storedKind(kind);
        QMap<QString, QStringList> generated;
        for (const StoredField &field : stored.fields)
            generated.insert(field.column, writtenValues(field));
        // The standards are taken from the window's own list as "0", "1" and so on up to the last
        // entry, so a standard added to the window is covered without a change here. A taring is
        // left out of this.
        if (kind != ArchiveKinds::Taring) {
            QStringList standards;
            for (int standard = 0;
                 standard < windowOf(kind)->findChild<QComboBox *>(QStringLiteral("ComboPrüfnorm"))->count();
                 ++standard)
                standards << QString::number(standard);
            // insert() replaces the values the column already has in the map, so a single list of
            // standards remains. The tank height below relies on the same: its generated values
            // give way to the one height of 999999.
            generated.insert(QStringLiteral("PrufNorm"), standards);
        }
        // The window warns of a tank lower than its inlet (the user types it anew): the tank is
        // high enough for every inlet.
        if (kind == ArchiveKinds::Separator)
            generated.insert(QStringLiteral("Behälterhöhe"), {QStringLiteral("999999")});
        expectIssuedAndReopenedWithoutABox(stored, recordsOf(generated));
    }

    // Maps a kind of record to the window that shows it. A separator and a taring both end at
    // GeneralinspektionForm, so code that needs to tell them apart has to look at the kind, not at
    // the window.
    static TRunTestWindow *windowOf(int kind)
    {
        if (kind == ArchiveKinds::Water)
            return WasserPrufungHauptForm;
        if (kind == ArchiveKinds::SmallPlant)
            return KleinklaeranlagenForm;
        return GeneralinspektionForm;
    }

    // Reads a field by its object name. The names hold umlauts, so the literal has to be converted
    // as UTF-8; read in another encoding, "EditPrüfnummer" would find no field.
    static QString text(TRunTestWindow *window, const char *name)
    {
        return WindowDriver::text(window, QString::fromUtf8(name));
    }

    // Key of the client stored in SetUp, as the KundeID column expects it. It is set anew for each
    // test.
    QString client;
    // Starts as true, so that the check for the vanished progress dialog cannot pass when the
    // window never opened and nothing was recorded.
    bool progressShownAtOpen = true;
};

} // namespace

// Follows one stored record into all the places a reopening fills: the fields, the photos, the
// client, the shared state of the test run and the chart. Measured figures come back as stored,
// while the allowed loss and the drop are computed anew from the geometry.
TEST_F(ArchiveKKAGITest, AStoredSmallPlantTestFillsItsWindow)
{
    // Only the second photo is stored, with the first slot left empty, so a photo loaded into the
    // wrong slot is noticed.
    const QString key = storeKKATest({{"KundeID", client}, {"Bild2", jpeg(Qt::red)}});
    ASSERT_TRUE(reopen(ArchiveKinds::SmallPlant, key, [](TRunTestWindow *w) {
        EXPECT_EQ(w->currentPageName(), QStringLiteral("SheetStammdaten"));
        // The allowed loss follows from the cylinder of 2000 mm diameter and 1500 mm height: a
        // base of 3,142 m² and a wall of 9,425 m² give 12,566 m², and 0,1 l for each of them gives
        // the 1,26 l in the panel.
        const std::pair<const char *, const char *> shows[] = {
            {"EditPrüfnummer", "DP-17"},
            {"ComboPrüfnorm", "DIN 1986-30 Kleinkläranlage v. 2012-02"},
            {"EditStandortBezeichnung", "Hof Süd"},
            {"EditBetreiberBezeichnung", "Gut Hof"},
            {"EditBetreiberAnscprechpartner", "Herr Lot"},
            {"EditHersteller", "Klärtec"},
            {"EditTyp", "KT 8"},
            {"ComboMaterialSchacht", "Beton"},
            {"ComboVorfüllzeit", "Nein"},
            {"ComboForm", "Zylinder"},
            {"EditSchachtDurchmesser", "2000"},
            {"EditSchachthöhe", "1500"},
            {"ComboKonus", "Nein"},
            {"ComboMaterialZuleitung", "KG"},
            {"EditPrüfoberfläche", "3,142"},
            {"PanelDruckabfallSOLL", "1,26"}, // 0,1 l/m² of 12,566 m²
            {"PanelStartdruck", "149,50"},
            {"PanelEnddruck", "149,00"},
            {"PanelDruckabfall", "1,57"},
            {"EditWasserverlustIST", "1,57"},
            {"PanelBeruhigungszeit", "10:00"},
            {"PanelPrüfzeit", "30:00"},
            {"EditStartdruck", "149,50"},
            {"EditEnddruck", "149,00"},
            {"LabelPrüfergebnis", "Prüfung bestanden"},
            {"PanelPrüfergebnis", "bestanden"},
            {"EditBemerkung", "dicht"},
            {"EditBemerkungFoto1", "Zulauf"},
        };
        for (const auto &[name, expected] : shows)
            EXPECT_EQ(text(w, name), QString::fromUtf8(expected)) << name;
        // The slots are counted from 1 like the columns: Bild2 ends in Image[2], and Image[1] has
        // to stay empty.
        EXPECT_FALSE(w->photos(0)->Image[2]->pixmap().isNull());
        EXPECT_TRUE(w->photos(0)->Image[1]->pixmap().isNull());
    }));
    EXPECT_FALSE(progressShownAtOpen) << "the progress is gone before the window shows";
    EXPECT_TRUE(ArchiveEdit.ArchiveEditKKA);
    EXPECT_EQ(CustomerLookup.KundeLookupName, QStringLiteral("Gut Hof"));
    EXPECT_DOUBLE_EQ(TestRun.Probes[1].WaterLoss, 1.57);
    // The panel's 1,26 l appear here as 0.12566, in units of 10 l. The tolerance of 0.0001 is
    // narrow enough to tell this from the stored 0,13.
    EXPECT_NEAR(TestRun.Probes[1].AllowedLoss, 0.12566, 1e-4) << "recomputed, not the stored 0,13";
    // 0.12566 / (1.01971442889 * 3.142) is about 0.0392 mbar, a tenth of the stored drop of 0,4.
    EXPECT_NEAR(TestRun.Probes[1].AllowedDropMbar, 0.12566 / (1.01971442889 * 3.142), 1e-4);
    // The duration is kept as a negative fraction of a day: 30 minutes are 1800 of 86400 seconds,
    // about -0.0208. The sign belongs to the stored form; code that reads the value has to expect
    // it.
    EXPECT_DOUBLE_EQ(TestRun.TestDurationActual, -1800.0 / 86400.0);
    const ChartData &chart = KleinklaeranlagenForm->chart(0)->data();
    // One point for each of the five readings written in SetUp. The chart's data is still there
    // after the window has closed.
    EXPECT_EQ(chart.curve.size(), 5);
    EXPECT_EQ(chart.marks.size(), 4) << "recording, settling, test start and end";
    ASSERT_EQ(chart.limitLine.size(), 2);
    // The limit line lies at the start pressure less the allowed drop: 149.5 - 0.0392, about
    // 149.461 mbar. The stored drop would have put it at 149.1.
    EXPECT_DOUBLE_EQ(chart.limitLine[0].y(), 149.5 - TestRun.Probes[1].AllowedDropMbar)
        << "the drop of the recomputed allowed loss, not the stored 0,4";
}

// The material rule runs last in the reopened window; the limit line lies at the drop of the
// recomputed loss, for a record without a stored drop too.
TEST_F(ArchiveKKAGITest, TheSmallPlantsMaterialAndDropFollowTheLoadedGeometry)
{
    // One stored record, given by its differences from the usual one, with the diameter the window
    // then shows and the allowed drop in mbar.
    struct Case {
        const char *what;
        QMap<QString, QVariant> changes;
        const char *diameter; // as the window opens
        double drop;
    };
    // The same calculation as for the unchanged record, about 0.0392 mbar. It holds for concrete,
    // where the allowed loss depends on the wetted area.
    const double concreteDrop = 0.12566 / (1.01971442889 * 3.142);
    // An empty QVariant stores NULL, so all three records lack a drop and the line has to come
    // from the calculation. Plastic empties the diameter and allows no loss. A diameter of 0 gives
    // a surface of 0, by which the loss cannot be divided; the drop is then expected to be 0.
    const Case cases[] = {
        {"concrete under DIN 1986-30", {{"ToleranzMbar", QVariant()}}, "2000", concreteDrop},
        {"plastic under DIN EN 12566-3",
         {{"PrufNorm", "0"}, {"MaterialSchacht", "0"}, {"ToleranzMbar", QVariant()}},
         "",
         0.0},
        {"a test surface of 0", {{"SchachtDurchmesser", "0"}, {"ToleranzMbar", QVariant()}}, "0", 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QMap<QString, QVariant> changes = c.changes;
        changes.insert(QStringLiteral("KundeID"), client);
        const QString key = storeKKATest(changes);
        // The diameter is read while the window is open. If it does not open, the texts of the
        // message boxes are added to the failure, since they usually name the reason.
        ASSERT_TRUE(reopen(ArchiveKinds::SmallPlant, key, [&](TRunTestWindow *w) {
            EXPECT_EQ(text(w, "EditSchachtDurchmesser"), QString::fromUtf8(c.diameter));
        })) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_NEAR(TestRun.Probes[1].AllowedDropMbar, c.drop, 1e-4);
        const ChartData &chart = KleinklaeranlagenForm->chart(0)->data();
        // The size has to be asserted before the points are read; with fewer than two of them the
        // accesses below would reach past the end of the list.
        ASSERT_EQ(chart.limitLine.size(), 2);
        EXPECT_DOUBLE_EQ(chart.limitLine[0].y(), 149.5 - TestRun.Probes[1].AllowedDropMbar);
        // The line covers the test and not the recording, which begins at 10:00 with the first
        // reading.
        EXPECT_EQ(timeOf(chart.limitLine[0].x()), QStringLiteral("10:10:00"));
        EXPECT_EQ(timeOf(chart.limitLine[1].x()), QStringLiteral("10:40:00")) << "the actual test time";
    }
}

// A separator shows the loss in millilitres and scales its chart to the pressures of the test.
// Both are checked in the open window; what must last, and what must be undone once it closes, is
// checked afterwards.
TEST_F(ArchiveKKAGITest, AStoredSeparatorTestFillsItsWindowAroundItsPressures)
{
    const QString key = storeGITest({{"KundeID", client}});
    ASSERT_TRUE(reopen(ArchiveKinds::Separator, key, [](TRunTestWindow *w) {
        // The round opening of 800 mm has an area of 0,503 m². The pressure fell from 50,00 to
        // 49,50 mbar, and 0.5 * 1.01971 * 0.503 is 0.25646 units of 10 l, hence 2565 ml. The
        // stored loss would give 2560.
        const std::pair<const char *, const char *> shows[] = {
            {"ComboPrüfnorm", "DIN 1999-100 Regelfall v. 2016-12"},
            {"EditBetreiberAnscprechpartner", "Herr Lot"},
            {"EditHersteller", "Sepa"},
            {"EditPrüfzeichen", "Z-54.1"},
            {"EditVisuelleBegutachtung", "ohne Befund"},
            {"ComboMitNachfüllen", "Nein"},
            {"ComboEinstieg1", "rund"},
            {"EditDurchmesserEinstieg1", "800"},
            {"EditPrüfoberfläche", "0,503"},
            {"PanelDruckabfallSOLL", "250"},
            {"PanelPrüfzeit", "30:00"},
            {"PanelStartdruck", "50,00"},
            {"EditEnddruck", "49,50"},
            // 0,5 mbar over 0,503 m² as the run showed it; the stored 0,256 units of 10 l hold 2560 ml
            {"PanelDruckabfall", "2565"},
            {"EditWasserverlustIST", "2565"},
            {"LabelPrüfergebnis", "Prüfung bestanden"},
        };
        for (const auto &[name, expected] : shows)
            EXPECT_EQ(text(w, name), QString::fromUtf8(expected)) << name;
        // Paged to the measuring page: the stored test as its run ended.
        WindowDriver::click(w, QStringLiteral("ButtonWeiterZurSeite2"));
        // For this record the second button leads straight to the measuring page. Two clicks are
        // enough from the page on which the window opens.
        WindowDriver::click(w, QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
        EXPECT_EQ(w->currentPageName(), QStringLiteral("SheetMessung"));
        EXPECT_EQ(text(w, "LabelMessungStatus"), QStringLiteral("Prüfung beendet."));
        EXPECT_EQ(text(w, "PanelEnddruck"), QStringLiteral("49,50"));
        // Taken as a copy while the window is open, because closing it sets the axis back to
        // automatic.
        const ChartAxisRule axis = w->chart(0)->data().pressureAxis;
        EXPECT_FALSE(axis.autoMinimum || axis.autoMaximum);
        // The axis reaches 0.2 mbar beyond the pressures of the test: 49.5 - 0.2 = 49.3 and 50.0 +
        // 0.2 = 50.2. The first reading of 150,2 mbar lies far outside; with an automatic axis it
        // would squeeze the test into a narrow strip.
        EXPECT_DOUBLE_EQ(axis.minimum, 49.3);
        EXPECT_DOUBLE_EQ(axis.maximum, 50.2);
    }));
    EXPECT_TRUE(ArchiveEdit.ArchiveEditGI);
    // 0.025 units of 10 l are the 250 ml of the panel.
    EXPECT_DOUBLE_EQ(TestRun.Probes[1].AllowedLoss, 0.025) << "recomputed from the opening";
    // Unlike for a small plant, this is the drop stored with the record: a record without one ends
    // with 0.0 instead of a calculated value.
    EXPECT_DOUBLE_EQ(TestRun.Probes[1].AllowedDropMbar, 0.8);
    EXPECT_EQ(TestRun.SettlingTimeActual, QStringLiteral("10:00"));
    const ChartData &chart = GeneralinspektionForm->chart(0)->data();
    ASSERT_EQ(chart.limitLine.size(), 2);
    // The start pressure of 50,00 mbar less the stored drop of 0.8.
    EXPECT_DOUBLE_EQ(chart.limitLine[0].y(), 49.2);
    EXPECT_EQ(timeOf(chart.limitLine[1].x()), QStringLiteral("10:40:00")) << "to the test end";
    EXPECT_TRUE(chart.pressureAxis.autoMinimum && chart.pressureAxis.autoMaximum)
        << "the axis follows the points again once the window closed";
}

// The stored start and end times are cut to whole seconds; the test lasted what the run counted,
// as its stored actual time says in any of its forms, with the whole hours that an older "nn:ss"
// dropped taken from the times.
TEST_F(ArchiveKKAGITest, AReopenedTestLastsItsStoredActualTime)
{
    // The test starts at 10:10:00 in each case. With "42:00" and an end at 11:51:59 the times span
    // 6119 s; 42 minutes are 2520 s, and one whole hour more gives 6120 s, the value nearest to
    // the span. "00:00" with 3599 s becomes a full hour in the same way.
    const struct {
        const char *end, *actual;
        qint64 seconds;
    } cases[] = {
        {"10:39:59", "30:00", 1800},    //
        {"10:40:01", "00:30:00", 1800}, //
        {"11:09:59", "00:00", 3600},    //
        {"11:52:01", "102:00", 6120},   // an hour and 42 minutes as written now
        {"11:51:59", "42:00", 6120},    // and as written before
        {"11:52:00", "01:42:00", 6120}, //
        {"10:39:59", "", 1799},         // no actual time: the span of the times
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.end);
        const QString key = storeGITest({{"KundeID", client}, {"Ende_Prüfzeit", c.end}, {"Prufzeit_Gesamt", c.actual}});
        ASSERT_TRUE(reopen(ArchiveKinds::Separator, key));
        // Turns the fraction of a day back into seconds. It is rounded because a fraction such as
        // 1799/86400 has no exact binary form, and the expected value is negated to match the sign
        // of the stored duration.
        EXPECT_EQ(qRound64(TestRun.TestDurationActual * 86400), -c.seconds);
    }
}

// The record of one probe of a multi-probe separator run keeps its actual test time as minutes and
// seconds: the re-issue's table of measured values reads "30:00" as the half hour it is (about a
// reading a minute on one page), as the reopening does, not as 30 hours (every reading of the
// series, over 30 pages).
TEST_F(ArchiveKKAGITest, TheSeparatorsTableReadsTheStoredTestTimeAsTheReopeningDoes)
{
    const QString table = QStringLiteral("03-05-2024_10:10:00_Sonde2");
    // The handle is a copy, but it stands for the same connection, so the transaction started on
    // it also covers the rows written through it in the loop.
    QSqlDatabase series = Databases.SQLConnectionMessungen.database();
    ASSERT_TRUE(MeasurementSeries::createTable(series, table, true));
    // Without a common transaction SQLite would commit each of the 1801 rows on its own, which is
    // many times slower.
    ASSERT_TRUE(series.transaction());
    // Both ends are included: one reading a second from 10:10:00 to 10:40:00, 1801 in all.
    for (int second = 0; second <= 1800; ++second)
        ASSERT_TRUE(MeasurementSeries::appendRow(
            series, table,
            MeasurementSeries::rowAt(QDateTime(QDate(2024, 5, 3), QTime(10, 10)).addSecs(second),
                                     QStringLiteral("50,0")),
            true));
    ASSERT_TRUE(series.commit());
    const QString key = storeGITest(
        {{"KundeID", client}, {"Prufnummer", "DP-17-2"}, {"Messdaten_TableName", table}, {"Prufzeit_Gesamt", "30:00"}});

    // The reopening comes first and sets the measure: "30:00" is 1800 seconds there, and the table
    // of the protocol below has to agree.
    ASSERT_TRUE(reopen(ArchiveKinds::Separator, key));
    EXPECT_EQ(qRound64(TestRun.TestDurationActual * 86400), -1800);

    const QString pdf = reissue(ArchiveKinds::Separator, key);
    ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QString content = pdfText(pdf);
    // Every 60th reading from the test start: 10:10:00, 10:11:00, ... 10:40:00.
    const QRegularExpression row(QStringLiteral("\\d\\d:\\d\\d:\\d\\d Uhr"));
    // 1800 seconds in steps of 60 are 30 steps, and the reading at the start makes 31 rows. Any
    // further time followed by "Uhr" in the protocol would be counted too.
    EXPECT_EQ(content.count(row), 31) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("10:40:00 Uhr")));
    // The reading one second after the start exists in the series, so its absence shows that the
    // table really skips readings.
    EXPECT_FALSE(content.contains(QStringLiteral("10:10:01 Uhr")));
}

// What the record decides of the separator's panels and chart.
TEST_F(ArchiveKKAGITest, TheSeparatorShowsWhatItsRecordHolds)
{
    // A stored record as its differences from the usual one, and what the window has to make of
    // it. An empty text for loss means that the field is blank, not that it shows a zero.
    struct Case {
        const char *what;
        QMap<QString, QVariant> changes;
        const char *allowedLoss, *loss, *result; // PanelDruckabfallSOLL, PanelDruckabfall, PanelPrüfergebnis
        bool settlingMark;
        double drop; // of the limit line under the start pressure
        double axisFrom, axisTo;
    };
    // The loss comes from the pressures and not from the stored figure: 150,00 to 149,70 mbar give
    // 0.3 * 1.01971 * 0.503 = 0.15387 units of 10 l, hence 1539 ml, and an axis from 149.5 to
    // 150.2. MitNachfüllen is an index, where 0 is the first entry, "Ja"; for a yes/no column such
    // as PrufungAbgebrochen, -1 means yes.
    const Case cases[] = {
        {"with refilling: no loss figure, not even the one shown before, the limit all the same",
         {{"MitNachfüllen", "0"}},
         "0",
         "",
         "bestanden",
         true,
         0.8,
         49.3,
         50.2},
        {"without settling",
         {{"Start_Mbar_Beruhigung", QVariant()}, {"Start_Beruhigungszeit", ""}},
         "250",
         "2565",
         "bestanden",
         false,
         0.8,
         49.3,
         50.2},
        {"protective pipe in mm of water column",
         {{"PrufNorm", "6"}, {"Wasserverlust_Ist", "5,099"}},
         "0,1",
         "5,10",
         "bestanden",
         true,
         0.8,
         49.3,
         50.2},
        {"without a stored drop: the line at the start pressure",
         {{"ToleranzMbar", QVariant()}},
         "250",
         "2565",
         "bestanden",
         true,
         0.0,
         49.3,
         50.2},
        {"aborted", {{"PrufungAbgebrochen", "-1"}}, "250", "2565", "abgebrochen", true, 0.8, 49.3, 50.2},
        {"150,0 to 149,7 mbar",
         {{"Start_Mbar_Prufung", "150,00"}, {"Ende_Mbar_Prufung", "149,70"}},
         "250",
         "1539",
         "bestanden",
         true,
         0.8,
         149.5,
         150.2},
        {"one probe's record of a multi-probe run: a single test",
         {{"Messdaten_TableName", Series + QStringLiteral("_Sonde2")}, {"Start_Mbar_Beruhigung", QVariant()}},
         "250",
         "2565",
         "bestanden",
         false,
         0.8,
         49.3,
         50.2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QMap<QString, QVariant> changes = c.changes;
        changes.insert(QStringLiteral("KundeID"), client);
        const QString key = storeGITest(changes);
        // What the window shows before goes: a loss the record has none for, the settling time the
        // run before had left.
        for (const char *name : {"PanelDruckabfall", "EditWasserverlustIST"})
            GeneralinspektionForm->findChild<QWidget *>(QString::fromUtf8(name))
                ->setProperty("text", QStringLiteral("vorher"));
        GeneralinspektionForm->findChild<QWidget *>(QStringLiteral("PanelBeruhigungszeit"))
            ->setProperty("text", QStringLiteral("00:03:59"));
        // 3.0 differs from every drop expected in the cases, so a value left standing cannot pass
        // for the right one, not even where the record has no drop.
        TestRun.Probes[1].AllowedDropMbar = 3.0; // of the test before
        ASSERT_TRUE(reopen(ArchiveKinds::Separator, key, [&](TRunTestWindow *w) {
            EXPECT_EQ(text(w, "PanelDruckabfallSOLL"), QString::fromUtf8(c.allowedLoss));
            EXPECT_EQ(text(w, "PanelDruckabfall"), QString::fromUtf8(c.loss));
            EXPECT_EQ(text(w, "EditWasserverlustIST"), QString::fromUtf8(c.loss));
            EXPECT_EQ(text(w, "PanelPrüfergebnis"), QString::fromUtf8(c.result));
            EXPECT_EQ(text(w, "PanelBeruhigungszeit"), QStringLiteral("10:00")) << "the stored settling time";
            // The status text is compared with the state of the run, and that state is itself
            // checked against the chart's marks below; the two cannot drift apart unnoticed.
            EXPECT_EQ(text(w, "LabelMessungStatus"), TestRun.Steps.TestAborted ? QStringLiteral("Messung Abgebrochen !")
                                                                               : QStringLiteral("Prüfung beendet."));
            const ChartData &chart = w->chart(0)->data();
            // Tells whether the chart has at least one mark of the given role. The position and
            // the number of such marks do not matter here.
            const auto marked = [&chart](ChartMarkRole role) {
                return std::any_of(chart.marks.begin(), chart.marks.end(),
                                   [role](const ChartMark &m) { return m.role == role; });
            };
            EXPECT_EQ(marked(ChartMarkRole::SettlingStart), c.settlingMark);
            // A chart has to carry exactly one of the two marks: an aborted test has no regular
            // end, and a finished one no abort.
            EXPECT_EQ(marked(ChartMarkRole::Abort), !marked(ChartMarkRole::TestEnd));
            EXPECT_EQ(marked(ChartMarkRole::Abort), TestRun.Steps.TestAborted);
            ASSERT_EQ(chart.limitLine.size(), 2);
            // The start pressure is kept as text with a decimal comma and is parsed first. For the
            // case that starts at 150,00 mbar with a drop of 0.8 the line lies at 149.2, without a
            // stored drop at the start pressure itself.
            EXPECT_DOUBLE_EQ(chart.limitLine[0].y(), *TextForms::parseNumber(TestRun.Probes[1].TestStartMbar) - c.drop);
            EXPECT_FALSE(chart.pressureAxis.autoMinimum || chart.pressureAxis.autoMaximum);
            EXPECT_DOUBLE_EQ(chart.pressureAxis.minimum, c.axisFrom);
            EXPECT_DOUBLE_EQ(chart.pressureAxis.maximum, c.axisTo);
        })) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_DOUBLE_EQ(TestRun.Probes[1].AllowedDropMbar, c.drop) << "never the drop of the test before";
    }
}

// The two invisible points that widen a stored test's chart, issued again and reopened, for a
// recording from 10:00:00 and a test from 10:10:00 to 10:40:00: a water or small-plant test's 5 % of
// the recording before its start and a tenth of the test after its end, at its start pressure + 1; a
// separator's a thousandth of the recording start's time of day before it, at its start pressure
// + 2, and a tenth of the test after the end, at + 1 in the protocol and + 2 in the window.
TEST_F(ArchiveKKAGITest, TheRangeOfAStoredChartLiesWhereTheArchiveRebuildsIt)
{
    // The recording lasts 40 minutes, 5 % of which are 2 minutes: 09:58. A tenth of the 30-minute
    // test puts the other point at 10:43. For the separator 10:00:00 is 36000 s into the day, and
    // 36000 / 1.001 = 35964.036 s gives 09:59:24.036. The pressures are 149.5 + 1, and 50 + 2 or
    // 50 + 1.
    const struct {
        const char *what;
        int kind;
        bool reissued;
        const char *from, *to; // "hh:mm:ss.zzz"
        double fromMbar, toMbar;
    } cases[] = {
        {"water issued", ArchiveKinds::Water, true, "09:58:00.000", "10:43:00.000", 150.5, 150.5},
        {"water reopened", ArchiveKinds::Water, false, "09:58:00.000", "10:43:00.000", 150.5, 150.5},
        {"small plant issued", ArchiveKinds::SmallPlant, true, "09:58:00.000", "10:43:00.000", 150.5, 150.5},
        {"small plant reopened", ArchiveKinds::SmallPlant, false, "09:58:00.000", "10:43:00.000", 150.5, 150.5},
        {"separator issued", ArchiveKinds::Separator, true, "09:59:24.036", "10:43:00.000", 52.0, 51.0},
        {"separator reopened", ArchiveKinds::Separator, false, "09:59:24.036", "10:43:00.000", 52.0, 52.0},
    };
    // Hides the function of the same name at the top of the file within this test, because
    // milliseconds matter here. It returns a std::string, so that comparing it with the literals
    // of the table compares their text and not two pointers.
    const auto timeOf = [](const ChartPoint &point) {
        const QTime time = QDateTime::fromMSecsSinceEpoch(qint64(point.x())).time();
        return time.toString(QStringLiteral("hh:mm:ss.zzz")).toStdString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QMap<QString, QVariant> changes{{"KundeID", client}};
        const QString key = c.kind == ArchiveKinds::Water        ? storeWaterTest(changes)
                            : c.kind == ArchiveKinds::SmallPlant ? storeKKATest(changes)
                                                                 : storeGITest(changes);
        // Holds a copy, because in the reopened case the points are read in the open window and
        // compared only after it has closed.
        QList<ChartPoint> range;
        if (c.reissued) {
            ASSERT_FALSE(reissue(c.kind, key).isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
            // Issuing a protocol builds the chart in the window's own chart object, without
            // opening the window; the points can be read there afterwards.
            range = windowOf(c.kind)->chart(0)->data().rangePoints;
        } else {
            ASSERT_TRUE(reopen(c.kind, key, [&](TRunTestWindow *w) { range = w->chart(0)->data().rangePoints; }))
                << messages.texts().join(QLatin1Char('|')).toStdString();
        }
        ASSERT_EQ(range.size(), 2);
        EXPECT_EQ(timeOf(range[0]), c.from);
        EXPECT_EQ(timeOf(range[1]), c.to);
        EXPECT_DOUBLE_EQ(range[0].y(), c.fromMbar);
        EXPECT_DOUBLE_EQ(range[1].y(), c.toMbar);
    }
}

// A stored test whose series is gone, or whose series name no table can have, is issued and
// reopened without its chart after one German box that quotes the name's start; the database's own
// words go to the debug log. The separator's page of measured values says nothing more.
TEST_F(ArchiveKKAGITest, AStoredTestWithoutItsSeriesIsToldOnceInGerman)
{
    // The two ways to have no series: a well-formed name for which there is no table, and one of
    // 100000 characters, which must neither become a table name nor fill the message box.
    const QString missing = QStringLiteral("03-05-2024_11:00:00");
    const QString endless(100000, QLatin1Char('x'));
    const struct {
        const char *what;
        int kind;
        bool reissued;
        QString series;
    } cases[] = {
        {"water issued", ArchiveKinds::Water, true, missing},
        {"water reopened", ArchiveKinds::Water, false, endless},
        {"small plant issued", ArchiveKinds::SmallPlant, true, endless},
        {"small plant reopened", ArchiveKinds::SmallPlant, false, missing},
        {"separator issued", ArchiveKinds::Separator, true, missing},
        {"separator issued, endless name", ArchiveKinds::Separator, true, endless},
        {"separator reopened", ArchiveKinds::Separator, false, missing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QMap<QString, QVariant> changes{{"KundeID", client}, {"Messdaten_TableName", c.series}};
        const QString key = c.kind == ArchiveKinds::Water        ? storeWaterTest(changes)
                            : c.kind == ArchiveKinds::SmallPlant ? storeKKATest(changes)
                                                                 : storeGITest(changes);
        // Cleared after the record has been stored and right before the action, so the comparison
        // below sees nothing but what issuing or reopening brought up.
        messages.clear();
        DebugLog::clear();
        if (c.reissued)
            EXPECT_FALSE(reissue(c.kind, key).isEmpty());
        else
            EXPECT_TRUE(reopen(c.kind, key));
        // A long name is quoted with its first 40 characters and an ellipsis; a name of ordinary
        // length such as the missing one appears whole.
        const QString quoted = c.series == endless ? QString(40, QLatin1Char('x')) + QChar(0x2026) : c.series;
        // Comparing the whole list checks the wording and the number together: a second box, for
        // instance from the separator's page of measured values, would make the lists differ. The
        // last line of the text depends on whether the test is issued or opened.
        EXPECT_EQ(
            messages.texts(),
            QStringList{QStringLiteral("Das Diagramm der Prüfung kann nicht erstellt werden: Die Messreihe "
                                       "\"%1\" der Prüfung fehlt oder ist nicht lesbar.\n%2")
                            .arg(quoted, c.reissued ? QStringLiteral("Das Protokoll wird ohne Diagramm erstellt.")
                                                    : QStringLiteral("Die Prüfung wird ohne Diagramm geöffnet."))});
        // These are SQLite's own words, and they may appear only in the log. The check covers just
        // the name for which a query can find the table missing.
        if (c.series == missing)
            EXPECT_TRUE(DebugLog::lines().join(QLatin1Char('|')).contains(QStringLiteral("no such table")))
                << DebugLog::lines().join(QLatin1Char('|')).toStdString();
    }
}

// Issued again: a plastic tank under DIN EN 12566-3 keeps its stored geometry (the material rule
// runs before the geometry is loaded) and allows no drop; a separator test with refilling prints no
// loss, whatever the window showed before.
TEST_F(ArchiveKKAGITest, AReissueKeepsWhatTheStoredTestHolds)
{
    // The same plastic tank loses its diameter when it is reopened in its window; issued again, it
    // has to print the stored 2000 and 1500 mm. The order of the material rule and the loading of
    // the geometry therefore differs between the two paths and must stay so.
    const QString plastic = storeKKATest({{"KundeID", client}, {"PrufNorm", "0"}, {"MaterialSchacht", "0"}});
    const QString plasticPdf = reissue(ArchiveKinds::SmallPlant, plastic);
    ASSERT_FALSE(plasticPdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QString plasticText = pdfText(plasticPdf);
    for (const char *shown : {"DIN EN 12566-3", "Kunststoff", "2000", "1500"})
        EXPECT_TRUE(plasticText.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_EQ(text(KleinklaeranlagenForm, "EditSchachtDurchmesser"), QStringLiteral("2000"));
    const ChartData &tank = KleinklaeranlagenForm->chart(0)->data();
    ASSERT_EQ(tank.limitLine.size(), 2);
    EXPECT_DOUBLE_EQ(tank.limitLine[0].y(), 149.5) << "a plastic tank allows no drop";

    const QString refilled = storeGITest({{"KundeID", client}, {"MitNachfüllen", "0"}});
    // The number stands in for the loss of a test shown earlier. It occurs nowhere in the record,
    // so finding it in the protocol would mean that the panel had been printed instead of the
    // stored test.
    for (const char *name : {"PanelDruckabfall", "EditWasserverlustIST"})
        GeneralinspektionForm->findChild<QWidget *>(QString::fromUtf8(name))
            ->setProperty("text", QStringLiteral("98765"));
    const QString refilledPdf = reissue(ArchiveKinds::Separator, refilled);
    ASSERT_FALSE(refilledPdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QString refilledText = pdfText(refilledPdf);
    EXPECT_TRUE(refilledText.contains(QRegularExpression(QStringLiteral("Mit Nachfüllen:\\s+Ja"))));
    EXPECT_TRUE(refilledText.contains(QStringLiteral("zul. Wasserverlust (ml):"))) << "the allowed loss is printed";
    // Both losses have labels ending in the same words. The negative lookbehind skips the label of
    // the allowed loss, which begins with "zul. ", so only a label of the measured loss can match.
    EXPECT_FALSE(refilledText.contains(QRegularExpression(QStringLiteral("(?<!zul\\. )Wasserverlust \\(ml\\):"))))
        << "no measured loss";
    EXPECT_FALSE(refilledText.contains(QStringLiteral("98765")));
    // 2565 ml is the loss the pressures of this record would give without refilling, so it must
    // not appear as a calculated value either.
    EXPECT_FALSE(refilledText.contains(QStringLiteral("2565")));
}

// "Protokoll erstellen": the protocol of the stored values, with the stored photos.
TEST_F(ArchiveKKAGITest, AReissueBuildsTheProtocolOfTheStoredValues)
{
    struct Case {
        int kind;
        QString key;
        QStringList shows;
    };
    // The table stores both records before the first one is issued. Photos 1 and 3 are set and 2
    // is left out, so a gap between the photos is part of the test.
    const Case cases[] = {
        {ArchiveKinds::SmallPlant,
         storeKKATest({{"KundeID", client}, {"Bild1", jpeg(Qt::red)}, {"Bild3", jpeg(Qt::blue)}}),
         {"Protokollnummer: DP-17", "Gut Hof", "Hof Süd", "Klärtec", "2000", "149,50", "149,00", "1,57", "dicht",
          "Zulauf", "PAA-36XW"}},
        {ArchiveKinds::Separator,
         storeGITest({{"KundeID", client}, {"Bild1", jpeg(Qt::red)}, {"Bild3", jpeg(Qt::blue)}}),
         {"Protokollnummer: DP-17", "Gut Hof", "Hof Süd", "Sepa", "Z-54.1", "ohne Befund", "50,00", "49,50", "dicht",
          "Zulauf", "PAA-36XW"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString pdf = reissue(c.kind, c.key);
        ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QStringLiteral("DP-17_03.05.2024_"))) << pdf.toStdString();
        const QString content = pdfText(pdf);
        for (const QString &expected : c.shows)
            EXPECT_TRUE(content.contains(expected)) << expected.toStdString();
        // The list begins with two header lines, which mid(2) drops. What is left may end in an
        // empty line, so only lines with a visible character are counted below.
        const QStringList images =
            runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n')).mid(2);
        EXPECT_EQ(images.filter(QRegularExpression(QStringLiteral("\\S"))).size(), 2) << "the two stored photos";
    }
    // Each re-issue sets the flag of its own kind, and the second one does not take back the
    // first.
    EXPECT_TRUE(ArchiveEdit.ArchiveEditKKA && ArchiveEdit.ArchiveEditGI);
    const ChartAxisRule axis = GeneralinspektionForm->chart(0)->data().pressureAxis;
    EXPECT_TRUE(axis.autoMinimum && axis.autoMaximum) << "automatic again after the separator's protocol";
    EXPECT_TRUE(KleinklaeranlagenForm->photos(0)->Image[1]->pixmap().isNull()) << "no photo outlives a re-issue";
}

// A float taring is issued from its stored row alone; it cannot be reopened.
TEST_F(ArchiveKKAGITest, AStoredTaringIsIssuedFromItsRow)
{
    // The tester is entered with a qualification on purpose: only then does its absence from the
    // protocol, checked further down, say anything.
    QSqlQuery(Databases.SQLConnection1.database())
        .exec(QStringLiteral("INSERT INTO Prufer (Name, Typ) VALUES ('Max Prüfer', 'Sachkundiger')"));
    // Switched on so that the path compared below proves the exception for tarings: the file lies
    // directly in the protocol folder.
    SettingsOptions.ProtocolPerOrderFolder = true; // a taring never goes into an order folder
    const QString first = storeTaring({{"KundeID", client}});
    ProtokolleAnsehenForm->show();
    ProtokolleAnsehenForm->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Taring);
    EXPECT_FALSE(ProtokolleAnsehenForm->ButtonBerichtAnzeigen->isEnabled());
    EXPECT_TRUE(ProtokolleAnsehenForm->ButtonProtokollErstellen->isEnabled());
    EXPECT_TRUE(ProtokolleAnsehenForm->ButtonProtokollDrucken->isEnabled());

    // Issued from the record alone. The texts checked below come from the client, the order and
    // the taring's own columns, including values stored together with their units.
    const QString pdf = reissue(ArchiveKinds::Taring, first);
    ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    // The whole path is compared. The folder setting already ends with a separator, so the file
    // name can be appended as it is.
    EXPECT_EQ(pdf, AppSettings.ProtocolFolder + QStringLiteral("DP-17_03.05.2021_Schwimmer-Tarierung_Gut Hof.pdf"));
    EXPECT_TRUE(ArchiveEdit.ArchiveEditGI);
    const QString content = pdfText(pdf);
    for (const char *expected :
         {"Protokollnummer: DP-17", "Prüfdatum: 03.05.2021", "Gut Hof", "Hafenstraße 1", "20095 Hamburg", "040 2",
          "Tankstelle Ost", "24103 Kiel", "Wartung", "Koaleszenz 3", "Z-54.6", "sauber", "<0,85", "12,3 °C",
          "5654,867 g", "7069 ml", "0,80 g/ml", "Schwimmerdichte OK", "Max Prüfer",
          "PAA-36XW / Kalibriert bis: 18.12.2026",
          // the labels of the taring's protocol
          "Protokoll der Schwimmer Tarierung", "Objektbezeichnung:", "Visuelle Begutachtung:", "Sensortemperatur (°C):",
          "Schwimmergewicht (g):", "Schwimmervolumen (ml):", "Schwimmerdichte (g/ml):", "Prüfergebnis",
          "Fachkundiger:", "Prüfgerät:", "Bemerkungen:", "Anwesende Personen:", "Prüfung nach Norm:"})
        EXPECT_TRUE(content.contains(QString::fromUtf8(expected))) << expected;
    // The tester by name alone, though the qualification is known.
    EXPECT_FALSE(content.contains(QStringLiteral("Sachkundiger")));
    EXPECT_FALSE(content.contains(QStringLiteral("Max Prüfer /")));
    for (const char *old : {"Messgerät:", "Gewicht des Schwimmers", "Prüfer / Qualifikation"})
        EXPECT_FALSE(content.contains(QString::fromUtf8(old))) << old;

    // A second taring: nothing of the first one's protocol remains, names that would leave the
    // protocol folder stay inside it.
    const QString other = storeClient(QStringLiteral("../Kunde/Nord"));
    // Stores a number and a client name that both contain "../", and leaves two values empty which
    // the first taring had. One record thus tests the file name and leftovers of the protocol
    // before.
    const QString second = storeTaring({{"KundeID", other},
                                        {"Prufnummer", "../DP-18"},
                                        {"Sichtpruefung", ""},
                                        {"Bezeichnung", "Schwimmer 2"},
                                        {"SondeKalibriertBis", QVariant()}});
    const QString secondPdf = reissue(ArchiveKinds::Taring, second);
    ASSERT_FALSE(secondPdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QFileInfo(secondPdf).absolutePath(), QDir(AppSettings.ProtocolFolder).absolutePath());
    // In the file name each slash has become a hyphen and no ".." is left, so neither the number
    // nor the client can lead out of the folder.
    EXPECT_EQ(QFileInfo(secondPdf).fileName().toStdString(), "_-DP-18_03.05.2021_Schwimmer-Tarierung_.-Kunde-Nord.pdf");
    const QString secondContent = pdfText(secondPdf);
    EXPECT_FALSE(secondContent.contains(QStringLiteral("sauber")));
    EXPECT_FALSE(secondContent.contains(QStringLiteral("Koaleszenz")));
    EXPECT_TRUE(secondContent.contains(QStringLiteral("PAA-36XW / Kalibriert bis:")));
    // Covers the whole test up to here: neither the altered names nor the missing calibration date
    // may bring up a box.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();

    // A probe without a temperature channel gave no reading: its unit alone is printed, as the
    // taring's own protocol printed it. A device type with line breaks prints whole on its line.
    const QString third =
        reissue(ArchiveKinds::Taring,
                storeTaring({{"KundeID", client}, {"Sensor_Temperatur", " °C"}, {"SondeTYP", "a\nb\nc\nd\ne"}}));
    ASSERT_FALSE(third.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pdfText(third).contains(QRegularExpression(QStringLiteral("Sensortemperatur \\(°C\\):\\s+°C\\s"))))
        << pdfText(third).toStdString();
    EXPECT_TRUE(pdfText(third).contains(
        QRegularExpression(QStringLiteral("Prüfgerät:\\s+a b c d e / Kalibriert bis: 18\\.12\\.2026\\s*\\n"))))
        << pdfText(third).toStdString();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

// Records as the windows store them, and as the version before stored them, open and are issued
// with no box: measures as typed into fields that take digits only and as many as a line takes,
// losses with the binary remainder the run once wrote, a taring of a probe without temperature
// channel.
TEST_F(ArchiveKKAGITest, ARecordAsTheWindowsOrThePreviousVersionStoredItOpensAndIsIssued)
{
    // Each case changes a single column of an otherwise usual record, so a failure points to that
    // value.
    const struct {
        int kind;
        QMap<QString, QVariant> changes;
    } cases[] = {
        {ArchiveKinds::SmallPlant, {{"ZuleitungLange", "999999"}}},
        {ArchiveKinds::SmallPlant, {{"KonusHohe", "0000"}}},
        {ArchiveKinds::SmallPlant, {{"Druckabfall", "0,120000000000005"}}},
        {ArchiveKinds::Separator, {{"BehälterDurchmesser", "999999"}}},
        {ArchiveKinds::Separator, {{"DurchmesserEinstieg1", "000001"}}},
        {ArchiveKinds::Separator, {{"Druckabfall", "0,0999999999999943"}}},
        // No actual time: the test lasted the span of its times, in the table of measured values too.
        {ArchiveKinds::Separator, {{"Prufzeit_Gesamt", ""}}},
        {ArchiveKinds::Separator, {{"Prufzeit_Gesamt", QVariant()}}},
        {ArchiveKinds::Taring, {{"Sensor_Temperatur", " °C"}}},
    };
    for (const auto &c : cases) {
        // Each case has one changed column, whose name serves as its label. It is taken before the
        // client is added to the copy, so it names the column under test.
        SCOPED_TRACE(c.changes.firstKey().toStdString());
        QMap<QString, QVariant> changes = c.changes;
        changes.insert(QStringLiteral("KundeID"), client);
        const QString key = c.kind == ArchiveKinds::SmallPlant  ? storeKKATest(changes)
                            : c.kind == ArchiveKinds::Separator ? storeGITest(changes)
                                                                : storeTaring(changes);
        messages.clear();
        EXPECT_FALSE(reissue(c.kind, key).isEmpty());
        // A taring ends with its protocol, since it cannot be reopened.
        if (c.kind != ArchiveKinds::Taring)
            EXPECT_TRUE(reopen(c.kind, key));
        // Only error boxes count as a failure here; a warning or a hint about an unusual measure
        // may come up.
        EXPECT_TRUE(std::none_of(messages.shown().cbegin(), messages.shown().cend(), [](const MessageRequest &shown) {
            return shown.type == MsgDlgType::Error;
        })) << messages.texts().join(QLatin1Char('|')).toStdString();
    }
}

// A stored value of a small-plant, separator or taring record that cannot be used is named by its
// field in one error box, before anything computes with it or prints it; no protocol is made.
TEST_F(ArchiveKKAGITest, AnUnusableStoredValueIsNamedBeforeItIsUsed)
{
    // The text in said is only part of a line of the box. It begins with the field's caption, so
    // the message names the field as the user knows it and not the column.
    struct Case {
        int kind;
        QMap<QString, QVariant> changes;
        QString said;
    };
    // The bounds are met closely where possible. The test lasts 30 minutes; with a day of 1440
    // minutes on top the limit is 1470:00, so "1470:01" is one second too long. For the standard,
    // the number of entries is itself the first index that does not exist.
    const Case cases[] = {
        {ArchiveKinds::SmallPlant, {{"Vorfullzeit", "abc"}}, "Vorfüllzeit: 'abc' ist kein Eintrag der Auswahlliste"},
        {ArchiveKinds::SmallPlant, {{"MaterialSchacht", "-0"}}, "Material: '-0' ist kein Eintrag der Auswahlliste"},
        {ArchiveKinds::SmallPlant,
         {{"SchachtForm", QVariant()}},
         "Schacht: Form: '' ist kein Eintrag der Auswahlliste"},
        {ArchiveKinds::SmallPlant, {{"SchachtHohe", ""}}, "Schacht: Höhe (mm): '' ist kein gültiger Gleitkommawert"},
        {ArchiveKinds::SmallPlant,
         {{"PrufungBestanden", "1"}},
         "Prüfung bestanden: '1' ist weder -1 (ja) noch 0 (nein)"},
        {ArchiveKinds::SmallPlant,
         {{"Beruhigungszeit_Gesamt", "5,5"}},
         "Beruhigungszeit (IST): '5,5' ist keine gültige Zeitdauer"},
        {ArchiveKinds::SmallPlant,
         {{"Prufzeit_Gesamt", "1470:01"}},
         "Prüfzeit (IST): '1470:01' ist mehr als einen Tag länger als die Prüfung von 10:10:00 bis 10:40:00"},
        {ArchiveKinds::Separator, {{"MitNachfüllen", "7"}}, "Mit Nachfüllen: '7' ist kein Eintrag der Auswahlliste"},
        {ArchiveKinds::Separator,
         {{"PrufungAbgebrochen", "ja"}},
         "Prüfung abgebrochen: 'ja' ist weder -1 (ja) noch 0 (nein)"},
        {ArchiveKinds::Separator,
         {{"Prufzeit_Gesamt", "9999999:00:00"}},
         "Prüfzeit (IST): '9999999:00:00' ist mehr als einen Tag länger als die Prüfung von 10:10:00 bis 10:40:00"},
        {ArchiveKinds::Separator, {{"FormEinstieg2", ""}}, "Einstieg 2: Form: '' ist kein Eintrag der Auswahlliste"},
        {ArchiveKinds::Separator,
         {{"Prufzeit_Gesamt", "dreißig"}},
         "Prüfzeit (IST): 'dreißig' ist keine gültige Zeitdauer"},
        {ArchiveKinds::Separator,
         {{"Prufzeit_Gesamt", "30:99"}},
         "Prüfzeit (IST): '30:99' ist keine gültige Zeitdauer"},
        {ArchiveKinds::Separator,
         {{"PrufNorm", QString::number(GeneralinspektionForm->ComboPrüfnorm->count())}},
         "Prüfnorm: '" + QString::number(GeneralinspektionForm->ComboPrüfnorm->count()) +
             "' ist keine bekannte Prüfnorm"},
        {ArchiveKinds::Separator, {{"Behälterhöhe", "1,5"}}, "Behälterhöhe (mm): '1,5' besteht nicht nur aus Ziffern"},
        // Captions as the window shows them.
        {ArchiveKinds::Separator,
         {{"BehälterDurchmesser", "x"}},
         "Behälterdurchmesser (mm): 'x' besteht nicht nur aus Ziffern"},
        {ArchiveKinds::Separator,
         {{"HoeheZulauf4040", "x"}},
         "Höhe Zulauf Sohle (mm): 'x' besteht nicht nur aus Ziffern"},
        // No more keys than the field takes, and no blanks.
        {ArchiveKinds::SmallPlant,
         {{"ZuleitungLange", QString(20, QLatin1Char('9'))}},
         "Zuleitung: Länge (m): '99999999999999999999' ist länger als 6 Zeichen"},
        {ArchiveKinds::SmallPlant,
         {{"SchachtDurchmesser", QString(308, QLatin1Char('9'))}},
         "Schacht: Durchmesser (mm): '" + QString(40, QLatin1Char('9')) + QChar(0x2026) + "' ist länger als 6 Zeichen"},
        {ArchiveKinds::Separator,
         {{"DurchmesserEinstieg1", QString(32767, QLatin1Char('9'))}},
         "Einstieg 1: Durchmesser (mm): '" + QString(40, QLatin1Char('9')) + QChar(0x2026) +
             "' ist länger als 6 Zeichen"},
        {ArchiveKinds::Separator,
         {{"DurchmesserEinstieg1", "\t"}},
         QStringLiteral("Einstieg 1: Durchmesser (mm): '\u2409' besteht nicht nur aus Ziffern")},

        {ArchiveKinds::SmallPlant,
         {{"Beruhigungszeit_Gesamt", "9999999:00"}},
         "Beruhigungszeit (IST): '9999999:00' ist mehr als einen Tag länger als die Beruhigung von"},
        {ArchiveKinds::Taring,
         {{"Sensor_Temperatur", "warm °C"}},
         "Temperatur (°C): 'warm °C' ist kein gültiger Gleitkommawert"},
        {ArchiveKinds::Taring,
         {{"Dichte_Schwimmer", "1000001 g/ml"}},
         "Dichte des Schwimmers (g/ml): '1000001 g/ml' liegt nicht im Bereich von 0 bis 1000000"},
        // Number forms no writer writes: they would be printed as stored ("1e5 °C").
        {ArchiveKinds::Taring,
         {{"Dichte_Schwimmer", "1e308"}},
         "Dichte des Schwimmers (g/ml): '1e308' ist kein gültiger Gleitkommawert"},
        {ArchiveKinds::Taring,
         {{"Sensor_Temperatur", "1e5 °C"}},
         "Temperatur (°C): '1e5 °C' ist kein gültiger Gleitkommawert"},
        {ArchiveKinds::Taring,
         {{"Gewicht_Schwimmer", "+5 g"}},
         "Gewicht des Schwimmers (g): '+5 g' ist kein gültiger Gleitkommawert"},
        {ArchiveKinds::Taring, {{"PrufDatum", "99:99:99"}}, "Prüfdatum: '99:99:99' ist kein gültiges Datum"},
        {ArchiveKinds::Taring,
         {{"Gewicht_Schwimmer", "schwer"}},
         "Gewicht des Schwimmers (g): 'schwer' ist kein gültiger Gleitkommawert"},
        {ArchiveKinds::Taring,
         {{"Sensor_Temperatur", QString(100000, QLatin1Char('9'))}},
         "Temperatur (°C): '" + QString(40, QLatin1Char('9')) + QChar(0x2026) + "' ist kein gültiger Gleitkommawert"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        QMap<QString, QVariant> changes = c.changes;
        changes.insert(QStringLiteral("KundeID"), client);
        const QString key = c.kind == ArchiveKinds::SmallPlant  ? storeKKATest(changes)
                            : c.kind == ArchiveKinds::Separator ? storeGITest(changes)
                                                                : storeTaring(changes);
        messages.clear();
        // No protocol may result. An empty path here together with exactly one box below shows
        // that the value was refused and not merely remarked on.
        EXPECT_TRUE(reissue(c.kind, key).isEmpty());
        // The output is cut to 2000 characters, because some of the values are up to 100000
        // characters long and would bury the failure if they were quoted whole.
        ASSERT_EQ(messages.shown().size(), 1) << messages.texts().join(QLatin1Char('|')).left(2000).toStdString();
        EXPECT_EQ(messages.shown()[0].type, MsgDlgType::Error);
        // The box is split into lines and exactly one may contain the expected text, so a field
        // reported twice is a failure as well. The other lines, such as an introduction, are left
        // open.
        EXPECT_EQ(messages.texts()[0].split(QLatin1Char('\n')).filter(c.said).size(), 1)
            << messages.texts()[0].left(2000).toStdString();
        EXPECT_LT(messages.texts()[0].size(), 1000) << "no value fills the box";
    }

    // The last standard the separator window lists is one; nothing chosen is a choice too.
    messages.clear();
    // The counterpart to the refused index in the table above: one less is the last entry of the
    // box and has to open.
    const QString last = QString::number(GeneralinspektionForm->ComboPrüfnorm->count() - 1);
    EXPECT_TRUE(reopen(ArchiveKinds::Separator, storeGITest({{"KundeID", client}, {"PrufNorm", last}})))
        << messages.texts().join(QLatin1Char('|')).toStdString();
}

// A taring protocol that cannot be delivered says so, and no PDF is written.
TEST_F(ArchiveKKAGITest, AFailedTaringProtocolIsShown)
{
    // Stored before the folder setting is spoilt, so that the only thing that can fail afterwards
    // is the delivery of the protocol.
    const QString key = storeTaring({{"KundeID", client}});
    // The protocol folder is a file: no PDF can be written there.
    AppSettings.ProtocolFolder = home.file(QStringLiteral("kein-ordner"));
    {
        // Creates an empty file under the name meant for the folder. The inner block closes it
        // again before the protocol is attempted.
        QFile file(AppSettings.ProtocolFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The setting is expected to end with a separator, as in the rest of the program, so it now
    // looks like a folder although a file stands in its place.
    AppSettings.ProtocolFolder += QLatin1Char('/');
    EXPECT_TRUE(reissue(ArchiveKinds::Taring, key).isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].type, MsgDlgType::Error);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Fehler beim Erstellen des Protokolls\nDer Ordner")))
        << messages.texts()[0].toStdString();

    // "Protokoll drucken" without a printer.
    messages.clear();
    // Accepts the print dialog with 1, so that the attempt goes on to the point where the missing
    // printer matters. Any other dialog is turned down with 0.
    setModalHook([](QDialog *dialog) { return dialog->objectName() == QStringLiteral("PrintDialog") ? 1 : 0; });
    ProtokolleAnsehenForm->ButtonProtokollDrucken->click();
    setModalHook({});
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].type, MsgDlgType::Error);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Das Protokoll konnte nicht gedruckt werden")));
    // reissue() emptied this list at its start, so neither the failed protocol nor the failed
    // print has opened a file.
    EXPECT_TRUE(shell.opened.isEmpty());
    // The request must not outlive the failed attempt; left standing, it would apply to the next
    // protocol made.
    EXPECT_FALSE(ReportState.PrintRequested);
}

// The reopened small-plant test is read from the main database as it is now: another data folder
// chosen while the archive is open is the one read.
TEST_F(ArchiveKKAGITest, TheSmallPlantReopeningReconnectsTheMainDatabase)
{
    const QString key = storeKKATest({{"KundeID", client}, {"Hersteller", "alt"}});
    const QString moved = home.file(QStringLiteral("Daten2/"));
    ASSERT_TRUE(QDir().mkpath(moved));
    // The file holds the stored test once the connection has let go of it: until then its newest
    // rows lie in the write-ahead journal beside it.
    Databases.SQLConnection1.disconnect();
    ASSERT_TRUE(QFile::copy(Databases.SQLConnection1.filePath(), moved + QStringLiteral("PeloDP.db")));
    // The connection goes back to the old file before the setting changes, so the archive starts
    // out connected to the wrong folder. Only a reopening that connects anew can find the other
    // maker.
    ASSERT_TRUE(Databases.SQLConnection1.connect());
    AppSettings.DataFolder = moved;
    {
        // A connection of its own changes the copy, while the program's connection stays on the
        // old file. The block ends the handle before removeDatabase(), which Qt requires to have
        // no user of the connection left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("moved"));
        db.setDatabaseName(moved + QStringLiteral("PeloDP.db"));
        ASSERT_TRUE(db.open());
        // From here on the two files differ in just this column: "alt" in the old folder, "neu" in
        // the new one.
        QSqlQuery(db).exec(QStringLiteral("UPDATE KKAPrufung SET Hersteller = 'neu'"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("moved"));
    ASSERT_TRUE(Databases.SQLConnection1.connected());
    ASSERT_TRUE(reopen(ArchiveKinds::SmallPlant, key,
                       [](TRunTestWindow *w) { EXPECT_EQ(text(w, "EditHersteller"), QStringLiteral("neu")); }));
}

// A record shows its own values or empty fields, whatever record the window showed or issued
// before: reopened and issued again after two different records, it shows and prints the same.
TEST_F(ArchiveKKAGITest, ARecordShowsNothingOfTheRecordBefore)
{
    // A record to be shown, two different ones shown before it, and the fields it has to show
    // either way. The fields listed are mostly calculated ones, which stay as they were if a
    // calculation is skipped for lack of input.
    struct Case {
        const char *what;
        int kind;
        QMap<QString, QVariant> record;
        QList<QMap<QString, QVariant>> before; // two records shown before it
        QList<std::pair<const char *, const char *>> shows;
    };
    // Fills as many measures as possible, including an inlet and a cone, so that nearly every
    // calculated field has a value that could be left behind.
    const QMap<QString, QVariant> cuboidWithInlet = {
        {"PrufNorm", "2"},         {"SchachtForm", "1"},       {"SchachtDurchmesser", "3000"},
        {"SchachtBreite", "1000"}, {"ZuleitungLange", "10"},   {"ZuleitungNennweite", "150"},
        {"KonusJA", "0"},          {"KonusDurchmOben", "625"}, {"KonusDurchmUnten", "1000"},
        {"KonusHohe", "600"},
    };
    // The empty map stands for the usual record, so each small plant is shown once after a plain
    // tank and once after the cuboid one. The expected values are those of a window that computes
    // from empty or zero measures, for instance "0,000" for the surface of a tank of diameter 0.
    const Case cases[] = {
        {"a small plant's tank of diameter 0",
         ArchiveKinds::SmallPlant,
         {{"SchachtDurchmesser", "0"}},
         {{}, cuboidWithInlet},
         {{"EditPrüfoberfläche", "0,000"},
          {"EditGrundfläche", "0,000"},
          {"EditBenetzteGesamtfläche", "0,000"},
          {"EditZulWasserverlustBehälter", "0,000 / 0,1"},
          {"EditZulässigerWasserVerlustGesamt", ""},
          {"PanelDruckabfallSOLL", "0,00"}}},
        {"a small plant's plastic tank without a shape",
         ArchiveKinds::SmallPlant,
         {{"MaterialSchacht", "0"},
          {"SchachtForm", "-1"},
          {"SchachtDurchmesser", ""},
          {"SchachtHohe", ""},
          {"SchachtEinstauhohe", ""}},
         {{}, cuboidWithInlet},
         {{"EditPrüfoberfläche", "0,000"},
          {"EditZulässigerWasserVerlustGesamt", "0 / 0"},
          {"EditMantelflächeKonus", "0,0"},
          {"PanelDruckabfallSOLL", "0"}}},
        {"a separator's container without a diameter",
         ArchiveKinds::Separator,
         {{"PrufNorm", "1"}, {"FormEinstieg1", "-1"}, {"DurchmesserEinstieg1", ""}},
         {{{"PrufNorm", "1"}, {"BehälterDurchmesser", "1000"}}, {{"PrufNorm", "1"}, {"BehälterDurchmesser", "3000"}}},
         {{"EditPrüfoberfläche", "0,000"}}},
    };
    // Takes the columns by value, since it adds the client to them; the tables of cases stay
    // unchanged.
    const auto store = [this](int kind, QMap<QString, QVariant> columns) {
        columns.insert(QStringLiteral("KundeID"), client);
        return kind == ArchiveKinds::SmallPlant ? storeKKATest(columns) : storeGITest(columns);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Stored once, before the loop: both rounds show the same record, so a difference between
        // them can only come from the record shown before it.
        const QString key = store(c.kind, c.record);
        QList<QStringList> shown;
        QStringList printed;
        // In each round the other record goes first, once in the window and once as a protocol,
        // and the record under test follows directly. This order is the point of the test; storing
        // or reading in between does no harm, showing another record would.
        for (const QMap<QString, QVariant> &before : c.before) {
            const QString beforeKey = store(c.kind, before);
            ASSERT_TRUE(reopen(c.kind, beforeKey)) << messages.texts().join(QLatin1Char('|')).toStdString();
            QStringList fields;
            ASSERT_TRUE(reopen(c.kind, key, [&](TRunTestWindow *w) {
                for (const auto &[name, expected] : c.shows)
                    fields << QString::fromUtf8(name) + QLatin1Char('=') + text(w, name);
            })) << messages.texts().join(QLatin1Char('|')).toStdString();
            shown << fields;
            ASSERT_FALSE(reissue(c.kind, beforeKey).isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
            const QString pdf = reissue(c.kind, key);
            ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
            printed << pdfText(pdf);
        }
        QStringList expected;
        for (const auto &[name, value] : c.shows)
            expected << QString::fromUtf8(name) + QLatin1Char('=') + QString::fromUtf8(value);
        // Both rounds are compared with the expected values and not only with each other, since
        // two equal leftovers would agree as well.
        for (const QStringList &fields : shown)
            EXPECT_EQ(fields, expected);
        // For the protocol there is no expected text; the two versions are compared as a whole, so
        // a leftover is noticed in any line.
        EXPECT_EQ(printed.first(), printed.last()) << "the protocol prints nothing of the record issued before";
    }
}

// The test device of a protocol is the probe its record holds. A probe's row stored by older
// versions holds none, and a record stored without one stays without: the line then names no
// device, not the probe connected when the protocol is issued again (it did not take the test). A
// device text with line breaks prints whole on its one line.
TEST_F(ArchiveKKAGITest, AProtocolNamesNoProbeButTheOneItsRecordHolds)
{
    // Enters a connected probe whose maker, type and date occur in none of the records, so each of
    // them in a protocol would come from this form.
    Sonden_Form->EditHesrteller1->setText(QStringLiteral("Angeschlossen GmbH"));
    Sonden_Form->EditTyp1->setText(QStringLiteral("PR-46X"));
    Sonden_Form->EditGueltig1->setText(QStringLiteral("01.01.2030"));
    // NULL in the three device columns and a series of its own is how the row of a single probe
    // looks; the next map has empty texts in their place. Both must lead to the same line without
    // a device.
    const QMap<QString, QVariant> probeRow = {{"Prufnummer", "DP-17-2"},
                                              {"Messdaten_TableName", Series + QStringLiteral("_Sonde2")},
                                              {"SondeHersteller", QVariant()},
                                              {"SondeTYP", QVariant()},
                                              {"SondeKalibriertBis", QVariant()}};
    const QMap<QString, QVariant> emptyColumns = {
        {"SondeHersteller", ""}, {"SondeTYP", ""}, {"SondeKalibriertBis", ""}};
    const QMap<QString, QVariant> stored = {
        {"SondeHersteller", "KELLER"}, {"SondeTYP", "PAA-36XW"}, {"SondeKalibriertBis", "18.12.2026"}};
    const auto store = [this](int kind, QMap<QString, QVariant> columns) {
        columns.insert(QStringLiteral("KundeID"), client);
        if (kind == ArchiveKinds::Water)
            return storeWaterTest(columns);
        return kind == ArchiveKinds::SmallPlant ? storeKKATest(columns) : storeGITest(columns);
    };
    // The label and the slashes remain while nothing may stand between them. The line break at the
    // end makes sure that no calibration date follows.
    const QRegularExpression noDevice(QStringLiteral("Prüfgerät:\\s+/\\s+/\\s+Kalibriert bis:\\s*\\n"));
    const QRegularExpression storedDevice(
        QStringLiteral("Prüfgerät:\\s+KELLER / PAA-36XW / Kalibriert bis: 18\\.12\\.2026\\s*\\n"));
    // Contains all three forms of a line break. Each is expected as one blank, the pair of
    // carriage return and line feed too, which gives "a b c d e".
    QMap<QString, QVariant> lines = stored;
    lines.insert(QStringLiteral("SondeHersteller"), QStringLiteral("a\nb\nc\r\nd\re"));
    const QRegularExpression onItsLine(
        QStringLiteral("Prüfgerät:\\s+a b c d e / PAA-36XW / Kalibriert bis: 18\\.12\\.2026\\s*\\n"));
    for (const int kind : {ArchiveKinds::Water, ArchiveKinds::SmallPlant, ArchiveKinds::Separator}) {
        // Each kind of test is combined with four states of the device columns: NULL, empty,
        // filled, and filled with line breaks.
        for (const auto &[columns, device] : {std::pair{probeRow, noDevice}, std::pair{emptyColumns, noDevice},
                                              std::pair{stored, storedDevice}, std::pair{lines, onItsLine}}) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << kind << ", " << columns.value("Prufnummer", "DP-17").toString().toStdString()
                         << " " << columns.value("SondeHersteller").toString().toStdString());
            const QString pdf = reissue(kind, store(kind, columns));
            ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
            const QString content = pdfText(pdf);
            EXPECT_TRUE(content.contains(device)) << content.toStdString();
            for (const char *connected : {"Angeschlossen", "PR-46X", "01.01.2030"})
                EXPECT_FALSE(content.contains(QString::fromUtf8(connected))) << connected;
            // Reopened, the window's protocol takes the same probe.
            ASSERT_TRUE(reopen(kind, store(kind, columns)));
            // A NULL column reads as an empty text, so the expected list serves all four states.
            // The line breaks are still in the value here, as stored; it is only in the printed
            // line that they become blanks.
            EXPECT_EQ(QStringList({ProbeInfo.ProbeMaker[1], ProbeInfo.ProbeType[1], ProbeInfo.ProbeCalibratedUntil[1]}),
                      QStringList({columns.value("SondeHersteller").toString(), columns.value("SondeTYP").toString(),
                                   columns.value("SondeKalibriertBis").toString()}));
        }
    }
}

// Guards against a column that is added to a table and forgotten here: each column has to be among
// the checked fields or in one of the lists that storedKind() sets up.
TEST_F(ArchiveKKAGITest, EverySmallPlantSeparatorAndTaringColumnIsCheckedOrTakenAsTyped)
{
    for (const int kind : {ArchiveKinds::SmallPlant, ArchiveKinds::Separator, ArchiveKinds::Taring}) {
        SCOPED_TRACE(kind);
        expectEveryColumnHasARow(storedKind(kind));
    }
}

TEST_F(ArchiveKKAGITest, SmallPlantRecordsAsTheWindowsStoreThemOpenWithoutABox)
{
    expectGeneratedRecordsOpen(ArchiveKinds::SmallPlant);
}

TEST_F(ArchiveKKAGITest, SeparatorRecordsAsTheWindowsStoreThemOpenWithoutABox)
{
    expectGeneratedRecordsOpen(ArchiveKinds::Separator);
}

// For a taring only the protocol is checked, since its description holds no function for
// reopening.
TEST_F(ArchiveKKAGITest, TaringRecordsAsTheWindowStoresThemAreIssuedWithoutABox)
{
    expectGeneratedRecordsOpen(ArchiveKinds::Taring);
}

// Two outcomes are allowed for a value no window would write: an error box that names the field by
// its caption, or a protocol in which the value stays within its field. The same check runs below
// for separators and tarings.
TEST_F(ArchiveKKAGITest, HostileSmallPlantValuesAreRefusedByTheirCaptionOrPrintedWithinTheirFields)
{
    expectHostileValuesRefusedByCaptionOrPrintedWithinTheirFields(storedKind(ArchiveKinds::SmallPlant));
}

TEST_F(ArchiveKKAGITest, HostileSeparatorValuesAreRefusedByTheirCaptionOrPrintedWithinTheirFields)
{
    expectHostileValuesRefusedByCaptionOrPrintedWithinTheirFields(storedKind(ArchiveKinds::Separator));
}

TEST_F(ArchiveKKAGITest, HostileTaringValuesAreRefusedByTheirCaptionOrPrintedWithinTheirFields)
{
    expectHostileValuesRefusedByCaptionOrPrintedWithinTheirFields(storedKind(ArchiveKinds::Taring));
}

// The reverse of the checks before: the columns listed as typed hold free text, so no content of
// theirs may bring up a box.
TEST_F(ArchiveKKAGITest, AnySmallPlantSeparatorOrTaringTextIsTakenAsTyped)
{
    for (const int kind : {ArchiveKinds::SmallPlant, ArchiveKinds::Separator, ArchiveKinds::Taring}) {
        SCOPED_TRACE(kind);
        expectTypedTextsTakenWithoutABox(storedKind(kind));
    }
}

// The check and the windows agree on every typed column: the field the record writer reads it from
// takes the keys the check holds it to, and as many as the check takes. A field that took more,
// or other keys, would store what the archive then refuses; one that took fewer would leave the
// check a bound no window needs.
TEST_F(ArchiveKKAGITest, EveryTypedColumnsFieldTakesTheKeysAndLengthItsCheckHolds)
{
    // Pairs each kind of record with its window and its checked fields. Tarings are not part of
    // it.
    const struct {
        RecordKind kind;
        TRunTestWindow *window;
        QList<StoredField> fields;
    } kinds[] = {
        {RecordKind::Water, WasserPrufungHauptForm, waterStoredFields()},
        {RecordKind::SmallPlant, KleinklaeranlagenForm, smallPlantStoredFields()},
        {RecordKind::Separator, GeneralinspektionForm, separatorStoredFields()},
    };
    for (const auto &k : kinds) {
        // Finds a control by the field name that the record writer uses. The test thus looks at
        // the very control a column is filled from, even where column and control bear different
        // names.
        const WindowFieldSource controls = k.window->fieldSource();
        for (const StoredField &field : k.fields) {
            // Other forms, such as selections and times, are not typed into an edit field with a
            // limited length and have no keys to compare.
            if (field.form != StoredField::Typed)
                continue;
            SCOPED_TRACE(field.column.toStdString());
            const RecordColumn *column = recordTable(k.kind).column(field.column);
            ASSERT_TRUE(column);
            // The cast gives null if the column is filled from something other than an edit field;
            // the assertion stops the test before the pointer is used.
            const auto *edit = qobject_cast<QLineEdit *>(controls.control(column->field));
            ASSERT_TRUE(edit) << column->field.toStdString();
            EXPECT_EQ(edit->maxLength(), field.maxLength);
            ASSERT_TRUE(edit->validator());
            // Tries the digits as a group and each other character on its own, so a failure names
            // the key that is treated differently.
            for (const char *keys : {"012345", ",", ".", " ", "-", "e", "+"}) {
                // validate() takes both arguments by reference and may change them, so each
                // attempt needs a fresh copy of the text and a position.
                QString typed = QString::fromUtf8(keys);
                int at = 0;
                const bool takes = edit->validator()->validate(typed, at) == QValidator::Acceptable;
                const bool decimal = QStringLiteral(",.").contains(QString::fromUtf8(keys));
                // Digits have to be accepted in each typed field, a comma or point only where
                // decimals are allowed, and blank, sign and exponent nowhere. A lone comma has to
                // count as acceptable, not just as the beginning of a number.
                EXPECT_EQ(takes, std::string(keys) == "012345" || (decimal && field.keys == StoredField::DecimalDigits))
                    << keys;
            }
            if (field.keys != StoredField::DecimalDigits)
                continue;
            // A length in metres: six whole digits and millimetres, no more.
            for (const auto &[text, acceptable] :
                 {std::pair{"999999,999", true}, std::pair{"125,375", true}, std::pair{"1234567", false},
                  std::pair{"1,2345", false}, std::pair{"1,2,3", true}}) {
                QString typed = QString::fromUtf8(text);
                int at = 0;
                // Compared with Invalid, because that is the only state in which an edit field
                // refuses a key. Seven whole digits and four decimals are stopped in this way;
                // "1,2,3" is not, so the field alone does not guarantee a number and the check of
                // the stored value is still needed.
                EXPECT_EQ(edit->validator()->validate(typed, at) != QValidator::Invalid, acceptable) << text;
            }
        }
    }
}
