#pragma once

#include "common/OneBased.h"

#include <QSize>
#include <QSizeF>
#include <QString>

// The families of protocol templates; each has one before-print handler that fills its picture
// objects.
enum class ReportFamily {
    Water,      // WasserReport
    SmallPlant, // KKAReport
    Separator,  // GIReport and MantelschutzrohrREPORT
    Air,        // LuftReport and MuffenReport
    Taring,     // TarierungProtokoll
};

enum class PictureSourceKind { None, Chart, Photo, Logo };

// What a picture object gets: nothing (it stays as it is), a chart, a photo or the logo. probe 0
// means the window's single chart or photos, 1..4 those of a probe.
struct PictureSource {
    PictureSourceKind kind = PictureSourceKind::None;
    int probe = 0;
    int photo = 0;      // 1..4
    double scale = 1.0; // chart canvas = object size x scale

    bool operator==(const PictureSource &) const = default;
};

// The report state the handlers read at the moment an object is prepared.
struct ReportPictureState {
    bool reportForNewRecord = false;
    OneBased<bool, 4> reportForProbe;
    int probeCount = 0;
    bool logoChosen = false; // "Verwende Logo:" stands at "Ja"
};

// Which source the object named `objectName` of a template of `family` gets.
PictureSource PictureSourceFor(ReportFamily family, const QString &objectName, const ReportPictureState &state);

// The report unit: a screen pixel at 96 per inch.
double MmToReportUnits(double mm);

// The canvas a chart is drawn on: the object's size in report units times `scale`, each rounded
// to the nearest integer with halves going to the even one.
QSize ChartCanvasSize(const QSizeF &objectMm, double scale);
