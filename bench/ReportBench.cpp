// A three-page protocol with a chart of 3,600 points and four 12-megapixel camera photos, written
// as PDF. Goal: under 2 s per protocol, and a file under 10 MB.
#include "CameraPhoto.h"
#include "common/TextForms.h"
#include "reports/ChartDrawing.h"
#include "reports/PdfExport.h"
#include "reports/ProtocolFileName.h"
#include "reports/ReportPhotos.h"
#include "reports/ReportPictureRules.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplate.h"
#include "testrun/ChartModel.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QStringList photoFiles;
    ChartModel chart;

    Fixture()
    {
        // Camera-like pictures: smooth shapes with sensor noise, saved as JPEG at 4000 x 3000.
        QRandomGenerator random(14);
        for (int n = 1; n <= 4; ++n) {
            const QImage photo = cameraLikePhoto(random, n);
            photoFiles.append(dir.filePath(QStringLiteral("photo%1.jpg").arg(n)));
            photo.save(photoFiles.last(), "JPEG", 92);
        }
        const QDateTime start(QDate(2021, 3, 14), QTime(10, 0));
        chart.addMark(ChartMarkRole::RecordingStart, start, 150.2,
                      ChartTexts::markCaption(ChartMarkRole::RecordingStart), QStringLiteral("10:00:00"));
        chart.addMark(ChartMarkRole::TestStart, start.addSecs(300), 150.0,
                      ChartTexts::markCaption(ChartMarkRole::TestStart), QStringLiteral("10:05:00"));
        chart.setLimitLine({{start.addSecs(300), 149.6}, {start.addSecs(3600), 149.6}});
        for (int s = 0; s < 3600; ++s)
            chart.appendPoint(start.addSecs(s), 150.2 - 0.4 * s / 3600.0 + 0.01 * (s % 7));
        chart.addMark(ChartMarkRole::TestEnd, start.addSecs(3599), 149.8,
                      ChartTexts::markCaption(ChartMarkRole::TestEnd), QStringLiteral("11:00:00"));
    }

    QList<QImage> decodedPhotos() const
    {
        QList<QImage> photos;
        for (const QString &file : photoFiles)
            photos.append(QImage(file));
        return photos;
    }

    // One protocol: a fresh template, memos, the chart and the photos, written as PDF.
    // `addPhotos` puts the photos into the template.
    qint64 writeProtocol(const std::function<void(ReportTemplate &report)> &addPhotos)
    {
        std::optional<ReportTemplate> report = ReportTemplates::fresh(QStringLiteral("BenchReport"));
        report->setText(QStringLiteral("Memo1"), QStringLiteral("Protokollnummer: DP-17"));
        report->setText(QStringLiteral("Memo76"), QStringLiteral("Prüfung bestanden!"));
        for (int n = 1; n <= 20; ++n)
            report->addRow(QStringLiteral("MasterData1"),
                           {{QStringLiteral("Bezeichnung"), QStringLiteral("Schacht %1").arg(n)},
                            {QStringLiteral("benetzteflaeche"), QStringLiteral("1,250")}});
        addPhotos(*report);
        ReportRenderer renderer(*report);
        renderer.setBeforePrint([&](ReportObject &object) {
            if (object.name == QLatin1String("Diagramm"))
                object.picture.drawing =
                    std::make_shared<ChartDrawing>(chart.data(), ChartCanvasSize(object.rect.size(), 1.5));
        });
        const QString pdf = dir.filePath(QStringLiteral("Protokoll.pdf"));
        if (!WriteReportPdf(renderer, pdf))
            return -1;
        return QFileInfo(pdf).size();
    }
};

// Photos 0..3 print in "Picture2" to "Picture5".
QString pictureName(int n)
{
    return QStringLiteral("Picture%1").arg(n + 2);
}

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ProtocolPdf(benchmark::State &state)
{
    const QList<QImage> photos = fixture().decodedPhotos();
    qint64 size = 0;
    for (auto _ : state)
        size = fixture().writeProtocol([&](ReportTemplate &report) {
            for (int n = 0; n < 4; ++n)
                report.setPicture(pictureName(n), ReportPicture{photos[n], nullptr});
        });
    state.counters["pdf_MB"] = double(size) / 1e6;
    state.SetLabel("goal: < 2 s, pdf < 10 MB");
}
BENCHMARK(BM_ProtocolPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the four photos read from their JPEG files each time, as a re-issue loads them:
// each decoded at the size it is printed.
void BM_ProtocolPdfWithPhotoLoading(benchmark::State &state)
{
    QList<ReportPhoto> photos;
    for (int n = 0; n < 4; ++n)
        photos.append({pictureName(n), QByteArray(), fixture().photoFiles[n]});
    qint64 size = 0;
    for (auto _ : state)
        size = fixture().writeProtocol([&](ReportTemplate &report) { placeReportPhotos(report, photos); });
    state.counters["pdf_MB"] = double(size) / 1e6;
    state.SetLabel("goal: < 2 s, pdf < 10 MB");
}
BENCHMARK(BM_ProtocolPdfWithPhotoLoading)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file name of a protocol whose order number and parts fill whole line edits (32,767
// characters each): shortening them once froze the window for half a minute.
void BM_LongProtocolFileName(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString longest(32767, QChar(0x00fc));
    const ProtocolPdfRequest request{
        dir.path() + QStringLiteral("/"), longest, {QStringLiteral("DP-1"), longest, QString(32767, QLatin1Char('.'))}};
    for (auto _ : state)
        benchmark::DoNotOptimize(ProtocolPdfFile(request));
    state.SetLabel("goal: < 50 ms");
}
BENCHMARK(BM_LongProtocolFileName)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TextForms::setUpProgramLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
