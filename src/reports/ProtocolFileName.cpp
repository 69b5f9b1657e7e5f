#include "reports/ProtocolFileName.h"

#include <QDir>

namespace {

constexpr qsizetype NameMaxBytes = 255; // NAME_MAX of the usual Linux file systems
const QString PdfSuffix = QStringLiteral(".pdf");

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Bytes of the UTF-8 form of the character that starts at text[i] (a pair counts once).
qsizetype utf8Bytes(const QString &text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    return QChar::isHighSurrogate(c) ? 4 : 3;
}

// Cuts `text` to at most `maxBytes` bytes of UTF-8 without splitting a character. The text
// holds no unpaired surrogates (SafeFileNamePart dropped them).
QString fitBytes(const QString &text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); i += QChar::isHighSurrogate(text.at(i).unicode()) ? 2 : 1) {
        bytes += utf8Bytes(text, i);
        if (bytes > maxBytes)
            return text.left(i);
    }
    return text;
}

// A name the file system shows: a leading "." would hide the file or folder, and an empty
// name would leave ".pdf" alone (or no folder at all).
QString visibleName(QString name)
{
    if (name.isEmpty())
        return QStringLiteral("_");
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    return name;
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
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSurrogate()) {
            // A pair is one character; half of one has no form on the file system.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                result += c;
                result += text.at(++i);
            }
            continue;
        }
        if (isControl(c))
            continue;
        // A run of dots is one dot, so no part can be "..".
        if (c == QLatin1Char('.') && result.endsWith(QLatin1Char('.')))
            continue;
        result += (c == QLatin1Char('/') || c == QLatin1Char('\\')) ? QChar(QLatin1Char('-')) : c;
    }
    return result;
}

ProtocolPdfPath ProtocolPdfFile(const ProtocolPdfRequest &request)
{
    ProtocolPdfPath result;
    // The protocol folder may be written with backslashes where it came from an old settings file.
    const QString base = withSlash(QDir::cleanPath(QDir::fromNativeSeparators(request.protocolFolder)));
    result.folder = base;

    // An order number of blanks only is no order number.
    const QString order = SafeFileNamePart(request.orderSubfolder);
    if (!order.trimmed().isEmpty())
        result.folder = base + fitBytes(visibleName(order), NameMaxBytes) + QLatin1Char('/');

    QStringList parts;
    for (const QString &part : request.nameParts)
        parts.append(SafeFileNamePart(part));
    const QString stem = fitBytes(visibleName(parts.join(QLatin1Char('_'))), NameMaxBytes - PdfSuffix.size());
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
