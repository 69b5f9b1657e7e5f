#include "reports/ReportRenderer.h"

#include "common/PhotoDecoding.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

namespace {

// Inner gap between a memo's frame and its text.
constexpr double MemoGapX = 0.5;
constexpr double MemoGapY = 0.3;

QFont memoFont(const ReportObject &object)
{
    QFont font(object.fontFamily);
    font.setPointSizeF(object.fontSize);
    font.setBold(object.bold);
    font.setItalic(object.italic);
    font.setUnderline(object.underline);
    return font;
}

class SheetPainter {
public:
    SheetPainter(QPainter &painter, double dpi)
        : m_painter(painter)
        , m_pxPerMm(dpi / 25.4)
    {
    }

    void draw(const ReportObject &object, const QPointF &origin, int page, int total,
              const QMap<QString, QString> *fields)
    {
        const QRectF mm = object.rect.translated(origin);
        switch (object.kind) {
        case ReportObjectKind::Memo:
            drawMemo(object, mm,
                     object.plainText ? object.text : ReportRenderer::expandText(object.text, page, total, fields));
            break;
        case ReportObjectKind::Picture:
            drawPicture(object, mm);
            break;
        case ReportObjectKind::Line:
            m_painter.setPen(pen(object));
            m_painter.drawLine(px(mm.topLeft()), px(mm.bottomRight()));
            break;
        case ReportObjectKind::Rectangle:
            m_painter.setPen(pen(object));
            m_painter.setBrush(object.background.isValid() ? QBrush(object.background) : QBrush(Qt::NoBrush));
            m_painter.drawRect(px(mm));
            m_painter.setBrush(Qt::NoBrush);
            break;
        }
    }

private:
    QPointF px(const QPointF &mm) const { return mm * m_pxPerMm; }
    QRectF px(const QRectF &mm) const { return QRectF(px(mm.topLeft()), px(mm.bottomRight())); }

    QPen pen(const ReportObject &object) const
    {
        QPen pen(object.color);
        pen.setWidthF(object.lineWidth * m_pxPerMm);
        return pen;
    }

    void drawBackgroundAndFrame(const ReportObject &object, const QRectF &mm, bool background)
    {
        const QRectF r = px(mm);
        if (background) {
            if (object.background.isValid())
                m_painter.fillRect(r, object.background);
            return;
        }
        m_painter.setPen(pen(object));
        if (object.frameLeft)
            m_painter.drawLine(r.topLeft(), r.bottomLeft());
        if (object.frameTop)
            m_painter.drawLine(r.topLeft(), r.topRight());
        if (object.frameRight)
            m_painter.drawLine(r.topRight(), r.bottomRight());
        if (object.frameBottom)
            m_painter.drawLine(r.bottomLeft(), r.bottomRight());
    }

    void drawMemo(const ReportObject &object, const QRectF &mm, QString text)
    {
        drawBackgroundAndFrame(object, mm, true);
        m_painter.setFont(memoFont(object));
        m_painter.setPen(object.color);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        int flags = int(object.alignment) | Qt::TextDontClip;
        if (object.wordWrap)
            flags |= Qt::TextWordWrap;
        // A line taller than a low memo keeps its ascenders and descenders: the text is cut at
        // the memo's sides only, and above and below no further than that line reaches.
        const QRectF inner = mm.adjusted(MemoGapX, MemoGapY, -MemoGapX, -MemoGapY);
        const double lineMm = QFontMetricsF(m_painter.font(), m_painter.device()).height() / m_pxPerMm;
        const double overhang = qMax(0.0, (lineMm - inner.height()) / 2);
        m_painter.save();
        m_painter.setClipRect(px(inner.adjusted(0, -overhang, 0, overhang)), Qt::IntersectClip);
        m_painter.drawText(px(inner), flags, text);
        m_painter.restore();
        drawBackgroundAndFrame(object, mm, false);
    }

    void drawPicture(const ReportObject &object, const QRectF &mm)
    {
        drawBackgroundAndFrame(object, mm, true);
        const ReportPicture &picture = object.picture;
        const QSizeF natural = picture.naturalSize();
        if (!picture.isEmpty() && natural.width() > 0 && natural.height() > 0) {
            const QSizeF fitted = natural.scaled(mm.size(), Qt::KeepAspectRatio);
            QRectF target(mm.topLeft(), fitted);
            if (object.center)
                target.moveCenter(mm.center());
            const QRectF targetPx = px(target);
            if (picture.drawing) {
                m_painter.save();
                m_painter.setRenderHint(QPainter::Antialiasing);
                m_painter.translate(targetPx.topLeft());
                m_painter.scale(targetPx.width() / natural.width(), targetPx.height() / natural.height());
                m_painter.setClipRect(QRectF(QPointF(0, 0), natural));
                picture.drawing->paint(m_painter);
                m_painter.restore();
            } else {
                m_painter.save();
                m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
                m_painter.drawImage(targetPx, printedImage(picture.image, target.size()));
                m_painter.restore();
            }
        }
        drawBackgroundAndFrame(object, mm, false);
    }

    static QImage printedImage(const QImage &image, const QSizeF &mm)
    {
        const QSize wanted = photoPixelsForPrint(mm);
        if (image.width() <= wanted.width() && image.height() <= wanted.height())
            return image;
        return image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QPainter &m_painter;
    double m_pxPerMm;
};

void place(ReportSheet &sheet, const QList<ReportObject> &objects, double y,
           const QMap<QString, QString> *fields = nullptr)
{
    for (const ReportObject &object : objects)
        sheet.objects.append({&object, QPointF(0.0, y), fields});
}

} // namespace

ReportRenderer::ReportRenderer(const ReportTemplate &report)
    : m_report(report)
{
}

void ReportRenderer::shrinkToFit(ReportObject &memo, double minimumSize, Overflow overflow)
{
    if (memo.kind != ReportObjectKind::Memo || memo.text.isEmpty())
        return;
    // Measured at print resolution inside the gaps drawMemo() leaves, with a little room to spare
    // for rounding.
    constexpr double Dpi = 1200.0;
    constexpr double PxPerMm = Dpi / 25.4;
    constexpr double Spare = 0.1; // mm on every side
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(Dpi / 0.0254));
    device.setDotsPerMeterY(qRound(Dpi / 0.0254));
    const double width = (memo.rect.width() - 2 * (MemoGapX + Spare)) * PxPerMm;
    const double height = (memo.rect.height() - 2 * (MemoGapY + Spare)) * PxPerMm;
    for (double size = memo.fontSize; size >= minimumSize; size -= 0.25) {
        memo.fontSize = size;
        const QFontMetricsF metrics(memoFont(memo), &device);
        const QRectF needed =
            memo.wordWrap ? metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap | Qt::AlignLeft, memo.text)
                          : metrics.boundingRect(memo.text);
        // A memo lower than a line still holds one: drawMemo() lets its line reach out.
        const qsizetype lines = qRound(needed.height() / metrics.lineSpacing());
        const qsizetype room = qMax<qsizetype>(1, qsizetype(height / metrics.lineSpacing()));
        if (needed.width() <= width && lines <= room)
            return;
    }
    // A word too long for its line (a run of digits) cannot wrap: it is cut to the longest start
    // that fits with its "…", measured as above.
    if (overflow == Overflow::Clip && !memo.text.contains(QLatin1Char('\n'))) {
        const QFontMetricsF metrics(memoFont(memo), &device);
        const auto fits = [&](qsizetype length) {
            return metrics.boundingRect(memo.text.left(length) + QChar(0x2026)).width() <= width;
        };
        qsizetype kept = 0;
        for (qsizetype low = 1, high = memo.text.size() - 1; low <= high;) {
            const qsizetype middle = (low + high) / 2;
            if (fits(middle)) {
                kept = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        memo.text = memo.text.left(kept) + QChar(0x2026);
    }
}

QString ReportRenderer::expandText(const QString &text, int page, int totalPages, const QMap<QString, QString> *fields)
{
    if (!text.contains(QLatin1Char('[')))
        return text;
    // One pass: a value put in is never read again, so a field holding "[Page]" prints as typed.
    static const QRegularExpression expression(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    QString result;
    qsizetype last = 0;
    auto it = expression.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString key = match.captured(1);
        QString value;
        bool known = true;
        if (key == QLatin1String("Page"))
            value = QString::number(page);
        else if (key == QLatin1String("TotalPages#") || key == QLatin1String("TotalPages"))
            value = QString::number(totalPages);
        else if (fields && fields->contains(key))
            value = fields->value(key);
        else
            known = false;
        result += QStringView(text).mid(last, match.capturedStart() - last);
        result += known ? value : match.captured(0);
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return result;
}

QList<ReportSheet> ReportRenderer::layout() const
{
    constexpr double Epsilon = 1e-6;
    QList<ReportSheet> sheets;
    for (const ReportPage &page : m_report.pages()) {
        if (!page.visible)
            continue;
        const qsizetype firstSheet = sheets.size();
        const double headerHeight = page.pageHeader ? page.pageHeader->height : 0.0;
        const double footerHeight = page.pageFooter ? page.pageFooter->height : 0.0;
        const double limit = page.printableSize().height() - footerHeight;

        auto startSheet = [&]() {
            sheets.append(ReportSheet{&page, {}});
            if (page.pageHeader)
                place(sheets.last(), page.pageHeader->objects, 0.0);
        };
        startSheet();
        place(sheets.last(), page.objects, 0.0);

        if (page.dataBand) {
            const ReportDataBand &band = *page.dataBand;
            double y = band.top.value_or(headerHeight);
            bool rowOnSheet = false;
            // A band that does not fit goes to a new sheet, unless it is the first on its sheet
            // (a band taller than a page would otherwise never be placed).
            auto makeRoom = [&](double height) {
                if (y + height > limit + Epsilon && rowOnSheet) {
                    startSheet();
                    y = headerHeight;
                    rowOnSheet = false;
                }
            };
            for (const QMap<QString, QString> &row : band.rows) {
                makeRoom(band.height);
                place(sheets.last(), band.objects, y, &row);
                y += band.height;
                rowOnSheet = true;
            }
            if (page.bandFooter) {
                makeRoom(page.bandFooter->height);
                place(sheets.last(), page.bandFooter->objects, y);
            }
        }
        if (page.pageFooter)
            for (qsizetype i = firstSheet; i < sheets.size(); ++i)
                place(sheets[i], page.pageFooter->objects, limit);
    }
    return sheets;
}

bool ReportRenderer::render(QPagedPaintDevice &device, QString *error) const
{
    const QList<ReportSheet> sheets = layout();
    if (sheets.isEmpty()) {
        if (error)
            *error = QStringLiteral("Der Bericht hat keine sichtbare Seite.");
        return false;
    }
    auto pageLayout = [](const ReportPage &page) {
        return QPageLayout(QPageSize(page.paper, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(),
                           QPageLayout::Millimeter);
    };
    device.setPageLayout(pageLayout(*sheets.first().page));
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Das Ausgabegerät lässt sich nicht öffnen.");
        return false;
    }
    const int total = int(sheets.size());
    for (int i = 0; i < total; ++i) {
        const ReportSheet &sheet = sheets[i];
        if (i > 0) {
            device.setPageLayout(pageLayout(*sheet.page));
            device.newPage();
        }
        SheetPainter sheetPainter(painter, device.logicalDpiX());
        const QPointF origin(sheet.page->margins.left(), sheet.page->margins.top());
        for (const PlacedObject &placed : sheet.objects) {
            ReportObject object = *placed.object;
            if (m_beforePrint)
                m_beforePrint(object);
            sheetPainter.draw(object, origin + placed.offset, i + 1, total, placed.fields);
        }
        if (m_progress)
            m_progress(i + 1, total);
    }
    painter.end();
    return true;
}
