#include "reports/ReportPictureRules.h"

#include <cmath>

PictureSource PictureSourceFor(ReportFamily family, const QString &objectName)
{
    if (objectName == QLatin1String("Logo"))
        return {PictureSourceKind::Logo};
    if (family == ReportFamily::Taring)
        return {};
    if (objectName == (family == ReportFamily::Air ? QLatin1String("Picture1") : QLatin1String("Diagramm")))
        return {PictureSourceKind::Chart};
    // "Picture2" to "Picture5" are photos 1 to 4.
    for (int photo = 1; photo <= 4; ++photo)
        if (objectName == QStringLiteral("Picture%1").arg(photo + 1))
            return {PictureSourceKind::Photo, photo};
    return {};
}

double MmToReportUnits(double mm)
{
    return mm * 96.0 / 25.4;
}

QSize ChartCanvasSize(const QSizeF &objectMm, double scale)
{
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return QSize(int(std::nearbyint(MmToReportUnits(objectMm.width()) * scale)),
                 int(std::nearbyint(MmToReportUnits(objectMm.height()) * scale)));
}
