#pragma once

#include "reports/ReportTemplate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A photo for a picture object of a protocol: the bytes of a stored or chosen photo, or its file.
struct ReportPhoto {
    QString object;   // the picture object, e.g. "Picture2"
    QByteArray bytes; // taken when not empty
    QString file;
};

// Puts each photo into its picture object, decoded at the size the object prints it at
// PhotoPrintDpi. The photos are decoded side by side, a thread each, so a protocol's camera
// photos take about as long as the largest of them alone. A photo that cannot be read leaves its
// object empty; the result names each such object with the reason. Call it once the objects'
// geometry is final.
QStringList placeReportPhotos(ReportTemplate &report, const QList<ReportPhoto> &photos);
