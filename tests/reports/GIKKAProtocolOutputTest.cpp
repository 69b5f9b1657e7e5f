#include "GIKKAProtocolFixture.h"
#include "PdfTools.h"
#include "RecordingShell.h"

#include "common/DebugLog.h"
#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/MeasurementSeries.h"
#include "platform/dialogs/ModalOpener.h"
#include "reports/GIKKAProtocolOutput.h"
#include "testrun/ChartModel.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <memory>

namespace {

// The pictures a test window hands over for the single probe and each of four probes; it notes
// which probe's pictures a protocol took.
struct WindowPictures {
    ProtocolPictures operator()(int probe)
    {
        taken.append(probe);
        ChartModel chart;
        chart.appendPoint(QDateTime(QDate(2026, 12, 17), QTime(10, 0)), 1000.0);
        chart.appendPoint(QDateTime(QDate(2026, 12, 17), QTime(10, 30)), 990.0 - probe);
        ProtocolPictures pictures;
        pictures.chart = chart.data();
        pictures.probeChart = probe > 0;
        for (int photo = 1; photo <= 4; ++photo) {
            pictures.photos[photo].image = QImage(40, 30, QImage::Format_RGB32);
            pictures.photos[photo].image.fill(QColor::fromHsv((probe * 4 + photo) * 15, 200, 200));
        }
        return pictures;
    }
    QList<int> taken;
};

class GIKKAProtocolOutputTest : public GIKKAProtocolTest {
protected:
    void SetUp() override
    {
        GIKKAProtocolTest::SetUp();
        setShellBackend(&shell);
        DeviceLink.ProbeCount = 1;
        fields.texts.insert(QStringLiteral("EditPrüfnummer"), QStringLiteral("DP-12"));
        fields.texts.insert(QStringLiteral("EditObjektart"), QStringLiteral("Abscheider"));
        fields.texts.insert(QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral("Muster"));
        fields.texts.insert(QStringLiteral("ComboPrüfnorm"), QStringLiteral("DIN 1999-100"));
        fields.texts.insert(QStringLiteral("EditAuftragsnummer"), QStringLiteral("A-77"));
        fields.texts.insert(QStringLiteral("EditPrüfzeitIST"), QStringLiteral("00:02:00"));
    }
    void TearDown() override
    {
        setShellBackend(nullptr);
        GIKKAProtocolTest::TearDown();
    }

    // A multi-probe run with series for the given probes; probe 2 is on the bus from an earlier
    // search but took no part.
    void multiProbeRun(std::initializer_list<int> probes)
    {
        DeviceLink.ProbeCount = 4;
        DeviceLink.ProbePresent[2] = true;
        TestRun.TestDurationActual = -TextForms::secondsToDayFraction(120);
        for (int probe : probes) {
            DeviceLink.ProbePresent[probe] = true;
            TestRun.Probes[probe].CurrentMeasurementTable =
                MeasurementSeries::tableName(QDateTime(QDate(2026, 12, 17), QTime(10, 0)), probe);
            createSeries(TestRun.Probes[probe].CurrentMeasurementTable, 125);
        }
    }

    // Every file below the home, relative to it.
    QStringList filesInHome() const
    {
        QStringList files;
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next().mid(home.path().size() + 1));
        return files;
    }
    QStringList pdfsInHome() const { return filesInHome().filter(QRegularExpression(QStringLiteral("\\.pdf$"))); }

    static int pageCount(const QString &pdf)
    {
        const QString info = runPdfTool(QStringLiteral("pdfinfo"), {pdf});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    static int imageCount(const QString &pdf)
    {
        const QStringList lines =
            runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n', Qt::SkipEmptyParts);
        return int(lines.size()) - 2;
    }

public:
    bool separator() { return ReportErstellenGIPrufung(fields, company, window(0)); }
    bool smallPlant() { return ReportErstellenKKAPrufung(fields, company, window(0)); }
    int separatorProbes()
    {
        return ReportErstellenGIPrufungMehrSonden(fields, company, [this](int probe) { return window(probe); });
    }
    int smallPlantProbes()
    {
        return ReportErstellenKKAPrufungMehrSonden(fields, company, [this](int probe) { return window(probe); });
    }

protected:
    RecordingShell shell;
    WindowPictures window;
    ProtocolCompany company;
};

TEST_F(GIKKAProtocolOutputTest, SeparatorProtocolGoesIntoTheOrderFolderWithTheObjectType)
{
    SettingsOptions.ProtocolPerOrderFolder = true;
    SettingsOptions.ObjectTypeInPdfName = true;
    fields.indexes.insert(QStringLiteral("ComboMitNachfüllen"), 1);
    TestRun.Probes[1].CurrentMeasurementTable =
        MeasurementSeries::tableName(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    createSeries(TestRun.Probes[1].CurrentMeasurementTable, 125);

    ASSERT_TRUE(separator());

    const QString pdf = protocolFolder + QStringLiteral("A-77/Abscheider_DP-12_17.12.2026_DIN 1999-100_Muster.pdf");
    EXPECT_EQ(shell.opened, QStringList{pdf});
    EXPECT_EQ(pageCount(pdf), 3);
    EXPECT_EQ(imageCount(pdf), 4); // the photos; the chart is drawn as vectors, the logo is off
    EXPECT_EQ(window.taken, QList<int>{0});
    const QString text = pdfText(pdf);
    for (const char *expected :
         {"Protokoll der Abscheiderprüfung", "Protokollnummer: DP-12", "Prüfdatum: 17.12.2026", "Muster",
          "DIN 1999-100", "Prüfung bestanden!", "Schmidt / Sachkundiger", "Seite 1 von 3", "Seite 3 von 3", "1.",
          "10:00:05 Uhr", "995 mbar", "2.", "10:01:05 Uhr"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected)));
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(GIKKAProtocolOutputTest, ProtectivePipeAndShaftStructureProtocolsHaveTheirPages)
{
    fields.indexes.insert(QStringLiteral("ComboPrüfnorm"), 6);
    ASSERT_TRUE(separator());
    fields.indexes.insert(QStringLiteral("ComboPrüfnorm"), 5);
    fields.texts.insert(QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral("Aufbau"));
    ASSERT_TRUE(separator());

    ASSERT_EQ(shell.opened.size(), 2);
    EXPECT_EQ(pageCount(shell.opened[0]), 3);
    EXPECT_TRUE(pdfText(shell.opened[0]).contains(QStringLiteral("Protokoll der Schutzrohrprüfung mit Wasser")));
    EXPECT_EQ(pageCount(shell.opened[1]), 4);
    const QString text = pdfText(shell.opened[1]);
    EXPECT_TRUE(text.contains(QStringLiteral("Schachtaufbau - Bauwerksdaten")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 4 von 4")));
    // Without a series of this test the table stays empty, and no box.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}

// With the reason in German; the database's own words go to the debug log.
TEST_F(GIKKAProtocolOutputTest, MissingSeriesIsShownAndTheProtocolStillDelivered)
{
    TestRun.Probes[1].CurrentMeasurementTable = MeasurementSeries::tableName(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    DebugLog::clear();
    ASSERT_TRUE(separator());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Fehler bei Messdatenübertragung an Seite 3 ... :-(\nDie "
                                                           "Messreihe \"%1\" der Prüfung fehlt oder ist nicht lesbar.")
                                                .arg(TestRun.Probes[1].CurrentMeasurementTable)});
    EXPECT_TRUE(DebugLog::lines().join(QLatin1Char('|')).contains(QStringLiteral("no such table")))
        << DebugLog::lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shell.opened.size(), 1);
}

TEST_F(GIKKAProtocolOutputTest, PerProbeProtocolsForTheProbesOfThisRunOnly)
{
    SettingsOptions.ProtocolPerOrderFolder = true;
    SettingsOptions.ObjectTypeInPdfName = true;
    multiProbeRun({1, 3});
    struct Case {
        const char *what;
        int (GIKKAProtocolOutputTest::*build)();
        int pages;
        const char *title;
        bool measuredValues;
    } cases[] = {
        {"separator", &GIKKAProtocolOutputTest::separatorProbes, 3, "Protokoll der Abscheiderprüfung", true},
        {"small plant", &GIKKAProtocolOutputTest::smallPlantProbes, 2, "Protokoll der Dichtheitsprüfung mit Wasser",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        shell.opened.clear();
        window.taken.clear();
        EXPECT_EQ((this->*c.build)(), 2);
        EXPECT_EQ(shell.opened,
                  (QStringList{protocolFolder + QStringLiteral("DP-12-1_17.12.2026_DIN 1999-100_Muster.pdf"),
                               protocolFolder + QStringLiteral("DP-12-3_17.12.2026_DIN 1999-100_Muster.pdf")}));
        EXPECT_EQ(window.taken, (QList<int>{1, 3}));
        ASSERT_EQ(shell.opened.size(), 2);
        const QString pdf = shell.opened[1];
        EXPECT_EQ(pageCount(pdf), c.pages);
        EXPECT_EQ(imageCount(pdf), 4);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title)));
        EXPECT_TRUE(text.contains(QStringLiteral("Protokollnummer: DP-12-3")));
        EXPECT_TRUE(text.contains(QStringLiteral("EditObjektart3")));
        EXPECT_TRUE(text.contains(QStringLiteral("Seite %1 von %1").arg(c.pages)));
        // The probe's own series, by the minutes of the run's one test phase.
        EXPECT_EQ(text.contains(QStringLiteral("10:01:05 Uhr")), c.measuredValues);
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(GIKKAProtocolOutputTest, SmallPlantProtocolNamesAndPages)
{
    ASSERT_TRUE(smallPlant());
    const QString pdf = protocolFolder + QStringLiteral("DP-12_17.12.2026_DIN 1999-100_Muster.pdf");
    EXPECT_EQ(shell.opened, QStringList{pdf});
    EXPECT_EQ(pageCount(pdf), 2);
    EXPECT_EQ(imageCount(pdf), 4);
    const QString text = pdfText(pdf);
    for (const char *expected :
         {"Protokoll der Dichtheitsprüfung mit Wasser", "Protokollnummer: DP-12", "Prüfdatum: 17.12.2026", "Muster",
          "DIN 1999-100", "Prüfung bestanden!", "Seite 1 von 2", "Seite 2 von 2", "30:00"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected)));
    }
}

TEST_F(GIKKAProtocolOutputTest, TypedTextsPrintAsTypedEvenWithPlaceholdersInThem)
{
    fields.texts.insert(QStringLiteral("EditBemerkung"), QStringLiteral("Schacht [Page] geprüft"));
    fields.texts.insert(QStringLiteral("EditStandortBezeichnung"), QStringLiteral("Baustelle [TotalPages#]"));
    fields.texts.insert(QStringLiteral("EditBemerkungFoto1"), QStringLiteral("Foto [Page]"));
    for (const bool isSeparator : {false, true}) {
        SCOPED_TRACE(isSeparator ? "separator" : "small plant");
        shell.opened.clear();
        ASSERT_TRUE(isSeparator ? separator() : smallPlant());
        ASSERT_EQ(shell.opened.size(), 1);
        const QString text = pdfText(shell.opened[0]);
        for (const char *typed : {"Schacht [Page] geprüft", "Baustelle [TotalPages#]", "Foto [Page]", "Seite 1 von"}) {
            SCOPED_TRACE(typed);
            EXPECT_TRUE(text.contains(QString::fromUtf8(typed)));
        }
    }
}

TEST_F(GIKKAProtocolOutputTest, TheCompanyAndItsLogoAreTheCallers)
{
    company.Firma = QStringLiteral("Kanal Huber GmbH");
    company.PLZ = QStringLiteral("50667");
    company.Ort = QStringLiteral("Köln");
    for (const bool withLogo : {true, false}) {
        SCOPED_TRACE(withLogo);
        shell.opened.clear();
        company.logo = withLogo ? QImage(300, 100, QImage::Format_RGB32) : QImage();
        ASSERT_TRUE(smallPlant());
        ASSERT_EQ(shell.opened.size(), 1);
        EXPECT_EQ(imageCount(shell.opened[0]), withLogo ? 5 : 4); // the photos, and the logo when given
        const QString text = pdfText(shell.opened[0]);
        EXPECT_TRUE(text.contains(QStringLiteral("Kanal Huber GmbH")));
        EXPECT_TRUE(text.contains(QStringLiteral("50667 Köln")));
    }
}

TEST_F(GIKKAProtocolOutputTest, PrintRequestWritesNoPdfAndStaysUntilSomethingIsPrinted)
{
    int dialogs = 0;
    setModalHook([&dialogs](QDialog *) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    ReportState.PrintRequested = true;
    EXPECT_FALSE(separator());
    EXPECT_FALSE(smallPlant());
    setModalHook({});
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(ReportState.PrintRequested); // the print dialog was cancelled
    EXPECT_TRUE(pdfsInHome().isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());

    // The per-probe protocols never print.
    multiProbeRun({4});
    EXPECT_EQ(smallPlantProbes(), 1);
    EXPECT_EQ(pdfsInHome().size(), 1);
}

TEST_F(GIKKAProtocolOutputTest, HostileNamesStayInsideTheProtocolFolder)
{
    SettingsOptions.ProtocolPerOrderFolder = true;
    SettingsOptions.ObjectTypeInPdfName = true;
    multiProbeRun({2});
    const char *hostile[] = {"../../..", "..\\..\\Dokumente", "a/../../b", "\n/etc/passwd", ".."};
    for (const char *text : hostile) {
        for (const char *field :
             {"EditPrüfnummer", "EditObjektart", "EditAuftragsnummer", "ComboPrüfnorm", "EditBetreiberBezeichnung"})
            fields.texts.insert(QString::fromUtf8(field), QString::fromUtf8(text));
        SCOPED_TRACE(text);
        EXPECT_TRUE(separator());
        EXPECT_TRUE(smallPlant());
        EXPECT_EQ(separatorProbes(), 1);
        EXPECT_EQ(smallPlantProbes(), 1);
    }
    const QStringList pdfs = pdfsInHome();
    EXPECT_FALSE(pdfs.isEmpty());
    for (const QString &pdf : pdfs)
        EXPECT_TRUE(pdf.startsWith(QStringLiteral("Protokolle/"))) << pdf.toStdString();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(GIKKAProtocolOutputTest, FailureIsShownAndStopsThePerProbeProtocols)
{
    // The protocol folder lies below a file, so no PDF can be written there.
    QFile blocker(home.file(QStringLiteral("Datei")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppSettings.ProtocolFolder = home.file(QStringLiteral("Datei/Protokolle/"));
    multiProbeRun({1, 3});

    EXPECT_FALSE(smallPlant());
    EXPECT_EQ(separatorProbes(), 0);
    ASSERT_EQ(messages.texts().size(), 2); // one box per build: the per-probe build stops at probe 1
    for (const QString &text : messages.texts())
        EXPECT_TRUE(text.startsWith(QStringLiteral("Fehler beim Erstellen des Protokolls"))) << text.toStdString();
    EXPECT_TRUE(shell.opened.isEmpty());
}

} // namespace
