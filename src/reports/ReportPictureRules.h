#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

// The families of protocol templates; each names its picture objects alike.
enum class ReportFamily {
    Water,      // WasserReport
    SmallPlant, // KKAReport
    Separator,  // GIReport and MantelschutzrohrREPORT
    Air,        // LuftReport and MuffenReport
    Taring,     // TarierungProtokoll
};

enum class PictureSourceKind { None, Chart, Photo, Logo };

// What a picture object shows: nothing of ours (it stays as it is), the chart, a photo or the logo.
struct PictureSource {
    PictureSourceKind kind = PictureSourceKind::None;
    int photo = 0; // 1..4

    bool operator==(const PictureSource &) const = default;
};

// Which picture the object named `objectName` of a template of `family` shows (exact names).
PictureSource PictureSourceFor(ReportFamily family, const QString &objectName);

// The chart of a whole run is drawn on a canvas half again as large as its frame, so its texts
// and lines come out at two thirds of their size; the chart of one probe at full size.
inline constexpr double RunChartScale = 1.5;
inline constexpr double ProbeChartScale = 1.0;

// The report unit: a screen pixel at 96 per inch.
double MmToReportUnits(double mm);

// The canvas a chart is drawn on: the object's size in report units times `scale`, each rounded
// to the nearest integer with halves going to the even one.
QSize ChartCanvasSize(const QSizeF &objectMm, double scale);
