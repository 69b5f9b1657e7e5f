#pragma once

#include "reports/ReportPictureRules.h"
#include "reports/ReportTemplate.h"

#include <QImage>

class ChartModel;

// The charts and photos a test window offers its protocols.
class ReportPictureWindow {
public:
    virtual ~ReportPictureWindow() = default;
    // probe 0: the window's single chart (Chart1); 1..4: that probe's chart (ChartSonde<n>).
    // nullptr when the window has no such chart.
    virtual const ChartModel *reportChart(int probe) const = 0;
    // probe 0: Image<photo>; 1..4: ImageSonde<probe>_<photo>. A null image for an empty slot.
    virtual QImage reportPhoto(int probe, int photo) const = 0;
};

// The window whose charts and photos the templates of `family` print; each test window registers
// itself when it is created (nullptr to withdraw). The caller keeps ownership.
void setReportPictureWindow(ReportFamily family, const ReportPictureWindow *window);

// The report state as it stands now: ReportState, DeviceLink.ProbeCount and the settings window's
// logo choice (read at every object, so a changed choice counts from the next protocol on).
ReportPictureState currentReportPictureState();

// Fills `object` for a template of `family` if it is one of the family's picture objects: the
// chart is copied as it stands now, drawn as vectors on the canvas the object's size and the
// scale give; a photo or the logo is copied, and an empty source empties the object. Any other
// object is left untouched.
void FillReportPicture(ReportFamily family, ReportObject &object, const ReportPictureState &state);

// The before-print handlers of the templates (hand one to ReportRenderer::setBeforePrint).
void WasserReportBeforePrint(ReportObject &object);
void KKAReportBeforePrint(ReportObject &object);
void GIReportBeforePrint(ReportObject &object);
void MantelschutzrohrREPORTBeforePrint(ReportObject &object);
void LuftReportBeforePrint(ReportObject &object); // LuftReport and MuffenReport
void TarierungProtokollBeforePrint(ReportObject &object);
