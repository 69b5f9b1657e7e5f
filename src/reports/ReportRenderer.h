#pragma once

#include "reports/ReportTemplate.h"

#include <QList>
#include <functional>

class QPagedPaintDevice;

// Called for every object of every sheet just before it is drawn, with the copy that is about to
// be drawn: a handler may replace its picture (charts, photos, logo) or its text.
using BeforePrintHandler = std::function<void(ReportObject &)>;

// One object placed on a sheet: its offset (mm, from the printable area's top left) and, for a
// data band row, the row's fields.
struct PlacedObject {
    const ReportObject *object = nullptr;
    QPointF offset;
    const QMap<QString, QString> *fields = nullptr;
};

// One printed sheet of paper.
struct ReportSheet {
    const ReportPage *page = nullptr;
    QList<PlacedObject> objects;
};

// Lays a filled template out on sheets (hidden pages left out, data bands broken across sheets,
// page header and footer on every sheet) and draws it on a PDF writer or a printer.
class ReportRenderer {
public:
    explicit ReportRenderer(const ReportTemplate &report);

    void setBeforePrint(BeforePrintHandler handler) { m_beforePrint = std::move(handler); }
    // Called after each sheet with the number of sheets drawn and their total.
    void setProgress(std::function<void(int done, int total)> progress) { m_progress = std::move(progress); }

    // The sheets in print order; valid while the template lives unchanged.
    QList<ReportSheet> layout() const;

    // Draws every sheet; the device gets each sheet's paper size without margins. Returns false
    // with `error` set when nothing could be drawn.
    bool render(QPagedPaintDevice &device, QString *error = nullptr) const;

    // Lowers a memo's font size in quarter points until its text fits the frame as it will be
    // drawn, down to `minimumSize`: a long free text stays whole on the protocol, a short one
    // keeps the design size. A one-line text still too wide at that size (a word cannot wrap) is
    // cut with "…" when told to clip, or else left to reach out of its frame.
    enum class Overflow { Reach, Clip };
    static void shrinkToFit(ReportObject &memo, double minimumSize, Overflow overflow = Overflow::Reach);

    // The memo text with "[Page]", "[TotalPages#]" and the row's "[field]"s put in.
    static QString expandText(const QString &text, int page, int totalPages, const QMap<QString, QString> *fields);

private:
    const ReportTemplate &m_report;
    BeforePrintHandler m_beforePrint;
    std::function<void(int, int)> m_progress;
};
