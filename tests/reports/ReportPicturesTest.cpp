/*
 * Checks which picture goes into which object of a protocol template and where the pictures come
 * from. PictureSourceFor names the source for an object of a report family, ChartCanvasSize gives
 * the chart its size in pixels, and PlaceProtocolPictures puts chart, photos and logo into a fresh
 * template by these rules. The remaining tests cover the two suppliers: the company with its logo
 * from the shared settings, and the photos from the columns of a database record. Test pictures
 * are told apart by their width and charts by their first pressure value.
 */
#include "TempHome.h"

#include "common/SharedState.h"
#include "reports/ChartDrawing.h"
#include "reports/ProtocolPictures.h"
#include "reports/ReportPictureRules.h"
#include "reports/ReportTemplate.h"
#include "testrun/ChartModel.h"

#include <QBuffer>
#include <QSqlField>
#include <QSqlRecord>

namespace {

// A photo's number is one less than that of its object: Picture2 takes photo 1, Picture5 photo 4.
// In the air family the chart sits in Picture1 and "Diagramm" means nothing; the taring family
// takes the logo alone. Names are matched with their case, so "diagramm" gets no picture.
TEST(ReportPictureRulesTest, WhichObjectGetsTheChartAPhotoOrTheLogo)
{
    const PictureSource none;
    const PictureSource chart{PictureSourceKind::Chart};
    const PictureSource logo{PictureSourceKind::Logo};
    const auto photo = [](int n) { return PictureSource{PictureSourceKind::Photo, n}; };
    struct Case {
        ReportFamily family;
        const char *object;
        PictureSource expected;
    } cases[] = {
        {ReportFamily::Water, "Diagramm", chart},
        {ReportFamily::SmallPlant, "Diagramm", chart},
        {ReportFamily::Separator, "Diagramm", chart},
        {ReportFamily::Water, "Picture2", photo(1)},
        {ReportFamily::Separator, "Picture5", photo(4)},
        {ReportFamily::Water, "Logo", logo},
        {ReportFamily::Air, "Picture1", chart},
        {ReportFamily::Air, "Picture3", photo(2)},
        {ReportFamily::Air, "Diagramm", none},
        {ReportFamily::Water, "Picture1", none},
        {ReportFamily::Taring, "Logo", logo},
        {ReportFamily::Taring, "Diagramm", none},
        {ReportFamily::Taring, "Picture2", none},
        {ReportFamily::Water, "diagramm", none},
        {ReportFamily::Water, "Picture6", none},
        {ReportFamily::Water, "Memo1", none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.object);
        EXPECT_EQ(PictureSourceFor(c.family, QString::fromLatin1(c.object)), c.expected);
    }
}

// A canvas is the frame in millimetres at 96 pixels an inch times the scale, rounded last. 93 mm
// are 351.496 pixels, which gives 351 at scale 1.0 and 527 at 1.5 (527.24). Rounding before
// scaling would give 526.5 and miss the expected 527.
TEST(ReportPictureRulesTest, ChartCanvasSizesOfTheTemplates)
{
    struct Case {
        const char *chart;
        QSizeF mm;
        double scale;
        QSize canvas;
    } cases[] = {
        {"WasserReport", {191, 93}, 1.5, {1083, 527}},   {"KKAReport", {190, 82}, 1.5, {1077, 465}},
        {"GIReport", {189, 83}, 1.5, {1071, 471}},       {"LuftReport", {189, 89}, 1.5, {1071, 505}},
        {"MuffenReport", {189, 84}, 1.5, {1071, 476}},   {"WasserReport probe", {191, 93}, 1.0, {722, 351}},
        {"KKAReport probe", {190, 82}, 1.0, {718, 310}}, {"GIReport probe", {189, 83}, 1.0, {714, 314}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chart);
        EXPECT_EQ(ChartCanvasSize(c.mm, c.scale), c.canvas);
    }
    // Halves go to the even integer.
    EXPECT_EQ(ChartCanvasSize(QSizeF(25.4 * 2.5 / 96, 25.4 * 3.5 / 96), 1.0), QSize(2, 4));
}

// A chart of a single point, so that its first curve value tells which chart ended up in a
// template.
ChartData chartAt(double mbar)
{
    ChartModel model;
    model.appendPoint(QDateTime(QDate(2021, 3, 14), QTime(10, 0)), mbar);
    return model.data();
}

QImage photo(int width)
{
    QImage image(width, 5, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

const ReportObject &objectOf(ReportTemplate &report, const char *name)
{
    const ReportObject *object = report.object(QString::fromLatin1(name));
    EXPECT_TRUE(object) << name;
    return *object;
}

// Null when the object holds no drawing or one of another kind, so the tests assert on it before
// they look inside.
const ChartDrawing *drawing(const ReportObject &object)
{
    return dynamic_cast<const ChartDrawing *>(object.picture.drawing.get());
}

// Run and probe pictures go into two copies of the same template. The probeChart flag alone
// decides the canvas: 1083 by 527 for the run, 722 by 351 for the probe.
TEST(ProtocolPicturesTest, TheRunChartAtOneAndAHalfTheProbeChartAtFullSizePhotosAndLogo)
{
    ProtocolPictures run;
    run.chart = chartAt(100.0);
    // Photos are counted from 1 and come in two forms: this one as a decoded image, the next one
    // as JPEG bytes.
    run.photos[1].image = photo(11);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo(12).save(&buffer, "JPEG"));
    run.photos[2].bytes = jpeg; // decoded at the size it prints
    // Copied after the photos are set, so the probe shares them and differs only in its chart and
    // the flag.
    ProtocolPictures probe3 = run;
    probe3.chart = chartAt(103.0);
    probe3.probeChart = true;
    const QImage logo = photo(300);

    std::optional<ReportTemplate> single = ReportTemplates::fresh(QStringLiteral("WasserReport"));
    std::optional<ReportTemplate> ofProbe = ReportTemplates::fresh(QStringLiteral("WasserReport"));
    ASSERT_TRUE(single && ofProbe);
    PlaceProtocolPictures(*single, ReportFamily::Water, run, logo);
    PlaceProtocolPictures(*ofProbe, ReportFamily::Water, probe3, QImage());

    ASSERT_TRUE(drawing(objectOf(*single, "Diagramm")));
    EXPECT_EQ(drawing(objectOf(*single, "Diagramm"))->canvasSize(), QSizeF(1083, 527));
    EXPECT_EQ(drawing(objectOf(*single, "Diagramm"))->data().curve.first().y(), 100.0);
    ASSERT_TRUE(drawing(objectOf(*ofProbe, "Diagramm")));
    EXPECT_EQ(drawing(objectOf(*ofProbe, "Diagramm"))->canvasSize(), QSizeF(722, 351));
    EXPECT_EQ(drawing(objectOf(*ofProbe, "Diagramm"))->data().curve.first().y(), 103.0);
    EXPECT_EQ(objectOf(*single, "Picture2").picture.image.width(), 11);
    // This photo was given as bytes, so its width is asked for through naturalSize() and not read
    // from picture.image.
    EXPECT_EQ(objectOf(*single, "Picture3").picture.naturalSize().width(), 12);
    EXPECT_EQ(objectOf(*ofProbe, "Picture3").picture.naturalSize().width(), 12);
    EXPECT_TRUE(objectOf(*single, "Picture4").picture.isEmpty()) << "an empty slot leaves its frame empty";
    EXPECT_EQ(objectOf(*single, "Logo").picture.image.width(), 300);
    // A null logo leaves the logo's frame empty; it is not an error.
    EXPECT_TRUE(objectOf(*ofProbe, "Logo").picture.isEmpty());

    // Without a chart the frame stays empty; the taring protocol takes only the logo.
    std::optional<ReportTemplate> air = ReportTemplates::fresh(QStringLiteral("MuffenReport"));
    std::optional<ReportTemplate> taring = ReportTemplates::fresh(QStringLiteral("TarierungProtokoll"));
    ASSERT_TRUE(air && taring);
    PlaceProtocolPictures(*air, ReportFamily::Air, {}, logo);
    EXPECT_TRUE(objectOf(*air, "Picture1").picture.isEmpty());
    PlaceProtocolPictures(*taring, ReportFamily::Taring, run, logo);
    EXPECT_EQ(objectOf(*taring, "Logo").picture.image.width(), 300);
}

// The image stays in SettingsOptions all the time and only the choice changes. fromSettings()
// reads the shared settings anew at each call, so the second call sees the logo without anything
// else being done.
TEST(ProtocolPicturesTest, TheSettingsLogoCountsOnlyWhileItsChoiceIsJa)
{
    TempHome home;
    SettingsOptions.Company.Firma = QStringLiteral("Kanal Huber GmbH");
    SettingsOptions.Logo = photo(300);
    SettingsOptions.LogoChosen = false;
    EXPECT_TRUE(ProtocolCompany::fromSettings().logo.isNull());
    EXPECT_EQ(ProtocolCompany::fromSettings().Firma, QStringLiteral("Kanal Huber GmbH"));
    SettingsOptions.LogoChosen = true;
    EXPECT_EQ(ProtocolCompany::fromSettings().logo.width(), 300);
}

TEST(ProtocolPicturesTest, StoredPhotosComeFromTheBildColumns)
{
    QSqlRecord record;
    // A NULL column and an empty byte array both mean an empty slot. The slots keep their numbers:
    // Bild4 stays photo 4 although 2 and 3 are empty.
    const QVariant values[] = {QByteArray("jpeg 1"), QVariant(), QByteArray(), QByteArray("jpeg 4")};
    for (int n = 1; n <= 4; ++n) {
        QSqlField field(QStringLiteral("Bild%1").arg(n), QMetaType(QMetaType::QByteArray));
        field.setValue(values[n - 1]);
        record.append(field);
    }
    const OneBased<ProtocolPhoto, 4> photos = StoredProtocolPhotos(record);
    EXPECT_EQ(photos[1].bytes, QByteArray("jpeg 1"));
    EXPECT_TRUE(photos[2].isEmpty());
    EXPECT_TRUE(photos[3].isEmpty());
    EXPECT_EQ(photos[4].bytes, QByteArray("jpeg 4"));
}

} // namespace
