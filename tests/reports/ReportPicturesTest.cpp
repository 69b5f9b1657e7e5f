#include "TempHome.h"

#include "app/EinstellungenForm.h"
#include "common/SharedState.h"
#include "reports/ChartDrawing.h"
#include "reports/ReportBeforePrint.h"
#include "reports/ReportPictureRules.h"
#include "testrun/ChartModel.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <memory>

namespace {

ReportPictureState state(bool newRecord, int probeCount, std::initializer_list<int> probes = {}, bool logo = false)
{
    ReportPictureState s;
    s.reportForNewRecord = newRecord;
    s.probeCount = probeCount;
    for (int n : probes)
        s.reportForProbe[n] = true;
    s.logoChosen = logo;
    return s;
}

PictureSource chart(int probe, double scale)
{
    return {PictureSourceKind::Chart, probe, 0, scale};
}

PictureSource photo(int probe, int n)
{
    return {PictureSourceKind::Photo, probe, n, 1.0};
}

TEST(ReportPictureRulesTest, WhichObjectGetsWhichChartPhotoOrLogo)
{
    const PictureSource none;
    const PictureSource logo{PictureSourceKind::Logo};
    struct Case {
        const char *what;
        ReportFamily family;
        const char *object;
        ReportPictureState state;
        PictureSource expected;
    } cases[] = {
        {"probe 3 of a four-probe run", ReportFamily::Water, "Diagramm", state(true, 4, {3}), chart(3, 1.0)},
        {"its photos", ReportFamily::Water, "Picture2", state(true, 4, {3}), photo(3, 1)},
        {"", ReportFamily::Water, "Picture5", state(true, 4, {3}), photo(3, 4)},
        {"re-issued from the archive", ReportFamily::Water, "Diagramm", state(false, 4, {3}), chart(0, 1.5)},
        {"", ReportFamily::Water, "Picture3", state(false, 4), photo(0, 2)},
        {"new single-probe record", ReportFamily::SmallPlant, "Diagramm", state(true, 1), chart(0, 1.5)},
        {"", ReportFamily::SmallPlant, "Picture4", state(true, 1, {2}), photo(0, 3)},
        {"the highest probe flag wins", ReportFamily::Separator, "Diagramm", state(true, 4, {2, 4}), chart(4, 1.0)},
        {"no probe flag", ReportFamily::Separator, "Diagramm", state(true, 3), none},
        {"probe count 0 takes the single chart", ReportFamily::Water, "Diagramm", state(true, 0), chart(0, 1.5)},
        {"logo choice Nein", ReportFamily::Water, "Logo", state(true, 1), none},
        {"logo choice Ja", ReportFamily::Water, "Logo", state(true, 1, {}, true), logo},
        {"air chart whatever the flags", ReportFamily::Air, "Picture1", state(true, 3, {2}), chart(0, 1.5)},
        {"air photos", ReportFamily::Air, "Picture2", state(true, 3, {2}), photo(0, 1)},
        {"air has no Diagramm", ReportFamily::Air, "Diagramm", state(false, 1), none},
        {"water has no Picture1", ReportFamily::Water, "Picture1", state(false, 1), none},
        {"taring: only the logo", ReportFamily::Taring, "Logo", state(false, 1, {}, true), logo},
        {"", ReportFamily::Taring, "Diagramm", state(false, 1), none},
        {"", ReportFamily::Taring, "Picture2", state(false, 1), none},
        {"names are case-sensitive", ReportFamily::Water, "diagramm", state(false, 1), none},
        {"", ReportFamily::Water, "Picture6", state(false, 1), none},
        {"", ReportFamily::Water, "Memo1", state(false, 1), none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " / " + c.object);
        const PictureSource got = PictureSourceFor(c.family, QString::fromLatin1(c.object), c.state);
        EXPECT_EQ(int(got.kind), int(c.expected.kind));
        EXPECT_EQ(got.probe, c.expected.probe);
        EXPECT_EQ(got.photo, c.expected.photo);
        EXPECT_EQ(got.scale, c.expected.scale);
    }
}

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

// A test window with five charts (single and four probes) and twenty photos, each telling which
// one it is: the chart by its first pressure, the photo by its width.
class FakeWindow : public ReportPictureWindow {
public:
    FakeWindow()
    {
        for (int probe = 0; probe <= 4; ++probe) {
            charts[probe] = std::make_unique<ChartModel>();
            charts[probe]->appendPoint(QDateTime(QDate(2021, 3, 14), QTime(10, 0)), 100.0 + probe);
        }
    }
    const ChartModel *reportChart(int probe) const override { return charts[probe].get(); }
    QImage reportPhoto(int probe, int photo) const override
    {
        if (photo == 4)
            return {}; // an empty slot
        QImage image(10 * probe + photo, 5, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return image;
    }

    std::unique_ptr<ChartModel> charts[5];
};

class ReportBeforePrintTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        setReportPictureWindow(ReportFamily::Water, &window);
        setReportPictureWindow(ReportFamily::Air, &window);
    }
    void TearDown() override
    {
        setReportPictureWindow(ReportFamily::Water, nullptr);
        setReportPictureWindow(ReportFamily::Air, nullptr);
    }

    static ReportObject picture(const char *name, QSizeF mm)
    {
        ReportObject object;
        object.kind = ReportObjectKind::Picture;
        object.name = QString::fromLatin1(name);
        object.rect = QRectF(QPointF(), mm);
        return object;
    }

    static const ChartDrawing *drawing(const ReportObject &object)
    {
        return dynamic_cast<const ChartDrawing *>(object.picture.drawing.get());
    }

    FakeWindow window;
};

TEST_F(ReportBeforePrintTest, ThePerProbeProtocolShowsThatProbesChartAndPhotos)
{
    DeviceLink.ProbeCount = 4;
    ReportState.ReportForNewRecord = true;
    ReportState.ReportForProbe[3] = true;

    ReportObject chart = picture("Diagramm", {191, 93});
    WasserReportBeforePrint(chart);
    ASSERT_TRUE(drawing(chart));
    EXPECT_EQ(drawing(chart)->canvasSize(), QSizeF(722, 351));
    EXPECT_EQ(drawing(chart)->data().curve.first().y(), 103.0);
    ReportObject photo1 = picture("Picture2", {92, 85});
    WasserReportBeforePrint(photo1);
    EXPECT_EQ(photo1.picture.image.width(), 31);

    // The same record from the archive: the single chart at one and a half times the size.
    ReportState.ReportForNewRecord = false;
    WasserReportBeforePrint(chart);
    EXPECT_EQ(drawing(chart)->canvasSize(), QSizeF(1083, 527));
    EXPECT_EQ(drawing(chart)->data().curve.first().y(), 100.0);
    WasserReportBeforePrint(photo1);
    EXPECT_EQ(photo1.picture.image.width(), 1);

    // An empty photo slot empties the picture object.
    ReportObject photo4 = picture("Picture5", {94, 82});
    photo4.picture.image = QImage(4, 4, QImage::Format_RGB32);
    WasserReportBeforePrint(photo4);
    EXPECT_TRUE(photo4.picture.isEmpty());
}

TEST_F(ReportBeforePrintTest, EachPreparedPageKeepsTheChartAsItWasThen)
{
    // A joint series: the air chart is redrawn before each joint's page.
    ReportObject first = picture("Picture1", {189, 84});
    LuftReportBeforePrint(first);
    window.charts[0]->clear();
    window.charts[0]->appendPoint(QDateTime(QDate(2021, 3, 14), QTime(11, 0)), 42.0);
    ReportObject second = picture("Picture1", {189, 84});
    LuftReportBeforePrint(second);
    EXPECT_EQ(drawing(first)->data().curve.first().y(), 100.0);
    EXPECT_EQ(drawing(second)->data().curve.first().y(), 42.0);
    EXPECT_EQ(drawing(second)->canvasSize(), QSizeF(1071, 476));
}

TEST_F(ReportBeforePrintTest, TheLogoFollowsTheSettingsChoiceAtEachProtocol)
{
    TEinstellungenForm settings;
    EinstellungenForm = &settings;
    QPixmap logo(300, 100);
    logo.fill(Qt::blue);
    settings.Image2->setPixmap(logo);

    settings.ComboBox4->setCurrentIndex(1); // "Nein"
    ReportObject object = picture("Logo", {67, 21});
    const QImage design(7, 7, QImage::Format_RGB32);
    object.picture.image = design;
    TarierungProtokollBeforePrint(object);
    EXPECT_EQ(object.picture.image.size(), design.size()); // left as it was

    settings.ComboBox4->setCurrentIndex(0); // "Ja", no restart needed
    WasserReportBeforePrint(object);
    EXPECT_EQ(object.picture.image.size(), QSize(300, 100));
    EinstellungenForm = nullptr;
}

} // namespace
