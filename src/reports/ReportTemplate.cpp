/*
 * Turns the XML form of a report into pages, bands and objects in memory, and lets a builder find
 * and fill them by name. Parsing is one forward pass over a stream reader that stops at the first
 * fault, and the pages are taken over only when there was none. The setters then look their target
 * up by name and write into it, noting a failed lookup before they return false. Parsed templates
 * are kept per name for the whole run, and what callers fill is a copy.
 */
#include "reports/ReportTemplate.h"

#include "common/DebugLog.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

// A drawing takes precedence over an image when both are set. With neither, the null image gives a
// size of 0 x 0, so a caller that scales by this size has to check isEmpty() first.
QSizeF ReportPicture::naturalSize() const
{
    if (drawing)
        return drawing->canvasSize();
    return QSizeF(image.size());
}

QList<QList<ReportObject> *> ReportPage::objectLists()
{
    QList<QList<ReportObject> *> lists{&objects};
    // The cast gives all four entries the one pointer type that a braced list in a range-for
    // needs. The pointers lead into this page and its bands, so they hold only as long as the page
    // stays in place and no band is replaced.
    for (ReportBand *band : {pageHeader ? &*pageHeader : nullptr, pageFooter ? &*pageFooter : nullptr,
                             bandFooter ? &*bandFooter : nullptr,
                             dataBand ? static_cast<ReportBand *>(&*dataBand) : nullptr})
        if (band)
            lists.append(&band->objects);
    return lists;
}

QList<const QList<ReportObject> *> ReportPage::objectLists() const
{
    QList<const QList<ReportObject> *> lists;
    // The non-const overload only collects addresses and changes nothing in the page, which is why
    // the const can be cast away here. Appending to the const list type puts it back.
    for (QList<ReportObject> *objects : const_cast<ReportPage *>(this)->objectLists())
        lists.append(objects);
    return lists;
}

QSizeF ReportPage::printableSize() const
{
    // The default A4 page leaves 210 - 10 - 10 = 190 mm by 297 - 10 - 10 = 277 mm. Nothing clamps
    // the result, so margins wider than the paper give a negative size.
    return QSizeF(paper.width() - margins.left() - margins.right(), paper.height() - margins.top() - margins.bottom());
}

namespace {

// Reads the template's XML. Every fault names its line, so a template edited by hand is quick
// to mend.
class TemplateParser {
public:
    explicit TemplateParser(const QByteArray &xml)
        : m_xml(xml)
    {
    }

    // The returned template is empty and only signals success; fromXml() moves the name and pages
    // into it, as they are private to ReportTemplate. `name` and `pages` must not be null and may
    // be partly filled after a fault, while `error` may be null.
    std::optional<ReportTemplate> parse(QString *error, QString *name, QList<ReportPage> *pages)
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("report"))
            fail(QStringLiteral("the root element must be <report>"));
        else
            *name = m_xml.attributes().value(QLatin1String("name")).toString();
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("page"))
                pages->append(readPage());
            else
                fail(QStringLiteral("unknown element <%1>").arg(m_xml.name()));
        }
        // readNextStartElement() returns false for malformed XML just as it does at a closing tag,
        // so the loops end silently and the reader's error is picked up here. It comes before the
        // page count so that a broken file is reported as such and not as one without pages.
        if (ok() && m_xml.hasError())
            fail(m_xml.errorString());
        if (ok() && pages->isEmpty())
            fail(QStringLiteral("the template has no page"));
        if (!ok()) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        return ReportTemplate();
    }

private:
    bool ok() const { return m_error.isEmpty(); }

    // Keeps the first fault only: the readers carry on with substitute values until their loops
    // see ok() turn false, and what they report on the way would be a consequence. The line is
    // where the reader stands at the time of the call.
    void fail(const QString &what)
    {
        if (ok())
            m_error = QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(what);
    }

    // An absent attribute reads as empty text; has() tells the two apart. Attributes belong to the
    // start tag just read and are gone once the reader moves on, so each element's attributes must
    // be fetched before its children or text.
    QString attr(const char *key) const { return m_xml.attributes().value(QLatin1String(key)).toString(); }
    bool has(const char *key) const { return m_xml.attributes().hasAttribute(QLatin1String(key)); }

    // Expects a decimal point whatever the locale is. Empty text is a fault too, which makes an
    // attribute mandatory when it is passed here without a has() check.
    double number(const QString &text, const char *what)
    {
        bool good = false;
        const double value = text.trimmed().toDouble(&good);
        if (!good)
            fail(QStringLiteral("%1 \"%2\" is not a number").arg(QLatin1String(what), text));
        return value;
    }

    QList<double> numbers(const char *key, int count)
    {
        const QStringList parts = attr(key).split(QLatin1Char(','));
        QList<double> values;
        if (parts.size() != count) {
            fail(QStringLiteral("%1 needs %2 numbers separated by commas").arg(QLatin1String(key)).arg(count));
            // Callers index the result without looking at its size, so a fault still yields
            // `count` values. An absent attribute also ends here, because splitting empty text
            // gives one part and the callers ask for two or four.
            return QList<double>(count, 0.0);
        }
        for (const QString &part : parts)
            values.append(number(part, key));
        return values;
    }

    // The fallback stands for an absent attribute only; an empty value or another spelling such as
    // "True" is a fault.
    bool boolean(const char *key, bool fallback)
    {
        if (!has(key))
            return fallback;
        const QString value = attr(key);
        if (value == QLatin1String("true"))
            return true;
        if (value != QLatin1String("false"))
            fail(QStringLiteral("%1 must be true or false").arg(QLatin1String(key)));
        return false;
    }

    QColor colour(const char *key, const QColor &fallback)
    {
        if (!has(key))
            return fallback;
        const QColor value = QColor::fromString(attr(key));
        if (!value.isValid())
            fail(QStringLiteral("%1 \"%2\" is not a colour").arg(QLatin1String(key), attr(key)));
        return value;
    }

    // Pages, bands and objects share one set of names, so a page and a memo cannot both be called
    // "Total". Unnamed elements are exempt and may occur any number of times.
    void checkName(const QString &name)
    {
        if (name.isEmpty())
            return;
        if (m_names.contains(name))
            fail(QStringLiteral("the name %1 is used twice").arg(name));
        m_names.insert(name);
    }

    ReportPage readPage()
    {
        ReportPage page;
        page.name = attr("name");
        checkName(page.name);
        page.visible = boolean("visible", true);
        // Width and height replace the A4 default separately: width="297" height="210" gives a
        // landscape sheet, and width alone keeps the height of 297 mm.
        if (has("width"))
            page.paper.setWidth(number(attr("width"), "width"));
        if (has("height"))
            page.paper.setHeight(number(attr("height"), "height"));
        if (has("margins")) {
            const QList<double> m = numbers("margins", 4);
            page.margins = QMarginsF(m[0], m[1], m[2], m[3]);
        }
        // Each reader called here leaves the stream at the end tag of its element, so the next
        // call finds the following sibling. One that stops earlier has reported a fault, and ok()
        // ends the loop.
        while (ok() && m_xml.readNextStartElement()) {
            const auto element = m_xml.name();
            if (element == QLatin1String("pageheader"))
                page.pageHeader = readBand();
            else if (element == QLatin1String("pagefooter"))
                page.pageFooter = readBand();
            else if (element == QLatin1String("footer"))
                page.bandFooter = readBand();
            else if (element == QLatin1String("data")) {
                // Read before readBand(), which advances the reader past this start tag. An absent
                // `top` stays unset, which is not the same as top="0".
                const std::optional<double> top =
                    has("top") ? std::optional<double>(number(attr("top"), "top")) : std::nullopt;
                ReportDataBand band;
                // Fills just the base part, name, height and objects; the rows stay empty until a
                // builder sets them.
                static_cast<ReportBand &>(band) = readBand();
                band.top = top;
                page.dataBand = band;
            } else
                page.objects.append(readObject());
        }
        // Checked after the loop because the footer may stand before the data band in the XML.
        if (ok() && page.bandFooter && !page.dataBand)
            fail(QStringLiteral("page %1 has a <footer> without a <data> band").arg(page.name));
        return page;
    }

    // The height is mandatory here. Bands do not nest: a band element inside another reaches
    // readObject() and is reported there as unknown.
    ReportBand readBand()
    {
        ReportBand band;
        band.name = attr("name");
        checkName(band.name);
        band.height = number(attr("height"), "height");
        while (ok() && m_xml.readNextStartElement())
            band.objects.append(readObject());
        return band;
    }

    ReportObject readObject()
    {
        ReportObject object;
        // A view into the reader's own data, good only until the reader advances.
        const auto element = m_xml.name();
        if (element == QLatin1String("memo"))
            object.kind = ReportObjectKind::Memo;
        else if (element == QLatin1String("picture"))
            object.kind = ReportObjectKind::Picture;
        else if (element == QLatin1String("line"))
            object.kind = ReportObjectKind::Line;
        else if (element == QLatin1String("rect"))
            object.kind = ReportObjectKind::Rectangle;
        else {
            fail(QStringLiteral("unknown element <%1>").arg(element));
            return object;
        }
        object.name = attr("name");
        checkName(object.name);
        if (object.kind == ReportObjectKind::Line) {
            const QList<double> from = numbers("from", 2);
            const QList<double> to = numbers("to", 2);
            // The corners are kept as given, so a line from 50,10 to 20,10 has a width of -30.
            // Normalising the rectangle would swap the ends of a line that runs left or up.
            object.rect = QRectF(QPointF(from[0], from[1]), QPointF(to[0], to[1]));
        } else {
            // Here the four numbers are x, y, width and height, unlike the two points of a line.
            const QList<double> r = numbers("rect", 4);
            object.rect = QRectF(r[0], r[1], r[2], r[3]);
        }
        if (has("font"))
            object.fontFamily = attr("font");
        if (has("size"))
            object.fontSize = number(attr("size"), "size");
        readStyle(object);
        readAlignment(object);
        readFrame(object);
        object.wordWrap = boolean("wrap", true);
        object.center = boolean("center", true);
        object.color = colour("color", object.color);
        object.background = colour("background", QColor());
        if (has("line-width"))
            object.lineWidth = number(attr("line-width"), "line-width");

        // This has to stay last, since it moves the reader to the end tag and the attributes are
        // lost. A child element inside a memo raises an XML error, which ends the loops and is
        // reported by parse(); children of the other kinds are skipped.
        if (object.kind == ReportObjectKind::Memo)
            object.text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        else
            m_xml.skipCurrentElement();
        return object;
    }

    void readStyle(ReportObject &object)
    {
        for (const QString &word : attr("style").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word == QLatin1String("bold"))
                object.bold = true;
            else if (word == QLatin1String("italic"))
                object.italic = true;
            else if (word == QLatin1String("underline"))
                object.underline = true;
            else
                fail(QStringLiteral("unknown style %1").arg(word));
        }
    }

    // Words may come in either order, and an axis that is not named falls back to left or top:
    // "right" means right and top. "center" is horizontal and "middle" vertical; of two words for
    // one axis the later wins.
    void readAlignment(ReportObject &object)
    {
        if (!has("align"))
            return;
        Qt::Alignment horizontal = Qt::AlignLeft;
        Qt::Alignment vertical = Qt::AlignTop;
        static const QHash<QString, Qt::Alignment> horizontals = {{QStringLiteral("left"), Qt::AlignLeft},
                                                                  {QStringLiteral("center"), Qt::AlignHCenter},
                                                                  {QStringLiteral("right"), Qt::AlignRight},
                                                                  {QStringLiteral("justify"), Qt::AlignJustify}};
        static const QHash<QString, Qt::Alignment> verticals = {{QStringLiteral("top"), Qt::AlignTop},
                                                                {QStringLiteral("middle"), Qt::AlignVCenter},
                                                                {QStringLiteral("bottom"), Qt::AlignBottom}};
        for (const QString &word : attr("align").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (horizontals.contains(word))
                horizontal = horizontals.value(word);
            else if (verticals.contains(word))
                vertical = verticals.value(word);
            else
                fail(QStringLiteral("unknown alignment %1").arg(word));
        }
        object.alignment = horizontal | vertical;
    }

    // Sides add up, so "left bottom" draws two of them. Without the attribute there are no words
    // and the sides stay off.
    void readFrame(ReportObject &object)
    {
        for (const QString &word : attr("frame").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word == QLatin1String("all"))
                object.frameLeft = object.frameTop = object.frameRight = object.frameBottom = true;
            else if (word == QLatin1String("left"))
                object.frameLeft = true;
            else if (word == QLatin1String("top"))
                object.frameTop = true;
            else if (word == QLatin1String("right"))
                object.frameRight = true;
            else if (word == QLatin1String("bottom"))
                object.frameBottom = true;
            else
                fail(QStringLiteral("unknown frame side %1").arg(word));
        }
    }

    QXmlStreamReader m_xml;
    // Empty as long as no fault was found; ok() relies on this.
    QString m_error;
    QSet<QString> m_names;
};

// Returns the first match, going page by page in the order of objectLists(). Walking the lists
// through non-const references detaches them from other copies of the template, so writing through
// the result does not reach those copies. The pointer is good until the lists change.
ReportObject *findObject(QList<ReportPage> &pages, const QString &name)
{
    auto inList = [&name](QList<ReportObject> &objects) -> ReportObject * {
        for (ReportObject &object : objects)
            if (object.name == name)
                return &object;
        return nullptr;
    };
    for (ReportPage &page : pages)
        for (QList<ReportObject> *objects : page.objectLists())
            if (ReportObject *found = inList(*objects))
                return found;
    return nullptr;
}

} // namespace

std::optional<ReportTemplate> ReportTemplate::fromXml(const QByteArray &xml, QString *error)
{
    TemplateParser parser(xml);
    QString name;
    QList<ReportPage> pages;
    std::optional<ReportTemplate> result = parser.parse(error, &name, &pages);
    if (result) {
        result->m_name = name;
        result->m_pages = pages;
    }
    return result;
}

std::optional<ReportTemplate> ReportTemplate::fromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QString parseError;
    std::optional<ReportTemplate> result = fromXml(file.readAll(), &parseError);
    if (!result && error)
        *error = QStringLiteral("%1: %2").arg(path, parseError);
    return result;
}

// Each name is remembered once, but every failed call is logged. The "%s" keeps a percent sign in
// the name from being read as a format.
void ReportTemplate::noteMissing(const QString &what, const QString &name)
{
    const QString line = QStringLiteral("Report %1 has no %2 %3").arg(m_name, what, name);
    if (!m_missing.contains(name))
        m_missing.append(name);
    DebugLog::add(line);
    qWarning("%s", qPrintable(line));
}

// A plain lookup that returns null without logging, as do object() and dataBand(); the setters do
// the noting.
ReportPage *ReportTemplate::page(const QString &name)
{
    for (ReportPage &page : m_pages)
        if (page.name == name)
            return &page;
    return nullptr;
}

ReportObject *ReportTemplate::object(const QString &name)
{
    return findObject(m_pages, name);
}

ReportDataBand *ReportTemplate::dataBand(const QString &name)
{
    for (ReportPage &page : m_pages)
        if (page.dataBand && page.dataBand->name == name)
            return &*page.dataBand;
    return nullptr;
}

// An object of the wrong kind counts as missing: asking for a picture named "logo" that is a memo
// logs "has no picture logo". Without a kind any object will do.
ReportObject *ReportTemplate::require(const QString &name, std::optional<ReportObjectKind> kind)
{
    ReportObject *found = object(name);
    if (found && (!kind || found->kind == *kind))
        return found;
    const QString what = !kind                                ? QStringLiteral("object")
                         : *kind == ReportObjectKind::Memo    ? QStringLiteral("memo")
                         : *kind == ReportObjectKind::Picture ? QStringLiteral("picture")
                                                              : QStringLiteral("object");
    noteMissing(what, name);
    return nullptr;
}

ReportDataBand *ReportTemplate::requireBand(const QString &name)
{
    ReportDataBand *band = dataBand(name);
    if (!band)
        noteMissing(QStringLiteral("data band"), name);
    return band;
}

bool ReportTemplate::setText(const QString &objectName, const QString &text)
{
    ReportObject *memo = require(objectName, ReportObjectKind::Memo);
    if (memo) {
        memo->text = text;
        // Resets what an earlier setPlainText() left behind, so that placeholders in the new text
        // are recognised again.
        memo->plainText = false;
    }
    return memo;
}

bool ReportTemplate::setPlainText(const QString &objectName, const QString &text)
{
    if (!setText(objectName, text))
        return false;
    // Must follow setText(), which clears the flag. The second lookup cannot fail, as setText()
    // has just found the same name.
    object(objectName)->plainText = true;
    return true;
}

// The first line gets no line break before it: "A" and then "B" give "A\nB". The plain text flag
// stays as it was.
bool ReportTemplate::appendLine(const QString &objectName, const QString &line)
{
    ReportObject *memo = require(objectName, ReportObjectKind::Memo);
    if (memo)
        memo->text = memo->text.isEmpty() ? line : memo->text + QLatin1Char('\n') + line;
    return memo;
}

// An empty result means either an empty memo or a missing one; only the latter is noted in
// missingNames().
QString ReportTemplate::text(const QString &objectName)
{
    ReportObject *memo = require(objectName, ReportObjectKind::Memo);
    return memo ? memo->text : QString();
}

bool ReportTemplate::setPicture(const QString &objectName, const ReportPicture &picture)
{
    ReportObject *found = require(objectName, ReportObjectKind::Picture);
    if (found)
        found->picture = picture;
    return found;
}

// Takes an object of any kind. For a line the rectangle's corners are its two ends.
bool ReportTemplate::setGeometry(const QString &objectName, const QRectF &rectMm)
{
    ReportObject *found = require(objectName, std::nullopt);
    if (found)
        found->rect = rectMm;
    return found;
}

bool ReportTemplate::setPageVisible(const QString &pageName, bool visible)
{
    ReportPage *found = page(pageName);
    if (!found) {
        noteMissing(QStringLiteral("page"), pageName);
        return false;
    }
    found->visible = visible;
    return true;
}

bool ReportTemplate::setRows(const QString &bandName, const QList<QMap<QString, QString>> &rows)
{
    ReportDataBand *band = requireBand(bandName);
    if (band)
        band->rows = rows;
    return band;
}

bool ReportTemplate::addRow(const QString &bandName, const QMap<QString, QString> &row)
{
    ReportDataBand *band = requireBand(bandName);
    if (band)
        band->rows.append(row);
    return band;
}

std::optional<ReportTemplate> ReportTemplates::fresh(const QString &name, QString *error)
{
    // Parsed once per run; every caller gets its own copy.
    static QHash<QString, ReportTemplate> parsed;
    auto it = parsed.constFind(name);
    if (it == parsed.constEnd()) {
        std::optional<ReportTemplate> loaded =
            ReportTemplate::fromFile(QStringLiteral(":/reports/%1.xml").arg(name), error);
        // A failure is not stored, so the next call for this name tries to load it again.
        if (!loaded)
            return std::nullopt;
        it = parsed.insert(name, *loaded);
    }
    // The copy shares its lists with the stored template until one of them is written to, which
    // keeps handing it out cheap.
    return *it;
}
