#include "reports/PdfExport.h"

#include "common/SystemErrors.h"
#include "platform/Clock.h"
#include "reports/ReportRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

// A PDF text string: literal when plain ASCII, else UTF-16BE with its byte-order mark.
QByteArray pdfText(const QString &text)
{
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            ascii = false;
    if (ascii) {
        QByteArray escaped = text.toLatin1();
        escaped.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        return '(' + escaped + ')';
    }
    QByteArray hex = "<FEFF";
    for (QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// Qt's PDF writer has no author and names itself as producer. An incremental update (a new
// document-information object, an xref section for it and a trailer pointing back to the old
// one) gives the file the protocol's own properties without touching what Qt wrote.
bool appendDocumentInfo(QByteArray &pdf, const PdfDocumentInfo &info, QString *error)
{
    const qint64 size = pdf.size();
    const QString tail = QString::fromLatin1(pdf.right(4096));
    static const QRegularExpression trailerPattern(
        QStringLiteral("trailer\\s*<<(.*)>>\\s*startxref\\s*(\\d+)\\s*%%EOF\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch trailer = trailerPattern.match(tail);
    static const QRegularExpression sizePattern(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootPattern(QStringLiteral("/Root\\s+(\\d+\\s+\\d+)\\s+R"));
    const QRegularExpressionMatch sizeMatch = sizePattern.match(trailer.captured(1));
    const QRegularExpressionMatch rootMatch = rootPattern.match(trailer.captured(1));
    if (!trailer.hasMatch() || !sizeMatch.hasMatch() || !rootMatch.hasMatch()) {
        *error = QStringLiteral("Die PDF-Datei hat keinen lesbaren Abschluss.");
        return false;
    }
    const QByteArray objectNumber = sizeMatch.captured(1).toLatin1();
    const qint64 objectOffset = size;
    QByteArray update =
        objectNumber + " 0 obj\n<<\n/Title " + pdfText(info.title) + "\n/Author " + pdfText(info.author) +
        "\n/Creator " + pdfText(info.creator) + "\n/Producer " + pdfText(info.producer) +
        "\n/CreationDate (D:" + Now().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + ")\n>>\nendobj\n";
    const qint64 xrefOffset = objectOffset + update.size();
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(objectOffset));
    update += "xref\n" + objectNumber + " 1\n" + entry;
    update += "trailer\n<<\n/Size " + QByteArray::number(objectNumber.toLongLong() + 1) + "\n/Root " +
              rootMatch.captured(1).toLatin1() + " R\n/Info " + objectNumber + " 0 R\n/Prev " +
              trailer.captured(2).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    pdf += update;
    return true;
}

// Writes all of `bytes` to the open file `fd`; a failed write says its reason.
bool writeAll(int fd, const QByteArray &bytes, QString *error)
{
    const char *at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            *error = SystemErrors::fileErrorText(written < 0 ? errno : EIO);
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

} // namespace

bool WriteReportPdf(const ReportRenderer &renderer, const QString &path, QString *error, const PdfDocumentInfo &info)
{
    QString failure;
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Die PDF-Datei \"%1\" konnte nicht geschrieben werden: %2")
                         .arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    const QFileInfo target(path);
    if (!target.dir().exists())
        return fail(QStringLiteral("Der Ordner fehlt."));

    // A short name of its own: the protocol's name may already use all 255 bytes a name can have.
    QTemporaryFile temporary(target.dir().filePath(QStringLiteral(".pdf-export.XXXXXX.part")));
    if (!temporary.open())
        return fail(SystemErrors::fileErrorText(temporary));
    if (!WriteReportPdfInto(renderer, temporary, &failure, info))
        return fail(failure);
    if (::fsync(temporary.handle()) != 0)
        return fail(SystemErrors::fileErrorText(errno));
    temporary.close();
    // rename(2) replaces an existing protocol of the same name in one step.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(SystemErrors::fileErrorText(errno));
    temporary.setAutoRemove(false);
    return true;
}

bool WriteReportPdfInto(const ReportRenderer &renderer, QFileDevice &file, QString *error, const PdfDocumentInfo &info)
{
    // The PDF writer does not look at its device's errors, and QFile keeps no reason for a
    // short write. So the document is made in memory and written with writes of our own.
    QString failure;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        if (!renderer.render(writer, &failure)) {
            if (error)
                *error = failure;
            return false;
        }
    }
    QByteArray pdf = buffer.data();
    buffer.close();
    if (!appendDocumentInfo(pdf, info, &failure) || !writeAll(file.handle(), pdf, &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    return true;
}
