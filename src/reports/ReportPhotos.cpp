#include "reports/ReportPhotos.h"

#include "common/PhotoDecoding.h"

#include <future>
#include <utility>
#include <vector>

QStringList placeReportPhotos(ReportTemplate &report, const QList<ReportPhoto> &photos)
{
    using Decoded = std::pair<QImage, QString>; // the image, or the reason it is missing
    std::vector<std::future<Decoded>> decoding;
    decoding.reserve(photos.size());
    for (const ReportPhoto &photo : photos) {
        const ReportObject *object = report.object(photo.object);
        if (!object || (photo.bytes.isEmpty() && photo.file.isEmpty())) {
            decoding.push_back(std::async(std::launch::deferred, [] { return Decoded(); }));
            continue;
        }
        const QSize bounds = photoPixelsForPrint(object->rect.size());
        decoding.push_back(std::async(std::launch::async, [photo, bounds] {
            QString error;
            QImage image = photo.bytes.isEmpty() ? decodePhoto(photo.file, bounds, &error)
                                                 : decodePhoto(photo.bytes, bounds, &error);
            return Decoded(std::move(image), error);
        }));
    }
    QStringList failures;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        const auto [image, error] = decoding[size_t(i)].get();
        report.setPicture(photos[i].object, ReportPicture{image, nullptr});
        if (!error.isEmpty())
            failures.append(photos[i].object + QStringLiteral(": ") + error);
    }
    return failures;
}
