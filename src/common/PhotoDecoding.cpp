#include "common/PhotoDecoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QtMath>

namespace {

QImage decode(QImageReader &reader, const QSize &bounds, QString *error)
{
    const QSize stored = reader.size();
    if (stored.isValid() && !bounds.isEmpty() && (stored.width() > bounds.width() || stored.height() > bounds.height()))
        reader.setScaledSize(stored.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

} // namespace

QSize photoPixelsForPrint(const QSizeF &mm)
{
    return QSize(qCeil(mm.width() / 25.4 * PhotoPrintDpi), qCeil(mm.height() / 25.4 * PhotoPrintDpi));
}

QImage decodePhoto(const QByteArray &bytes, const QSize &bounds, QString *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decode(reader, bounds, error);
}

QImage decodePhoto(const QString &fileName, const QSize &bounds, QString *error)
{
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    return decode(reader, bounds, error);
}
