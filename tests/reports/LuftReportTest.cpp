/*
 * Checks how air test protocols are filled, named and written, from single label texts up to
 * finished PDFs. The plain tests build a template, a chart or a path from made-up values and look
 * at the result directly. The AirProtocol fixture prepares databases, settings and a recording
 * shell, stores joints with their series and calls ReportErstellenRohr, which works from global
 * run state as well as its arguments. TestRun, AirRun, SettingsOptions and ReportState must
 * therefore be set before that call. The PDFs are then read back as text, image lists and page
 * pictures.
 */
#include "DataTestFixture.h"
#include "OneTransaction.h"
#include "PdfTools.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "platform/Shell.h"
#include "platform/dialogs/ModalOpener.h"
#include "reports/LuftReport.h"
#include "reports/LuftReportOutput.h"
#include "reports/MuffenReport.h"
#include "reports/ReportRenderer.h"
#include "reports/StoredRecordCheck.h"
#include "standards/LuftPruefnorm.h"
#include "testrun/ChartModel.h"
#include "testrun/ChartPainter.h"
#include "testrun/RecordFieldSource.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>

namespace {

const QDate TestDate(2026, 3, 14);

QString normText(int index)
{
    return luftNormen().at(index).text;
}

// A joint's chart as its protocol draws it: the series read from a measurement database.
ChartData jointChartOf(MuffenJoint joint, const QList<MeasurementSeries::Row> &rows, std::optional<double> drop,
                       const ChartAxisRule &axis)
{
    const QString connection = QStringLiteral("joint-series");
    ChartData data;
    {
        // The handle must be gone before removeDatabase runs, since Qt warns and leaves queries
        // broken when a connection is removed while in use; the inner block ends its life in time.
        // The memory database disappears with its connection, so the next call can use the same
        // name and starts empty.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        EXPECT_TRUE(db.open());
        joint.row.messTableName = QStringLiteral("14-03-2026_10:00:00");
        EXPECT_TRUE(MeasurementSeries::createTable(db, joint.row.messTableName, false));
        for (const MeasurementSeries::Row &row : rows)
            EXPECT_TRUE(MeasurementSeries::appendRow(db, joint.row.messTableName, row, false));
        QString error;
        const std::optional<ChartData> chart = ReadMuffenChart(joint, db, drop, TestDate, axis, {}, &error);
        // A failed read is recorded without leaving the function, because the fatal ASSERT macros
        // can't be used in a function that returns a value. The caller then gets an empty chart,
        // and its own checks on the points fail.
        EXPECT_TRUE(chart) << error.toStdString();
        if (chart)
            data = *chart;
    }
    QSqlDatabase::removeDatabase(connection);
    return data;
}

// A joint row whose number, verdict and flow direction pass the record check.
MuffenRow checkedRow()
{
    MuffenRow row;
    row.muffeNr = QStringLiteral("1");
    // Truth values are texts, -1 for true and 0 for false. The flow direction below is the printed
    // word and not the stored 0, because ReadMuffenRows has already turned the one into the other
    // in the rows it returns.
    row.pruefungBestanden = QStringLiteral("-1");
    row.pruefungAbgebrochen = QStringLiteral("0");
    row.flowDirection = QStringLiteral("In");
    return row;
}

const TCompany Company{QStringLiteral("Kanal Meier GmbH"), QStringLiteral("Hafenweg 3"), QStringLiteral("28195"),
                       QStringLiteral("Bremen"), QStringLiteral("0421 555")};

// The air window's fields as a filled-in pipe test shows them.
MapFieldSource airWindow(int norm = TLuftPruefnorm::NormDin1986)
{
    MapFieldSource f;
    const QList<std::pair<const char *, const char *>> texts = {
        {"EditPrüfnummer", "DP-7"},
        {"EditAuftragsnummer", "A-100"},
        {"EditAuftragsArt", "Neubau"},
        {"EditBetreiberBezeichnung", "Stadtwerke Nord"},
        {"EditBetreiberStrasse", "Ringstraße 1"},
        {"EditBetreiberPLZ", "26121"},
        {"EditBetreiberOrt", "Oldenburg"},
        {"EditBetreiberTelefon", "0441 1"},
        {"EditBetreiberAnscprechpartner", "Frau Lange"},
        {"EditStandortBezeichnung", "Baugebiet Ost"},
        {"EditStandortStrasse", "Feldweg"},
        {"EditStandortPLZ", "26122"},
        {"EditStandortOrt", "Oldenburg"},
        {"EditStandortTelefon", "0441 2"},
        {"EditStandortAnsprechpartner", "Herr Ost"},
        {"EditObjektart", "Haltung"},
        {"EditHaltungsbezeichnung", "H1"},
        {"EditAnfangsbezeichnung", "S1"},
        {"EditEndbezeichnung", "S2"},
        {"EditLänge", "42,5"},
        {"EditNennweite", "300"},
        {"EditBaujahr", "2025"},
        {"EditLufttemperatur", "12"},
        {"EditLuftdruck", "1013"},
        {"ComboGrundwasser", "Nein"},
        {"ComboMaterial", "PP"},
        {"EditLage", "Straße"},
        {"ComboKanalart", "Schmutzwasser"},
        {"EditSonstiges", "keine"},
        {"EditPrüfdruckSOLL", "100"},
        {"EditToleranzZulässig", "15"},
        {"EditBeruhigungszeitSOLL", "05:00"},
        {"EditPrüfzeitSOLL", "03:00"},
        {"EditBemerkung", "Schacht [Page] geprüft <b>ok</b>"},
        {"ComboPrüfer", "Max Prüfer"},
        {"HauptForm.SondeLuftHersteller", "Velkamo"},
        {"HauptForm.SondeLuftTYP", "KTV01"},
        {"HauptForm.SondeLuftKalibriert", "31.12.2026"},
        {"EditAnwesendePersonen", "Herr Bau"},
        {"EditBemerkungFoto1", "Foto eins"},
        {"EditBemerkungFoto2", "Foto zwei"},
        {"EditBemerkungFoto3", "Foto drei"},
        {"EditBemerkungFoto4", "Foto vier"},
        {"Combo_ArtderPruefung", "Leitungsprüfung"},
    };
    for (const auto &[name, text] : texts)
        f.setText(QString::fromUtf8(name), QString::fromUtf8(text));
    f.setDate(QStringLiteral("EditPrüfdatum"), TestDate);
    f.setDate(QStringLiteral("EditAuftragsDatum"), QDate(2026, 3, 1));
    // Text and item index of a combo box are set apart. A test that changes a choice has to set
    // both, as the first test does with the test type, or the window would show one choice and
    // count as another.
    f.setText(QStringLiteral("ComboPrüfnorm"), normText(norm));
    f.setItemIndex(QStringLiteral("ComboPrüfnorm"), norm);
    f.setItemIndex(QStringLiteral("Combo_ArtderPruefung"), TLuftPruefnorm::ArtLeitung);
    return f;
}

LuftReportRun passedRun()
{
    // The numbers agree with each other: 100,2 minus 98,7 gives the loss of 1.5, and 180 seconds
    // are the 03:00 that the window asks for. A test that overrides one value keeps the rest of a
    // passed run.
    LuftReportRun run;
    run.testStartMbar = QStringLiteral("100,2");
    run.testEndMbar = QStringLiteral("98,7");
    run.settlingTimeActual = QStringLiteral("05:00");
    run.testDurationActual = TextForms::secondsToDayFraction(180);
    run.pressureLoss = 1.5;
    run.testPassed = true;
    run.testerType = QStringLiteral("Sachkundiger");
    run.programVersion = QStringLiteral("2.0.1");
    return run;
}

ReportTemplate filledLuftReport(const RecordFieldSource &fields, const LuftReportRun &run)
{
    std::optional<ReportTemplate> report = ReportTemplates::fresh(QStringLiteral("LuftReport"));
    EXPECT_TRUE(report);
    FillLuftReport(*report, fields, run, Company);
    EXPECT_EQ(report->missingNames(), QStringList());
    return *report;
}

// The air window's pictures: its chart and four photos of distinct colours.
struct AirPictures {
    ChartModel chart;
    ProtocolPictures pictures() const
    {
        ProtocolPictures pictures;
        pictures.chart = chart.data();
        // Photo slots are counted from 1. The hue grows by 60 degrees per photo, so the four get
        // 60, 120, 180 and 240 and no two images are alike.
        for (int photo = 1; photo <= 4; ++photo) {
            pictures.photos[photo].image = QImage(400, 300, QImage::Format_RGB32);
            pictures.photos[photo].image.fill(QColor::fromHsv(photo * 60, 200, 200));
        }
        return pictures;
    }
};

} // namespace

// Under the vacuum standards the pressure rises during the test, so the loss is negative and is
// printed as a rise with its sign turned: -3.0 becomes 3. Under the pressure standard the value is
// printed as it is and the label speaks of a fall. The test type is added to the standard's text,
// and picks height or length, only under vacuum; a shaft chosen under the pressure standard
// changes nothing. The zero case expects 0, where turning the sign of 0.0 could print -0.
TEST(LuftReportTest, StandardDecidesLabelsSignAndStandardLine)
{
    struct Case {
        const char *what;
        int norm;
        int art;
        double loss;
        const char *standardLine; // after the standard's text
        const char *lengthLabel;
        const char *allowedLabel;
        const char *measuredLabel;
        const char *measured;
    } cases[] = {
        {"vacuum shaft test", TLuftPruefnorm::NormDwaLFu, TLuftPruefnorm::ArtSchacht, -3.0, " - Schachtprüfung",
         "Höhe (m):", "zul. Druckzunahme (mbar):", "gemessene Druckzunahme (mbar):", "3"},
        {"vacuum pipe test", TLuftPruefnorm::NormDwaLEu, TLuftPruefnorm::ArtLeitung, -2.5, " - Leitungsprüfung",
         "Länge (m):", "zul. Druckzunahme (mbar):", "gemessene Druckzunahme (mbar):", "2,5"},
        {"shaft chosen under a pressure standard", TLuftPruefnorm::NormDin1986, TLuftPruefnorm::ArtSchacht, 1.25, "",
         "Länge (m):", "zul. Druckabfall (mbar):", "gemessener Druckabfall (mbar):", "1,25"},
        {"no loss under vacuum", TLuftPruefnorm::NormDwaLFu, TLuftPruefnorm::ArtLeitung, 0.0, " - Leitungsprüfung",
         "Länge (m):", "zul. Druckzunahme (mbar):", "gemessene Druckzunahme (mbar):", "0"},
    };
    TempHome home;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MapFieldSource fields = airWindow(c.norm);
        fields.setItemIndex(QStringLiteral("Combo_ArtderPruefung"), c.art);
        fields.setText(QStringLiteral("Combo_ArtderPruefung"), c.art == TLuftPruefnorm::ArtSchacht
                                                                   ? QStringLiteral("Schachtprüfung")
                                                                   : QStringLiteral("Leitungsprüfung"));
        LuftReportRun run = passedRun();
        run.pressureLoss = c.loss;
        ReportTemplate report = filledLuftReport(fields, run);
        EXPECT_EQ(report.text(QStringLiteral("Memo113")), normText(c.norm) + QString::fromUtf8(c.standardLine));
        EXPECT_EQ(report.text(QStringLiteral("Memo96")), QString::fromUtf8(c.lengthLabel));
        EXPECT_EQ(report.text(QStringLiteral("Memo47")), QString::fromUtf8(c.allowedLabel));
        EXPECT_EQ(report.text(QStringLiteral("Memo74")), QString::fromUtf8(c.measuredLabel));
        EXPECT_EQ(report.text(QStringLiteral("Memo75")), QString::fromUtf8(c.measured));
    }
}

TEST(LuftReportTest, ResultLineTestTimeTesterAndDevice)
{
    struct Case {
        bool aborted;
        bool passed;
        const char *line;
    } cases[] = {
        {true, true, "Prüfung durch Bediener abgebrochen!"},
        {true, false, "Prüfung durch Bediener abgebrochen!"},
        {false, true, "Prüfung bestanden!"},
        {false, false, "Prüfung nicht bestanden!"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LuftResultLine(c.aborted, c.passed), QString::fromUtf8(c.line));

    TempHome home;
    LuftReportRun run = passedRun();
    // 3930 seconds are 65 minutes and 30 seconds. The format has no hours, so the full hour must
    // be carried into the minutes, not dropped to leave 05:30.
    run.testDurationActual = TextForms::secondsToDayFraction(3600 + 5 * 60 + 30);
    ReportTemplate report = filledLuftReport(airWindow(), run);
    EXPECT_EQ(report.text(QStringLiteral("Memo67")), QStringLiteral("65:30")) << "the hour in the minutes";
    EXPECT_EQ(report.text(QStringLiteral("Memo80")), QStringLiteral("Max Prüfer Sachkundiger"));
    EXPECT_EQ(report.text(QStringLiteral("Memo82")), QStringLiteral("Velkamo / KTV01 / Kalibriert bis: 31.12.2026"));
    EXPECT_EQ(report.text(QStringLiteral("Memo111")), QStringLiteral("28195 Bremen"));
    EXPECT_EQ(report.text(QStringLiteral("Memo2")), QStringLiteral("Prüfdatum: 14.03.2026"));
    EXPECT_EQ(report.text(QStringLiteral("Memo28")),
              QStringLiteral("Prüfbericht erstellt mit PeloDP Ver. 2.0.1 - Software für Windows"));
}

TEST(LuftReportTest, FileNamesAndFolders)
{
    TempHome home;
    const QString folder = home.file(QStringLiteral("Protokolle/"));
    const QString date = QStringLiteral("14.03.2026");
    // The name is test number, date, standard and operator, joined by underscores. normText(0)
    // fits because the default standard of airWindow, NormDin1986, has index 0.
    const QString tail = QStringLiteral("DP-7_%1_%2_Stadtwerke Nord.pdf").arg(date, normText(0));
    // An empty order number gives no folder level at all, and one with path parts becomes a single
    // folder name without slashes. The prefix is the object's name from EditHaltungsbezeichnung,
    // H1, with an underscore.
    struct Case {
        const char *what;
        bool perOrder;
        bool prefix;
        const char *order;
        QString expected; // below the protocol folder
    } cases[] = {
        {"plain", false, false, "A-100", tail},
        {"order folder", true, false, "A-100", QStringLiteral("A-100/") + tail},
        {"order folder without order number", true, false, "", tail},
        {"object prefix", false, true, "A-100", QStringLiteral("H1_") + tail},
        {"both", true, true, "A-100", QStringLiteral("A-100/H1_") + tail},
        {"hostile order number", true, false, "../../etc", QStringLiteral("_-.-etc/") + tail},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MapFieldSource fields = airWindow();
        fields.setText(QStringLiteral("EditAuftragsnummer"), QString::fromUtf8(c.order));
        TSettingsOptions options;
        options.ProtocolPerOrderFolder = c.perOrder;
        options.PdfNamePrefixedWithObject = c.prefix;
        const ProtocolPdfPath path = ProtocolPdfFile(LuftReportPdfRequest(fields, options, folder));
        ASSERT_TRUE(path.ok()) << path.error.toStdString();
        EXPECT_EQ(path.filePath, folder + c.expected);
        // Asking for the path also creates its folder, the order folder included, so the PDF can
        // be written there at once.
        EXPECT_TRUE(QDir(path.folder).exists());

        // The joint protocol ignores both options.
        EXPECT_EQ(ProtocolPdfFile(MuffenReportPdfRequest(fields, folder)).filePath, folder + tail);
    }

    MapFieldSource hostile = airWindow();
    hostile.setText(QStringLiteral("EditPrüfnummer"), QStringLiteral("../../x"));
    hostile.setText(QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral("a/b\\c\n.."));
    hostile.setText(QStringLiteral("EditHaltungsbezeichnung"), QStringLiteral(".."));
    TSettingsOptions options;
    options.PdfNamePrefixedWithObject = true;
    for (const ProtocolPdfRequest &request :
         {LuftReportPdfRequest(hostile, options, folder), MuffenReportPdfRequest(hostile, folder)}) {
        const ProtocolPdfPath path = ProtocolPdfFile(request);
        ASSERT_TRUE(path.ok());
        // Whatever the fields hold, the file must lie directly in the protocol folder.
        // absolutePath gives the directory without a slash at its end, so one is added before the
        // comparison. A slash left standing in a name part would give another directory here.
        EXPECT_EQ(QFileInfo(path.filePath).absolutePath() + QLatin1Char('/'), folder) << path.filePath.toStdString();
    }
}

TEST(LuftReportTest, FlowDirectionOfAJoint)
{
    // "In" for the stored "0", "Gegen" for any other text.
    EXPECT_EQ(MuffenFlowDirection(QStringLiteral("0")), QStringLiteral("In"));
    // The match is exact: a blank before the 0 is enough to make it Gegen, and an empty text
    // counts as Gegen too.
    for (const char *other : {"1", "In", "", " 0", "2", "-1"})
        EXPECT_EQ(MuffenFlowDirection(QString::fromUtf8(other)), QStringLiteral("Gegen")) << other;
}

// The longest position the capture field takes is printed whole within its cell, in a smaller
// font; a short one keeps the design's font.
TEST(LuftReportTest, AJointsLongestPositionFitsItsCell)
{
    std::optional<ReportTemplate> design = ReportTemplates::fresh(QStringLiteral("MuffenReport"));
    ASSERT_TRUE(design);
    const double designSize = design->object(QStringLiteral("Memo58"))->fontSize;
    for (const QString &position : {QStringLiteral("12,5"), QString(JointPositionLength, QLatin1Char('9'))}) {
        SCOPED_TRACE(position.toStdString());
        MuffenJoint joint;
        joint.row = checkedRow();
        joint.row.meterzahl = position;
        std::optional<ReportTemplate> report = ReportTemplates::fresh(QStringLiteral("MuffenReport"));
        ASSERT_TRUE(report);
        FillMuffenReportCommon(*report, airWindow(TLuftPruefnorm::NormMuffeLD), Company);
        FillMuffenJointMemos(*report, joint);
        ReportObject *memo = report->object(QStringLiteral("Memo58"));
        EXPECT_EQ(memo->text, position);
        const double shown = memo->fontSize;
        EXPECT_GE(shown, 5.0);
        // 12,5 has four characters and keeps the design's size, while the row of
        // JointPositionLength nines has to shrink. The length of five only tells the two samples
        // apart, so a new sample must be clearly short or clearly too long for the cell.
        if (position.size() < 5)
            EXPECT_EQ(shown, designSize);
        else
            EXPECT_LT(shown, designSize);
        // Shrinking again from the size already reached must change nothing. If the text still ran
        // over its cell, this call would lower the size further and the next check would fail.
        ReportRenderer::shrinkToFit(*memo, shown);
        EXPECT_EQ(memo->fontSize, shown) << "it fits at that size";
    }
}

namespace {

// One stored joint with its measurement series: recording at 10:00:00, settling at 10:01:00,
// test from 10:02:00 for three minutes.
struct StoredJoint {
    int number = 1;
    QString designation;
    // With these defaults the joint loses 1 mbar and is stored as passed, since store takes a loss
    // under 15 as passed.
    double startMbar = 100.0;
    double endMbar = 99.0;
    bool aborted = false;
    QString direction = QStringLiteral("0");
    QString testStart = QStringLiteral("10:02:00");
};

class AirProtocol : public DataTest {
protected:
    RecordingShell shell;
    AirPictures pictures;
    ProtocolCompany company{Company, QImage()};
    MapFieldSource fields = airWindow();
    int seriesCount = 0;

    void SetUp() override
    {
        // The base set-up runs first and the base tear-down last, so the databases and the home
        // folder are there for as long as the parts added here use them.
        DataTest::SetUp();
        connectMainFromTemplate();
        AppSettings.ProtocolFolder = home.file(QStringLiteral("Protokolle/"));
        AppSettings.ProgramVersionText = QStringLiteral("2.0.1");
        QString error;
        ASSERT_TRUE(Databases.SQLConnectionMessungen.connect(&error)) << error.toStdString();
        // The tester's type is looked up in this table by the name chosen in the window. That is
        // why the PDF reads Max Prüfer Fachkundiger, while passedRun brings its own type,
        // Sachkundiger.
        QSqlQuery tester(Databases.SQLConnection1.database());
        ASSERT_TRUE(
            tester.exec(QStringLiteral("INSERT INTO Prufer (Name, Typ) VALUES ('Max Prüfer', 'Fachkundiger')")));
        setShellBackend(&shell);
    }
    void TearDown() override
    {
        // The backend is a pointer to a member of this fixture and must be taken back before that
        // member dies. The empty hook likewise ends the one a print test has set.
        setShellBackend(nullptr);
        setModalHook({});
        DataTest::TearDown();
    }

    // Number and date are joined without a separator, giving DP-714.03.2026, the form in which a
    // joint row names the test it belongs to.
    QString key() const { return QStringLiteral("DP-7") + TextForms::formatDate(TestDate); }

    void store(const StoredJoint &joint, const QString &seriesKey = QString())
    {
        // The counter goes into the seconds of the table's name, so each joint of a test gets a
        // table of its own. Seconds end at 59, which limits a test to 60 stored joints. The
        // ASSERTs below leave only store itself; the calling test goes on.
        const QString table = MeasurementSeries::tableName(QDateTime(TestDate, QTime(10, 0, seriesCount++)));
        const QSqlDatabase series = Databases.SQLConnectionMessungen.database();
        ASSERT_TRUE(MeasurementSeries::createTable(series, table, false));
        const OneTransaction rows(series);
        for (int s = 0; s <= 300; s += 30) {
            // The pressure stays at the start value for the first 120 seconds, while filling and
            // settling, then falls in a straight line to the end value at 300. For a joint from
            // 100 to 99, the row at 210 seconds holds 100 - 90 / 180 * 1 = 99.5.
            const double mbar =
                joint.startMbar - (s >= 120 ? (s - 120) / 180.0 * (joint.startMbar - joint.endMbar) : 0);
            ASSERT_TRUE(MeasurementSeries::appendRow(
                series, table,
                MeasurementSeries::rowAt(QDateTime(TestDate, QTime(10, 0).addSecs(s)), TextForms::formatShortest(mbar)),
                false));
        }
        QSqlQuery query(Databases.SQLConnection1.database());
        query.prepare(QStringLiteral(
            "INSERT INTO MuffenPrüfung (RohrprüfungsNummer, MuffeNr, Meterzahl, Vorbereitungszeit, MbarVorbereitung, "
            "StartBeruhigungszeit, StartMbarBeruhigung, StartPrüfzeit, StartMbar, EndPrüfzeit, EndMbar, "
            "PrüfungBestanden, PrüfungAbgebrochen, Druckverlust, Beruhigungszeit_IST, Prüfzeit_IST, Fließrichtung, "
            "MessTableName, MuffenBezeichnung) VALUES (?, ?, ?, '10:00:00', '20', '10:01:00', '101', ?, ?, "
            "'10:05:00', ?, ?, ?, ?, '01:00', '00:03:00', ?, ?, ?)"));
        // The values must follow the order of the question marks, which pass over the columns
        // given as fixed text, such as the end time 10:05:00. An empty seriesKey means this test's
        // own key. The verdict is worked out here with a limit of 15 mbar: 120 to 80 loses 40 and
        // fails, while 110 to 109.5 passes unless the joint is marked as aborted.
        for (const QVariant &value :
             {QVariant(seriesKey.isEmpty() ? key() : seriesKey), QVariant(QString::number(joint.number)),
              QVariant(QStringLiteral("%1,5").arg(joint.number * 2)), QVariant(joint.testStart),
              QVariant(TextForms::formatShortest(joint.startMbar)), QVariant(TextForms::formatShortest(joint.endMbar)),
              QVariant(TextForms::boolText(!joint.aborted && joint.startMbar - joint.endMbar < 15)),
              QVariant(TextForms::boolText(joint.aborted)),
              QVariant(TextForms::formatShortest(joint.startMbar - joint.endMbar)), QVariant(joint.direction),
              QVariant(table), QVariant(joint.designation)})
            query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }

    // Stores `joints` in one transaction of the main database (each joint's series rows take one
    // of their own).
    void storeAll(const QList<StoredJoint> &joints)
    {
        const OneTransaction rows(Databases.SQLConnection1.database());
        for (const StoredJoint &joint : joints)
            store(joint);
    }

    void jointSeries()
    {
        // The whole window is replaced, so a test must make its own changes to the fields after
        // this call. The two globals turn the protocol call to joints and make each page say that
        // the packer has a core.
        fields = airWindow(TLuftPruefnorm::NormMuffeLD);
        MuffenpruefungActive = true;
        MuffenpackerWithCore = true;
    }

    QStringList pdfs() const
    {
        return QDir(AppSettings.ProtocolFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }
};

} // namespace

// Six rows go in and three come out. Of the two rows each for numbers 1 and 2 the later one is
// returned, the order is by number although 3 was stored before 2, and the row under DP-8 is left
// out because its key differs.
TEST_F(AirProtocol, JointsComeInJointNumberOrderOfTheirOwnSeries)
{
    store({1, QStringLiteral("alt")}); // an earlier series under the same number and date
    store({2, QStringLiteral("alt 2")});
    store({1, QStringLiteral("M1")});
    store({3, QStringLiteral("M3")});
    store({2, QStringLiteral("M2")});
    store({1, QStringLiteral("fremd")}, QStringLiteral("DP-8") + TextForms::formatDate(TestDate));

    QString error;
    const auto rows = ReadMuffenRows(Databases.SQLConnection1.database(), key(), &error);
    ASSERT_TRUE(rows) << error.toStdString();
    QStringList names;
    for (const MuffenRow &row : *rows)
        names << row.muffenBezeichnung;
    EXPECT_EQ(names, QStringList({QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")}));

    // The key is a value, never statement text; and a date in another form finds nothing.
    for (const QString &other : {QStringLiteral("' OR '1'='1"), QStringLiteral("DP-714.03.26")}) {
        const auto none = ReadMuffenRows(Databases.SQLConnection1.database(), other, &error);
        // Finding no rows is a result and not an error: the optional is filled and holds an empty
        // list.
        ASSERT_TRUE(none);
        EXPECT_TRUE(none->isEmpty());
    }
}

TEST_F(AirProtocol, JointChartHasItsCurveMarksRangeAndLimit)
{
    struct Case {
        bool aborted;
        ChartMarkRole endRole;
        const char *endCaption;
    } cases[] = {{false, ChartMarkRole::TestEnd, "Ende Prüfung:"}, {true, ChartMarkRole::Abort, "Abgebrochen:"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.aborted);
        MuffenRow row = checkedRow();
        row.vorbereitungszeit = QStringLiteral("10:00:00");
        row.mbarVorbereitung = QStringLiteral("20");
        row.startBeruhigungszeit = QStringLiteral("10:01:00");
        row.startMbarBeruhigung = QStringLiteral("101");
        row.startPruefzeit = QStringLiteral("10:02:00");
        row.startMbar = QStringLiteral("100");
        row.endPruefzeit = QStringLiteral("10:05:00");
        row.endMbar = QStringLiteral("99,5");
        row.druckverlust = QStringLiteral("0,5");
        row.pruefzeitIst = QStringLiteral("00:03:00");
        row.pruefungAbgebrochen = TextForms::boolText(c.aborted);
        const auto joint = ParseMuffenRow(row);
        ASSERT_TRUE(joint);
        const QList<MeasurementSeries::Row> series = {
            MeasurementSeries::rowAt(QDateTime(TestDate, QTime(10, 0)), QStringLiteral("20")),
            MeasurementSeries::rowAt(QDateTime(TestDate, QTime(10, 3)), QStringLiteral("99,8"))};
        // The curve comes from the series, while marks, range and limit come from the joint's own
        // row. 15.0 is the allowed drop, and the axis rule asks for a fixed maximum of 150, which
        // the last two checks expect to find in the chart.
        const ChartData data = jointChartOf(*joint, series, 15.0, {true, false, 0.0, 150.0});

        auto ms = [](int h, int m, int s = 0) {
            return double(QDateTime(TestDate, QTime(h, m, s)).toMSecsSinceEpoch());
        };
        EXPECT_EQ(data.curve, QList<ChartPoint>({{ms(10, 0), 20.0}, {ms(10, 3), 99.8}}));
        ASSERT_EQ(data.marks.size(), 4);
        EXPECT_EQ(data.marks[0].label(), QStringLiteral("Befüllung:\n10:00:00"));
        EXPECT_EQ(data.marks[1].label(), QStringLiteral("Beruhigung:\n10:01:00"));
        EXPECT_EQ(data.marks[1].point, ChartPoint(ms(10, 1), 101.0));
        EXPECT_EQ(data.marks[2].label(), QStringLiteral("Start Prüfung:\n10:02:00"));
        EXPECT_EQ(data.marks[3].role, c.endRole);
        EXPECT_EQ(data.marks[3].label(), QString::fromUtf8(c.endCaption) + QStringLiteral("\n10:05:00"));
        EXPECT_EQ(data.marks[3].point, ChartPoint(ms(10, 5), 99.5));
        // 15 s (a twentieth of the five minutes) before the recording start, and 18 s before the end.
        EXPECT_EQ(data.rangePoints, QList<ChartPoint>({{ms(9, 59, 45), 110.0}, {ms(10, 4, 42), 110.0}}));
        // The limit is the start pressure less the allowed drop, 100 - 15 = 85, and spans only the
        // test phase from 10:02 to 10:05.
        EXPECT_EQ(data.limitLine, QList<ChartPoint>({{ms(10, 2), 85.0}, {ms(10, 5), 85.0}}));
        EXPECT_FALSE(data.pressureAxis.autoMaximum);
        EXPECT_EQ(data.pressureAxis.maximum, 150.0);
    }
}

TEST(LuftReportTest, AJointAcrossMidnightKeepsItsTimesInOrder)
{
    TempHome home;
    MuffenRow row = checkedRow();
    // The row's times carry no date. Those from 00:00:30 on belong to the next day although the
    // chart is told only TestDate, so they have to land a day later for the marks to stay in
    // order.
    row.vorbereitungszeit = QStringLiteral("23:58:00");
    row.startBeruhigungszeit = QStringLiteral("23:59:00");
    row.startPruefzeit = QStringLiteral("00:00:30");
    row.endPruefzeit = QStringLiteral("00:03:30");
    row.pruefzeitIst = QStringLiteral("00:03:00");
    for (QString *mbar :
         {&row.mbarVorbereitung, &row.startMbarBeruhigung, &row.startMbar, &row.endMbar, &row.druckverlust})
        *mbar = QStringLiteral("100");
    const auto joint = ParseMuffenRow(row);
    ASSERT_TRUE(joint);
    const ChartData data =
        jointChartOf(*joint,
                     {MeasurementSeries::rowAt(QDateTime(TestDate, QTime(23, 59, 30)), QStringLiteral("100")),
                      MeasurementSeries::rowAt(QDateTime(TestDate, QTime(0, 1)), QStringLiteral("99"))},
                     15.0, {});
    ASSERT_EQ(data.curve.size(), 2);
    // The second point is built with TestDate too, though its clock time is past midnight. From
    // 23:59:30 to 00:01:00 are 90 seconds; without the step to the next day the difference would
    // be -86310 seconds.
    EXPECT_EQ(data.curve[1].x() - data.curve[0].x(), 90000.0);
    EXPECT_EQ(data.limitLine[1].x() - data.limitLine[0].x(), 180000.0);
    EXPECT_LT(data.marks.first().point.x(), data.marks.last().point.x());
}

TEST_F(AirProtocol, AirProtocolPdfShowsTextsPhotosAndChart)
{
    // The pipe protocol takes the run from these globals and not from its arguments, so they must
    // be filled before the call. Probe 1 holds the values of the air test.
    TestRun.Probes[1].TestStartMbar = QStringLiteral("100,2");
    TestRun.Probes[1].TestEndMbar = QStringLiteral("98,7");
    TestRun.Probes[1].TestPassed = true;
    TestRun.SettlingTimeActual = QStringLiteral("05:00");
    TestRun.TestDurationActual = TextForms::secondsToDayFraction(180);
    AirRun.PressureLoss = 1.5;
    SettingsOptions.ProtocolPerOrderFolder = true;
    // This gives 31 points from 100 down to 97, ten seconds apart. They have to be appended before
    // pictures() is called, as it takes the chart's data at that moment.
    for (int s = 0; s <= 300; s += 10)
        pictures.chart.appendPoint(QDateTime(TestDate, QTime(10, 0).addSecs(s)), 100 - s / 100.0);
    company.logo = QImage(300, 100, QImage::Format_RGB32);
    company.logo.fill(Qt::darkBlue);

    EXPECT_EQ(ReportErstellenRohr(fields, company, pictures.pictures(), &pictures.chart),
              LuftProtocolOutcome::Exported);
    EXPECT_EQ(messages.texts(), QStringList());
    ASSERT_EQ(shell.opened.size(), 1);
    const QString pdf = shell.opened.first();
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), AppSettings.ProtocolFolder + QStringLiteral("A-100"));
    const QString text = pdfText(pdf);
    for (const char *expected :
         {"Protokoll der Dichtheitsprüfung mit Luft", "Protokollnummer: DP-7", "Prüfdatum: 14.03.2026",
          "Kanal Meier GmbH", "Stadtwerke Nord", "Baugebiet Ost", "gemessener Druckabfall (mbar):", "1,5",
          "Prüfung bestanden!", "Max Prüfer Fachkundiger", "Schacht [Page] geprüft <b>ok</b>", "Anlage zum Protokoll",
          "Foto vier", "Seite 1 von 2", "Seite 2 von 2", "PeloDP Ver. 2.0.1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The text has one form feed at the end of each page, so two of them mean two pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
    // The four photos are pictures of the PDF; the chart is drawn as vectors with its green curve.
    const QStringList images =
        runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n')).mid(2);
    // mid(2) has dropped the two heading lines of the list, after which each line begins with its
    // page number. The pattern picks the images of page 2, the photos of the annex; the next one
    // picks those of page 1.
    EXPECT_EQ(images.filter(QRegularExpression(QStringLiteral("^\\s+2\\s"))).size(), 4);
    EXPECT_EQ(images.filter(QRegularExpression(QStringLiteral("^\\s+1\\s"))).size(), 1) << "the logo";
    const QImage page = pdfPageImage(pdf, 1, 50);
    const QRect curve = colourBox(page, ChartPainter::CurveColour);
    EXPECT_GT(curve.width(), page.width() / 2);
    EXPECT_GT(curve.top(), page.height() / 2);
}

TEST_F(AirProtocol, JointProtocolHasOnePagePerJointEachWithItsOwnCurve)
{
    jointSeries();
    SettingsOptions.ProtocolPerOrderFolder = true; // never for joints
    SettingsOptions.PdfNamePrefixedWithObject = true;
    // Stored as 1, 3, 2, yet the pages are expected in number order. The losses are 1, 40 and 0.5
    // mbar, which give a passed joint, a failed one and one that would pass but for its abort.
    store({1, QStringLiteral("Muffe Nord"), 100.0, 99.0});
    store({3, QStringLiteral("Muffe Süd"), 120.0, 80.0, false, QStringLiteral("1")});
    store({2, QStringLiteral("Muffe Mitte"), 110.0, 109.5, true});
    QList<MuffenEndPage> shown;

    // The second round builds the same protocol again: it must write over the first file under the
    // same name, so that one PDF is left at the end.
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(build);
        shell.opened.clear();
        shown.clear();
        EXPECT_EQ(ReportErstellenRohr(fields, company, pictures.pictures(), &pictures.chart,
                                      [&](const MuffenEndPage &p) { shown.append(p); }),
                  LuftProtocolOutcome::Exported);
        EXPECT_EQ(messages.texts(), QStringList());
        ASSERT_EQ(shell.opened.size(), 1);
        const QString pdf = shell.opened.first();
        EXPECT_EQ(
            pdf,
            AppSettings.ProtocolFolder +
                QStringLiteral("DP-7_14.03.2026_%1_Stadtwerke Nord.pdf").arg(normText(TLuftPruefnorm::NormMuffeLD)));
        const QString text = pdfText(pdf);
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), 3);
        const char *names[] = {"Muffe Nord", "Muffe Mitte", "Muffe Süd"};
        const char *results[] = {"Prüfung bestanden!", "Prüfung durch Bediener abgebrochen!",
                                 "Prüfung nicht bestanden!"};
        const char *directions[] = {"In", "In", "Gegen"};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(pages[i].contains(QString::fromUtf8(names[i])));
            EXPECT_TRUE(pages[i].contains(QString::fromUtf8(results[i])));
            EXPECT_TRUE(pages[i].contains(
                QRegularExpression(QStringLiteral("Fließrichtung:\\s+%1\\b").arg(QString::fromUtf8(directions[i])))));
            EXPECT_TRUE(pages[i].contains(QStringLiteral("Seite 1 von 1")));
            EXPECT_TRUE(pages[i].contains(QStringLiteral("gemessener Druckverlust (mbar):")));
            EXPECT_TRUE(pages[i].contains(QStringLiteral("Objekbezeichnung:")));
            EXPECT_TRUE(pages[i].contains(QRegularExpression(QStringLiteral("Packer mit Kern:\\s+Ja"))));
        }
        EXPECT_TRUE(pages[2].contains(QStringLiteral("40"))); // the loss of joint 3
        // Two line breaks are the two heading lines alone: the joint PDF holds no image, neither
        // the four photos handed in nor a logo, as the fixture's company has none.
        EXPECT_EQ(runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).count(QLatin1Char('\n')), 2);

        // Each page's curve ends at its own joint's end pressure: the vertical extent differs.
        QList<int> heights;
        for (int p = 1; p <= 3; ++p)
            heights << colourBox(pdfPageImage(pdf, p, 40), ChartPainter::CurveColour).height();
        EXPECT_NE(heights[0], heights[2]);
        EXPECT_NE(heights[1], heights[2]);
    }
    // The window and the run values are left with the last joint.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.last().EditMuffeBezeichnung, QStringLiteral("Muffe Süd"));
    EXPECT_EQ(shown.last().EditFließrichtung, QStringLiteral("Gegen"));
    EXPECT_EQ(shown.last().PanelPrüfergebnis, QStringLiteral("nicht bestanden"));
    EXPECT_EQ(shown.last().EditPrüfzeitIST, QStringLiteral("00:03:00"));
    EXPECT_EQ(shown[1].LabelPrüfergebnis, QStringLiteral("durch Anwender abgebrochen"));
    // Each joint's values replace those of the one before, so after the call the globals hold
    // joint 3: a loss of 120 - 80 = 40, and no abort although joint 2 had one.
    EXPECT_EQ(TestRun.Probes[1].TestEndMbar, QStringLiteral("80"));
    EXPECT_EQ(AirRun.PressureLoss, 40.0);
    EXPECT_FALSE(TestRun.Steps.TestAborted);
    EXPECT_EQ(pictures.chart.data().marks.last().label(), QStringLiteral("Ende Prüfung:\n10:05:00"));
    EXPECT_EQ(pdfs().size(), 1);
}

TEST_F(AirProtocol, JointSeriesWithoutAStoredJointOrWithABrokenJointWritesNothing)
{
    jointSeries();
    EXPECT_EQ(ReportErstellenRohr(fields, company, pictures.pictures(), &pictures.chart),
              LuftProtocolOutcome::NoJoints);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("keine Muffe gespeichert")));

    // A joint ended before its test phase began has no test start.
    messages.clear();
    store({1, QStringLiteral("M1")});
    store({2, QStringLiteral("M2"), 100, 99, true, QStringLiteral("0"), QString()});
    // A failed protocol must leave the print request standing, whereas a successful print clears
    // it. Joint 1 is complete, yet one joint that can't be read stops the whole series, and no
    // file with only the good pages is left behind.
    ReportState.PrintRequested = true;
    EXPECT_EQ(ReportErstellenRohr(fields, company, pictures.pictures(), &pictures.chart), LuftProtocolOutcome::Failed);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().type, MsgDlgType::Error);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("Fehler beim Erstellen des Protokolls")));
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("Muffe 2")));
    EXPECT_TRUE(ReportState.PrintRequested);
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(pdfs().isEmpty());
}

TEST_F(AirProtocol, APrintRequestPrintsOnceThenTheNextProtocolIsExported)
{
    ReportState.PrintRequested = true;
    const QString printed = home.file(QStringLiteral("printer.pdf"));
    // The hook answers dialogs in place of a user. Setting an output file name makes QPrinter
    // write a PDF there, so no printer is needed; a dialog of another kind is rejected.
    setModalHook([&](QDialog *dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(dialog);
        if (!printDialog)
            return int(QDialog::Rejected);
        printDialog->printer()->setOutputFileName(printed);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ReportErstellenRohr(fields, company, pictures.pictures(), &pictures.chart), LuftProtocolOutcome::Printed);
    // One print uses up the request: the flag is down and nothing was written to the protocol
    // folder. The same call then exports.
    EXPECT_FALSE(ReportState.PrintRequested);
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Seite 2 von 2")));
    EXPECT_TRUE(pdfs().isEmpty());

    EXPECT_EQ(ReportErstellenRohr(fields, company, pictures.pictures(), &pictures.chart),
              LuftProtocolOutcome::Exported);
    EXPECT_EQ(pdfs().size(), 1);
}

// A record stored with a binary remainder in its loss, as the run once wrote 221,12 − 219,95,
// is re-issued with the stored value as it reads, whole on its line: a pipe test from the value
// read back, a joint series from its stored rows.
TEST_F(AirProtocol, AStoredLossWithABinaryRemainderPrintsWholeOnItsLine)
{
    const struct {
        double start, end;
        const char *stored;
    } cases[] = {{221.12, 219.95, "1,17000000000002"},
                 {221.1, 221.3, "-0,200000000000017"},
                 {221.12, 221.11, "0,00999999999999091"}};
    // Matches both labels, Druckabfall of the pipe protocol and Druckverlust of the joint page.
    // The capture ends at the first white space, so a number broken over two lines comes out short
    // and fails the comparison. Without a match the captured text is empty, which fails too.
    const QRegularExpression printedLoss(QStringLiteral("gemessener Druck(?:abfall|verlust) \\(mbar\\):\\s+(\\S+)\\s"));
    QStringList stored, printed;
    for (const auto &c : cases) {
        stored << QString::fromUtf8(c.stored);
        TestRun.Probes[1].TestStartMbar = TextForms::formatShortest(c.start);
        TestRun.Probes[1].TestEndMbar = TextForms::formatShortest(c.end);
        // The text is read into a double and printed again. Its digits have to survive both ways
        // and not be rounded to 1,17.
        AirRun.PressureLoss = *TextForms::parseNumber(stored.last());
        shell.opened.clear();
        ASSERT_EQ(ReportErstellenRohr(fields, company, pictures.pictures(), &pictures.chart),
                  LuftProtocolOutcome::Exported);
        ASSERT_EQ(shell.opened.size(), 1);
        printed << printedLoss.match(pdfText(shell.opened.first())).captured(1);
    }
    EXPECT_EQ(printed, stored) << "pipe tests";

    jointSeries();
    int number = 0;
    // Here the loss isn't handed over: store subtracts end from start and writes the shortest
    // text. That must give the digits listed above, such as 1,17000000000002 for 221.12 - 219.95,
    // or the joints would print something else.
    for (const auto &c : cases)
        store({++number, QStringLiteral("M%1").arg(number), c.start, c.end});
    shell.opened.clear();
    ASSERT_EQ(ReportErstellenRohr(fields, company, pictures.pictures(), &pictures.chart),
              LuftProtocolOutcome::Exported);
    ASSERT_EQ(shell.opened.size(), 1);
    printed.clear();
    for (const QString &page : pdfText(shell.opened.first()).split(QLatin1Char('\f'), Qt::SkipEmptyParts))
        printed << printedLoss.match(page).captured(1);
    EXPECT_EQ(printed, stored) << "joints";
}

namespace {

// The fields of a window, counting how often one of them is read.
class CountingFields final : public RecordFieldSource {
public:
    CountingFields(const RecordFieldSource &fields, const QString &counted)
        : m_fields(fields)
        , m_counted(counted)
    {
    }
    bool has(const QString &name) const override { return m_fields.has(name); }
    // Counts the reads of one name only and passes each call on, so the protocol gets the same
    // text as without the counter. The method is const, which is why reads is mutable.
    QString text(const QString &name) const override
    {
        if (name == m_counted)
            ++reads;
        return m_fields.text(name);
    }
    int itemIndex(const QString &name) const override { return m_fields.itemIndex(name); }
    QDate date(const QString &name) const override { return m_fields.date(name); }

    mutable int reads = 0;

private:
    // A reference and not a copy: texts set in the wrapped source later are seen here, which the
    // length test relies on. The source must outlive this object.
    const RecordFieldSource &m_fields;
    QString m_counted;
};

// The most characters `c` a text has in a row.
qsizetype longestRun(const QString &text, QChar c)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar ch : text) {
        run = ch == c ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

// A series of short joints lets the window draw itself after each joint, however few rows each
// joint's series has.
TEST_F(AirProtocol, TheEventLoopRunsBetweenTheJointsOfASeries)
{
    jointSeries();
    constexpr int Joints = 4;
    QList<StoredJoint> joints;
    for (int n = 1; n <= Joints; ++n)
        joints.append({n, QStringLiteral("M%1").arg(n)});
    storeAll(joints);
    int turns = 0;
    QTimer turn;
    // A timer with interval 0 fires whenever the event loop gets to run, so the count stands still
    // for as long as the report call handles no events.
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&turns] { ++turns; });
    turn.start();
    QList<int> turnsAtJoint;
    EXPECT_EQ(ReportErstellenRohr(fields, company, pictures.pictures(), &pictures.chart,
                                  [&](const MuffenEndPage &) { turnsAtJoint << turns; }),
              LuftProtocolOutcome::Exported);
    ASSERT_EQ(turnsAtJoint.size(), Joints);
    for (int i = 1; i < Joints; ++i)
        EXPECT_GT(turnsAtJoint[i], turnsAtJoint[i - 1]) << "between joints " << i << " and " << i + 1;
}

// However long the stored text, a joint keeps only the word its page prints for its flow
// direction: a long series holds no more than its pages show.
TEST_F(AirProtocol, AJointKeepsItsFlowDirectionAsThePrintedWord)
{
    jointSeries();
    const struct {
        QString stored;
        const char *printed;
    } cases[] = {{QStringLiteral("0"), "In"},
                 {QStringLiteral("1"), "Gegen"},
                 {QStringLiteral(""), "Gegen"},
                 {QString(100000, QLatin1Char('x')), "Gegen"},
                 {QStringLiteral("0") + QString(99999, QLatin1Char(' ')), "Gegen"}};
    QList<StoredJoint> joints;
    // Numbers run from 1 in the order of the cases and the rows come back by number, so row i
    // belongs to case i.
    for (const auto &c : cases)
        joints.append({int(joints.size()) + 1, QStringLiteral("M"), 100.0, 99.0, false, c.stored});
    storeAll(joints);
    QString error;
    const auto rows = ReadMuffenRows(Databases.SQLConnection1.database(), key(), &error);
    ASSERT_TRUE(rows) << error.toStdString();
    ASSERT_EQ(rows->size(), std::size(cases));
    // A long text kept is named by its length, not printed whole.
    auto kept = [](const QString &text) {
        return (text.size() > 10 ? QStringLiteral("%1 characters").arg(text.size()) : text).toStdString();
    };
    for (qsizetype i = 0; i < rows->size(); ++i)
        EXPECT_EQ(kept(rows->at(i).flowDirection), cases[i].printed) << "joint " << i + 1;
}

// A length as long as its field takes is fitted to its cell once per protocol, not again on every
// joint page: each page prints what the cell shows, and the PDF is hardly larger than with a usual
// length. The air protocol prints it so too.
TEST_F(AirProtocol, ALengthAsLongAsItsFieldTakesIsFittedOncePerProtocol)
{
    const QString longLength(32767, QLatin1Char('9'));
    CountingFields counted(fields, QStringLiteral("EditLänge"));
    // Builds one protocol with the given length and returns its path. The text is set in fields
    // and reaches the report through counted. If nothing was opened, value(0) gives an empty path,
    // as the EXPECTs before it don't stop the lambda.
    auto protocol = [&](const QString &length) {
        fields.setText(QStringLiteral("EditLänge"), length);
        shell.opened.clear();
        EXPECT_EQ(ReportErstellenRohr(counted, company, pictures.pictures(), &pictures.chart),
                  LuftProtocolOutcome::Exported);
        EXPECT_EQ(shell.opened.size(), 1);
        return shell.opened.value(0);
    };
    const QString pipe = protocol(longLength);
    const qsizetype pipeRun = longestRun(pdfText(pipe).split(QLatin1Char('\f')).value(0), QLatin1Char('9'));
    // The cell is 29 mm wide: no more than 30 digits fit even at 5 pt.
    EXPECT_GE(pipeRun, 10) << "the length's start is printed";
    EXPECT_LE(pipeRun, 30) << "and no more than its cell shows";

    jointSeries();
    storeAll({{1, QStringLiteral("M1")}, {2, QStringLiteral("M2")}, {3, QStringLiteral("M3")}});
    // The size is taken at once, because the next protocol has the same name and writes over this
    // file.
    const qint64 usualSize = QFileInfo(protocol(QStringLiteral("42,5"))).size();
    // The protocol with the usual length has read the field as well, so the count starts again
    // here.
    counted.reads = 0;
    const QString joints = protocol(longLength);
    EXPECT_EQ(counted.reads, 1) << "read and fitted once for all joint pages";
    // The limit is 5 percent above the usual size. Multiplying by 21 before dividing by 20
    // matters, since 21 / 20 alone would be 1 in integers.
    EXPECT_LT(QFileInfo(joints).size(), usualSize * 21 / 20);
    const QStringList pages = pdfText(joints).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    for (const QString &page : pages)
        EXPECT_EQ(longestRun(page, QLatin1Char('9')), pipeRun) << "each page prints what the cell shows";
}
