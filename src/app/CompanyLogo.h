#pragma once

#include <QImage>
#include <QString>
#include <optional>

class QTemporaryFile;

// The company logo's file. The logo is kept in Firmendaten.Logo as the bytes of a JPEG file, which
// is what every reader of that column decodes.
namespace CompanyLogo {

// The picture in `fileName`, whatever its format; nullopt with a message for the user in `error`
// when the file is missing or holds no picture that can be read.
std::optional<QImage> load(const QString &fileName, QString *error);

// A JPEG file with the logo of `fileName`: the file itself when it is a JPEG already, else a
// JPEG copy written into `scratch`. Empty with a message in `error` when the file cannot be
// read (it may have gone since it was chosen) or the copy cannot be written.
QString jpegFile(const QString &fileName, QTemporaryFile &scratch, QString *error);

} // namespace CompanyLogo
