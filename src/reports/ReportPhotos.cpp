#include "reports/ReportPhotos.h"

#include "common/DebugLog.h"
#include "common/PhotoDecoding.h"

#include <QPainter>
#include <future>
#include <utility>

namespace {

struct Decoded {
    QImage image;
    QString error; // why there is no image
};

// A photo being decoded on a thread of its own while the protocol is laid out and its first
// pages are drawn; drawing it waits for it. It goes through the drawing interface because it is
// not there yet when it is placed: its canvas is its pixels, so it prints as the photo itself would.
class PendingPhoto final : public VectorDrawing {
public:
    PendingPhoto(QString object, QString label, std::shared_future<Decoded> decoded)
        : m_object(std::move(object))
        , m_label(std::move(label))
        , m_decoded(std::move(decoded))
    {
    }

    bool unreadable() const { return image().isNull(); }
    const QString &label() const { return m_label; }

    QSizeF canvasSize() const override { return QSizeF(image().size()); }

    void paint(QPainter &painter) const override
    {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(), canvasSize()), image());
    }

private:
    const QImage &image() const
    {
        const Decoded &decoded = m_decoded.get();
        if (decoded.image.isNull() && !m_told) {
            DebugLog::add(QStringLiteral("Foto für %1 nicht lesbar: %2").arg(m_object, decoded.error));
            m_told = true;
        }
        return decoded.image;
    }

    QString m_object;
    QString m_label;
    std::shared_future<Decoded> m_decoded;
    mutable bool m_told = false;
};

} // namespace

void placeReportPhotos(ReportTemplate &report, const QList<ReportPhoto> &photos)
{
    for (const ReportPhoto &photo : photos) {
        const ReportObject *object = report.object(photo.object);
        if (!object || (photo.bytes.isEmpty() && photo.file.isEmpty())) {
            report.setPicture(photo.object, ReportPicture{}); // a missing object is noted as missing
            continue;
        }
        const QSize bounds = photoPixelsForPrint(object->rect.size());
        std::shared_future<Decoded> decoded = std::async(std::launch::async, [photo, bounds] {
            Decoded result;
            result.image = photo.bytes.isEmpty() ? decodePhoto(photo.file, bounds, &result.error)
                                                 : decodePhoto(photo.bytes, bounds, &result.error);
            return result;
        });
        report.setPicture(photo.object, ReportPicture{QImage(), std::make_shared<PendingPhoto>(
                                                                    photo.object, photo.label, std::move(decoded))});
    }
}

QStringList unreadableReportPhotos(const ReportTemplate &report)
{
    QStringList labels;
    for (const ReportPage &page : report.pages())
        for (const QList<ReportObject> *objects : page.objectLists())
            for (const ReportObject &object : *objects)
                if (const auto *photo = dynamic_cast<const PendingPhoto *>(object.picture.drawing.get());
                    photo && photo->unreadable())
                    labels.append(photo->label());
    return labels;
}
