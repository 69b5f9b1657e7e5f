#pragma once

#include "reports/ReportTemplate.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A photo for a picture object of a protocol: the bytes of a stored or chosen photo, or its file.
struct ReportPhoto {
    QString object;   // the picture object, e.g. "Picture2"
    QByteArray bytes; // taken when not empty
    QString file;
    QString label; // how the user knows the photo, e.g. "Bild 1"
};

// Puts each photo into its picture object, decoded at the size the object prints it at
// PhotoPrintDpi. The photos are decoded side by side, a thread each, while the protocol is laid out
// and its first pages are drawn; a page waits for its photos only when it is drawn. A photo that
// cannot be read leaves its object empty, and the debug log says why. Call it once the objects'
// geometry is final.
void placeReportPhotos(ReportTemplate &report, const QList<ReportPhoto> &photos);

// The labels of the photos placed into `report` that could not be read, in the order of its
// pages; waits for their decoding. Ask it once the report has been drawn.
QStringList unreadableReportPhotos(const ReportTemplate &report);
