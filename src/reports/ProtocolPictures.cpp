/*
 * Turns the photo columns of a test record into protocol photos and fills the picture frames of a
 * report template from pictures the caller has gathered. PictureSourceFor decides from the family
 * and the object's name what a frame shows. Logo, decoded images and chart go in while the pages
 * are walked. Photos held as JPEG bytes are only collected on the way and handed to
 * placeReportPhotos in one call at the end.
 */
#include "reports/ProtocolPictures.h"

#include "reports/ChartDrawing.h"
#include "reports/ReportPhotos.h"
#include "reports/ReportTemplate.h"

#include <QSqlRecord>
#include <QVariant>
#include <memory>

OneBased<ProtocolPhoto, 4> StoredProtocolPhotos(const QSqlRecord &record)
{
    OneBased<ProtocolPhoto, 4> photos;
    for (int n = 1; n <= 4; ++n)
        photos[n].bytes = record.value(QStringLiteral("Bild%1").arg(n)).toByteArray();
    return photos;
}

void PlaceProtocolPictures(ReportTemplate &report, ReportFamily family, const ProtocolPictures &pictures,
                                  const QImage &logo)
{
    QList<ReportPhoto> toDecode;
    const auto place = [&](QList<ReportObject> &objects) {
        for (ReportObject &object : objects) {
            if (object.kind != ReportObjectKind::Picture)
                continue;
            const PictureSource source = PictureSourceFor(family, object.name);
            switch (source.kind) {
            case PictureSourceKind::None:
                break;
            case PictureSourceKind::Logo:
                object.picture = ReportPicture{logo, nullptr};
                break;
            // Bytes win over a decoded image: when a photo has both, the frame is emptied here and
            // the bytes are queued under the object's name.
            case PictureSourceKind::Photo: {
                const ProtocolPhoto &photo = pictures.photos[source.photo];
                object.picture = ReportPicture{photo.bytes.isEmpty() ? photo.image : QImage(), nullptr};
                if (!photo.bytes.isEmpty())
                    toDecode.append({object.name, photo.bytes, QString(), QStringLiteral("Bild %1").arg(source.photo)});
                break;
            }
            case PictureSourceKind::Chart: {
                // Reset even without chart data, so nothing the template held before stays in the
                // frame.
                object.picture = ReportPicture{};
                const double scale = pictures.probeChart ? ProbeChartScale : RunChartScale;
                if (pictures.chart)
                    object.picture.drawing =
                        std::make_shared<ChartDrawing>(*pictures.chart, ChartCanvasSize(object.rect.size(), scale));
                break;
            }
            }
        }
    };
    for (ReportPage &page : report.pages())
        for (QList<ReportObject> *objects : page.objectLists())
            place(*objects);
    placeReportPhotos(report, toDecode);
}
