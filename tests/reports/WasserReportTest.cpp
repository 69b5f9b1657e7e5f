/*
 * Checks the water test protocols from the form's fields to the finished PDF. A scripted field
 * source and a context go into the report code, and the result is read back as memo texts of the
 * filled template or, through the PDF tools, as text, page count and image count. Most sample
 * values carry the number of their object or probe, so a mixed-up object shows in the output. The
 * fixture holds fields, context, pictures and recorders, and a test changes the part it is about
 * before it fills or writes. Some tests also set global state such as ReportState, DeviceLink and
 * TestRun.
 */
#include "PdfTools.h"
#include "RecordingShell.h"
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/CompanyAndTesters.h"
#include "data/DatabaseSchema.h"
#include "data/Databases.h"
#include "platform/Shell.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplate.h"
#include "reports/WasserReport.h"
#include "reports/WasserReportOutput.h"
#include "testrun/ChartModel.h"
#include "testrun/RecordFieldSource.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// The water window after a test of DP-17 on 14 March 2021: object 1 a rectangular shaft with
// cone, objects 2 to 4 named after their number.
MapFieldSource waterWindow()
{
    MapFieldSource f;
    // Field names contain umlauts, so the name literals are decoded as UTF-8; a Latin-1 conversion
    // would produce keys that no lookup by the proper name finds.
    const auto set = [&f](const char *name, const QString &text) { f.setText(QString::fromUtf8(name), text); };
    set("EditPrüfnummer", QStringLiteral("DP-17"));
    // Dates are stored as dates, not as text; the tests expect them back in the form 14.03.2021,
    // both on the page and in the file name.
    f.setDate(QStringLiteral("EditPrüfdatum"), QDate(2021, 3, 14));
    f.setDate(QStringLiteral("EditAuftragsDatum"), QDate(2021, 3, 1));
    set("EditAuftragsnummer", QStringLiteral("A-4711"));
    set("EditAuftragsArt", QStringLiteral("Abnahme"));
    set("ComboPrüfer", QStringLiteral("Erika Muster"));
    set("ComboPrüfnorm", QStringLiteral("DWA-A 139 Schacht"));
    set("EditBetreiberBezeichnung", QStringLiteral("Zavuzozira"));
    set("EditBetreiberStrasse", QStringLiteral("Hafenweg 2"));
    set("EditBetreiberPLZ", QStringLiteral("20457"));
    set("EditBetreiberOrt", QStringLiteral("Hamburg"));
    set("EditBetreiberAnsprechpartner", QStringLiteral("Frau Kunde"));
    set("EditStandortBezeichnung", QStringLiteral("Baustelle Nord"));
    set("EditStandortAnsprechpartner", QStringLiteral("Herr Polier"));
    set("EditAnfangsbezeichnung", QStringLiteral("S1"));
    set("EditEndbezeichnung", QStringLiteral("S2"));
    set("ComboMaterialRohre", QStringLiteral("PVC"));
    set("EditNennweiteTyp1", QStringLiteral("150"));
    set("EditLängeTyp1", QStringLiteral("12,5"));
    set("EditFallsträngeTyp1", QStringLiteral("0"));
    set("EditNennweiteTyp2", QString()); // an incomplete row
    set("EditLängeTyp2", QStringLiteral("3"));
    set("EditFallsträngeTyp2", QStringLiteral("1"));
    set("ComboMessungFreispiegelbehälter", QStringLiteral("Ja"));
    set("EditDurchmesserFreispiegelBehälter", QStringLiteral("400"));
    set("EditBeruhigungszeitIST", QStringLiteral("05:00"));
    set("EditPrüfzeitIST", QStringLiteral("30:00"));
    set("EditWasserverlustIST", QStringLiteral("0,120"));
    set("EditBemerkung", QStringLiteral("ohne Befund"));
    set("EditAnwesendePersonen", QStringLiteral("Bauleitung"));
    set("WasserzugabeFORM.EditWasserzugabe", QStringLiteral("1,5"));
    // These are the photo remarks of the single protocol; the per-probe ones are set further down
    // under names that hold both the probe and the photo number.
    for (int photo = 1; photo <= 4; ++photo)
        f.setText(QStringLiteral("EditBemerkungFoto%1").arg(photo), QStringLiteral("Foto %1").arg(photo));
    for (int n = 1; n <= 4; ++n) {
        // Object 1 uses the bare field name and the others append their number, so n = 1 gives
        // EditObjektart and n = 3 gives EditObjektart3.
        const QString s = n == 1 ? QString() : QString::number(n);
        const QString object = QStringLiteral("Objekt %1").arg(n);
        f.setText(QStringLiteral("EditObjektart") + s, QStringLiteral("Schacht"));
        f.setText(QStringLiteral("EditHaltungsbezeichnung") + s, QStringLiteral("H%1").arg(n));
        f.setText(QStringLiteral("EditGesamtfläche") + s, QStringLiteral("%1,250").arg(n));
        // The factor 11 gives each object two equal digits: 0,11, 0,22, 0,33 and 0,44.
        f.setText(QStringLiteral("EditZulässigerWasserVerlust") + s, QStringLiteral("0,%1").arg(n * 11));
        f.setText(QStringLiteral("EditPrüfoberfläche") + s, QStringLiteral("%1,750").arg(n));
        f.setText(QStringLiteral("EditSonstiges") + s, object);
        // The fraction is there on purpose: the protocol is expected to print whole millimetres,
        // so 1200,4 and 800 come out as "1200 X 800".
        f.setText(QStringLiteral("EditSchachtDurchmesser") + s, QStringLiteral("1200,4"));
        f.setText(QStringLiteral("EditSchachtBreite") + s, QStringLiteral("800"));
        // Heights run from 2001 to 2004, so the number printed tells which object it was read
        // from.
        f.setText(QStringLiteral("EditSchachthöhe") + s, QStringLiteral("%1").arg(2000 + n));
        f.setText(QStringLiteral("EditSchachtEinstauhöhe") + s, QStringLiteral("1500"));
        // Index 1 is the shape measured by length and breadth; index 0 is the cylinder, for which
        // a diameter alone is printed.
        f.setItemIndex(QStringLiteral("ComboForm") + s, 1);
        // Index 0 means there is a cone, so the three cone sizes below are read and must be
        // numbers.
        f.setItemIndex(QStringLiteral("ComboKonus") + s, 0);
        f.setText(QStringLiteral("EditKonusOben") + s, QStringLiteral("625"));
        f.setText(QStringLiteral("EditKonusUnten") + s, QStringLiteral("1000"));
        f.setText(QStringLiteral("EditKonusHöhe") + s, QStringLiteral("600"));
        // Index 1 means no adjusting rings. The diameter that follows is deliberately not a
        // number: filling would fail if it were read in spite of that choice.
        f.setItemIndex(QStringLiteral("ComboAusgleichringe") + s, 1);
        f.setText(QStringLiteral("EditAusgleichringeDurchmesser") + s, QStringLiteral("kein Wert"));
        // From here on the names of most fields carry the number for object 1 too, so they are
        // built with n instead of the suffix s.
        f.setText(QStringLiteral("EditBeruhigungszeit%1").arg(n), QStringLiteral("0%1:00").arg(n));
        f.setText(QStringLiteral("EditPrüfzeit%1").arg(n), QStringLiteral("3%1:00").arg(n));
        f.setText(QStringLiteral("EditWasserverlustIST%1").arg(n), QStringLiteral("0,0%1").arg(n));
        f.setText(QStringLiteral("EditAbschließendeBemerkung%1").arg(n), QStringLiteral("Bemerkung %1").arg(n));
        f.setText(QStringLiteral("EditAnwesendePersonen%1").arg(n), QStringLiteral("Personen %1").arg(n));
        // The water added goes back to the suffix rule: the bare name belongs to object 1.
        f.setText(QStringLiteral("WasserzugabeMehrSondenFORM.EditWasserzugabe") + s, QStringLiteral("%1,0").arg(n));
        for (int photo = 1; photo <= 4; ++photo)
            f.setText(QStringLiteral("EditBildBemerkungSonde%1_%2").arg(n).arg(photo),
                      QStringLiteral("Sonde %1 Bild %2").arg(n).arg(photo));
    }
    set("Sonden_Form.EditHesrteller1", QStringLiteral("Marke1"));
    set("Sonden_Form.EditHersteller3", QStringLiteral("Marke3"));
    set("Sonden_Form.EditTYp3", QStringLiteral("Typ3"));
    set("Sonden_Form.EditGueltig3", QStringLiteral("01.01.2022"));
    return f;
}

// Builds what the report needs besides the window's fields. Tests take this as the passing base
// case and change single members; the folder must end in a slash, because file names are appended
// to it directly.
WasserReportContext testContext(const QString &protocolFolder)
{
    WasserReportContext c;
    // The empty image means no logo, and the image counts of the PDF tests rest on that: four
    // photos and nothing else.
    c.company = {{QStringLiteral("Dicht GmbH"), QStringLiteral("Werkstr. 1"), QStringLiteral("12345"),
                  QStringLiteral("Musterstadt"), QStringLiteral("0123 456")},
                 QImage()};
    c.gpsChosen = true;
    c.gpsHorizontal = QStringLiteral("53,55");
    c.gpsVertical = QStringLiteral("9,99");
    c.programVersion = QStringLiteral("2.3.221");
    c.protocolFolder = protocolFolder;
    c.testerType = QStringLiteral("Sachkundiger");
    // Index 0 is left at its defaults, as probes and shafts are counted from 1. Probe 3 gets a
    // start of 300,00 and an end of 100 * 3 - 1 = 299,50.
    for (int n = 1; n <= 4; ++n) {
        c.probes[n].TestStartMbar = QStringLiteral("%1,00").arg(100 * n);
        c.probes[n].TestEndMbar = QStringLiteral("%1,50").arg(100 * n - 1);
        c.probes[n].TestStartTemperature = QStringLiteral("12,%1").arg(n);
        // Probe 2 is the only one that fails; the single protocol prints the result of probe 1 and
        // so reads as passed.
        c.probes[n].TestPassed = n != 2;
        // Floor, cone and ring areas are the same for all shafts; only the wall area differs, so
        // it is the one that shows which shaft was used.
        c.shafts[n].FloorArea = 1.5;
        c.shafts[n].WallArea = n;
        c.shafts[n].ConeWallArea = 0.25;
        c.shafts[n].RingWallArea = 0.125;
        c.shaftFormEnabled[n] = true;
    }
    // 3600 + 1800 + 5 = 5405 seconds, which must print as 90:05 and not as 1:30:05 or 30:05.
    c.plannedTestTime = TextForms::secondsToDayFraction(3600 + 30 * 60 + 5); // the hour in the minutes
    c.totalPipeLength = 12.5;
    // Four decimals go in and three are printed: the protocol shows 5,891.
    c.pipes[1].WettedArea = 5.8905;
    c.probeMaker = QStringLiteral("Hersteller A");
    c.probeType = QStringLiteral("WD-10");
    c.probeCalibratedUntil = QStringLiteral("31.12.2021");
    c.freeLevelEnabled = true;
    return c;
}

// Loads an unfilled template for each call, so a change to one report never reaches the next. A
// load error is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value, and the caller then goes on with an empty template.
ReportTemplate freshWater()
{
    QString error;
    std::optional<ReportTemplate> report = ReportTemplates::fresh(WasserReport::TemplateName, &error);
    EXPECT_TRUE(report) << error.toStdString();
    return report.value_or(ReportTemplate());
}

// The pictures a window hands over, each telling whose it is: the chart by its first pressure,
// the photo by its width; the probes asked for are noted.
struct WindowPictures {
    ProtocolPictures operator()(int probe)
    {
        // The request is noted on each call, so the list shows the order of the requests as well
        // as any repeated one.
        asked.append(probe);
        ChartModel chart;
        chart.appendPoint(QDateTime(QDate(2021, 3, 14), QTime(10, 0)), 100.0 + probe);
        chart.appendPoint(QDateTime(QDate(2021, 3, 14), QTime(10, 30)), 90.0 + probe);
        ProtocolPictures pictures;
        pictures.chart = chart.data();
        // Probe 0 stands for the single protocol; numbers from 1 up ask for the pictures of that
        // one probe.
        pictures.probeChart = probe > 0;
        for (int photo = 1; photo <= 4; ++photo) {
            // Photo 2 of probe 3 is 40 + 30 + 2 = 72 pixels wide. The steps of ten keep the widths
            // of different probes apart, since the photo number adds at most 4.
            pictures.photos[photo].image = QImage(40 + 10 * probe + photo, 30, QImage::Format_RGB32);
            // A QImage created from a size has undefined pixels until it is filled. The red part,
            // 40 to 160, makes the four photos differ in colour too.
            pictures.photos[photo].image.fill(QColor(40 * photo, 120, 200));
        }
        return pictures;
    }
    QList<int> asked;
};

// Takes the number from the "Pages:" line of pdfinfo. Without such a line the captured text is
// empty and the result is 0, which fails any comparison with a real page count.
int pdfPages(const QString &pdf)
{
    const QString info = runPdfTool(QStringLiteral("pdfinfo"), {pdf});
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
}

// Counts the rows pdfimages lists, one for each raster image; vector drawings are not listed, so
// the chart adds nothing. Six lines of output mean four images, and empty output gives -2, which
// matches no expected count.
int pdfImageCount(const QString &pdf)
{
    const QStringList lines = runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return int(lines.size()) - 2; // two header lines
}

// Gives each test its own fields, context, recorders and protocol folder below the temporary home.
// GoogleTest builds a new fixture object for every test, so changes to these members do not carry
// over; global state is not covered by that.
class WasserReportTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // The trailing slash is needed: expected paths are made by joining this folder and a file
        // name without a separator.
        folder = home.file(QStringLiteral("Protokolle/"));
        QDir().mkpath(folder);
        context = testContext(folder);
        // From here on opened files are recorded instead of being shown on the desktop. The
        // backend is a pointer to a member of the fixture, so it must be unset before the fixture
        // goes away.
        setShellBackend(&shell);
    }
    void TearDown() override { setShellBackend(nullptr); }
    // The pictures are built before the report code runs, so probe 0 is noted as asked for even
    // when the output fails.
    bool output() { return OutputWasserReport(fields, context, pictures(0)); }
    // Unlike the single protocol, this hands over a callback, and the report code asks for the
    // pictures of a probe itself. The callback uses the fixture's own object, so the requests end
    // up in its list.
    bool outputProbes(const QList<int> &probes)
    {
        return OutputWasserProbeReports(fields, context, probes, [this](int probe) { return pictures(probe); });
    }

    // Fills a fresh template without writing a PDF: probe 0 takes the single protocol, any other
    // number the protocol of that probe. The parameter hides the member of the same name, while
    // the context is always the fixture's, so it has to be set before the call.
    ReportTemplate filled(const MapFieldSource &fields, int probe = 0)
    {
        ReportTemplate report = freshWater();
        QString error;
        const bool ok = probe == 0 ? WasserReport::fill(report, fields, context, &error)
                                   : WasserReport::fillProbe(report, fields, context, probe, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        // Catches a name that the report code uses but the template does not have, which a
        // comparison of single memos could overlook.
        EXPECT_EQ(report.missingNames(), QStringList());
        return report;
    }

    // Sorting by name makes the list comparable as a whole. Subfolders are not searched, so files
    // in an order folder do not appear here.
    QStringList pdfsIn(const QString &dir) const
    {
        return QDir(dir).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    QString folder;
    WasserReportContext context;
    MapFieldSource fields = waterWindow();
    ScriptedMessages messages;
    RecordingShell shell;
    WindowPictures pictures;
};

TEST_F(WasserReportTest, TheSingleProtocolCarriesItsTextsChartAndPhotosOnThreePages)
{
    // A wetted area other than zero is what brings in the third page; without it the protocol has
    // two pages.
    context.wettedAreaExtra = 3.5;
    context.testSurfaceExtra = 1.25;
    // The keys are column names of the Schaechte table, in the shape in which rows read from the
    // database arrive.
    context.extraRows = {{{QStringLiteral("Bezeichnung"), QStringLiteral("Zusatzschacht Z7")},
                          {QStringLiteral("messflaeche"), QStringLiteral("1,25")},
                          {QStringLiteral("benetzteflaeche"), QStringLiteral("3,5")}}};
    ASSERT_TRUE(output());
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();

    // Test number, date, standard and operator make up the name, joined by underscores.
    const QString pdf = folder + QStringLiteral("DP-17_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf");
    EXPECT_EQ(shell.opened, QStringList{pdf});
    EXPECT_EQ(pdfPages(pdf), 3);
    const QString text = pdfText(pdf);
    // The list mixes plain fields, derived values and page footers. 90:05 comes from the planned
    // time, 100,00 and 99,50 from probe 1, and "Seite 1 von 3" shows that the total was known when
    // page 1 was printed.
    for (const char *expected : {"Protokoll der Dichtheitsprüfung mit Wasser",
                                 "Protokollnummer: DP-17",
                                 "Prüfdatum: 14.03.2021",
                                 "Dicht GmbH",
                                 "12345 Musterstadt",
                                 "Zavuzozira",
                                 "20457 Hamburg",
                                 "Frau Kunde",
                                 "Herr Polier",
                                 "A-4711",
                                 "01.03.2021",
                                 "DWA-A 139 Schacht",
                                 "90:05",
                                 "100,00",
                                 "99,50",
                                 "12,5",
                                 "1,5",
                                 "GPS Koordinaten",
                                 "53,55 / 9,99",
                                 "Prüfung bestanden!",
                                 "Erika Muster / Sachkundiger",
                                 "Hersteller A / WD-10 / Kalibriert bis: 31.12.2021",
                                 "Bauleitung",
                                 "Ort, Datum, Unterschrift Prüfer",
                                 "Prüfbericht erstellt mit PeloDP Ver. 2.3.221 - Software für Windows",
                                 "Seite 1 von 3",
                                 "Anlage zum Protokoll",
                                 "Messung mit Freispiegelbehälter:",
                                 "5,891",
                                 "1200 X 800",
                                 "Länge x Breite (mm)",
                                 "Foto 4",
                                 "Seite 2 von 3",
                                 "Weitere Bauwerksdaten",
                                 "Zusatzschacht Z7",
                                 "Zusätzlich zur Seite 2 benetzte Fläche (m²):",
                                 "Seite 3 von 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The four photos are raster images; the chart is drawn as vectors, the logo is off.
    EXPECT_EQ(pdfImageCount(pdf), 4);
    // One request for probe 0 and no more: the single protocol needs no pictures of the individual
    // probes.
    EXPECT_EQ(pictures.asked, QList<int>{0});
}

TEST_F(WasserReportTest, TypedTextsPrintAsTypedEvenWithPlaceholdersInThem)
{
    // [Page] and [TotalPages#] have a meaning in the template. Typed by a user they must stay as
    // they are, while the template's own footer is still replaced, which "Seite 1 von" proves.
    fields.setText(QStringLiteral("EditBemerkung"), QStringLiteral("Schacht [Page] geprüft"));
    fields.setText(QStringLiteral("EditStandortBezeichnung"), QStringLiteral("Baustelle [TotalPages#]"));
    fields.setText(QStringLiteral("EditBemerkungFoto2"), QStringLiteral("Foto [Page]"));
    ASSERT_TRUE(output());
    // Must be an ASSERT, because the next line reads the first entry.
    ASSERT_EQ(shell.opened.size(), 1);
    const QString text = pdfText(shell.opened[0]);
    for (const char *typed : {"Schacht [Page] geprüft", "Baustelle [TotalPages#]", "Foto [Page]", "Seite 1 von"}) {
        SCOPED_TRACE(typed);
        EXPECT_TRUE(text.contains(QString::fromUtf8(typed)));
    }
}

TEST_F(WasserReportTest, TheLogoPrintsOnlyWhenTheCallerHandsOneOver)
{
    const QString pdf = folder + QStringLiteral("DP-17_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf");
    context.company.logo = QImage(300, 100, QImage::Format_RGB32);
    context.company.logo.fill(Qt::darkBlue);
    ASSERT_TRUE(output());
    // Four photos and the logo make five images.
    EXPECT_EQ(pdfImageCount(pdf), 5);
    context.company.logo = QImage(); // the logo of the last protocol must not stay
    // Fields and context names are unchanged, so the second run writes to the same path and the
    // count below reads the new file.
    ASSERT_TRUE(output());
    EXPECT_EQ(pdfImageCount(pdf), 4);
}

TEST_F(WasserReportTest, AnExportThatFailsIsShown)
{
    // The protocol folder's name is taken by a file.
    QFile blocker(home.file(QStringLiteral("belegt")));
    // Opening for writing creates the file; from then on no folder of that name can be made and
    // the export has nowhere to write.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    context.protocolFolder = blocker.fileName() + QLatin1Char('/');
    EXPECT_FALSE(output());
    ASSERT_EQ(messages.shown().size(), 1);
    // Only the start of the message is fixed; the rest may depend on the cause.
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("Fehler beim Erstellen des Protokolls")))
        << messages.texts().first().toStdString();
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(WasserReportTest, MemoRulesOfTheSingleProtocol)
{
    // Each case changes the base case and lists only the memos it is about. In the unchanged case
    // the second pipe row has no nominal width, so its memos show dashes although length and
    // downpipes are set, and the ring area stays a dash although the context holds 0.125.
    struct Case {
        const char *what;
        std::function<void(MapFieldSource &, WasserReportContext &)> change;
        QMap<QString, QString> memos;
    } cases[] = {
        {"filled test",
         [](MapFieldSource &, WasserReportContext &) {},
         {{"Memo97", "12,5"},        {"Memo93", "150"},
          {"Memo114", "12,5"},       {"Memo117", "0"},
          {"Memo133", "5,891"},      {"Memo109", "-"},
          {"Memo115", "-"},          {"Memo118", "-"},
          {"Memo134", "-"},          {"Memo123", "Ja"},
          {"Memo125", "400"},        {"Memo137", "Länge x Breite (mm)"},
          {"Memo138", "1200 X 800"}, {"Memo140", "2001"},
          {"Memo154", "1,500"},      {"Memo158", "1,000"},
          {"Memo148", "625"},        {"Memo160", "0,250"},
          {"Memo144", "-"},          {"Memo150", "-"},
          {"Memo127", "-"},          {"Memo99", "GPS Koordinaten"},
          {"Memo52", "90:05"},       {"Memo80", "Erika Muster / Sachkundiger"},
          {"Memo91", "1,5"},         {"Memo26", "Schacht"},
          {"Memo30", "H1"}}},
        {"no pipe length, GPS off",
         [](MapFieldSource &, WasserReportContext &c) {
             c.totalPipeLength = 0;
             // With GPS off, label and value are both empty, not dashes, so nothing of the line is
             // left on the page.
             c.gpsChosen = false;
         },
         {{"Memo97", "-"}, {"Memo99", ""}, {"Memo100", ""}}},
        {"free-level container disabled, whatever it shows",
         [](MapFieldSource &, WasserReportContext &c) { c.freeLevelEnabled = false; },
         {{"Memo123", "-"}, {"Memo125", "-"}}},
        {"shaft form disabled: dashes, diameter label, its sizes never read",
         [](MapFieldSource &f, WasserReportContext &c) {
             c.shaftFormEnabled[1] = false;
             // "x" is not a number, so filling would fail if the height were still read from the
             // disabled form.
             f.setText(QStringLiteral("EditSchachthöhe"), QStringLiteral("x"));
         },
         {{"Memo137", "Durchmesser (mm):"},
          {"Memo138", "-"},
          {"Memo140", "-"},
          {"Memo142", "-"},
          {"Memo154", "-"},
          {"Memo158", "-"}}},
        {"cylinder",
         [](MapFieldSource &f, WasserReportContext &) { f.setItemIndex(QStringLiteral("ComboForm"), 0); },
         {{"Memo137", "Durchmesser (mm):"}, {"Memo138", "1200"}}},
        {"cone without a choice, rings at Ja",
         [](MapFieldSource &f, WasserReportContext &) {
             // -1 is a combo box without a selection. It counts as no cone: the sizes still in the
             // fields and the cone area of 0.25 print as dashes.
             f.setItemIndex(QStringLiteral("ComboKonus"), -1);
             f.setItemIndex(QStringLiteral("ComboAusgleichringe"), 0);
             // Replaces the text that is not a number, because the diameter is read now; 624,5
             // prints as 625, the half rounded up.
             f.setText(QStringLiteral("EditAusgleichringeDurchmesser"), QStringLiteral("624,5"));
             f.setText(QStringLiteral("EditAusgleichringeHöhe"), QStringLiteral("100"));
         },
         {{"Memo148", "-"}, {"Memo160", "-"}, {"Memo144", "625"}, {"Memo150", "100"}, {"Memo127", "0,125"}}},
        {"aborted beats passed",
         [](MapFieldSource &, WasserReportContext &c) { c.testAborted = true; },
         {{"Memo76", "Prüfung durch Anwender abgebrochen!"}}},
        {"failed",
         [](MapFieldSource &, WasserReportContext &c) { c.probes[1].TestPassed = false; },
         {{"Memo76", "Prüfung nicht bestanden!"}}},
        {"tester without a stored qualification",
         [](MapFieldSource &, WasserReportContext &c) { c.testerType.clear(); },
         {{"Memo80", "Erika Muster / "}}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        MapFieldSource f = waterWindow();
        // The member is reset rather than a local copy, since filled() reads the member. Without
        // the reset, a change such as the aborted test would carry over into the cases after it.
        context = testContext(folder);
        test.change(f, context);
        ReportTemplate report = filled(f);
        for (auto it = test.memos.begin(); it != test.memos.end(); ++it)
            EXPECT_EQ(report.text(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(WasserReportTest, LongFreeTextsShrinkIntoTheirFrameShortOnesKeepTheDesignSize)
{
    const double designSize = freshWater().object(QStringLiteral("Memo78"))->fontSize;
    // A short remark must not alter the size, so the check for a smaller size further down can
    // only be met by the length of the text.
    EXPECT_EQ(filled(fields).object(QStringLiteral("Memo78"))->fontSize, designSize);

    QStringList words;
    // Sixty entries of 21 or 22 characters plus the spaces give 1369 characters, far more than the
    // short remark of the base case.
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("Muffe%1 nachgedichtet,").arg(i);
    fields.setText(QStringLiteral("EditBemerkung"), words.join(QLatin1Char(' ')));
    fields.setText(QStringLiteral("EditBetreiberBezeichnung"),
                   QStringLiteral("Wasser- und Abwasserzweckverband Obere Musterniederung Süd-West"));
    ReportTemplate report = filled(fields);
    const double remarks = report.object(QStringLiteral("Memo78"))->fontSize;
    EXPECT_LT(remarks, designSize);
    // 5.0 is the lower limit the test sets for the shrunk size.
    EXPECT_GE(remarks, 5.0);
    EXPECT_LT(report.object(QStringLiteral("Memo9"))->fontSize, designSize);

    // The 30 mm value frames of page 1 shrink a long value rather than cut it.
    const std::pair<const char *, const char *> values[] = {
        {"EditObjektart", "Memo26"},      {"EditAnfangsbezeichnung", "Memo32"},
        {"EditEndbezeichnung", "Memo39"}, {"ComboMaterialSchacht", "Memo43"},
        {"EditLage", "Memo95"},           {"ComboKanalart", "Memo105"},
        {"EditSonstiges", "Memo55"}};
    for (const auto &[field, memo] : values)
        fields.setText(QString::fromUtf8(field), QStringLiteral("Mischwasser unter Bundesstraße"));
    // All seven fields are filled in one go, and the loop then compares each with its own design
    // size, as the memos need not share one.
    report = filled(fields);
    for (const auto &[field, memo] : values) {
        SCOPED_TRACE(memo);
        ReportObject *object = report.object(QString::fromUtf8(memo));
        const double shrunk = object->fontSize;
        EXPECT_LT(shrunk, freshWater().object(QString::fromUtf8(memo))->fontSize);
        EXPECT_GE(shrunk, 5.0);
        // Fitting an object that already fits must leave its size alone; a further change would
        // mean that the first pass stopped too early.
        ReportRenderer::shrinkToFit(*object, shrunk);
        EXPECT_EQ(object->fontSize, shrunk) << "it fits at that size";
    }
}

TEST_F(WasserReportTest, TheAnnexOfFurtherAreasShowsOnlyForAWettedAreaSum)
{
    struct Case {
        double wetted, surface;
        // The three cases fix the rule: a test surface of 2.0 alone does not show the page, and a
        // sum of -1.5 does, so the condition is "not zero" rather than "greater than zero".
        bool shown;
    } cases[] = {{0.0, 2.0, false}, {-1.5, 0.0, true}, {2.25, 1.0, true}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.wetted);
        context.wettedAreaExtra = test.wetted;
        context.testSurfaceExtra = test.surface;
        ReportTemplate report = filled(fields);
        EXPECT_EQ(report.page(QStringLiteral("Page3"))->visible, test.shown);
        if (test.shown) {
            EXPECT_EQ(report.text(QStringLiteral("Memo180")), TextForms::formatShortest(test.wetted));
            EXPECT_EQ(report.text(QStringLiteral("Memo163")), QStringLiteral("Protokollnummer: DP-17"));
        }
    }
}

TEST_F(WasserReportTest, ASizeThatIsNotANumberStopsTheProtocolAndIsShown)
{
    // The cone is selected in the base case, so its height is read, and an empty text is not
    // accepted as zero.
    fields.setText(QStringLiteral("EditKonusHöhe"), QString());
    ReportTemplate report = freshWater();
    QString error;
    EXPECT_FALSE(WasserReport::fill(report, fields, context, &error));
    EXPECT_EQ(error, TextForms::invalidNumberMessage(QString()));

    // Set so that the test can see what a failed run does to the request: it has to be still there
    // afterwards.
    ReportState.PrintRequested = true;
    EXPECT_FALSE(output());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("Fehler beim Erstellen des Protokolls")));
    EXPECT_TRUE(ReportState.PrintRequested);
    EXPECT_TRUE(pdfsIn(folder).isEmpty());
}

TEST_F(WasserReportTest, FileNamesAndFolders)
{
    struct Case {
        const char *what;
        bool perOrder, prefixed;
        const char *order, *designation, *objectType;
        const char *expected; // below the protocol folder
    } cases[] = {
        {"plain", false, false, "A-4711", "H1", "Schacht", "DP-17_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf"},
        {"order folder", true, false, "A-4711", "H1", "Schacht",
         "A-4711/DP-17_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf"},
        {"order folder without order number", true, false, "", "H1", "Schacht",
         "DP-17_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf"},
        {"object prefix", false, true, "", "H1", "Schacht",
         "H1_Schacht_DP-17_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf"},
        {"empty object prefix", false, true, "", "", "", "__DP-17_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        context.protocolPerOrderFolder = test.perOrder;
        context.pdfNamePrefixedWithObject = test.prefixed;
        fields.setText(QStringLiteral("EditAuftragsnummer"), QString::fromUtf8(test.order));
        fields.setText(QStringLiteral("EditHaltungsbezeichnung"), QString::fromUtf8(test.designation));
        fields.setText(QStringLiteral("EditObjektart"), QString::fromUtf8(test.objectType));
        // Only the path is worked out here; no protocol is filled or exported.
        const ProtocolPdfPath path = ProtocolPdfFile(WasserReport::pdfRequest(fields, context));
        EXPECT_EQ(path.filePath, folder + QString::fromUtf8(test.expected));
    }
    // Per-probe files: the protocol folder itself, never the order folder or the prefix.
    context.protocolPerOrderFolder = true;
    // The last case left the order number empty and the object prefix on. The number is set again
    // so that an order folder would be possible, and with the prefix still on, the plain path
    // below shows that neither setting applies to probe files.
    fields.setText(QStringLiteral("EditAuftragsnummer"), QStringLiteral("A-4711"));
    // The probe number is appended to the test number, DP-17 becoming DP-17-4.
    EXPECT_EQ(ProtocolPdfFile(WasserReport::probePdfRequest(fields, context, 4)).filePath,
              folder + QStringLiteral("DP-17-4_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf"));
}

TEST_F(WasserReportTest, HostileNamesStayInsideTheProtocolFolder)
{
    // Both options are on so that all six fields below take part in the path of the single
    // protocol, as folder or as part of the file name.
    context.protocolPerOrderFolder = true;
    context.pdfNamePrefixedWithObject = true;
    for (const char *field : {"EditPrüfnummer", "EditAuftragsnummer", "ComboPrüfnorm", "EditBetreiberBezeichnung",
                              "EditHaltungsbezeichnung", "EditObjektart"})
        fields.setText(QString::fromUtf8(field), QStringLiteral("../../..\\..\\x/"));
    ASSERT_TRUE(output());
    // The files for single probes build their path by a rule of their own, so they are checked as
    // well.
    ASSERT_TRUE(outputProbes({2}));
    ASSERT_EQ(shell.opened.size(), 2);
    // The canonical path has no trailing slash. Adding one keeps a neighbouring folder whose name
    // merely begins the same from counting as inside.
    const QString root = QDir(folder).canonicalPath() + QLatin1Char('/');
    for (const QString &opened : shell.opened) {
        // Resolves ".." and links, so the real place on disk is compared. For a file that does not
        // exist the result is empty, and the check fails then too.
        const QString real = QFileInfo(opened).canonicalFilePath();
        EXPECT_TRUE(real.startsWith(root)) << real.toStdString();
    }
    // Nothing landed outside the protocol folder.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
}

TEST_F(WasserReportTest, OneProtocolPerProbeOfTheRunWithThatProbesObjectAndPictures)
{
    DeviceLink.ProbeCount = 3;
    context.probes[3].TestPassed = false;
    // Probe 2 is left out although three are connected: files are written for the listed probes,
    // not for a range.
    ASSERT_TRUE(outputProbes({1, 3}));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pdfsIn(folder), (QStringList{QStringLiteral("DP-17-1_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf"),
                                           QStringLiteral("DP-17-3_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf")}));
    EXPECT_EQ(pictures.asked, (QList<int>{1, 3}));

    const QString third = folder + QStringLiteral("DP-17-3_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf");
    // There is no additional wetted area here, so the annex page stays hidden and two pages
    // remain.
    EXPECT_EQ(pdfPages(third), 2);
    EXPECT_EQ(pdfImageCount(third), 4);
    const QString text = pdfText(third);
    // Nearly all values come from number 3: 0,33 is 3 * 11, 299,50 is the end pressure of probe 3,
    // and 2003 its shaft height.
    for (const char *expected : {"Protokollnummer: DP-17-3",
                                 "H3",
                                 "Objekt 3",
                                 "3,250",
                                 "0,33",
                                 "3,750",
                                 "300,00",
                                 "299,50",
                                 "03:00",
                                 "33:00",
                                 "0,03",
                                 "Bemerkung 3",
                                 "Personen 3",
                                 "3,0",
                                 "Marke3 / Typ3 / Kalibriert bis: 01.01.2022",
                                 "Prüfung nicht bestanden!",
                                 "Sonde 3 Bild 2",
                                 "2003",
                                 "Erika Muster / Sachkundiger",
                                 "Seite 2 von 2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // Object 1 sits under the field names without a number, so its text would appear here if the
    // suffix were lost.
    EXPECT_FALSE(text.contains(QStringLiteral("Objekt 1")));
}

TEST_F(WasserReportTest, PerProbeMemoRules)
{
    context.wettedAreaExtra = 2.0;
    // Probe 2 has also failed in the base context, so this shows that the abort text wins over the
    // failed one.
    context.testAborted = true;
    context.shaftFormEnabled[1] = false; // shaft 2 still prints its sizes
    ReportTemplate second = filled(fields, 2);
    EXPECT_EQ(second.text(QStringLiteral("Memo76")), QStringLiteral("Prüfung durch Anwender abgebrochen!"));
    EXPECT_EQ(second.text(QStringLiteral("Memo138")), QStringLiteral("1200 X 800"));
    EXPECT_EQ(second.text(QStringLiteral("Memo158")), QStringLiteral("2,000"));
    EXPECT_EQ(second.text(QStringLiteral("Memo41")), QStringLiteral("2,250"));
    EXPECT_EQ(second.text(QStringLiteral("Memo87")), QStringLiteral("Protokollnummer: DP-17-2"));
    // Pipe data and the free-level container are filled in and enabled in the base case; a probe's
    // protocol still prints dashes for them.
    for (const char *memo : {"Memo123", "Memo125", "Memo93", "Memo114", "Memo117", "Memo133", "Memo110", "Memo135"})
        EXPECT_EQ(second.text(QString::fromLatin1(memo)), QStringLiteral("-")) << memo;
    // The further areas belong to the first object.
    EXPECT_FALSE(second.page(QStringLiteral("Page3"))->visible);
    EXPECT_TRUE(filled(fields, 1).page(QStringLiteral("Page3"))->visible);
}

TEST_F(WasserReportTest, APrintRequestWithoutAPrinterIsShownAndWritesNothing)
{
    ReportState.PrintRequested = true;
    EXPECT_FALSE(outputProbes({1, 2}));
    // Two probes were requested, yet there is one message: the run stops instead of reporting the
    // same problem for each probe.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(pdfsIn(folder).isEmpty());
    EXPECT_TRUE(ReportState.PrintRequested);
}

TEST_F(WasserReportTest, OnlyProbesMeasuredInThisRunGetProtocols)
{
    for (int n = 1; n <= 4; ++n)
        DeviceLink.ProbePresent[n] = true; // probe 4 was found in an earlier run
    // Either trace of a measurement is enough: probe 1 has a start pressure, probe 2 only a table
    // name. Probe 3 has a start pressure but is not present, and probe 4 is present without any
    // trace, so both drop out.
    TestRun.Probes[1].RecordingStartMbar = QStringLiteral("100,00");
    TestRun.Probes[2].CurrentMeasurementTable = QStringLiteral("14-03-2021_10:00:00");
    TestRun.Probes[3].RecordingStartMbar = QStringLiteral("100,00");
    DeviceLink.ProbePresent[3] = false;
    EXPECT_EQ(WasserRunProbes(), (QList<int>{1, 2}));
}

TEST_F(WasserReportTest, TheQualificationIsLookedUpForTheTesterOfEachBuild)
{
    AppSettings.DataFolder = home.path() + QLatin1Char('/');
    ASSERT_TRUE(DatabaseSchema::writeMainTemplate(Databases.SQLConnection1.filePath()));
    ASSERT_TRUE(Databases.SQLConnection1.connect());
    const QSqlDatabase db = Databases.SQLConnection1.database();
    QString error;
    ASSERT_TRUE(
        CompanyAndTesters::addTester(db, QStringLiteral("Erika Muster"), QStringLiteral("Fachkundiger"), &error));
    ASSERT_TRUE(CompanyAndTesters::addTester(db, QStringLiteral("Max Roe"), QStringLiteral("Sachkundiger"), &error));
    // The second row belongs to another protocol and must not be added: the sum is 2.5, not 9.5.
    // The areas are stored as text with a decimal comma and have to be converted.
    QSqlQuery(db).exec(QStringLiteral("INSERT INTO Schaechte (Protokoll_Nr, Bezeichnung, benetzteflaeche, messflaeche) "
                                      "VALUES ('DP-17', 'Z1', '2,5', '1'), ('DP-9', 'fremd', '7', '7')"));

    // A leftover from an earlier lookup; the context must hold the value found for the current
    // tester instead.
    TesterLookup.TesterType = QStringLiteral("vom letzten Schreiber");
    WasserReportContext gathered = CurrentWasserReportContext(fields, {}, {});
    EXPECT_EQ(gathered.testerType, QStringLiteral("Fachkundiger"));
    EXPECT_EQ(gathered.wettedAreaExtra, 2.5);
    ASSERT_EQ(gathered.extraRows.size(), 1);
    EXPECT_EQ(gathered.extraRows.first().value(QStringLiteral("Bezeichnung")), QStringLiteral("Z1"));

    fields.setText(QStringLiteral("ComboPrüfer"), QStringLiteral("Max Roe"));
    EXPECT_EQ(CurrentWasserReportContext(fields, {}, {}).testerType, QStringLiteral("Sachkundiger"));
    // The quotes must be treated as part of the name. No tester is called that, so the result is
    // empty; if the text became part of the SQL condition, it would be true for every row and a
    // qualification would come back.
    fields.setText(QStringLiteral("ComboPrüfer"), QStringLiteral("Unbekannt' OR '1'='1"));
    EXPECT_EQ(CurrentWasserReportContext(fields, {}, {}).testerType, QString());
    // An unsuccessful lookup also clears the shared value, so the qualification of the tester
    // before does not remain there.
    EXPECT_EQ(TesterLookup.TesterType, QString());
    Databases.SQLConnection1.disconnect();
}

} // namespace
