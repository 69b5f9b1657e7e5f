#include "app/CompanyLogo.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryFile>

namespace CompanyLogo {

namespace {

QString notAPicture(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht als Logo verwendet werden:\r\n%2")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

QString readerReason(const QImageReader &reader)
{
    if (!QFile::exists(reader.fileName()))
        return QStringLiteral("Die Datei ist nicht vorhanden.");
    if (reader.error() == QImageReader::UnsupportedFormatError || reader.error() == QImageReader::InvalidDataError)
        return QStringLiteral("Sie enthält kein lesbares Bild.");
    return reader.errorString();
}

} // namespace

std::optional<QImage> load(const QString &fileName, QString *error)
{
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        *error = notAPicture(fileName, readerReason(reader));
        return std::nullopt;
    }
    return image;
}

QString jpegFile(const QString &fileName, QTemporaryFile &scratch, QString *error)
{
    QImageReader reader(fileName);
    if (reader.format() == "jpeg") {
        // Stored byte for byte, as chosen; a broken JPEG would be refused by the check below.
        if (reader.canRead())
            return fileName;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        *error = notAPicture(fileName, readerReason(reader));
        return {};
    }
    // JPEG has no transparency: transparent parts of the logo print on white.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    if (!scratch.open() || !flat.save(&scratch, "JPEG", 95) || !scratch.flush()) {
        *error = notAPicture(fileName, scratch.errorString());
        return {};
    }
    scratch.close();
    return scratch.fileName();
}

} // namespace CompanyLogo
