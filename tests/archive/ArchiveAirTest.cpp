// A stored air test or joint series reopened in the air window ("Bericht anzeigen") and its
// protocol issued again ("Protokoll erstellen").
#include "../reports/PdfTools.h"
#include "../reports/ProtocolLook.h"
#include "ArchiveLoaderTest.h"
#include "ArchiveView.h"
#include "DataTestFixture.h"
#include "OneTransaction.h"
#include "StoredColumnProperties.h"
#include "StoredWaterTest.h"
#include "WindowDriver.h"

#include "airtest/FreieEingabeLuftform.h"
#include "airtest/MuffenAuswahlenForm.h"
#include "airtest/PeloHDHauptForm.h"
#include "app/AppWindows.h"
#include "archive/ArchiveKinds.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "common/AirRun.h"
#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "common/DebugLog.h"
#include "common/Lookups.h"
#include "common/SharedState.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "data/MeasurementSeries.h"
#include "instruments/Sonden_Form.h"
#include "platform/Shell.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/ProgressDialog.h"
#include "reports/StoredRecordCheck.h"
#include "standards/LuftPruefnorm.h"
#include "testrun/ChartModel.h"
#include "testrun/LiveChartView.h"
#include "testwindows/PhotoSlots.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QValueAxis>
#include <memory>

namespace {

const QString Series = QStringLiteral("03-05-2024_10:00:00");

QString text(const char *name)
{
    return WindowDriver::text(PeloHDHauptForm, QString::fromUtf8(name));
}

// The header columns both kinds of air row share, as the air window stores them.
QMap<QString, QVariant> commonColumns(const QString &client)
{
    return {
        {"Prufnummer", "DP-17"},
        {"PrufDatum", "03.05.2024"},
        {"Auftragsnummer", "A-4711"},
        {"Auftragsart", "Abnahme"},
        {"Auftragsdatum", "02.05.2024"},
        {"Prufer", "Max Prüfer"},
        {"AuftragsortBezeichnung", "Hafen Nord"},
        {"AuftragsortStrasse", "Kaistraße 5"},
        {"AuftragsortPLZ", "20457"},
        {"AuftragsortOrt", "Hamburg"},
        {"AuftragsortAnsprechpartner", "Frau Kai"},
        {"AuftragsortTel", "040 1"},
        {"AuftragsortEmail", "kai@hafen.example"},
        {"KundeID", client},
        {"Objektart", "Haltung"},
        {"Haltungsbezeichnung", "H 7"},
        {"Anfangsbezeichnung", "S 1"},
        {"Endbezeichnung", "S 2"},
        {"Kanalart", "1"},
        {"Lage", "Straße"},
        {"Grundwasser", "1"},
        {"Baujahr", "1999"},
        {"Lufttemperatur", "18"},
        {"Luftdruck", "1013"},
        {"Sonstiges2", "keine"},
        {"Nennweite", "200"},
        {"Lange", "25,5"},
        {"Material", "PP"},
        {"Bild1Text", "Zulauf"},
        {"Bild2Text", ""},
        {"Bild3Text", ""},
        {"Bild4Text", ""},
        {"Bemerkungen", "dicht"},
        {"AnwesendePersonen", "Herr Hafen"},
    };
}

class ArchiveAirTest : public ArchiveLoaderTest {
protected:
    void SetUp() override
    {
        ArchiveLoaderTest::SetUp();
        if (HasFatalFailure())
            return;
        const QSqlDatabase series = Databases.SQLConnectionMessungen.database();
        ASSERT_TRUE(MeasurementSeries::createTable(series, Series, false));
        const OneTransaction rows(series);
        for (const auto &[time, mbar] : {std::pair{"10:00:00", "0"},
                                         {"10:02:00", "112"},
                                         {"10:05:00", "110"},
                                         {"10:08:00", "109,5"},
                                         {"10:10:00", "108"}})
            ASSERT_TRUE(MeasurementSeries::appendRow(
                series, Series,
                {QString::fromUtf8(mbar), QString::fromUtf8(time), QStringLiteral("03.05.2024"), QString()}, false));
        client = storeClient(QStringLiteral("Stadtwerke"));
        Sonden_Form->EditHerstellerLuft->setText(QStringLiteral("Greisinger"));
        Sonden_Form->EditTypLuft->setText(QStringLiteral("GMH 3161"));
        Sonden_Form->EditKaliBisLuft->setText(QStringLiteral("31.12.2030"));
    }

    // A pressure test after "DIN EN 1610 LC v. 2015-12" (100 mbar, 15 mbar allowed), run from
    // 10:00:00, settled from 10:02:00, tested from 10:05:00 to 10:10:00, passed.
    QString storeAirTest(const QMap<QString, QVariant> &changes = {})
    {
        QMap<QString, QVariant> columns = commonColumns(client);
        const QMap<QString, QVariant> run = {
            {"Prufnorm", "3"},
            {"PrufdruckSOLL", "100"},
            {"DruckabfallSOLL", "15"},
            {"BeruhigungszeitSOLL", "05:00"},
            {"PrufzeitSOLL", "05:00"},
            {"Messdateiname", Series},
            {"MessungStartZeit", "10:05:00"},
            {"MessungEndZeit", "10:10:00"},
            {"PrufungBestanden", "-1"},
            {"MbarSonde1Start", "110"},
            {"MbarSonde1End", "108"},
            {"Druckverlust", "2"},
            {"MessungVorbereitungsZeit", "10:00:00"},
            {"VorbereitungMbar", "0"},
            {"Beruhigungszeit", "03:00"},
            {"PrufungAbgebrochen", "0"},
            {"PrufzeitIST", "00:05:00"},
            {"BeruhigungSTARTZeit", "10:02:00"},
            {"BeruhigungStartDatum", "03.05.2024"},
            {"BeruhigungStartMbar", "112"},
            {"SondeHersteller", "Keller"},
            {"SondeTYP", ""},
            {"SondeKalibriertBis", ""},
            {"Prufungsart_Luft", "0"},
        };
        columns.insert(run);
        columns.insert(changes);
        return insertRecord(QStringLiteral("RohrPrufung"), columns, {});
    }

    // A joint series after "Muffenprüfung DIN EN 1610 LC v. 2015-12" with `joints` stored joints.
    QString storeJointSeries(int joints, bool withCore)
    {
        QMap<QString, QVariant> columns = commonColumns(client);
        columns.insert({{"Prufnorm", "6"},
                        {"PrufdruckSOLL", "100"},
                        {"DruckabfallSOLL", "15"},
                        {"BeruhigungszeitSOLL", "05:00"},
                        {"PrufzeitSOLL", "01:30"},
                        {"PackerMitKern", withCore ? "-1" : "0"}});
        const OneTransaction rows(Databases.SQLConnection1.database());
        const QString key = insertRecord(QStringLiteral("RohrPrufung"), columns, {});
        for (int n = 1; n <= joints; ++n)
            insertRecord(QStringLiteral("MuffenPrüfung"), {},
                         {{"RohrprüfungsNummer", "DP-1703.05.2024"},
                          {"MuffeNr", QString::number(n)},
                          {"Meterzahl", QStringLiteral("%1,5").arg(n)},
                          {"Vorbereitungszeit", "10:00:00"},
                          {"MbarVorbereitung", "0"},
                          {"StartBeruhigungszeit", "10:02:00"},
                          {"StartMbarBeruhigung", "112"},
                          {"StartPrüfzeit", "10:05:00"},
                          {"StartMbar", "110"},
                          {"EndPrüfzeit", "10:10:00"},
                          {"EndMbar", QString::number(110 - n)},
                          {"PrüfungBestanden", "-1"},
                          {"PrüfungAbgebrochen", "0"},
                          {"Druckverlust", QString::number(n)},
                          {"Beruhigungszeit_IST", "03:00"},
                          {"Prüfzeit_IST", "00:05:00"},
                          {"Fließrichtung", "1"},
                          {"MessTableName", Series},
                          {"MuffenBezeichnung", ""}});
        return key;
    }

    // The air records, or with `joints` the rows of a joint series, as the archive walks their
    // columns.
    StoredKind storedKind(bool joints)
    {
        StoredKind kind;
        kind.items = [](const QString &list) {
            const auto *items = PeloHDHauptForm->findChild<QComboBox *>(list);
            return items ? items->count() : 0;
        };
        kind.reissue = [this](const QString &key) { return reissue(key); };
        kind.reopen = [this](const QString &key) { return reopen(key); };
        kind.boxes = [this] { return messages.texts(); };
        kind.clearBoxes = [this] { messages.clear(); };
        if (!joints) {
            kind.asTyped = orderHeadColumns() + QStringList{"Baujahr",
                                                            "Sonstiges2",
                                                            "Objektart",
                                                            "Haltungsbezeichnung",
                                                            "Anfangsbezeichnung",
                                                            "Endbezeichnung",
                                                            "Lage",
                                                            "Material",
                                                            "Lufttemperatur",
                                                            "Luftdruck",
                                                            "AnwesendePersonen",
                                                            "Bemerkungen",
                                                            "Bild1Text",
                                                            "Bild2Text",
                                                            "Bild3Text",
                                                            "Bild4Text",
                                                            "SondeHersteller",
                                                            "SondeTYP",
                                                            "SondeKalibriertBis"};
            kind.withFallback = {"ToleranzMbar", "Prufungsart_Luft", "BeruhigungStartDatum"};
            kind.own = {"RohrID", "KundeID", "Messdateiname", "Bild1", "Bild2", "Bild3", "Bild4"};
            kind.table = QStringLiteral("RohrPrufung");
            kind.fields = airStoredFields();
            kind.store = [this](const QMap<QString, QVariant> &changes) { return storeAirTest(changes); };
            return kind;
        }
        // The second joint of a series of two holds the values; each record is read before the
        // next is stored, as a series finds its joints by its test number.
        kind.table = QStringLiteral("MuffenPrüfung");
        // The flow direction is "In" for "0" and "Gegen" for any other text.
        kind.asTyped = {"MuffenBezeichnung", "Fließrichtung"};
        kind.own = {"MuffenID", "RohrprüfungsNummer", "MessTableName"};
        kind.fields = jointStoredFields();
        kind.batched = false;
        auto joint = std::make_shared<QString>();
        kind.store = [this, joint](const QMap<QString, QVariant> &changes) {
            QSqlDatabase main = Databases.SQLConnection1.database();
            QSqlQuery(main).exec(QStringLiteral("DELETE FROM \"MuffenPrüfung\""));
            const QString key = storeJointSeries(2, false);
            *joint = scalar(main, QStringLiteral("SELECT MAX(MuffenID) FROM \"MuffenPrüfung\"")).toString();
            for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
                QSqlQuery update(main);
                update.prepare(
                    QStringLiteral("UPDATE \"MuffenPrüfung\" SET \"%1\" = ? WHERE MuffenID = ?").arg(it.key()));
                update.addBindValue(it.value());
                update.addBindValue(*joint);
                EXPECT_TRUE(update.exec()) << update.lastError().text().toStdString();
            }
            return key;
        };
        kind.read = [joint](const QString &) {
            return readStoredRecord(Databases.SQLConnection1.database(), QStringLiteral("MuffenPrüfung"),
                                    QStringLiteral("MuffenID"), *joint);
        };
        kind.refusalPrefix = [](const StoredRecord &record) {
            return QStringLiteral("Muffe %1: ").arg(TextForms::quotedStart(record.text(QStringLiteral("MuffeNr"))));
        };
        return kind;
    }

    // "Bericht anzeigen" on `key` in the archive opened from the main window; `inWindow` runs
    // while the air window is open. False when the window did not open.
    bool reopen(const QString &key, const std::function<void()> &inWindow = {})
    {
        bool opened = false;
        inArchive(
            ArchiveKinds::Air,
            [&key] {
                SelectedProtocolId = key;
                ProtokolleAnsehenForm->ButtonBerichtAnzeigen->click();
            },
            [&](QDialog *dialog) {
                if (dialog != PeloHDHauptForm)
                    return onOtherDialog ? onOtherDialog(dialog) : 0;
                opened = true;
                dialog->show();
                if (inWindow)
                    inWindow();
                if (dialog->isVisible())
                    PeloHDHauptForm->closeWindow();
                return 0;
            });
        // The closed window has let go of both databases; the test reads on.
        EXPECT_TRUE(Databases.SQLConnection1.connected() || Databases.SQLConnection1.connect());
        EXPECT_TRUE(Databases.SQLConnectionMessungen.connected() || Databases.SQLConnectionMessungen.connect());
        return opened;
    }

    // "Protokoll erstellen" on `key`: the text of the PDF it opened, empty when none.
    QString reissue(const QString &key)
    {
        const qsizetype before = shell.opened.size();
        inArchive(ArchiveKinds::Air, [&key] {
            SelectedProtocolId = key;
            ProtokolleAnsehenForm->ButtonProtokollErstellen->click();
            EXPECT_FALSE(Databases.SQLConnection1.connected() || Databases.SQLConnectionMessungen.connected());
        });
        EXPECT_TRUE(Databases.SQLConnection1.connect());
        EXPECT_TRUE(Databases.SQLConnectionMessungen.connect());
        if (shell.opened.size() != before + 1)
            return QString();
        lastPdf = shell.opened.last();
        return pdfText(lastPdf);
    }

    QString column(const QString &key, const char *name)
    {
        QSqlQuery query(Databases.SQLConnection1.database());
        query.prepare(QStringLiteral("SELECT \"%1\" FROM RohrPrufung WHERE RohrID = ?").arg(QString::fromUtf8(name)));
        query.addBindValue(key);
        return query.exec() && query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
    }

    // The y values of the limit line the air window's chart shows.
    static QList<double> limitLevels()
    {
        QList<double> levels;
        for (const ChartPoint &p : PeloHDHauptForm->chart()->data().limitLine)
            levels.append(p.y());
        return levels;
    }

    QString client;
    QString lastPdf;
    std::function<int(QDialog *)> onOtherDialog;
};

} // namespace

TEST_F(ArchiveAirTest, AReopenedPressureTestFillsTheAirWindowWithItsRecord)
{
    const QString key = storeAirTest({{"Bild2", jpeg(Qt::red)}});
    const bool shown = reopen(key, [] {
        EXPECT_EQ(PeloHDHauptForm->PageControl1->currentWidget(), PeloHDHauptForm->TabSheet1);
        const std::pair<const char *, const char *> shows[] = {
            {"EditPrüfnummer", "DP-17"},
            {"EditAuftragsnummer", "A-4711"},
            {"ComboPrüfer", "Max Prüfer"},
            {"ComboPrüfnorm", "DIN EN 1610 LC v. 2015-12"},
            {"EditStandortBezeichnung", "Hafen Nord"},
            {"EditBetreiberBezeichnung", "Stadtwerke"},
            {"EditBetreiberAnscprechpartner", "Herr Lot"},
            {"EditHaltungsbezeichnung", "H 7"},
            {"ComboKanalart", "Schmutzwasser"},
            {"ComboGrundwasser", "Nein"},
            {"EditSonstiges", "keine"},
            {"EditNennweite", "200"},
            {"EditLänge", "25,5"},
            {"ComboMaterial", "PP"},
            {"EditPrüfdruckSOLL", "100"},
            {"EditToleranzZulässig", "15"},
            {"EditBeruhigungszeitSOLL", "05:00"},
            {"EditPrüfzeitSOLL", "05:00"},
            {"PanelStartdruck", "110"},
            {"EditEnddruck", "108"},
            {"EditBeruhigungszeitIST", "03:00"},
            {"PanelBeruhigungszeit", "03:00"},
            {"EditPrüfzeitIST", "00:05:00"},
            {"PanelDruckabfall", "2"},
            {"EditDruckabfallIST", "2"},
            {"LabelPrüfergebnis", "Prüfung bestanden"},
            {"PanelPrüfergebnis", "bestanden"},
            {"EditBemerkung", "dicht"},
            {"EditAnwesendePersonen", "Herr Hafen"},
            {"EditBemerkungFoto1", "Zulauf"},
        };
        for (const auto &[name, expected] : shows)
            EXPECT_EQ(text(name), QString::fromUtf8(expected)) << name;
        TPhotoSlots *photos = PeloHDHauptForm->fotos();
        EXPECT_TRUE(photos->Image[1]->pixmap().isNull());
        EXPECT_FALSE(photos->Image[2]->pixmap().isNull());
        // For looking at the reopened window: only when a folder is given.
        if (const QString folder = qEnvironmentVariable("PELODP_SCREENSHOTS"); !folder.isEmpty()) {
            PeloHDHauptForm->resize(1366, 768);
            for (QWidget *page :
                 {PeloHDHauptForm->TabSheet1, PeloHDHauptForm->SheetSeite3, PeloHDHauptForm->SheetSeite4}) {
                PeloHDHauptForm->zeigeSeite(page);
                PeloHDHauptForm->grab().save(folder + QStringLiteral("/luft-archiv-%1.png").arg(page->objectName()));
            }
            PeloHDHauptForm->zeigeSeite(PeloHDHauptForm->TabSheet1);
        }
    });
    ASSERT_TRUE(shown) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ArchiveEdit.ArchiveEditAir);
    EXPECT_FALSE(MuffenpruefungActive);
    EXPECT_EQ(CustomerLookup.KundeLookupId, client);
    EXPECT_EQ(CustomerLookup.KundeLookupName, QStringLiteral("Stadtwerke"));
    EXPECT_EQ(AirRun.SettlingStartTime, QStringLiteral("10:02:00"));
    EXPECT_EQ(TestRun.Probes[1].CurrentMeasurementTable, Series);
    // The stored probe, an empty column empty: the air probe connected now did not take the test.
    const WindowFieldSource fields = PeloHDHauptForm->fieldSource();
    EXPECT_EQ(fields.text(QStringLiteral("HauptForm.SondeLuftHersteller")), QStringLiteral("Keller"));
    EXPECT_EQ(fields.text(QStringLiteral("HauptForm.SondeLuftTYP")), QString());
    EXPECT_EQ(fields.text(QStringLiteral("HauptForm.SondeLuftKalibriert")), QString());
    // The curve of the series and the marks of the run.
    const ChartData &chart = PeloHDHauptForm->chart()->data();
    EXPECT_EQ(chart.curve.size(), 5);
    EXPECT_EQ(chart.marks.size(), 4);
}

// The limit line: the pumping target (1.11 times the test pressure, 1.01 times a vacuum's, rounded
// halves to even) up to the test start, then the lowest allowed pressure (vacuum: the highest).
TEST_F(ArchiveAirTest, TheLimitLineOfAReopenedTestFollowsItsStandard)
{
    const struct {
        const char *standard, *pressure, *start, *tolerance;
        QList<double> levels;
        bool vacuum;
    } cases[] = {
        {"3", "100", "110", "15", {111, 111, 95, 95}, false},      // DIN EN 1610 LC
        {"1", "10", "10", "2,5", {11, 11, 7.5, 7.5}, false},       // DIN EN 1610 LA: 11.1 rounds to 11
        {"8", "-100", "-101", "10", {-101, -101, -91, -91}, true}, // DWA-A-139 LEu
        {"12", "200", "201", "15", {222, 222, 186, 186}, false},   // SIA 190
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.standard);
        const QString key = storeAirTest({{"Prufnorm", c.standard},
                                          {"PrufdruckSOLL", c.pressure},
                                          {"MbarSonde1Start", c.start},
                                          {"DruckabfallSOLL", c.tolerance}});
        ASSERT_TRUE(reopen(key)) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(limitLevels(), c.levels);
        const ChartAxisRule axis = PeloHDHauptForm->chart()->data().pressureAxis;
        EXPECT_EQ(axis.autoMaximum, !c.vacuum) << "a vacuum axis ends at 0";
        EXPECT_EQ(axis.autoMinimum, c.vacuum) << "a pressure axis starts at 0";
    }
}

// The set values go into the window's set-value fields for every standard, so that the protocol
// and the chart never show those of the test loaded before; the special test and the vacuum
// shaft test also put them into the free-entry dialog, the times as minutes and seconds.
TEST_F(ArchiveAirTest, TheStoredSetValuesReplaceThoseOfTheTestShownBefore)
{
    const struct {
        const char *standard, *kind;
        bool dialogPressures, dialogTimes;
    } cases[] = {
        {"7", "0", true, true},   // special test
        {"8", "1", false, true},  // DWA-A-139 LEu, shaft
        {"9", "1", false, true},  // DWA-A-139 LFu, shaft
        {"9", "0", false, false}, // DWA-A-139 LFu, pipe
        {"0", "0", false, false}, // DIN 1986-30
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.standard, c.kind).toStdString());
        // What an earlier test left in the window and the dialog.
        PeloHDHauptForm->EditPrüfdruckSOLL->setText(QStringLiteral("999"));
        PeloHDHauptForm->EditBeruhigungszeitSOLL->setText(QStringLiteral("99:00"));
        FreieEingabeLuftform->EditPrüfdruck->setText(QStringLiteral("888"));
        FreieEingabeLuftform->EditPrüfzeit->setTime(QTime(0, 8, 0));
        const QString key = storeAirTest({{"Prufnorm", c.standard},
                                          {"Prufungsart_Luft", c.kind},
                                          {"PrufdruckSOLL", "-120"},
                                          {"DruckabfallSOLL", "12"},
                                          {"BeruhigungszeitSOLL", "07:30"},
                                          {"PrufzeitSOLL", "64:30"}});
        ASSERT_TRUE(reopen(key)) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(text("EditPrüfdruckSOLL"), QStringLiteral("-120"));
        EXPECT_EQ(text("EditToleranzZulässig"), QStringLiteral("12"));
        EXPECT_EQ(text("EditBeruhigungszeitSOLL"), QStringLiteral("07:30"));
        EXPECT_EQ(text("EditPrüfzeitSOLL"), QStringLiteral("64:30"));
        EXPECT_EQ(FreieEingabeLuftform->EditPrüfdruck->text(),
                  c.dialogPressures ? QStringLiteral("-120") : QStringLiteral("888"));
        EXPECT_EQ(FreieEingabeLuftform->EditPrüfzeit->time(), c.dialogTimes ? QTime(1, 4, 30) : QTime(0, 8, 0))
            << "minutes and seconds, never hours and minutes";
        if (c.dialogTimes) {
            EXPECT_EQ(FreieEingabeLuftform->EditBeruhigungszeit->time(), QTime(0, 7, 30));
        }
    }
}

TEST_F(ArchiveAirTest, AnAbortedTestEndsOnItsAbortMark)
{
    const QString key = storeAirTest({{"PrufungAbgebrochen", "-1"}, {"PrufungBestanden", "-1"}});
    ASSERT_TRUE(reopen(key, [] {
        EXPECT_EQ(text("LabelPrüfergebnis"), QStringLiteral("durch Anwender abgebrochen"));
        EXPECT_EQ(text("PanelPrüfergebnis"), QStringLiteral("abgebrochen"));
    }));
    QList<ChartMarkRole> roles;
    for (const ChartMark &mark : PeloHDHauptForm->chart()->data().marks)
        roles.append(mark.role);
    EXPECT_TRUE(roles.contains(ChartMarkRole::Abort));
    EXPECT_FALSE(roles.contains(ChartMarkRole::TestEnd));

    // The allowed pressure ends with the test, not at its planned end: the curve of a test aborted
    // early is not squeezed into the front of the chart.
    const QString early = storeAirTest({{"PrufungAbgebrochen", "-1"},
                                        {"PrufungBestanden", "0"},
                                        {"MessungEndZeit", "10:07:00"},
                                        {"PrufzeitIST", "00:02:00"}});
    ASSERT_TRUE(reopen(early)) << messages.texts().join(QLatin1Char('|')).toStdString();
    const ChartData &chart = PeloHDHauptForm->chart()->data();
    ASSERT_EQ(chart.limitLine.size(), 4);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(chart.limitLine.last().x())).time(), QTime(10, 7));
}

// The reopened window shows the stored test's end and verdict, not those of the run shown before:
// its status line, the verdict's colour, and the step of its client at progress 70.
TEST_F(ArchiveAirTest, AReopenedTestShowsItsStoredEndNotTheRunBefore)
{
    const struct {
        const char *what;
        QMap<QString, QVariant> changes;
        const char *status, *verdict;
        QColor colour;
    } cases[] = {
        {"passed", {}, "Prüfung beendet.", "bestanden", QColor(0, 0x80, 0)},
        {"failed", {{"PrufungBestanden", "0"}}, "Prüfung beendet.", "nicht bestanden", QColor(0xFF, 0, 0)},
        {"aborted", {{"PrufungAbgebrochen", "-1"}}, "Messung Abgebrochen !", "abgebrochen", QColor(0xFF, 0, 0)},
    };
    auto *bar = ProtokolleAnsehenForm->JvProgressDialog1->findChild<QProgressBar *>();
    ASSERT_TRUE(bar);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = storeAirTest(c.changes);
        // What the run before left: a joint run's status line and the other colour.
        PeloHDHauptForm->LabelMessungStatus->setText(
            QStringLiteral("Prüfung beendet. Bitte Prüfdruck ablassen, danach \"Weiter\" klicken"));
        const QColor before = c.colour == QColor(0xFF, 0, 0) ? QColor(0, 0x80, 0) : QColor(0xFF, 0, 0);
        for (const char *name : {"PanelPrüfergebnis", "LabelPrüfergebnis"}) {
            QWidget *widget = PeloHDHauptForm->findChild<QWidget *>(QString::fromUtf8(name));
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Window, before);
            palette.setColor(QPalette::WindowText, before);
            widget->setPalette(palette);
        }
        QList<int> positions;
        const QMetaObject::Connection recording =
            QObject::connect(bar, &QProgressBar::valueChanged, [&positions](int value) { positions.append(value); });
        ASSERT_TRUE(reopen(key, [&] {
            EXPECT_EQ(text("LabelMessungStatus"), QString::fromUtf8(c.status));
            EXPECT_EQ(text("PanelPrüfergebnis"), QString::fromUtf8(c.verdict));
            EXPECT_EQ(PeloHDHauptForm->findChild<QWidget *>(QStringLiteral("PanelPrüfergebnis"))
                          ->palette()
                          .color(QPalette::Window),
                      c.colour);
            EXPECT_EQ(PeloHDHauptForm->findChild<QWidget *>(QStringLiteral("LabelPrüfergebnis"))
                          ->palette()
                          .color(QPalette::WindowText),
                      c.colour);
        })) << messages.texts().join(QLatin1Char('|')).toStdString();
        QObject::disconnect(recording);
        EXPECT_TRUE(positions.contains(70));
        EXPECT_FALSE(positions.contains(80)) << "the air client step stands at 70";
    }
}

// The protocol of a vacuum test issued again: its chart from 60 mbar under the start pressure to
// 30 mbar, the pumping target and the allowed rise, the range points 10 mbar under the start.
TEST_F(ArchiveAirTest, AReissuedVacuumTestHasItsChart)
{
    const QString key = storeAirTest({{"Prufnorm", "8"},
                                      {"PrufdruckSOLL", "-100"},
                                      {"DruckabfallSOLL", "10"},
                                      {"MbarSonde1Start", "-101"},
                                      {"MbarSonde1End", "-99"},
                                      {"Druckverlust", "-2"}});
    const QString pdf = reissue(key);
    ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("DWA-A-139 LEu")));
    // The pressure axis as the protocol drew it: -161 to 30 mbar in steps of 50.
    for (const char *label : {"-150", "-50", "Druck (mbar)"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(label))) << label;
    EXPECT_EQ(limitLevels(), (QList<double>{-101, -101, -91, -91}));
    const ChartData &chart = PeloHDHauptForm->chart()->data();
    ASSERT_EQ(chart.rangePoints.size(), 2);
    for (const ChartPoint &point : chart.rangePoints)
        EXPECT_DOUBLE_EQ(point.y(), -111.0);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(chart.limitLine.last().x())).time(), QTime(10, 10));
    const ChartAxisRule axis = chart.pressureAxis;
    EXPECT_FALSE(axis.autoMinimum) << "the window's chart is left as a new test's starts";
    EXPECT_TRUE(axis.autoMaximum);
}

TEST_F(ArchiveAirTest, AnUnusableStoredValueKeepsTheWindowClosed)
{
    const struct {
        const char *column, *value, *said;
    } cases[] = {
        {"PrufzeitIST", "fünf", "Prüfzeit (IST): 'fünf' ist keine gültige Zeitdauer"},
        {"PrufzeitIST", "", "Prüfzeit (IST): '' ist keine gültige Zeitdauer"},
        {"Druckverlust", "viel", "Druckverlust (mbar): 'viel' ist kein gültiger Gleitkommawert"},
        {"PrufDatum", "", "Prüfdatum: '' ist kein gültiges Datum"},
        {"Prufnorm", "abc", "Prüfnorm: 'abc' ist keine bekannte Prüfnorm"},
        {"MbarSonde1Start", "1e308", "Startdruck (mbar): '1e308' ist kein gültiger Gleitkommawert"},
        {"MbarSonde1Start", "1000001", "Startdruck (mbar): '1000001' liegt nicht im Bereich von -1000000 bis 1000000"},
        {"Kanalart", "abc", "Kanalart: 'abc' ist kein Eintrag der Auswahlliste"},
        {"Grundwasser", "-0", "Grundwasser: '-0' ist kein Eintrag der Auswahlliste"},
        // A flag is -1 or 0: any other text would show a verdict nobody gave.
        {"PrufungBestanden", "abc", "Prüfung bestanden: 'abc' ist weder -1 (ja) noch 0 (nein)"},
        {"PrufungBestanden", "", "Prüfung bestanden: '' ist weder -1 (ja) noch 0 (nein)"},
        {"PrufungAbgebrochen", "-5", "Prüfung abgebrochen: '-5' ist weder -1 (ja) noch 0 (nein)"},
        // Settling and planned times are durations; a planned one is at most the longest a standard computes.
        {"Beruhigungszeit", "drei", "Beruhigungszeit (IST): 'drei' ist keine gültige Zeitdauer"},
        {"BeruhigungszeitSOLL", "5", "Beruhigungszeit (SOLL): '5' ist keine gültige Zeitdauer"},
        {"PrufzeitSOLL", "9999999:00:00",
         "Prüfzeit (SOLL): '9999999:00:00' ist länger als die längste Zeit, die eine Prüfnorm berechnet"},
        // No actual time more than a day past the span of the test's times.
        {"PrufzeitIST", "24:05:01",
         "Prüfzeit (IST): '24:05:01' ist mehr als einen Tag länger als die Prüfung von 10:05:00 bis 10:10:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        messages.clear();
        const QString key = storeAirTest({{c.column, c.value}});
        EXPECT_FALSE(reopen(key));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.texts()[0].split(QLatin1Char('\n')).filter(QString::fromUtf8(c.said)).size(), 1)
            << messages.texts()[0].toStdString();
        EXPECT_TRUE(ArchiveEdit.ArchiveEditAir);
    }

    // The loss a single test is judged by is named when it is empty.
    for (const QVariant &empty : {QVariant(QString()), QVariant()}) {
        messages.clear();
        EXPECT_FALSE(reopen(storeAirTest({{"Druckverlust", empty}})));
        EXPECT_EQ(messages.texts()
                      .value(0)
                      .split(QLatin1Char('\n'))
                      .filter(QStringLiteral("Druckverlust (mbar): '' ist kein gültiger Gleitkommawert"))
                      .size(),
                  1)
            << messages.texts().join(QLatin1Char('|')).toStdString();
    }

    // A series that is gone is said; the test opens without a chart.
    messages.clear();
    EXPECT_TRUE(reopen(storeAirTest({{"Messdateiname", "03-05-2024_11:00:00"}})));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("\"03-05-2024_11:00:00\" der Prüfung fehlt")))
        << messages.texts()[0].toStdString();
}

// The kind of an air test is an optional column: one that cannot be used is left out, and the list
// shows "Leitungsprüfung" as it does for a new test, never the kind of the record loaded before. The
// test opens and its protocol is issued.
TEST_F(ArchiveAirTest, AnUnusableTestKindIsLeftOutAsForANewTest)
{
    const auto vacuumTest = [this](const QVariant &kind) {
        return storeAirTest({{"Prufnorm", "8"},
                             {"Prufungsart_Luft", kind},
                             {"PrufdruckSOLL", "-100"},
                             {"DruckabfallSOLL", "10"},
                             {"MbarSonde1Start", "-101"},
                             {"MbarSonde1End", "-99"},
                             {"Druckverlust", "-2"}});
    };
    const QString shaft = vacuumTest(QStringLiteral("1"));
    for (const QVariant &kind :
         {QVariant(), QVariant(QString()), QVariant(QStringLiteral("x")), QVariant(QStringLiteral("2")),
          QVariant(QStringLiteral("-1")), QVariant(QStringLiteral("eins"))}) {
        SCOPED_TRACE(kind.toString().toStdString());
        ASSERT_TRUE(reopen(shaft, [] { EXPECT_EQ(text("Combo_ArtderPruefung"), QStringLiteral("Schachtprüfung")); }));
        const QString key = vacuumTest(kind);
        messages.clear();
        ASSERT_TRUE(reopen(key, [] { EXPECT_EQ(text("Combo_ArtderPruefung"), QStringLiteral("Leitungsprüfung")); }))
            << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();

        ASSERT_TRUE(reopen(shaft));
        const QString pdf = reissue(key);
        ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("Leitungsprüfung")));
        EXPECT_FALSE(pdf.contains(QStringLiteral("Schachtprüfung")));
    }
}

// A reopened vacuum test names its pipe block as its run did after the choice of pipe or shaft,
// once "WEITER" has led to the object page; the stored width stays.
TEST_F(ArchiveAirTest, AReopenedVacuumTestNamesItsPipeBlockAsItsRunDid)
{
    const struct {
        const char *kind;
        QStringList shows; // title, length caption, width
    } cases[] = {
        {"1", {"SCHACHT", "Höhe (m):", "1000"}},
        {"0", {"LEITUNGEN / ROHRE", "Länge (m):", "1000"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString key = storeAirTest({{"Prufnorm", "8"},
                                          {"Prufungsart_Luft", c.kind},
                                          {"Nennweite", "1000"},
                                          {"PrufdruckSOLL", "-100"},
                                          {"DruckabfallSOLL", "10"},
                                          {"MbarSonde1Start", "-101"},
                                          {"MbarSonde1End", "-99"},
                                          {"Druckverlust", "-2"}});
        QStringList shown;
        ASSERT_TRUE(reopen(key, [&shown] {
            PeloHDHauptForm->ButtonWeiterZurSeite2->click();
            EXPECT_EQ(PeloHDHauptForm->PageControl1->currentWidget(), PeloHDHauptForm->SheetSeite2);
            shown << text("Label15") << text("LabelLänge") << text("EditNennweite");
        })) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shown, c.shows) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    }
}

// A joint series loads its header only: no run values, chart or verdict of its own; its joints are
// chosen in the joint list when the measurement page opens.
TEST_F(ArchiveAirTest, AReopenedJointSeriesListsItsJoints)
{
    const QString key = storeJointSeries(3, true);
    PeloHDHauptForm->chart()->setData(ChartData{{ChartPoint(1, 2)}, {}, {}, {}, {}, 1});
    PeloHDHauptForm->findChild<QLabel *>(QStringLiteral("LabelPrüfergebnis"))->setText(QStringLiteral("vorher"));
    int selections = 0;
    onOtherDialog = [&](QDialog *dialog) {
        if (dialog != MuffenAuswahlenForm)
            return 0;
        ++selections;
        EXPECT_EQ(MuffenAuswahlenForm->StringGrid1->rowCount(), 3);
        MuffenAuswahlenForm->StringGrid1Click(1);
        EXPECT_EQ(MuffenAuswahlenForm->EditEnddruck->text(), QStringLiteral("108"));
        EXPECT_EQ(MuffenAuswahlenForm->EditFließrichtung->text(), QStringLiteral("Gegen"));
        return 0;
    };
    // A series left earlier with stored joints and no record: a reopened test takes no number.
    AirRun.JointNumber = 3;
    AppSettings.ReportNumber = QStringLiteral("40");
    messages.answer(mrNo);
    ASSERT_TRUE(reopen(key, [] {
        EXPECT_EQ(PeloHDHauptForm->chart()->data().curve.size(), 1) << "the chart is left as it was";
        EXPECT_EQ(text("LabelPrüfergebnis"), QStringLiteral("vorher"));
        EXPECT_TRUE(MuffenpruefungActive);
        EXPECT_TRUE(MuffenpackerWithCore);
        PeloHDHauptForm->ButtonWeiterZurSeite2->click();
        PeloHDHauptForm->ButtonWeiterZurMessung->click();
        EXPECT_EQ(text("PanelEnddruck"), QStringLiteral("108")) << "the chosen joint in the air window";
        PeloHDHauptForm->ButtonMessungGO->click();
        PeloHDHauptForm->ButtonProtokollErzeugen->click();
        EXPECT_FALSE(PeloHDHauptForm->isVisible());
    })) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(shell.opened.size(), 1) << "the joint protocol";
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("40"));
}

TEST_F(ArchiveAirTest, SavingAReopenedTestUpdatesItsRecordInPlace)
{
    const QString key = storeAirTest();
    messages.answer(mrYes);
    ASSERT_TRUE(reopen(key, [] {
        PeloHDHauptForm->findChild<QLineEdit *>(QStringLiteral("EditHaltungsbezeichnung"))
            ->setText(QStringLiteral("H 8"));
        PeloHDHauptForm->ButtonFertig->click();
        EXPECT_FALSE(PeloHDHauptForm->isVisible());
    }));
    EXPECT_TRUE(messages.texts().contains(QStringLiteral("Geänderte Daten speichern?")));
    EXPECT_EQ(column(key, "Haltungsbezeichnung"), QStringLiteral("H 8"));
    EXPECT_EQ(column(key, "Prufnummer"), QStringLiteral("DP-17"));
    EXPECT_EQ(column(key, "MbarSonde1Start"), QStringLiteral("110"));
    EXPECT_EQ(scalar(Databases.SQLConnection1.database(), QStringLiteral("SELECT COUNT(*) FROM RohrPrufung")).toInt(),
              1);
}

// A re-issue builds the protocol from the stored values, whatever the air window showed before,
// and leaves the window's chart on the axis a new test starts from.
TEST_F(ArchiveAirTest, AReissuedProtocolShowsTheStoredTest)
{
    const QString special = storeAirTest({{"Prufnorm", "7"},
                                          {"PrufdruckSOLL", "123"},
                                          {"DruckabfallSOLL", "23"},
                                          {"BeruhigungszeitSOLL", "04:00"},
                                          {"PrufzeitSOLL", "06:30"},
                                          {"Bild1", jpeg(Qt::blue)}});
    PeloHDHauptForm->EditPrüfdruckSOLL->setText(QStringLiteral("777"));
    const QString pdf = reissue(special);
    ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    for (const char *shown :
         {"DP-17", "Sonderprüfung", "123", "23", "06:30", "Stadtwerke", "Hafen Nord", "Keller /", "Prüfung bestanden"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_FALSE(pdf.contains(QStringLiteral("777")));
    EXPECT_EQ(
        runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), lastPdf}).count(QStringLiteral("image")), 1)
        << "the stored photo";
    const ChartAxisRule axis = PeloHDHauptForm->chart()->data().pressureAxis;
    EXPECT_FALSE(axis.autoMinimum);
    EXPECT_TRUE(axis.autoMaximum);
    EXPECT_TRUE(ArchiveEdit.ArchiveEditAir);
}

// The device line of an air protocol names the device its record holds, never the air device
// connected when it is issued again or reopened (it did not take the test); a device text with
// line breaks prints whole on its one line.
TEST_F(ArchiveAirTest, AProtocolNamesNoAirDeviceButTheOneItsRecordHolds)
{
    struct Case {
        QVariant maker, type, calibratedUntil;
        const char *line; // beside "Prüfgerät:"
    };
    const Case cases[] = {
        {"", "", "", "/ / Kalibriert bis:"},
        {QVariant(), QVariant(), QVariant(), "/ / Kalibriert bis:"},
        {"Velkamo", "", "", "Velkamo / / Kalibriert bis:"},
        {"a\nb\nc\nd\ne", "KTV01\r\n", "31.12.2026", "a b c d e / KTV01 / Kalibriert bis: 31.12.2026"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const QMap<QString, QVariant> device = {
            {"SondeHersteller", c.maker}, {"SondeTYP", c.type}, {"SondeKalibriertBis", c.calibratedUntil}};
        const QString text = reissue(storeAirTest(device));
        ASSERT_FALSE(text.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ProtocolLook::besideLabel(text, QStringLiteral("Prüfgerät:")), QString::fromUtf8(c.line));
        for (const char *connected : {"Greisinger", "GMH 3161", "31.12.2030"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(connected))) << connected;
        QStringList shown;
        ASSERT_TRUE(reopen(storeAirTest(device), [&shown] {
            const WindowFieldSource fields = PeloHDHauptForm->fieldSource();
            for (const char *field :
                 {"HauptForm.SondeLuftHersteller", "HauptForm.SondeLuftTYP", "HauptForm.SondeLuftKalibriert"})
                shown << fields.text(QString::fromUtf8(field));
        }));
        EXPECT_EQ(shown, QStringList({c.maker.toString(), c.type.toString(), c.calibratedUntil.toString()}))
            << shown.join(QLatin1Char('|')).toStdString();
    }
}

// A joint whose series is gone is printed without its chart, after one German message that quotes
// the start of the series' name; the other joints keep theirs.
TEST_F(ArchiveAirTest, AJointWithoutItsSeriesIsIssuedWithoutItsChart)
{
    const QString endless(100000, QLatin1Char('x'));
    const QString cut = QString(40, QLatin1Char('x')) + QChar(0x2026);
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("03-05-2024_11:00:00"), {}}, {QStringLiteral("Messung vom Mai"), {}}, {endless, cut}};
    for (const auto &[series, quoted] : cases) {
        SCOPED_TRACE(series.left(40).toStdString());
        const QString key = storeJointSeries(3, false);
        QSqlQuery update(Databases.SQLConnection1.database());
        update.prepare(QStringLiteral("UPDATE \"MuffenPrüfung\" SET MessTableName = ? WHERE MuffeNr = '2'"));
        update.addBindValue(series);
        ASSERT_TRUE(update.exec());
        messages.clear();
        const QString pdf = reissue(key);
        ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).left(500).toStdString();
        EXPECT_EQ(pdf.count(QLatin1Char('\f')), 3) << "one page per joint";
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("Das Diagramm der Muffe 2 kann nicht erstellt werden: Die Messreihe "
                                             "\"%1\" der Muffe fehlt oder ist nicht lesbar.\nDas Protokoll zeigt "
                                             "diese Muffe ohne Diagramm.")
                                  .arg(quoted.isEmpty() ? series : quoted)});
        EXPECT_EQ(messages.shown().value(0).type, MsgDlgType::Warning);
        EXPECT_EQ(pdf.count(QStringLiteral("Druck (mbar)")), 2) << "the charts of joints 1 and 3";
        QSqlQuery(Databases.SQLConnection1.database()).exec(QStringLiteral("DELETE FROM \"MuffenPrüfung\""));
    }
}

// An air test whose series is gone, or whose series name no table can have, is issued and reopened
// without its chart after one German box that quotes the name's start.
TEST_F(ArchiveAirTest, AnAirTestWithoutItsSeriesIsToldOnceInGerman)
{
    const QString endless(100000, QLatin1Char('x'));
    for (const bool reissued : {true, false}) {
        SCOPED_TRACE(reissued ? "issued" : "reopened");
        const QString series = reissued ? QStringLiteral("03-05-2024_11:00:00") : endless;
        const QString key = storeAirTest({{"Messdateiname", series}});
        messages.clear();
        if (reissued)
            EXPECT_FALSE(reissue(key).isEmpty());
        else
            EXPECT_TRUE(reopen(key));
        const QString quoted = reissued ? series : QString(40, QLatin1Char('x')) + QChar(0x2026);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("Das Diagramm der Prüfung kann nicht erstellt werden: Die Messreihe "
                                             "\"%1\" der Prüfung fehlt oder ist nicht lesbar.\n%2")
                                  .arg(quoted, reissued ? QStringLiteral("Das Protokoll wird ohne Diagramm erstellt.")
                                                        : QStringLiteral("Die Prüfung wird ohne Diagramm geöffnet."))});
    }
}

// Every value of every stored joint is checked before any page is made: each one that cannot be
// used is named with its joint and field in one box, and no protocol is made. A joint that prints
// "Prüfung bestanden!" for a '-5' or "Gegen" for an 'abc' would document what nobody measured.
TEST_F(ArchiveAirTest, AnUnusableJointValueIsNamedAndNoProtocolIsMade)
{
    const struct {
        const char *column, *value, *said;
    } cases[] = {
        {"Druckverlust", "1000000,5",
         "Muffe 2: Druckverlust (mbar): '1000000,5' liegt nicht im Bereich von -1000000 bis 1000000"},
        // Number forms no writer writes, which would be printed as stored.
        {"Druckverlust", "1e308", "Muffe 2: Druckverlust (mbar): '1e308' ist kein gültiger Gleitkommawert"},
        {"StartMbar", "1E2", "Muffe 2: Startdruck (mbar): '1E2' ist kein gültiger Gleitkommawert"},
        {"EndMbar", "+99", "Muffe 2: Enddruck (mbar): '+99' ist kein gültiger Gleitkommawert"},
        {"MuffeNr", "abc", "Muffe abc: Muffe Nr: 'abc' ist keine ganze Zahl von 1 bis 1000000"},
        {"MuffeNr", "0", "Muffe 0: Muffe Nr: '0' ist keine ganze Zahl von 1 bis 1000000"},
        {"MuffeNr", "02", "Muffe 02: Muffe Nr: '02' ist keine ganze Zahl von 1 bis 1000000"},
        {"Meterzahl", "1e308", "Muffe 2: Muffe bei (m): '1e308' besteht nicht nur aus Ziffern, ',' und '.'"},
        {"PrüfungBestanden", "-5", "Muffe 2: Prüfung bestanden: '-5' ist weder -1 (ja) noch 0 (nein)"},
        {"PrüfungAbgebrochen", "ja", "Muffe 2: Prüfung abgebrochen: 'ja' ist weder -1 (ja) noch 0 (nein)"},
        {"Beruhigungszeit_IST", "3 min", "Muffe 2: Beruhigungszeit (IST): '3 min' ist keine gültige Zeitdauer"},
        // Settled from 10:02:00 to the test start at 10:05:00.
        {"Beruhigungszeit_IST", "9999999:00",
         "Muffe 2: Beruhigungszeit (IST): '9999999:00' ist mehr als einen Tag länger als die Beruhigung von "
         "10:02:00 bis 10:05:00"},
        {"Prüfzeit_IST", "fünf", "Muffe 2: Prüfzeit (IST): 'fünf' ist keine gültige Zeitdauer"},
        {"Prüfzeit_IST", "9999999:00",
         "Muffe 2: Prüfzeit (IST): '9999999:00' ist mehr als einen Tag länger als die Prüfung von 10:05:00 bis "
         "10:10:00"},
        {"StartPrüfzeit", "", "Muffe 2: Beginn der Prüfzeit: '' ist keine gültige Uhrzeit"},
    };
    QSqlDatabase main = Databases.SQLConnection1.database();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        QSqlQuery(main).exec(QStringLiteral("DELETE FROM \"MuffenPrüfung\""));
        const QString key = storeJointSeries(3, false);
        QSqlQuery update(main);
        update.prepare(QStringLiteral("UPDATE \"MuffenPrüfung\" SET \"%1\" = ? WHERE MuffeNr = '2'")
                           .arg(QString::fromUtf8(c.column)));
        update.addBindValue(QString::fromUtf8(c.value));
        ASSERT_TRUE(update.exec()) << update.lastError().text().toStdString();
        messages.clear();
        EXPECT_TRUE(reissue(key).isEmpty());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].type, MsgDlgType::Error);
        EXPECT_EQ(messages.texts()[0].split(QLatin1Char('\n')).filter(QString::fromUtf8(c.said)).size(), 1)
            << messages.texts()[0].toStdString();
    }

    // The values of every joint, and the series' packer flag, in the one box.
    QSqlQuery(main).exec(QStringLiteral("DELETE FROM \"MuffenPrüfung\""));
    const QString key = storeJointSeries(3, false);
    QSqlQuery(main).exec(QStringLiteral("UPDATE \"MuffenPrüfung\" SET \"PrüfungBestanden\" = '1' WHERE MuffeNr = '1'"));
    QSqlQuery(main).exec(QStringLiteral("UPDATE \"MuffenPrüfung\" SET Meterzahl = 'vorn' WHERE MuffeNr = '3'"));
    QSqlQuery(main).exec(QStringLiteral("UPDATE RohrPrufung SET PackerMitKern = 'abc' WHERE RohrID = %1").arg(key));
    messages.clear();
    EXPECT_TRUE(reissue(key).isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.texts()[0].endsWith(QStringLiteral("Packer mit Kern: 'abc' ist weder -1 (ja) noch 0 (nein)")))
        << messages.texts()[0].toStdString();
    QSqlQuery(main).exec(QStringLiteral("UPDATE RohrPrufung SET PackerMitKern = '0' WHERE RohrID = %1").arg(key));
    messages.clear();
    EXPECT_TRUE(reissue(key).isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(
        messages.texts()[0].split(QLatin1Char('\n')).filter(QStringLiteral("Muffe ")),
        QStringList({QStringLiteral("Muffe 1: Prüfung bestanden: '1' ist weder -1 (ja) noch 0 (nein)"),
                     QStringLiteral("Muffe 3: Muffe bei (m): 'vorn' besteht nicht nur aus Ziffern, ',' und '.'")}));
}

// A joint's durations are read as every stored duration is: minutes and seconds ("05:00" is five
// minutes, "102:00" an hour and 42), or hours, minutes and seconds; a position is printed as it
// was typed, with either decimal point or none that reads as a number.
TEST_F(ArchiveAirTest, AJointsStoredDurationsArePrintedAsTheyWereCounted)
{
    const struct {
        const char *column, *value, *label, *printed;
    } cases[] = {
        {"Prüfzeit_IST", "05:00", "Prüfzeit \\(min\\):", "05:00"},
        {"Prüfzeit_IST", "102:00", "Prüfzeit \\(min\\):", "102:00"},
        {"Prüfzeit_IST", "01:42:00", "Prüfzeit \\(min\\):", "102:00"},
        {"Beruhigungszeit_IST", "102:00", "Beruhigungszeit \\(min\\):", "102:00"},
        {"Meterzahl", "2.5", "Muffe bei \\(m\\):", "2.5"},
        {"Meterzahl", "1,2,3", "Muffe bei \\(m\\):", "1,2,3"}, // as the capture window let it be typed
    };
    QSqlDatabase main = Databases.SQLConnection1.database();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        QSqlQuery(main).exec(QStringLiteral("DELETE FROM \"MuffenPrüfung\""));
        const QString key = storeJointSeries(1, false);
        QSqlQuery update(main);
        update.prepare(QStringLiteral("UPDATE \"MuffenPrüfung\" SET \"%1\" = ?").arg(QString::fromUtf8(c.column)));
        update.addBindValue(QString::fromUtf8(c.value));
        ASSERT_TRUE(update.exec()) << update.lastError().text().toStdString();
        messages.clear();
        const QString pdf = reissue(key);
        ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        const QRegularExpression printed(
            QStringLiteral("%1\\s+%2\\s")
                .arg(QString::fromUtf8(c.label), QRegularExpression::escape(QString::fromUtf8(c.printed))));
        EXPECT_TRUE(pdf.contains(printed)) << pdf.toStdString();
    }
}

// A joint's long series is read in one pass while the program stays responsive: the event loop
// is served while it is read, and the page shows the series' curve.
TEST_F(ArchiveAirTest, ALongJointSeriesIsReadWhileTheProgramStaysResponsive)
{
    const QString key = storeJointSeries(1, false);
    const QString table = QStringLiteral("03-05-2024_10:20:00");
    const QSqlDatabase series = Databases.SQLConnectionMessungen.database();
    ASSERT_TRUE(MeasurementSeries::createTable(series, table, false));
    QSqlQuery fill(series);
    ASSERT_TRUE(
        fill.exec(QStringLiteral("INSERT INTO \"%1\" (Messwert, Uhrzeit, Datum) "
                                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59999) "
                                 "SELECT CASE WHEN i = 30000 THEN '95' ELSE '110' END, "
                                 "time('10:00:00', '+' || (i / 100) || ' seconds'), '03.05.2024' FROM n")
                      .arg(table)))
        << fill.lastError().text().toStdString();
    QSqlQuery(Databases.SQLConnection1.database())
        .exec(QStringLiteral("UPDATE \"MuffenPrüfung\" SET MessTableName = '%1'").arg(table));
    int served = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&served] { ++served; });
    ticks.start(0);
    const QString pdf = reissue(key);
    ticks.stop();
    ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GE(served, 20) << "the event loop is served while the 60,000 rows are read";
    EXPECT_TRUE(pdf.contains(QStringLiteral("Druck (mbar)"))) << "the joint's chart";
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ArchiveAirTest, AReissuedJointSeriesHasAPagePerJoint)
{
    const QString key = storeJointSeries(3, false);
    PeloHDHauptForm->chart()->setPressureAxis(ChartAxisRule{true, false, 0.0, 0.0}); // a vacuum test's
    const QString pdf = reissue(key);
    ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pdf.count(QLatin1Char('\f')), 3) << "one page per joint";
    EXPECT_TRUE(pdf.contains(QStringLiteral("Muffenprüfung DIN EN 1610 LC")));
    EXPECT_EQ(QFileInfo(lastPdf).absoluteDir(), QDir(AppSettings.ProtocolFolder)) << "never an order folder";
    const ChartAxisRule axis = PeloHDHauptForm->chart()->data().pressureAxis;
    EXPECT_FALSE(axis.autoMinimum);
    EXPECT_TRUE(axis.autoMaximum);
}

// The chart of a stored air test labels its pressures in whole mbar, as the live one does: reopened
// in the air window, and in the protocol issued again (read off the chart between its title and
// the title of its time axis), for a pressure test and a vacuum test.
TEST_F(ArchiveAirTest, AStoredAirChartLabelsItsPressuresInWholeMbar)
{
    const struct {
        const char *what;
        QMap<QString, QVariant> changes;
    } cases[] = {
        {"pressure", {}},
        {"vacuum",
         {{"Prufnorm", "8"},
          {"PrufdruckSOLL", "-100"},
          {"DruckabfallSOLL", "10"},
          {"MbarSonde1Start", "-101"},
          {"MbarSonde1End", "-99"},
          {"Druckverlust", "-2"}}},
    };
    const QRegularExpression label(QStringLiteral("^\\s+(-?[0-9][0-9.,]*)(\\s|$)"));
    const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = storeAirTest(c.changes);
        ASSERT_TRUE(reopen(key, [] {
            const auto *chart = PeloHDHauptForm->findChild<LiveChartView *>(QStringLiteral("Chart1"));
            EXPECT_EQ(chart->pressureAxis()->labelFormat().toStdString(), "%.0f");
        }));
        const QString pdf = reissue(key);
        ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        const qsizetype from = pdf.indexOf(QStringLiteral("Prüfdiagramm"));
        ASSERT_GT(from, 0);
        QStringList labels;
        // The chart's lines down to the title of its time axis; the times on them are no labels.
        for (const QString &line : pdf.mid(from).split(QLatin1Char('\n'))) {
            if (line.trimmed() == QStringLiteral("Zeit"))
                break;
            if (const QRegularExpressionMatch m = label.match(line); m.hasMatch())
                labels << m.captured(1);
        }
        EXPECT_GE(labels.size(), 3) << pdf.toStdString();
        for (const QString &shown : labels)
            EXPECT_TRUE(whole.match(shown).hasMatch()) << shown.toStdString();
    }
}

// The joint list of a reopened joint series that cannot be read says the program's database
// sentence alone, whether its table is gone or lacks a column the list shows; the database's reason
// goes to the debug log and the list stays empty.
TEST_F(ArchiveAirTest, AJointListThatCannotBeReadSaysTheDatabaseSentence)
{
    const struct {
        const char *what;
        QStringList statements;
        const char *reason; // a word of the database's reason
    } cases[] = {
        {"table gone", {"ALTER TABLE \"MuffenPrüfung\" RENAME TO weg"}, "MuffenPrüfung"},
        {"column gone",
         {"ALTER TABLE \"MuffenPrüfung\" RENAME TO weg",
          "CREATE TABLE \"MuffenPrüfung\" AS SELECT \"RohrprüfungsNummer\", MuffeNr, Meterzahl FROM weg"},
         "Druckverlust"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = storeJointSeries(2, false);
        for (const QString &statement : c.statements) {
            QSqlQuery query(Databases.SQLConnection1.database());
            ASSERT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        }
        messages.clear();
        DebugLog::clear();
        int selections = 0;
        onOtherDialog = [&](QDialog *dialog) {
            if (dialog != MuffenAuswahlenForm)
                return 0;
            ++selections;
            EXPECT_EQ(messages.texts().join(QLatin1Char('|')).toStdString(),
                      "Beim Schreiben in die Datenbank ist ein Fehler aufgetreten");
            EXPECT_EQ(messages.shown().value(0).type, MsgDlgType::Error);
            const QStringList log = DebugLog::lines().filter(QString::fromUtf8(c.reason));
            EXPECT_EQ(log.size(), 1) << DebugLog::lines().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(MuffenAuswahlenForm->StringGrid1->rowCount(), 1);
            EXPECT_EQ(MuffenAuswahlenForm->StringGrid1->item(0, 0), nullptr);
            return 0;
        };
        ASSERT_TRUE(reopen(key, [] {
            PeloHDHauptForm->ButtonWeiterZurSeite2->click();
            PeloHDHauptForm->ButtonWeiterZurMessung->click();
        })) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(selections, 1);
        QSqlQuery restore(Databases.SQLConnection1.database());
        restore.exec(QStringLiteral("DROP TABLE IF EXISTS \"MuffenPrüfung\""));
        restore.exec(QStringLiteral("ALTER TABLE weg RENAME TO \"MuffenPrüfung\""));
    }
}

// What the air window lets be typed and what its standards compute is stored as it stands: the
// re-issue prints it and the reopened window shows it, with no box. A text no field takes is
// named.
TEST_F(ArchiveAirTest, TypedWidthsAndLengthsAndComputedTimesAreTakenAsStored)
{
    const struct {
        QMap<QString, QVariant> changes;
        const char *control, *shown, *printed; // the printed line's label and value, as a pattern
    } taken[] = {
        // Every standard but SIA stores the length as typed, with either decimal point.
        {{{"Lange", "25.5"}}, "EditLänge", "25.5", "Länge \\(m\\):\\s+25\\.5\\s"},
        {{{"Lange", "1,2,3"}}, "EditLänge", "1,2,3", "Länge \\(m\\):\\s+1,2,3\\s"},
        {{{"Lange", ","}}, "EditLänge", ",", "Länge \\(m\\):\\s+,\\s"},
        {{{"Lange", ""}}, "EditLänge", "", "Länge \\(m\\):\\s+Nennweite"},
        {{{"Nennweite", "999999"}}, "EditNennweite", "999999", "Nennweite \\(mm\\):\\s+999999\\s"},
        // SIA computes with the length.
        {{{"Prufnorm", "12"}, {"Lange", "12,5"}}, "EditLänge", "12,5", "Länge \\(m\\):\\s+12,5\\s"},
        // DWA-A-139 LE with DN 99999 computes 1500:00; the longest a standard computes, 10000000:00.
        {{{"Prufnorm", "10"}, {"Nennweite", "99999"}, {"BeruhigungszeitSOLL", "1500:00"}, {"PrufzeitSOLL", "1500:00"}},
         "EditPrüfzeitSOLL",
         "1500:00",
         "Prüfzeit \\(min\\):\\s+1500:00\\s"},
        {{{"Prufnorm", "10"}, {"BeruhigungszeitSOLL", "10000000:00"}},
         "EditBeruhigungszeitSOLL",
         "10000000:00",
         "Beruhigungszeit \\(min\\):\\s+10000000:00\\s"},
    };
    for (const auto &c : taken) {
        SCOPED_TRACE(c.printed);
        messages.clear();
        const QString key = storeAirTest(c.changes);
        const QString pdf = reissue(key);
        ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(pdf.contains(QRegularExpression(QString::fromUtf8(c.printed)))) << pdf.toStdString();
        EXPECT_TRUE(reopen(key, [&] { EXPECT_EQ(text(c.control), QString::fromUtf8(c.shown)); }));
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    }

    const struct {
        const char *column, *value, *said;
    } refused[] = {
        {"Lange", "2,5 m", "Länge (m): '2,5 m' besteht nicht nur aus Ziffern, ',' und '.'"},
        {"Lange", "-1", "Länge (m): '-1' besteht nicht nur aus Ziffern, ',' und '.'"},
        {"Nennweite", "2.5", "Nennweite (mm): '2.5' besteht nicht nur aus Ziffern"},
        {"Nennweite", "1e308", "Nennweite (mm): '1e308' besteht nicht nur aus Ziffern"},
        // As many keys as the field takes: no more than a protocol's field holds.
        {"Nennweite", "1234567", "Nennweite (mm): '1234567' ist länger als 6 Zeichen"},
        {"Lange", "1.000.000,001", "Länge (m): '1.000.000,001' ist länger als 10 Zeichen"},
        {"Nennweite", " ", "Nennweite (mm): ' ' besteht nicht nur aus Ziffern"},
        {"Nennweite", "\t", "Nennweite (mm): '\u2409' besteht nicht nur aus Ziffern"},
        // Set values the limit line computes with.
        {"PrufdruckSOLL", "", "Prüfdruck (mbar): '' ist kein gültiger Gleitkommawert"},
        {"DruckabfallSOLL", "", "zulässiger Druckabfall (mbar): '' ist kein gültiger Gleitkommawert"},
        {"PrufdruckSOLL", "1e2", "Prüfdruck (mbar): '1e2' ist kein gültiger Gleitkommawert"},
        {"PrufzeitSOLL", "10000000:01",
         "Prüfzeit (SOLL): '10000000:01' ist länger als die längste Zeit, die eine Prüfnorm berechnet (10000000:00)"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.said);
        messages.clear();
        EXPECT_FALSE(reopen(storeAirTest({{c.column, c.value}})));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.texts()[0].split(QLatin1Char('\n')).filter(QString::fromUtf8(c.said)).size(), 1)
            << messages.texts()[0].toStdString();
    }
    // SIA computes with the length: one it cannot read is named by its caption.
    for (const char *length : {"1.5", "1..2", "1,2,3", ",", "."}) {
        SCOPED_TRACE(length);
        messages.clear();
        EXPECT_TRUE(reissue(storeAirTest({{"Prufnorm", "12"}, {"Lange", length}})).isEmpty());
        EXPECT_EQ(messages.texts(),
                  QStringList{storedValueRefusalMessage(
                      {QStringLiteral("Länge (m): '%1' ist kein gültiger Gleitkommawert").arg(length)})});
    }
    const QString longLength(StoredField::LineLength, QLatin1Char('1'));
    messages.clear();
    EXPECT_FALSE(reopen(storeAirTest({{"Lange", longLength}})));
    EXPECT_TRUE(messages.texts().value(0).contains(QStringLiteral("ist länger als 10 Zeichen")))
        << messages.texts().join(QLatin1Char('|')).left(500).toStdString();
    EXPECT_LT(messages.texts().value(0).size(), 300);
}

// The special test's dialog takes no more digits than a stored pressure or drop may hold.
TEST_F(ArchiveAirTest, TheSpecialTestsSetValuesAreStoredAsTheCheckTakesThem)
{
    ASSERT_TRUE(FreieEingabeLuftform);
    for (QLineEdit *field : {FreieEingabeLuftform->EditPrüfdruck, FreieEingabeLuftform->EditZulDruckabfall}) {
        field->clear();
        QTest::keyClicks(field, QStringLiteral("10000019"));
        EXPECT_EQ(field->text(), QStringLiteral("100000"));
    }
    messages.clear();
    const QString key = storeAirTest({{"Prufnorm", "7"}, {"PrufdruckSOLL", "999999"}, {"DruckabfallSOLL", "999999"}});
    EXPECT_FALSE(reissue(key).isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(reopen(key));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

// An actual test or settling time is at most a day longer than its span's times allow; without
// the start or the end of its span, at most a day.
TEST_F(ArchiveAirTest, AnActualOrSettlingTimeIsHeldAgainstItsSpanOrADay)
{
    const struct {
        QMap<QString, QVariant> changes;
        const char *said; // nothing: it opens
    } cases[] = {
        {{{"MessungStartZeit", ""}, {"PrufzeitIST", "24:00:00"}}, nullptr},
        {{{"MessungStartZeit", ""}, {"PrufzeitIST", "24:00:01"}},
         "Prüfzeit (IST): '24:00:01' ist länger als ein Tag, und Beginn oder Ende der Prüfung fehlt"},
        {{{"MessungStartZeit", ""}, {"PrufzeitIST", "9999999:00"}},
         "Prüfzeit (IST): '9999999:00' ist länger als ein Tag, und Beginn oder Ende der Prüfung fehlt"},
        {{{"MessungEndZeit", QVariant()}, {"PrufzeitIST", "9999999:00"}},
         "Prüfzeit (IST): '9999999:00' ist länger als ein Tag, und Beginn oder Ende der Prüfung fehlt"},
        // Settled from 10:02:00 to the test start at 10:05:00.
        {{{"Beruhigungszeit", "1443:00"}}, nullptr},
        // Whole days longer, as a standard computes for a wide pipe (DN 99999: 1500 min), give or
        // take the ticks of the run's count.
        {{{"Beruhigungszeit", "2883:00"}}, nullptr},
        {{{"Beruhigungszeit", "4323:59"}}, nullptr},
        {{{"Beruhigungszeit", "2882:00"}}, nullptr},
        {{{"Beruhigungszeit", "2885:00"}},
         "Beruhigungszeit (IST): '2885:00' ist mehr als einen Tag länger als die Beruhigung von 10:02:00 bis 10:05:00"},
        {{{"Beruhigungszeit", "1443:01"}},
         "Beruhigungszeit (IST): '1443:01' ist mehr als einen Tag länger als die Beruhigung von 10:02:00 bis 10:05:00"},
        {{{"Beruhigungszeit", "9999999:00"}},
         "Beruhigungszeit (IST): '9999999:00' ist mehr als einen Tag länger als die Beruhigung von 10:02:00 bis "
         "10:05:00"},
        {{{"BeruhigungSTARTZeit", ""}, {"Beruhigungszeit", "9999999:00"}},
         "Beruhigungszeit (IST): '9999999:00' ist länger als ein Tag, und Beginn oder Ende der Beruhigung fehlt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said ? c.said : "opens");
        messages.clear();
        const QString key = storeAirTest(c.changes);
        if (!c.said) {
            EXPECT_TRUE(reopen(key)) << messages.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(reissue(key).isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
            continue;
        }
        EXPECT_FALSE(reopen(key));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.texts()[0].split(QLatin1Char('\n')).filter(QString::fromUtf8(c.said)).size(), 1)
            << messages.texts()[0].toStdString();
    }
}

// A joint's flow direction is "In" for "0" and "Gegen" for anything else, on its page and in the
// joint selection: no direction keeps the series from its protocol.
TEST_F(ArchiveAirTest, AJointsFlowDirectionIsInForZeroAndGegenOtherwise)
{
    const struct {
        QVariant stored;
        const char *shown;
    } cases[] = {{"0", "In"}, {"1", "Gegen"}, {"", "Gegen"}, {QVariant(), "Gegen"}, {"2", "Gegen"}, {"In", "Gegen"}};
    QSqlDatabase main = Databases.SQLConnection1.database();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        QSqlQuery(main).exec(QStringLiteral("DELETE FROM \"MuffenPrüfung\""));
        const QString key = storeJointSeries(2, false);
        QSqlQuery update(main);
        update.prepare(QStringLiteral("UPDATE \"MuffenPrüfung\" SET \"Fließrichtung\" = ?"));
        update.addBindValue(c.stored);
        ASSERT_TRUE(update.exec()) << update.lastError().text().toStdString();
        messages.clear();
        const QString pdf = reissue(key);
        ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("Fließrichtung:\\s+%1\\s").arg(c.shown))), 2)
            << pdf.toStdString();
        QString selected;
        onOtherDialog = [&](QDialog *dialog) {
            if (dialog == MuffenAuswahlenForm) {
                MuffenAuswahlenForm->StringGrid1Click(1); // the second joint
                selected = MuffenAuswahlenForm->EditFließrichtung->text();
            }
            return 0;
        };
        messages.answer(mrNo);
        EXPECT_TRUE(reopen(key, [] {
            PeloHDHauptForm->ButtonWeiterZurSeite2->click();
            PeloHDHauptForm->ButtonWeiterZurMessung->click();
        }));
        onOtherDialog = {};
        EXPECT_EQ(selected, QString::fromUtf8(c.shown));
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    }
}

// A joint's position is the text the capture field took: digits, ',' and '.'. It is printed as
// typed; a longer one the version before stored, when no field limited it, is shrunk into its
// cell and cut there; any other text is named.
TEST_F(ArchiveAirTest, AJointsPositionIsPrintedAsTypedWithinItsCell)
{
    QSqlDatabase main = Databases.SQLConnection1.database();
    const auto seriesWithPosition = [&](const QString &position) {
        QSqlQuery(main).exec(QStringLiteral("DELETE FROM \"MuffenPrüfung\""));
        const QString key = storeJointSeries(2, false);
        QSqlQuery update(main);
        update.prepare(QStringLiteral("UPDATE \"MuffenPrüfung\" SET Meterzahl = ? WHERE MuffeNr = '2'"));
        update.addBindValue(position);
        EXPECT_TRUE(update.exec()) << update.lastError().text().toStdString();
        return key;
    };
    const QString longest(JointPositionLength, QLatin1Char('9'));
    for (const QString &position : {QStringLiteral("1000001"), QStringLiteral("1.000.001"), QStringLiteral("1,2,3"),
                                    QStringLiteral(","), longest}) {
        SCOPED_TRACE(position.toStdString());
        messages.clear();
        const QString pdf = reissue(seriesWithPosition(position));
        ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(pdf.contains(QRegularExpression(
            QStringLiteral("Muffe bei \\(m\\):\\s+%1\\s").arg(QRegularExpression::escape(position)))))
            << pdf.toStdString();
    }
    for (const int length : {JointPositionLength + 1, 400, int(StoredField::LineLength)}) {
        SCOPED_TRACE(length);
        messages.clear();
        const QString key = seriesWithPosition(QString(length, QLatin1Char('9')));
        const QString pdf = reissue(key);
        ASSERT_FALSE(pdf.isEmpty()) << messages.texts().join(QLatin1Char('|')).left(500).toStdString();
        const QRegularExpressionMatch printed =
            QRegularExpression(QStringLiteral("Muffe bei \\(m\\):\\s+(9+)\\s")).match(pdf);
        ASSERT_TRUE(printed.hasMatch()) << pdf.left(3000).toStdString();
        EXPECT_GE(printed.captured(1).size(), JointPositionLength) << "shrunk before it is cut";
        EXPECT_LT(printed.captured(1).size(), JointPositionLength + 1 + 40) << "cut within its cell";
        EXPECT_TRUE(reopen(key));
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).left(500).toStdString();
    }
    const struct {
        const char *position, *said;
    } refused[] = {
        {"1e308", "Muffe 2: Muffe bei (m): '1e308' besteht nicht nur aus Ziffern, ',' und '.'"},
        {"vorn", "Muffe 2: Muffe bei (m): 'vorn' besteht nicht nur aus Ziffern, ',' und '.'"},
        {"-5", "Muffe 2: Muffe bei (m): '-5' besteht nicht nur aus Ziffern, ',' und '.'"},
        {"2 5", "Muffe 2: Muffe bei (m): '2 5' besteht nicht nur aus Ziffern, ',' und '.'"},
        {" ", "Muffe 2: Muffe bei (m): ' ' besteht nicht nur aus Ziffern, ',' und '.'"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.said);
        messages.clear();
        EXPECT_TRUE(reissue(seriesWithPosition(QString::fromUtf8(c.position))).isEmpty());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.texts()[0].split(QLatin1Char('\n')).filter(QString::fromUtf8(c.said)).size(), 1)
            << messages.texts()[0].toStdString();
    }
}

// Records stored by the version before: an air test whose loss carries the binary remainder the
// run once wrote, and a joint series with such a loss, open and are issued with no box. The
// reopened window shows that loss whole within its narrow panel.
TEST_F(ArchiveAirTest, ARecordOfThePreviousVersionOpensAndIsIssued)
{
    const QString test = storeAirTest(
        {{"Druckverlust", "0,17000000000002"}, {"MbarSonde1Start", "110,12"}, {"MbarSonde1End", "109,95"}});
    messages.clear();
    EXPECT_TRUE(reissue(test).contains(QStringLiteral("0,17000000000002")));
    QString shown;
    bool fits = false;
    EXPECT_TRUE(reopen(test, [&] {
        PeloHDHauptForm->ButtonWeiterZurSeite2->click();
        PeloHDHauptForm->ButtonWeiterZurMessung->click();
        auto *panel = PeloHDHauptForm->findChild<QLabel *>(QStringLiteral("PanelDruckabfall"));
        panel->grab(); // drawn as the user sees it
        shown = panel->text();
        fits = panel->fontMetrics().horizontalAdvance(shown) <= panel->contentsRect().width();
    }));
    EXPECT_EQ(shown, QStringLiteral("0,17000000000002"));
    EXPECT_TRUE(fits) << "the whole value within the panel";

    QSqlDatabase main = Databases.SQLConnection1.database();
    const QString series = storeJointSeries(2, false);
    QSqlQuery(main).exec(QStringLiteral("UPDATE \"MuffenPrüfung\" SET Druckverlust = '1,17000000000002', "
                                        "Meterzahl = '12,5' WHERE MuffeNr = '2'"));
    EXPECT_FALSE(reissue(series).isEmpty());
    EXPECT_TRUE(reopen(series));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ArchiveAirTest, EveryAirAndJointColumnIsCheckedOrTakenAsTyped)
{
    expectEveryColumnHasARow(storedKind(false));
    expectEveryColumnHasARow(storedKind(true));
}

// Every standard, with what the fields and the special-test dialog let be typed and the longest
// times a standard computes.
TEST_F(ArchiveAirTest, AirRecordsAsTheWindowsStoreThemOpenWithoutABox)
{
    const StoredKind kind = storedKind(false);
    QMap<QString, QStringList> generated;
    for (const StoredField &field : kind.fields)
        generated.insert(field.column, writtenValues(field));
    QStringList standards;
    for (int standard = 0; standard < PeloHDHauptForm->ComboPrüfnorm->count(); ++standard) {
        // A joint series is stored with its joints.
        if (standard != TLuftPruefnorm::NormMuffeLD && standard != TLuftPruefnorm::NormMuffeLC)
            standards << QString::number(standard);
    }
    generated.insert(QStringLiteral("Prufnorm"), standards);
    // The special test's dialog takes six digits.
    generated.insert(QStringLiteral("PrufdruckSOLL"), {QStringLiteral("999999"), QStringLiteral("100")});
    generated.insert(QStringLiteral("DruckabfallSOLL"), {QStringLiteral("15"), QStringLiteral("999999")});
    expectIssuedAndReopenedWithoutABox(kind, recordsOf(generated));
}

TEST_F(ArchiveAirTest, JointRowsAsTheCaptureWindowStoresThemAreIssuedWithoutABox)
{
    const StoredKind kind = storedKind(true);
    for (const QString &position : writtenValues(jointStoredFields().at(1))) {
        SCOPED_TRACE(position.left(40).toStdString());
        messages.clear();
        const QString key = kind.store({{"Meterzahl", position}});
        EXPECT_FALSE(reissue(key).isEmpty());
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).left(500).toStdString();
    }
}

TEST_F(ArchiveAirTest, HostileAirValuesAreRefusedByTheirCaptionOrPrintedWithinTheirFields)
{
    expectHostileValuesRefusedByCaptionOrPrintedWithinTheirFields(storedKind(false));
}

TEST_F(ArchiveAirTest, HostileJointValuesAreRefusedByTheirCaptionOrPrintedWithinTheirFields)
{
    expectHostileValuesRefusedByCaptionOrPrintedWithinTheirFields(storedKind(true));
}

TEST_F(ArchiveAirTest, AnyAirOrJointTextIsTakenAsTyped)
{
    expectTypedTextsTakenWithoutABox(storedKind(false));
    expectTypedTextsTakenWithoutABox(storedKind(true));
}
