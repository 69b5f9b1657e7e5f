/*
 * Checks reports from the XML template to the finished PDF, mostly by reading the PDF back with
 * command line tools or as a page image. The fixture's fresh() gives a copy of the test template,
 * a test fills in texts, rows and pictures, and write() sends it through a ReportRenderer into a
 * file. Other tests cover what surrounds the drawing: failed writes, opening the exported file,
 * the print dialog and the log. The last ones need no PDF; they check fitting a memo to its frame,
 * the errors of the template parser, missing names and the placeholders in texts.
 */
#include "PdfTools.h"
#include "RecordingShell.h"
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "common/DebugLog.h"
#include "common/SystemErrors.h"
#include "platform/Shell.h"
#include "platform/dialogs/ModalOpener.h"
#include "reports/PdfExport.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPhotos.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// One row of the band. The number stands in both fields, so a test can find a single row in the
// PDF text and count the rows.
QMap<QString, QString> area(int n)
{
    return {{QStringLiteral("Bezeichnung"), QStringLiteral("Fläche %1").arg(n)},
            {QStringLiteral("benetzteflaeche"), QStringLiteral("%1,500").arg(n)}};
}

// A vector picture: a filled square of one colour on a canvas of the given size.
class SquareDrawing : public VectorDrawing {
public:
    explicit SquareDrawing(QSizeF size)
        : m_size(size)
    {
    }
    QSizeF canvasSize() const override { return m_size; }
    // Fills the whole canvas, so the blue box found on the page is exactly the canvas as the
    // renderer placed it.
    void paint(QPainter &painter) const override { painter.fillRect(QRectF(QPointF(), m_size), Qt::blue); }

private:
    QSizeF m_size;
};

class ReportRenderTest : public TempHomeTest {
protected:
    // If the template cannot be loaded, the failure is recorded with its reason and an empty
    // report is returned, so the test runs on without touching an empty optional.
    ReportTemplate fresh()
    {
        QString error;
        std::optional<ReportTemplate> report = ReportTemplates::fresh(QStringLiteral("TestReport"), &error);
        EXPECT_TRUE(report) << error.toStdString();
        return report.value_or(ReportTemplate());
    }

    // The path is the same at every call within a test: a second call replaces the first PDF. A
    // test that needs both has to rename the first one before it writes again.
    QString write(const ReportTemplate &report, BeforePrintHandler handler = {})
    {
        ReportRenderer renderer(report);
        renderer.setBeforePrint(std::move(handler));
        const QString path = home.file(QStringLiteral("Protokoll.pdf"));
        QString error;
        EXPECT_TRUE(WriteReportPdf(renderer, path, &error)) << error.toStdString();
        return path;
    }
};

TEST_F(ReportRenderTest, MemosPageNumbersPropertiesAndFontsReachThePdf)
{
    ReportTemplate report = fresh();
    report.setText(QStringLiteral("Memo1"), QStringLiteral("Protokollnummer: DP-17"));
    report.setText(QStringLiteral("Memo4"), QStringLiteral("Müller & Söhne GmbH\nStraße 5"));
    report.setText(QStringLiteral("Memo76"), QStringLiteral("Prüfung bestanden!"));
    report.setRows(QStringLiteral("MasterData1"), {area(1), area(2)});
    const QString pdf = write(report);

    const QString info = runPdfTool(QStringLiteral("pdfinfo"), {pdf});
    // The "\\n" at the end pins the whole value of a line, so "Pages: 3" does not also match 30
    // pages.
    for (const char *line : {"Title:\\s+PDF Export\\n", "Author:\\s+PeloDP\\n", "Creator:\\s+Velkamo\\n",
                             "Producer:\\s+Velkamo\\n", "Pages:\\s+3\\n", "Page size:\\s+595 x 842 pts \\(A4\\)"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(QRegularExpression(QLatin1String(line)).match(info).hasMatch()) << info.toStdString();
    }
    const QString text = pdfText(pdf);
    for (const char *wanted :
         {"Protokoll der Dichtheitsprüfung mit Wasser", "Protokollnummer: DP-17", "Müller & Söhne GmbH", "Straße 5",
          "Prüfung bestanden!", "Seite 1 von 3", "Seite 2 von 3", "Seite 3 von 3", "Fläche 2", "2,500"}) {
        SCOPED_TRACE(wanted);
        EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << text.toStdString();
    }

    // Every font is embedded, so the protocol looks the same on any machine.
    const QStringList fonts =
        runPdfTool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines of pdffonts are the heading and its rule; more than two lines mean that
    // there is at least one font to check.
    ASSERT_GT(fonts.size(), 2);
    for (const QString &font : fonts.mid(2)) {
        SCOPED_TRACE(font.toStdString());
        EXPECT_TRUE(font.contains(QLatin1String("DejaVu")));
        // Counted from the end because a font type such as "CID TrueType" contains a blank and
        // shifts the columns counted from the front. The last five words are emb, sub, uni and the
        // two numbers of the object ID.
        EXPECT_EQ(font.simplified().split(QLatin1Char(' ')).value(font.simplified().split(QLatin1Char(' ')).size() - 5),
                  QStringLiteral("yes")); // the "emb" column
    }
}

// Page 2 is hidden and must count neither as a sheet nor in the "von 4" of the page numbers.
TEST_F(ReportRenderTest, HundredRowsBreakOntoFollowingSheetsAndAHiddenPageIsAbsent)
{
    ReportTemplate report = fresh();
    report.setText(QStringLiteral("Memo129"), QStringLiteral("Foto der Anlage"));
    report.setPageVisible(QStringLiteral("Page2"), false);
    for (int n = 1; n <= 100; ++n)
        report.addRow(QStringLiteral("MasterData1"), area(n));
    // The total is plain text given by the test; only its place after the last row is checked
    // here.
    report.setText(QStringLiteral("Memo180"), QStringLiteral("5050,000"));
    const QString pdf = write(report);

    // Each page of the text ends in a form feed, so the split leaves an empty piece at the end,
    // which is skipped. sheets[0] is then page 1, and sheets[1] to sheets[3] hold the band.
    const QStringList sheets = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(sheets.size(), 4); // page 1, then the band over three sheets
    EXPECT_FALSE(pdfText(pdf).contains(QStringLiteral("Foto der Anlage")));
    int rowsSeen = 0;
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The page header and the page footer are on every sheet of the banded page.
        EXPECT_TRUE(sheets[i].contains(QStringLiteral("Weitere Bauwerksdaten")));
        EXPECT_TRUE(sheets[i].contains(QStringLiteral("Seite %1 von 4").arg(i + 1)));
        // Summed over the sheets, the count must come to 100: a row lost or printed twice at a
        // sheet break would change it.
        rowsSeen += int(sheets[i].count(QRegularExpression(QStringLiteral("Fläche \\d+ "))));
    }
    EXPECT_EQ(rowsSeen, 100);
    // The white space after the number keeps "Fläche 1" from matching "Fläche 10" or "Fläche 100"
    // as well.
    for (int n : {1, 45, 46, 100}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(pdfText(pdf).count(QRegularExpression(QStringLiteral("Fläche %1\\s").arg(n))), 1);
    }
    // The totals follow the last row, once.
    EXPECT_TRUE(sheets[3].contains(QStringLiteral("5050,000")));
    EXPECT_TRUE(sheets[3].indexOf(QStringLiteral("Fläche 100")) < sheets[3].indexOf(QStringLiteral("5050,000")));
}

TEST_F(ReportRenderTest, PicturesKeepTheirProportionsCentredInTheirFrames)
{
    ReportTemplate report = fresh();
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(Qt::red);
    report.setPicture(QStringLiteral("Picture2"), ReportPicture{wide, nullptr});
    // The handler puts the vector chart in while the report is drawn.
    const QString pdf = write(report, [](ReportObject &object) {
        // The handler is handed the report's objects one after the other, so it must pick the
        // chart's frame by its name.
        if (object.name == QLatin1String("Diagramm"))
            object.picture.drawing = std::make_shared<SquareDrawing>(QSizeF(300, 300));
    });

    // At 50 dpi a millimetre is about two pixels: the 92 mm of the photo are 181 pixels, and the
    // tolerance of 2 allows about one millimetre on paper.
    constexpr int Dpi = 50;
    auto mmToPx = [](double mm) { return mm / 25.4 * Dpi; };
    const QImage page1 = pdfPageImage(pdf, 1, Dpi);
    const QImage page2 = pdfPageImage(pdf, 2, Dpi);
    ASSERT_FALSE(page1.isNull());
    ASSERT_FALSE(page2.isNull());

    // Photo frame 92 x 85 mm at (10, 30) on paper: the 2:1 picture is 92 x 46 mm, centred.
    const QRect photo = colourBox(page2, Qt::red);
    EXPECT_NEAR(photo.width(), mmToPx(92), 2);
    EXPECT_NEAR(photo.height(), mmToPx(46), 2);
    EXPECT_NEAR(photo.center().y(), mmToPx(30 + 85 / 2.0), 2);

    // Chart frame 191 x 93 mm at (10, 68): the square canvas fills its height, centred across.
    const QRect chart = colourBox(page1, Qt::blue);
    EXPECT_NEAR(chart.width(), mmToPx(93), 2);
    EXPECT_NEAR(chart.height(), mmToPx(93), 2);
    EXPECT_NEAR(chart.center().x(), mmToPx(10 + 191 / 2.0), 2);
}

// A camera photo decoded at its printed size must print as the whole photo does: the same pixels
// in the PDF, at 300 dpi, and the same page to the eye.
TEST_F(ReportRenderTest, APhotoDecodedAtItsPrintedSizePrintsAsTheWholePhotoDoes)
{
    // Red grows from left to right, green from top to bottom, and blue makes squares of 40 pixels.
    // The slopes show a shift or a wrong scale of the whole photo, the hard edges of the squares a
    // difference in the scaling.
    QImage camera(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < camera.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(camera.scanLine(y));
        for (int x = 0; x < camera.width(); ++x)
            line[x] = qRgb(x * 255 / camera.width(), y * 255 / camera.height(), ((x / 40 + y / 40) % 2) * 200);
    }
    const QString file = home.file(QStringLiteral("Foto.jpg"));
    ASSERT_TRUE(camera.save(file, "JPEG", 92));
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray bytes = stored.readAll();

    ReportTemplate whole = fresh();
    const QImage decodedWhole(file);
    whole.setPicture(QStringLiteral("Picture2"), ReportPicture{decodedWhole, nullptr});
    whole.setPicture(QStringLiteral("Picture3"), ReportPicture{decodedWhole, nullptr});
    const QString wholePdf = home.file(QStringLiteral("Ganz.pdf"));
    // Moved away at once, since the next write() uses the same file name and would replace this
    // PDF.
    ASSERT_TRUE(QFile::rename(write(whole), wholePdf));

    ReportTemplate placed = fresh();
    // Both ways to hand over a photo are covered with the same JPEG: Picture2 names the file,
    // Picture3 brings the bytes.
    placeReportPhotos(
        placed, {{QStringLiteral("Picture2"), QByteArray(), file}, {QStringLiteral("Picture3"), bytes, QString()}});
    const QString placedPdf = write(placed);

    // Columns of "pdfimages -list": width, height and the resolution on paper.
    struct Embedded {
        int width, height, ppi;
    };
    // Skips the two heading lines. In a line split at its blanks, width and height are the words 3
    // and 4 and the horizontal resolution is word 12; the check for more than 13 words also passes
    // over the empty line at the end.
    const auto images = [](const QString &pdf) {
        QList<Embedded> found;
        for (const QString &line :
             runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n').mid(2)) {
            const QStringList columns = line.simplified().split(' ');
            if (columns.size() > 13)
                found.append({columns[3].toInt(), columns[4].toInt(), columns[12].toInt()});
        }
        return found;
    };
    // 92 and 94 mm at 300 dpi are 1087 and 1111 pixels; the 4:3 photo fills the frames' width.
    const QList<Embedded> wholeImages = images(wholePdf);
    const QList<Embedded> placedImages = images(placedPdf);
    ASSERT_EQ(wholeImages.size(), 2);
    ASSERT_EQ(placedImages.size(), 2);
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(placedImages[n].width, n == 0 ? 1087 : 1111, 1);
        // The whole photo is reduced to the printed size as well, so both PDFs must embed nearly
        // the same number of pixels. One pixel is allowed for rounding.
        EXPECT_NEAR(placedImages[n].width, wholeImages[n].width, 1);
        EXPECT_NEAR(placedImages[n].height, wholeImages[n].height, 1);
        EXPECT_EQ(placedImages[n].ppi, 300);
        EXPECT_EQ(wholeImages[n].ppi, 300);
    }

    // Both pages are brought to the same pixel format, so that the comparison below reads the same
    // kind of values from each.
    const QImage expected = pdfPageImage(wholePdf, 2, 100).convertToFormat(QImage::Format_RGB32);
    const QImage actual = pdfPageImage(placedPdf, 2, 100).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(actual.size(), expected.size());
    qint64 difference = 0;
    qint64 visible = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            // The difference of a pixel is that of its worst colour channel, from 0 to 255, so an
            // error in one colour is not thinned out by the two others.
            const int d = qMax(qAbs(qRed(a) - qRed(e)), qMax(qAbs(qGreen(a) - qGreen(e)), qAbs(qBlue(a) - qBlue(e))));
            difference += d;
            visible += d > 32;
        }
    // An A4 page at 100 dpi has about 827 by 1169 pixels. The limits thus allow a mean difference
    // below one step of 255, and fewer than about 4,800 pixels that differ by more than 32.
    const double pixels = double(expected.width()) * expected.height();
    EXPECT_LT(difference / pixels, 1.0);
    EXPECT_LT(visible / pixels, 0.005); // only along the sharp edges of the squares, a pixel moved
}

TEST_F(ReportRenderTest, APhotoThatCannotBeReadLeavesItsFrameEmptyAndSaysWhy)
{
    // The number of log lines is compared exactly below, so lines of earlier tests must go first.
    DebugLog::clear();
    ReportTemplate report = fresh();
    QImage old(4, 4, QImage::Format_RGB32);
    // The frame starts with a picture in it: the unreadable photo must clear the frame and not
    // leave the former picture standing.
    report.setPicture(QStringLiteral("Picture2"), ReportPicture{old, nullptr});
    placeReportPhotos(report, {{QStringLiteral("Picture2"), QByteArray("kein Bild"), QString()},
                               {QStringLiteral("Picture9"), QByteArray("kein Bild"), QString()}});
    EXPECT_TRUE(report.missingNames().join(' ').contains(QStringLiteral("Picture9")));
    const QString pdf = write(report);
    // Two line breaks are the heading and its rule alone, so the PDF holds no image.
    EXPECT_EQ(runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).count('\n'), 2)
        << "no image, not even the old one";
    // The missing object is logged as the template's missing names are, the photo once.
    const QStringList lines = DebugLog::lines();
    // Picture9 brings unreadable bytes too, but as it has no frame only its missing name is
    // logged. The order is fixed as well: the missing name comes first although its photo is
    // second in the list.
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Report TestReport has no picture Picture9"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Foto für Picture2 nicht lesbar: "))) << lines[1].toStdString();
}

TEST_F(ReportRenderTest, AFailedExportLeavesThePreviousFileAndNoTemporaryFile)
{
    ReportTemplate report = fresh();
    report.setText(QStringLiteral("Memo76"), QStringLiteral("erste Fassung"));
    const QString pdf = write(report);

    // Written again under the same name: replaced, not asked about.
    report.setText(QStringLiteral("Memo76"), QStringLiteral("zweite Fassung"));
    write(report);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("zweite Fassung")));

    // A report with no visible page draws nothing; the file stays as it was.
    for (const QString &page : {QStringLiteral("Page1"), QStringLiteral("Page2"), QStringLiteral("Page3")})
        report.setPageVisible(page, false);
    QString error;
    // The path is that of the existing PDF. The export must fail without having touched the file,
    // which is why its text is read again afterwards.
    EXPECT_FALSE(WriteReportPdf(ReportRenderer(report), pdf, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("keine sichtbare Seite"))) << error.toStdString();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("zweite Fassung")));

    // The report still has no visible page, yet the missing folder is what must be named here.
    EXPECT_FALSE(WriteReportPdf(ReportRenderer(report), home.file(QStringLiteral("fehlt/P.pdf")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Ordner fehlt"))) << error.toStdString();

    // A name that uses nearly all of the 255 bytes a file name may have.
    const QString longName = home.file(QString(83, QChar(0x20ac)) + QStringLiteral(".pdf"));
    // 83 euro signs of three bytes and ".pdf" make 253 bytes. With ".part" simply added to it the
    // name would have 258 and be refused, so the temporary file needs a name that does not grow
    // with the target's.
    EXPECT_TRUE(WriteReportPdf(ReportRenderer(*ReportTemplates::fresh(QStringLiteral("TestReport"))), longName, &error))
        << error.toStdString();

    // Hidden files are listed too, since a temporary name may begin with a dot. The check comes
    // last and so covers the successful and the failed exports above.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ReportRenderTest, AFullDiskOrAnotherWriteFailureIsNamedNotTakenForABrokenPdf)
{
    // Every write to /dev/full fails as on a full disk.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::ReadWrite));
    QString error;
    // Writes into a file that is already open, so no folder, temporary file or renaming plays a
    // part in the error.
    EXPECT_FALSE(WriteReportPdfInto(ReportRenderer(fresh()), full, &error));
    EXPECT_EQ(error, SystemErrors::DiskFull);

    // A file size limit stops the writes part-way through; the whole export says why.
    ReportTemplate report = fresh();
    report.setText(QStringLiteral("Memo76"), QStringLiteral("erste Fassung"));
    const QString pdf = write(report);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    rlimit small = before;
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process at the first write beyond the limit. While it is
    // ignored, the write fails with EFBIG instead, which is the error the export has to pass on.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here. Limit and signal handler belong to the whole process and are
    // put back before anything is checked, because the checks start tools and a failed test may
    // write output of its own.
    const bool written = WriteReportPdf(ReportRenderer(fresh()), pdf, &error);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
    // The former PDF is still complete: the broken attempt never took its place.
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("erste Fassung")));
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden), QStringList());
}

// A successful export opens the PDF and shows no message; a failed one shows one error message
// with the path and opens nothing.
TEST_F(ReportRenderTest, AnExportedProtocolIsOpenedAndAFailureIsShownNotOpened)
{
    ScriptedMessages messages;
    RecordingShell shell;
    // The backend is global and points to a local object, so it is taken out again at the end of
    // the test, before the object goes.
    setShellBackend(&shell);
    ReportTemplate report = fresh();
    const QString pdf = home.file(QStringLiteral("DP-1.pdf"));
    EXPECT_TRUE(ExportReportPdf(report, pdf));
    EXPECT_EQ(shell.opened, QStringList{pdf});
    EXPECT_TRUE(messages.shown().isEmpty());

    EXPECT_FALSE(ExportReportPdf(report, home.file(QStringLiteral("fehlt/DP-1.pdf"))));
    // Still the one document of the successful export.
    EXPECT_EQ(shell.opened.size(), 1);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().type, MsgDlgType::Error);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("fehlt/DP-1.pdf")));
    setShellBackend(nullptr);
}

TEST_F(ReportRenderTest, PrintingGoesThroughThePrintDialog)
{
    ScriptedMessages messages;
    ReportTemplate report = fresh();
    report.setText(QStringLiteral("Memo76"), QStringLiteral("gedruckt"));
    const QString printed = home.file(QStringLiteral("printer.pdf"));
    int asked = 0;
    // Answers the dialogs in place of a user: the first one is cancelled, the second one accepted.
    // A dialog that is no print dialog is rejected as well, and the second PrintReport would then
    // fail the test.
    setModalHook([&](QDialog *dialog) {
        ++asked;
        auto *printDialog = qobject_cast<QPrintDialog *>(dialog);
        if (!printDialog || asked == 1)
            return int(QDialog::Rejected);
        // With a file name set, QPrinter writes to that file and needs no real printer, so the
        // printed pages can be read back.
        printDialog->printer()->setOutputFileName(printed); // a printer that writes a file
        return int(QDialog::Accepted);
    });
    // Cancelling returns false and prints nothing. It is the user's choice and no error, so the
    // message list checked at the end must stay empty.
    EXPECT_FALSE(PrintReport(report, true));
    EXPECT_FALSE(QFile::exists(printed));
    EXPECT_TRUE(PrintReport(report, true));
    // The hook refers to local variables of this test and must not outlive them.
    setModalHook({});
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("gedruckt")));
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Seite 3 von 3")));
    EXPECT_TRUE(messages.shown().isEmpty());
}

// A line taller than its memo (11.25 pt in 4 mm) keeps its descenders; a text wider than its
// memo is still cut at the memo's side.
TEST_F(ReportRenderTest, ALowMemoKeepsItsDescendersAndAWideOneIsCutAtItsSide)
{
    // The rectangles count from the margins of 10 mm. The Address memo therefore lies 20 to 24 mm
    // below the paper's top edge, and the Wide memo lies from 20 to 40 mm across and 40 to 45 mm
    // down.
    std::optional<ReportTemplate> report = ReportTemplate::fromXml(
        "<report name='R'><page name='P' margins='10,10,10,10'>"
        "<memo name='Address' rect='10,10,60,4' font='Arial' size='11.25' align='center middle' wrap='false'>"
        "gpy gpy gpy</memo>"
        "<memo name='Wide' rect='10,30,20,5' size='9' align='center middle' wrap='false'>"
        "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW</memo>"
        "</page></report>");
    ASSERT_TRUE(report);
    const QImage page = pdfPageImage(write(*report), 1, 254); // ten pixels a millimetre
    // Cuts out the strip from 15 to 25 mm, which holds only the first memo, and moves the box
    // found in it back to page coordinates. The second memo is looked for in the same way between
    // 35 and 45 mm.
    const QRect address = colourBox(page.copy(QRect(0, 150, page.width(), 100)), Qt::black).translated(0, 150);
    ASSERT_FALSE(address.isEmpty());
    EXPECT_GT(address.bottom(), 237) << "the descenders reach below the memo's inner edge at 23.7 mm";
    EXPECT_LT(address.bottom(), 250) << "but not into the next line";
    const QRect wide = colourBox(page.copy(QRect(0, 350, page.width(), 100)), Qt::black).translated(0, 350);
    ASSERT_FALSE(wide.isEmpty());
    // 20.5 and 39.5 mm are the pixels 205 and 395; one pixel either way is left for soft edges.
    EXPECT_GE(wide.left(), 204);
    EXPECT_LE(wide.right(), 396) << "cut at the memo's sides (20.5 to 39.5 mm)";
}

// A memo fitted to its frame keeps a text that fits, in a smaller type when it must, and of a text
// that cannot fit even in the smallest type keeps what the frame shows: the lines that fit its
// height, a line cut at its side. What is kept then fits at the size found.
TEST(ReportRendererTest, AMemoFittedToItsFrameKeepsWhatItShows)
{
    QStringList manyLines;
    for (int n = 1; n <= 50; ++n)
        manyLines << QStringLiteral("Zeile %1").arg(n);
    // wholeText tells whether the text must survive unchanged, smaller whether the type has to
    // shrink from 8.25 points. Each text that is cut is also expected in smaller type: text is
    // given up only after shrinking has not been enough.
    const struct {
        const char *what;
        QString text;
        double height; // mm
        bool wholeText;
        bool smaller;
    } cases[] = {
        {"short", QStringLiteral("42,5"), 4.5, true, false},
        {"long, fits when smaller", QStringLiteral("12345678901234,5"), 4.5, true, true},
        {"as long as a line edit takes", QString(32767, QLatin1Char('9')), 4.5, false, true},
        {"more lines than the frame holds", manyLines.join(QLatin1Char('\n')), 12.0, false, true},
        {"words past the side and below the foot", QStringLiteral("Kanal ").repeated(5000), 4.5, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ReportObject memo;
        memo.rect = QRectF(0, 0, 29, c.height);
        memo.fontSize = 8.25;
        memo.bold = true;
        memo.alignment = Qt::AlignCenter;
        memo.text = c.text;
        // 5.0 is the smallest type size allowed. Text and size are changed in the memo itself.
        ReportRenderer::fitToFrame(memo, 5.0);
        EXPECT_GE(memo.fontSize, 5.0);
        EXPECT_EQ(memo.fontSize < 8.25, c.smaller) << memo.fontSize;
        if (c.wholeText) {
            EXPECT_EQ(memo.text, c.text);
            continue;
        }
        EXPECT_FALSE(memo.text.isEmpty());
        // What is kept is bounded by the frame and not by the input: even 32,767 digits come down
        // to fewer than 200 characters.
        EXPECT_LT(memo.text.size(), 200);
        // This 5.0 is a height in millimetres, not the type size. Of the texts that are cut, only
        // the one in the 12 mm frame gets here.
        if (c.height > 5.0)
            EXPECT_GT(memo.text.count(QLatin1Char('\n')), 1) << "a tall frame keeps its lines";
        // Line by line the start of the text, each line whole or cut at its end.
        const QStringList kept = memo.text.split(QLatin1Char('\n'));
        qsizetype at = 0;
        for (const QString &line : kept) {
            // The search goes on where the line before ended. A match there, or one character
            // later for the blank or line break between two lines, shows that nothing was skipped.
            // A line that is not found gives -1 and fails both comparisons.
            const qsizetype found = c.text.indexOf(line.trimmed(), at);
            EXPECT_TRUE(found == at || found == at + 1) << line.toStdString();
            at = found + line.trimmed().size();
        }
        const double size = memo.fontSize;
        const QString fitted = memo.text;
        // The size found before is now the smallest allowed, so the type cannot shrink further and
        // any excess would have to be cut from the text.
        ReportRenderer::fitToFrame(memo, size);
        EXPECT_EQ(memo.text, fitted) << "what is kept fits";
        EXPECT_EQ(memo.fontSize, size);
    }
}

// The company's logo keeps clear of the company's name below it, however wide it is.
TEST(ReportTemplateTest, TheLogoFrameLeavesTheCompanyNameFree)
{
    // y grows downwards on the page, so the logo's bottom edge may touch the top of the company's
    // memo but not pass it. Each template is checked as designed, before any text or picture is
    // put in.
    for (const char *name : {"WasserReport", "KKAReport", "GIReport", "MantelschutzrohrREPORT", "LuftReport",
                             "MuffenReport", "TarierungProtokoll"}) {
        SCOPED_TRACE(name);
        std::optional<ReportTemplate> report = ReportTemplates::fresh(QString::fromLatin1(name));
        ASSERT_TRUE(report);
        const ReportObject *logo = report->object(QStringLiteral("Logo"));
        const ReportObject *company = report->object(QStringLiteral("Memo4"));
        ASSERT_TRUE(logo && company);
        EXPECT_LE(logo->rect.bottom(), company->rect.top());
    }
}

TEST(ReportTemplateTest, BrokenTemplatesNameTheirLine)
{
    struct Case {
        const char *xml;
        const char *error;
    } cases[] = {
        {"<report><page name='P'>\n<memo name='A' rect='0,0,1'/></page></report>", "line 2: rect needs 4 numbers"},
        {"<report><page name='P'>\n<memo name='A' rect='0,0,1,x'/></page></report>", "line 2: rect \"x\" is not"},
        {"<report><page name='P'><memo name='A' rect='0,0,1,1'/>\n<memo name='A' rect='0,0,1,1'/></page></report>",
         "line 2: the name A is used twice"},
        {"<report><page name='P'>\n<circle/></page></report>", "line 2: unknown element <circle>"},
        {"<report><page name='P'>\n<memo name='A' rect='0,0,1,1' align='up'/></page></report>",
         "line 2: unknown alignment up"},
        {"<report></report>", "the template has no page"},
        {"<page/>", "the root element must be <report>"},
        {"<report><page name='P'><memo name='A' rect='0,0,1,1'>", "line 1:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xml);
        QString error;
        EXPECT_FALSE(ReportTemplate::fromXml(c.xml, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
    }
}

// A call with an unknown name returns false, changes nothing and notes the name. A name that
// exists but belongs to the wrong kind of object counts as missing too. The list keeps the order
// of the calls.
TEST(ReportTemplateTest, NamesTheTemplateLacksAreReportedNotSkipped)
{
    std::optional<ReportTemplate> report =
        ReportTemplate::fromXml("<report name='R'><page name='P'><memo name='M' rect='0,0,1,1'>a</memo>"
                                "<picture name='B' rect='0,0,1,1'/></page></report>");
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->setText(QStringLiteral("M"), QStringLiteral("x")));
    EXPECT_TRUE(report->appendLine(QStringLiteral("M"), QStringLiteral("y")));
    EXPECT_EQ(report->text(QStringLiteral("M")), QStringLiteral("x\ny"));
    EXPECT_FALSE(report->setText(QStringLiteral("Memo999"), QStringLiteral("x")));
    EXPECT_FALSE(report->setText(QStringLiteral("B"), QStringLiteral("x"))); // a picture has no text
    EXPECT_FALSE(report->setPageVisible(QStringLiteral("Page9"), false));
    EXPECT_FALSE(report->addRow(QStringLiteral("MasterData1"), {}));
    EXPECT_EQ(report->missingNames(), (QStringList{QStringLiteral("Memo999"), QStringLiteral("B"),
                                                   QStringLiteral("Page9"), QStringLiteral("MasterData1")}));

    QString error;
    // An unknown template gives an empty optional, and the error names it.
    EXPECT_FALSE(ReportTemplates::fresh(QStringLiteral("GibtEsNicht"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("GibtEsNicht"))) << error.toStdString();
}

TEST(ReportTemplateTest, EachCopyStartsFromTheDesignTexts)
{
    std::optional<ReportTemplate> first = ReportTemplates::fresh(QStringLiteral("TestReport"));
    ASSERT_TRUE(first);
    first->setText(QStringLiteral("Memo190"), QStringLiteral("alter Text"));
    first->setPageVisible(QStringLiteral("Page2"), false);
    // Taken while the changed first copy still exists: neither its text nor its hidden page may
    // show up in the second one, or one protocol would carry over into the next.
    std::optional<ReportTemplate> second = ReportTemplates::fresh(QStringLiteral("TestReport"));
    EXPECT_EQ(second->text(QStringLiteral("Memo190")), QStringLiteral("Protokoll der Dichtheitsprüfung mit Wasser"));
    EXPECT_TRUE(second->page(QStringLiteral("Page2"))->visible);
}

TEST(ReportTextTest, PageNumbersAndFieldsArePutInOnce)
{
    // The value looks like a placeholder itself. In a single pass it comes out as "[Page]"; a
    // second pass would turn it into "2". For the same reason "[[Page]]" ends as "[2]": the inner
    // brackets are replaced and the result is not looked up again.
    const QMap<QString, QString> fields{{QStringLiteral("Bezeichnung"), QStringLiteral("[Page]")}};
    struct Case {
        const char *text;
        const char *expanded;
    } cases[] = {
        {"Seite [Page] von [TotalPages#]", "Seite 2 von 3"},
        {"[Bezeichnung]", "[Page]"}, // a value is printed as typed
        {"Maß [mm]", "Maß [mm]"},    // brackets that name nothing stay
        {"[[Page]]", "[2]"},
        {"ohne", "ohne"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReportRenderer::expandText(QString::fromUtf8(c.text), 2, 3, &fields), QString::fromUtf8(c.expanded));
    }
}

} // namespace
