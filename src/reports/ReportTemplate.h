#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPainter;

// A picture that draws itself as vectors on a canvas of its own size (a chart, for instance);
// the report scales the canvas into the picture object's frame.
class VectorDrawing {
public:
    virtual ~VectorDrawing() = default;
    virtual QSizeF canvasSize() const = 0;
    // Draws in canvas coordinates: (0, 0) to canvasSize().
    virtual void paint(QPainter &painter) const = 0;
};

// The content of a picture object: a raster image, a vector drawing, or nothing.
struct ReportPicture {
    QImage image;
    std::shared_ptr<const VectorDrawing> drawing;

    bool isEmpty() const { return image.isNull() && !drawing; }
    QSizeF naturalSize() const;
};

enum class ReportObjectKind { Memo, Picture, Line, Rectangle };

// One object of a template. Positions and sizes are millimetres from the top left corner of the
// page's printable area (inside its margins), or of its band for objects in a band.
struct ReportObject {
    ReportObjectKind kind = ReportObjectKind::Memo;
    QString name;
    QRectF rect; // a line runs from rect.topLeft() to rect.bottomRight()

    // Memo: the text may hold "[Page]", "[TotalPages#]" and, in a data band, "[field]".
    QString text;
    // The text is printed as it stands, brackets and all: what a user typed is never read as
    // a placeholder.
    bool plainText = false;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    // Frame sides of a memo or picture; the pen of lines and rectangles.
    bool frameLeft = false;
    bool frameTop = false;
    bool frameRight = false;
    bool frameBottom = false;
    double lineWidth = 0.2; // mm

    // Picture: kept in proportion inside rect, centred unless `center` is off.
    ReportPicture picture;
    bool center = true;
};

// A strip of objects: the page header and footer, a data band row, the footer after the rows.
struct ReportBand {
    QString name;
    double height = 0.0; // mm
    QList<ReportObject> objects;
};

// A band printed once per record; it breaks onto further pages when the rows do not fit.
struct ReportDataBand : ReportBand {
    std::optional<double> top; // mm below the printable area's top on the page's first sheet
    QList<QMap<QString, QString>> rows;
};

struct ReportPage {
    QString name;
    bool visible = true;
    QSizeF paper{210.0, 297.0}; // mm, portrait A4
    QMarginsF margins{10.0, 10.0, 10.0, 10.0};
    QList<ReportObject> objects; // printed on the first sheet of the page
    std::optional<ReportBand> pageHeader;
    std::optional<ReportBand> pageFooter;
    std::optional<ReportDataBand> dataBand;
    std::optional<ReportBand> bandFooter; // after the last row

    QSizeF printableSize() const;
    // The page's own objects, then those of each band it has (header, footer, band footer, data band).
    QList<QList<ReportObject> *> objectLists();
    QList<const QList<ReportObject> *> objectLists() const;
};

// A protocol template: pages of named objects, filled by a builder on a fresh copy and drawn by
// ReportRenderer. Object names are unique in a template. A name that the template lacks is a
// fault of the builder: the setters return false, log it and remember it in missingNames(), so
// a test of a builder finds every name it used wrongly.
class ReportTemplate {
public:
    // Parses the XML form (see resources/reports/README.md); on failure returns nothing and sets
    // `error` to a text naming the line.
    static std::optional<ReportTemplate> fromXml(const QByteArray &xml, QString *error = nullptr);
    static std::optional<ReportTemplate> fromFile(const QString &path, QString *error = nullptr);

    QString name() const { return m_name; }
    QList<ReportPage> &pages() { return m_pages; }
    const QList<ReportPage> &pages() const { return m_pages; }

    ReportPage *page(const QString &name);
    ReportObject *object(const QString &name);
    ReportDataBand *dataBand(const QString &name);

    bool setText(const QString &objectName, const QString &text);
    // A value for the memo that is printed exactly as given (user text, numbers, names).
    bool setPlainText(const QString &objectName, const QString &text);
    bool appendLine(const QString &objectName, const QString &line);
    QString text(const QString &objectName);
    bool setPicture(const QString &objectName, const ReportPicture &picture);
    bool setGeometry(const QString &objectName, const QRectF &rectMm);
    bool setPageVisible(const QString &pageName, bool visible);
    bool setRows(const QString &bandName, const QList<QMap<QString, QString>> &rows);
    bool addRow(const QString &bandName, const QMap<QString, QString> &row);

    QStringList missingNames() const { return m_missing; }

private:
    void noteMissing(const QString &what, const QString &name);
    ReportObject *require(const QString &name, std::optional<ReportObjectKind> kind);
    ReportDataBand *requireBand(const QString &name);

    QString m_name;
    QList<ReportPage> m_pages;
    QStringList m_missing;
};

// The program's templates, parsed once from the resources and handed out as fresh copies, so that
// no text of an earlier protocol reaches the next one.
namespace ReportTemplates {
// Template `name` (resources/reports/<name>.xml); nothing and `error` set when it is missing or
// broken.
std::optional<ReportTemplate> fresh(const QString &name, QString *error = nullptr);
} // namespace ReportTemplates
