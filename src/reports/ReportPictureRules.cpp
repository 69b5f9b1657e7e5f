#include "reports/ReportPictureRules.h"

#include <cmath>

namespace {

// "Picture2" to "Picture5" are photos 1 to 4; 0 for any other name.
int photoNumber(const QString &objectName)
{
    for (int photo = 1; photo <= 4; ++photo)
        if (objectName == QStringLiteral("Picture%1").arg(photo + 1))
            return photo;
    return 0;
}

} // namespace

PictureSource PictureSourceFor(ReportFamily family, const QString &objectName, const ReportPictureState &state)
{
    if (objectName == QLatin1String("Logo"))
        return state.logoChosen ? PictureSource{PictureSourceKind::Logo} : PictureSource{};
    if (family == ReportFamily::Taring)
        return {};

    const bool chart =
        objectName == (family == ReportFamily::Air ? QLatin1String("Picture1") : QLatin1String("Diagramm"));
    const int photo = photoNumber(objectName);
    if (!chart && photo == 0)
        return {};

    // A new record of a run with several probes is printed once per probe, with that probe's
    // chart and photos; should several probe flags be set the highest wins. Every other
    // protocol, and a new record whose probe count reads 0 (the device went away after the
    // run), shows the window's single chart and photos.
    int probe = 0;
    if (family != ReportFamily::Air && state.reportForNewRecord && state.probeCount >= 2) {
        for (int n = 1; n <= 4; ++n)
            if (state.reportForProbe[n])
                probe = n;
        if (probe == 0)
            return {};
    }
    if (chart)
        return PictureSource{PictureSourceKind::Chart, probe, 0, probe == 0 ? 1.5 : 1.0};
    return PictureSource{PictureSourceKind::Photo, probe, photo, 1.0};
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
