#include "GIKKAProtocolFixture.h"

#include "common/SharedState.h"
#include "data/Databases.h"
#include "data/MeasurementSeries.h"
#include "reports/GIKKAProtocolParts.h"
#include "reports/GIProtocol.h"
#include "reports/ReportRenderer.h"

#include <QSqlQuery>

namespace {

class GIProtocolTest : public GIKKAProtocolTest {
protected:
    ReportTemplate build(int standard, int probe = 0, QList<QMap<QString, QString>> rows = {})
    {
        fields.indexes.insert(QStringLiteral("ComboPrüfnorm"), standard);
        ReportTemplate report = fresh(probe > 0 ? QStringLiteral("GIReport") : GIReportTemplateFor(standard));
        GIProtocolInput input;
        input.probe = probe;
        input.testerText = GIKKAProtocol::testerText(fields, Databases.SQLConnection1.database());
        input.measuredValues = rows;
        input.company = {QStringLiteral("Firma"), QStringLiteral("Straße"), QStringLiteral("PLZ"),
                         QStringLiteral("Ort"), QStringLiteral("Telefon")};
        FillGIReport(report, fields, input);
        return report;
    }
};

TEST_F(GIProtocolTest, SingleProtocolTakesEachMemoFromItsControl)
{
    fields.indexes.insert(QStringLiteral("ComboMitNachfüllen"), 1);
    ReportTemplate report = build(0);
    expectMemos(report, {
                            {"Memo1", "Protokollnummer: EditPrüfnummer"},
                            {"Memo87", "Protokollnummer: EditPrüfnummer"},
                            {"Memo64", "Protokollnummer: EditPrüfnummer"},
                            {"Memo2", "Prüfdatum: 17.12.2026"},
                            {"Memo65", "Prüfdatum: 17.12.2026"},
                            {"Memo4", "Firma"},
                            {"Memo111", "PLZ Ort"},
                            {"Memo7", "Telefon"},
                            {"Memo9", "EditBetreiberBezeichnung"},
                            {"Memo11", "EditBetreiberPLZ EditBetreiberOrt"},
                            {"Memo16", "EditStandortPLZ EditStandortOrt"},
                            {"Memo17", "EditStandortTelefon"},
                            {"Memo21", "EditAuftragsnummer"},
                            {"Memo23", "01.12.2026"},
                            {"Memo26", "EditObjektart"},
                            {"Memo30", "EditHersteller"},
                            {"Memo32", "EditPrüfzeichen"},
                            {"Memo97", "EditKomponenten"},
                            {"Memo105", "ComboMitNachfüllen"},
                            {"Memo34", "EditVisuelleBegutachtung"},
                            {"Memo113", "ComboPrüfnorm"},
                            {"Memo128", "EditZulWasserverlustHoM"},
                            {"Memo161", "ComboVorfüllzeit"},
                            {"Memo163", "EditPrüfzeit"},
                            {"Memo165", "EditPrüfoberfläche"},
                            {"Memo166", "EditZulWasserverlustML"},
                            {"Memo61", "101,5"},
                            {"Memo63", "91,25"},
                            {"Memo70", "11,5"},
                            {"Memo67", "EditPrüfzeitIST"},
                            {"Memo74", "Wasserverlust (ml):"},
                            {"Memo75", "EditWasserverlustIST"},
                            {"Memo76", "Prüfung bestanden!"},
                            {"Memo78", "EditBemerkung"},
                            {"Memo80", "Schmidt / Sachkundiger"},
                            {"Memo82", "Keller / PR-36 / Kalibriert bis: 01.01.2028"},
                            {"Memo85", "EditAnwesendePersonen"},
                            {"Memo48", "ComboEinstieg1"},
                            {"Memo41", "EditDurchmesserEinstieg2"},
                            {"Memo54", "EditBreiteEinstieg3"},
                            {"Memo131", "EditBemerkungFoto3"},
                            {"Memo194", "Prüfbericht erstellt mit PeloDP Ver. 2.3.4 - Software für Windows"},
                            {"Memo98", "Prüfbericht erstellt mit PeloDP Ver. 2.3.4 - Software für Windows"},
                        });
}

TEST_F(GIProtocolTest, ProtocolOfProbeThreeTakesItsObjectPageAndEndPageColumn)
{
    TestRun.Steps.TestAborted = false;
    ReportTemplate report = build(1, 3);
    expectMemos(report, {
                            {"Memo1", "Protokollnummer: EditPrüfnummer-3"},
                            {"Memo87", "Protokollnummer: EditPrüfnummer-3"},
                            {"Memo2", "Prüfdatum: 17.12.2026"},
                            {"Memo9", "EditBetreiberBezeichnung"},
                            {"Memo26", "EditObjektart3"},
                            {"Memo30", "EditHersteller3"},
                            {"Memo35", "EditWerkstoffe3"},
                            {"Memo105", "ComboMitNachfüllen3"},
                            {"Memo161", "ComboVorfüllzeit3"},
                            {"Memo128", "EditZulWasserverlustHoM3"},
                            {"Memo165", "EditPrüfoberfläche3"},
                            {"Memo163", "EditPrüfzeit3_Objektdaten"},
                            {"Memo67", "EditPrüfzeit3"},
                            {"Memo61", "103,5"},
                            {"Memo57", "13,0"},
                            {"Memo74", "Wasserverlust (ml):"},
                            {"Memo75", "EditWasserverlustIST3"},
                            {"Memo78", "EditAbschließendeBemerkung3"},
                            {"Memo85", "EditAnwesendePersonen3"},
                            {"Memo82", "Sonden_Form.EditHersteller3 / Sonden_Form.EditTYp3 / Kalibriert bis: "
                                       "Sonden_Form.EditGueltig3"},
                            {"Memo48", "ComboEinstieg1_3"},
                            {"Memo46", "EditBreiteEinstieg2_3"},
                            {"Memo45", "EditDurchmesserEinstieg3_3"},
                            {"Memo129", "EditBildBemerkungSonde3_1"},
                            {"Memo132", "EditBildBemerkungSonde3_4"},
                        });

    ReportTemplate first = build(1, 1);
    expectMemos(first, {
                           {"Memo26", "EditObjektart"},
                           {"Memo163", "EditPrüfzeit"},
                           {"Memo67", "EditPrüfzeit1"},
                           {"Memo48", "ComboEinstieg1"},
                           {"Memo82", "Sonden_Form.EditHesrteller1 / Sonden_Form.EditTyp1 / Kalibriert bis: "
                                      "Sonden_Form.EditGueltig1"},
                       });
}

TEST_F(GIProtocolTest, StandardChoosesTemplateAndConstructionPage)
{
    struct Case {
        int standard;
        int probe;
        int sheets;
        const char *title;
    } cases[] = {
        {0, 0, 3, "Protokoll der Abscheiderprüfung"}, {4, 0, 3, "Protokoll der Abscheiderprüfung"},
        {5, 0, 4, "Protokoll der Abscheiderprüfung"}, {6, 0, 3, "Protokoll der Schutzrohrprüfung mit Wasser"},
        {5, 2, 4, "Protokoll der Abscheiderprüfung"}, {6, 2, 3, "Protokoll der Abscheiderprüfung"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "standard " << c.standard << " probe " << c.probe);
        ReportTemplate report = build(c.standard, c.probe);
        EXPECT_EQ(sheetCount(report), c.sheets);
        EXPECT_EQ(report.text(QStringLiteral("Memo190")).toStdString(), c.title);
        EXPECT_TRUE(report.missingNames().isEmpty()) << report.missingNames().join(", ").toStdString();
        if (c.sheets == 4) {
            EXPECT_EQ(report.text(QStringLiteral("MemoKonusH")), QStringLiteral("EditKonusHöhe"));
            EXPECT_EQ(report.text(QStringLiteral("Memo124")), c.probe
                                                                  ? QStringLiteral("Protokollnummer: EditPrüfnummer-2")
                                                                  : QStringLiteral("Protokollnummer: EditPrüfnummer"));
        }
    }
}

// The narrow frames of the construction page: a caption or a value too wide for its frame is
// shrunk until it fits, one that fits keeps the design size.
TEST_F(GIProtocolTest, TheConstructionPageShrinksWhatDoesNotFitItsFrame)
{
    fields.texts.insert(QStringLiteral("EditDeckenplatteDurchmesser"), QStringLiteral("2400"));
    fields.texts.insert(QStringLiteral("EditKonusOben"), QStringLiteral("1000000000000000000"));
    ReportTemplate design = fresh(QStringLiteral("GIReport"));
    ReportTemplate report = build(GIShaftStructureStandard);
    for (const char *memo : {"Text97", "MemoKonusO"}) {
        SCOPED_TRACE(memo);
        ReportObject *object = report.object(QString::fromLatin1(memo));
        const double shrunk = object->fontSize;
        EXPECT_LT(shrunk, design.object(QString::fromLatin1(memo))->fontSize);
        ReportRenderer::shrinkToFit(*object, shrunk);
        EXPECT_EQ(object->fontSize, shrunk) << "it fits at that size";
    }
    EXPECT_EQ(report.object(QStringLiteral("MemoDeckenD"))->fontSize,
              design.object(QStringLiteral("MemoDeckenD"))->fontSize);
}

TEST_F(GIProtocolTest, ResultRowsFollowRefillingAbortAndGps)
{
    struct Case {
        const char *what;
        int standard;
        int refilling;
        const char *loss;
        const char *label;
        const char *printed;
    } cases[] = {
        {"no refilling", 0, 1, "1500", "Wasserverlust (ml):", "1500"},
        {"refilling", 0, 0, "1500", "", ""},
        {"no choice", 0, -1, "1500", "", ""},
        {"protective pipe", 6, 1, "0,5", "gemessener Verlust (mm):", "0,50"},
        {"protective pipe keeps two decimals", 6, 1, "0,75", "gemessener Verlust (mm):", "0,75"},
        {"protective pipe, not a number", 6, 1, "0,5 mm", "gemessener Verlust (mm):", "0,5 mm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fields.indexes.insert(QStringLiteral("ComboMitNachfüllen"), c.refilling);
        fields.texts.insert(QStringLiteral("EditWasserverlustIST"), QString::fromUtf8(c.loss));
        ReportTemplate report = build(c.standard);
        EXPECT_EQ(report.text(QStringLiteral("Memo74")).toStdString(), c.label);
        EXPECT_EQ(report.text(QStringLiteral("Memo75")).toStdString(), c.printed);
    }

    // The abort wins over the pass flag; GPS "Nein" empties the template's label too.
    TestRun.Steps.TestAborted = true;
    SettingsOptions.GpsChosen = false;
    ReportTemplate aborted = build(0);
    expectMemos(aborted, {{"Memo76", "Prüfung durch Anwender abgebrochen!"}, {"Memo99", ""}, {"Memo100", ""}});
    SettingsOptions.GpsChosen = true;
    ReportTemplate gps = build(0);
    expectMemos(gps, {{"Memo99", "GPS Koordinaten"}, {"Memo100", " / "}});
}

TEST_F(GIProtocolTest, TesterQualificationIsLookedUpByNameOnEveryBuild)
{
    TesterLookup.TesterType = QStringLiteral("Qualification of an earlier look-up");
    ReportTemplate known = build(0);
    EXPECT_EQ(known.text(QStringLiteral("Memo80")), QStringLiteral("Schmidt / Sachkundiger"));
    fields.texts.insert(QStringLiteral("ComboPrüfer"), QStringLiteral("Unbekannt"));
    ReportTemplate unknown = build(0);
    EXPECT_EQ(unknown.text(QStringLiteral("Memo80")), QStringLiteral("Unbekannt / "));
}

TEST(GIMeasuredValuePositionsTest, OneRowPerMinuteOfTheWholeTestTime)
{
    struct Case {
        int rows;
        int minutes;
        int printed;
        int step;
    } cases[] = {
        {1800, 30, 30, 60},                 // 30 rows "1." to "30."
        {45, 2, 2, 23},                     // 22.5 rounds up
        {41, 59, 41, 1},    {40, 30, 0, 0}, // too short a series
        {500, 1, 0, 0},                     // a test under two minutes
        {3610, 60, 61, 60},                 // a test of one whole hour
        {41, 200, 41, 1},                   // a sparse series still prints every row
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.minutes << " min");
        const QList<int> positions = GIMeasuredValuePositions(c.rows, c.minutes);
        ASSERT_EQ(positions.size(), c.printed);
        if (c.printed > 1) {
            EXPECT_EQ(positions[0], 0);
            EXPECT_EQ(positions[1], c.step);
            EXPECT_LT(positions.last(), c.rows);
        }
    }
    EXPECT_EQ(GITotalMinutes(QStringLiteral("01:00:10")), 60);
    EXPECT_EQ(GITotalMinutes(QStringLiteral("00:01:30")), 1);
    // The record of one probe of a multi-probe run keeps minutes and seconds: half an hour, not 30 h.
    EXPECT_EQ(GITotalMinutes(QStringLiteral("30:00")), 30);
    EXPECT_EQ(GITotalMinutes(QStringLiteral("102:00")), 102);
    EXPECT_EQ(GITotalMinutes(QStringLiteral("kaputt")), std::nullopt);
}

TEST_F(GIProtocolTest, MeasuredValuesStartAtTheTestStartAndRefuseForeignNames)
{
    const QSqlDatabase db = Databases.SQLConnectionMessungen.database();
    const QString table = MeasurementSeries::tableName(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    createSeries(table, 125); // 10:00:00 to 10:02:04

    GIMeasuredValues values = GIMeasuredValuesOf(db, table, QStringLiteral("10:00:05"), 2);
    EXPECT_TRUE(values.error.isEmpty());
    ASSERT_EQ(values.rows.size(), 2); // 120 rows from 10:00:05, step 60
    EXPECT_EQ(values.rows[0].value(QStringLiteral("Uhrzeit")), QStringLiteral("10:00:05"));
    EXPECT_EQ(values.rows[0].value(QStringLiteral("Messwert")), QStringLiteral("995"));
    EXPECT_EQ(values.rows[1].value(QStringLiteral("Nr")), QStringLiteral("2"));
    EXPECT_EQ(values.rows[1].value(QStringLiteral("Uhrzeit")), QStringLiteral("10:01:05"));

    // A start time not in the series: from its first row.
    values = GIMeasuredValuesOf(db, table, QStringLiteral("09:00:00"), 2);
    ASSERT_EQ(values.rows.size(), 2); // 125 rows, step 63
    EXPECT_EQ(values.rows[0].value(QStringLiteral("Uhrzeit")), QStringLiteral("10:00:00"));
    EXPECT_EQ(values.rows[1].value(QStringLiteral("Uhrzeit")), QStringLiteral("10:01:03"));

    // A stored name that is not a series table's never reaches a statement.
    values = GIMeasuredValuesOf(db, table + QStringLiteral("\"; DROP TABLE \"") + table, QStringLiteral("10:00:05"), 2);
    EXPECT_TRUE(values.rows.isEmpty());
    EXPECT_TRUE(values.error.isEmpty());
    EXPECT_EQ(MeasurementSeries::readRows(db, table).size(), 125);

    // A missing table and an unreadable test time are failures the builder shows.
    const QString missing = MeasurementSeries::tableName(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    EXPECT_FALSE(GIMeasuredValuesOf(db, missing, QString(), 30).error.isEmpty());
    EXPECT_FALSE(GIMeasuredValuesOf(db, table, QString(), std::nullopt).error.isEmpty());
}

// A reading that is none is not printed: the next row that holds one takes its place. A series
// whose times run backwards prints nothing and says why. A long series tells its progress while
// it is read in one pass.
TEST_F(GIProtocolTest, MeasuredValuesPrintOnlyReadingsInTimeOrder)
{
    const QSqlDatabase db = Databases.SQLConnectionMessungen.database();
    const QString table = MeasurementSeries::tableName(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    createSeries(table, 125); // 10:00:00 to 10:02:04
    QSqlQuery damage(db);
    ASSERT_TRUE(damage.exec(QStringLiteral("UPDATE \"%1\" SET Messwert = 'nan' WHERE Uhrzeit IN ('10:00:05', "
                                           "'10:00:06')")
                                .arg(table)));
    GIMeasuredValues values = GIMeasuredValuesOf(db, table, QStringLiteral("10:00:05"), 2);
    EXPECT_TRUE(values.error.isEmpty());
    ASSERT_EQ(values.rows.size(), 2);
    EXPECT_EQ(values.rows[0].value(QStringLiteral("Nr")), QStringLiteral("1"));
    EXPECT_EQ(values.rows[0].value(QStringLiteral("Uhrzeit")), QStringLiteral("10:00:07"));
    EXPECT_EQ(values.rows[0].value(QStringLiteral("Messwert")), QStringLiteral("993"));
    EXPECT_EQ(values.rows[1].value(QStringLiteral("Uhrzeit")), QStringLiteral("10:01:05"));
    for (const auto &row : values.rows)
        EXPECT_NE(row.value(QStringLiteral("Messwert")), QStringLiteral("nan"));

    // The rows stored in reverse time order.
    const QString reversed = MeasurementSeries::tableName(QDateTime(QDate(2026, 12, 17), QTime(11, 0)));
    ASSERT_TRUE(MeasurementSeries::createTable(db, reversed, true));
    ASSERT_TRUE(damage.exec(QStringLiteral("INSERT INTO \"%1\" (Messwert, Uhrzeit, Datum, Temperatur) SELECT "
                                           "Messwert, Uhrzeit, Datum, Temperatur FROM \"%2\" ORDER BY MessungID DESC")
                                .arg(reversed, table)));
    values = GIMeasuredValuesOf(db, reversed, QStringLiteral("10:00:00"), 2);
    EXPECT_TRUE(values.rows.isEmpty());
    EXPECT_EQ(values.error, QStringLiteral("Die Messreihe ist nicht nach der Uhrzeit geordnet."));

    // A long series: read with progress, up to all of its rows.
    const QString longSeries = MeasurementSeries::tableName(QDateTime(QDate(2026, 12, 17), QTime(12, 0)));
    ASSERT_TRUE(MeasurementSeries::createTable(db, longSeries, true));
    ASSERT_TRUE(damage.exec(QStringLiteral("INSERT INTO \"%1\" (Messwert, Uhrzeit, Datum) WITH RECURSIVE n(i) AS "
                                           "(SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19999) SELECT "
                                           "'50,0', time('12:00:00', '+' || (i / 10) || ' seconds'), '17.12.2026' "
                                           "FROM n")
                                .arg(longSeries)));
    QList<qint64> told;
    values = GIMeasuredValuesOf(db, longSeries, QStringLiteral("12:00:00"), 30, [&told](qint64 done, qint64 total) {
        EXPECT_EQ(total, 20000);
        told.append(done);
    });
    EXPECT_TRUE(values.error.isEmpty()) << values.error.toStdString();
    EXPECT_EQ(values.rows.size(), 30);
    EXPECT_GE(told.size(), 5);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
}

TEST_F(GIProtocolTest, LongMeasuredValueTableContinuesOnFurtherSheetsInsideTheFrame)
{
    QList<QMap<QString, QString>> rows;
    for (int i = 1; i <= 150; ++i)
        rows.append({{"Nr", QString::number(i)}, {"Uhrzeit", "10:00:00"}, {"Messwert", "1000"}});
    const ReportTemplate report = build(0, 0, rows);
    const QList<ReportSheet> sheets = ReportRenderer(report).layout();
    ASSERT_GT(sheets.size(), 4); // pages 1 and 2, then the table on three or more sheets
    int printedRows = 0;
    for (const ReportSheet &sheet : sheets) {
        if (sheet.page->name != QLatin1String("Page3"))
            continue;
        int rowsOnSheet = 0;
        for (const PlacedObject &placed : sheet.objects) {
            if (placed.object->name == QLatin1String("Memo93")) {
                ++rowsOnSheet;
                EXPECT_LE(placed.offset.y() + placed.object->rect.bottom(), 272.0);
            }
        }
        EXPECT_GT(rowsOnSheet, 0);
        printedRows += rowsOnSheet;
    }
    EXPECT_EQ(printedRows, 150);
}

} // namespace
