#include "reports/ProtocolFileName.h"

#include <QDir>

namespace {

constexpr qsizetype NameMaxBytes = 255; // NAME_MAX of the usual Linux file systems
const QString PdfSuffix = QStringLiteral(".pdf");

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Cuts `text` to at most `maxBytes` bytes of UTF-8 without splitting a character.
QString fitBytes(const QString &text, qsizetype maxBytes)
{
    QString result = text;
    while (result.toUtf8().size() > maxBytes) {
        qsizetype cut = result.size() - 1;
        if (cut > 0 && result.at(cut).isLowSurrogate())
            --cut;
        result.truncate(cut);
    }
    return result;
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString SafeFileNamePart(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (isControl(c))
            continue;
        result += (c == QLatin1Char('/') || c == QLatin1Char('\\')) ? QChar(QLatin1Char('-')) : c;
    }
    while (result.contains(QLatin1String("..")))
        result.replace(QLatin1String(".."), QLatin1String("."));
    return result;
}

ProtocolPdfPath ProtocolPdfFile(const ProtocolPdfRequest &request)
{
    ProtocolPdfPath result;
    // The protocol folder may be written with backslashes where it came from an old settings file.
    const QString base = withSlash(QDir::cleanPath(QDir::fromNativeSeparators(request.protocolFolder)));
    result.folder = base;

    QString subfolder = fitBytes(SafeFileNamePart(request.orderSubfolder), NameMaxBytes);
    if (subfolder == QLatin1String("."))
        subfolder = QStringLiteral("_");
    if (!subfolder.isEmpty())
        result.folder = base + subfolder + QLatin1Char('/');

    QStringList parts;
    for (const QString &part : request.nameParts)
        parts.append(SafeFileNamePart(part));
    const QString stem = fitBytes(parts.join(QLatin1Char('_')), NameMaxBytes - PdfSuffix.size());
    const QString filePath = result.folder + stem + PdfSuffix;

    if (!QDir::cleanPath(filePath).startsWith(base) ||
        QDir::cleanPath(result.folder) + QLatin1Char('/') != result.folder) {
        result.error = QStringLiteral("Der Dateiname \"%1\" liegt nicht im Protokollordner.").arg(filePath);
        return result;
    }
    if (!QDir().mkpath(result.folder)) {
        result.error = QStringLiteral("Der Ordner \"%1\" konnte nicht angelegt werden.").arg(result.folder);
        return result;
    }
    result.filePath = filePath;
    return result;
}
