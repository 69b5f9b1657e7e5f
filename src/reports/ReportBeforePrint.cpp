/*
 * Fills one picture object of a protocol at a time from the open windows. Each entry point fixes
 * the report family, takes a new snapshot of the shared state and passes both to
 * FillReportPicture, which asks PictureSourceFor what the frame shows. Photos and charts come from
 * the window registered for that family, the logo from the settings form. The registry holds plain
 * pointers it does not own, so a window must be deregistered before it is destroyed.
 */
#include "reports/ReportBeforePrint.h"

#include "app/EinstellungenForm.h"
#include "common/DebugLog.h"
#include "common/SharedState.h"
#include "reports/ChartDrawing.h"
#include "testrun/ChartModel.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>

namespace {

QHash<ReportFamily, const ReportPictureWindow *> &windows()
{
    // Created at the first call, so a registration does not depend on the order in which static
    // objects are initialised.
    static QHash<ReportFamily, const ReportPictureWindow *> registered;
    return registered;
}

QImage logoImage()
{
    // The settings form may not exist yet; then, as without a pixmap, the result is a null image.
    if (!EinstellungenForm || EinstellungenForm->Image2->pixmap().isNull())
        return {};
    return EinstellungenForm->Image2->pixmap().toImage();
}

} // namespace

void setReportPictureWindow(ReportFamily family, const ReportPictureWindow *window)
{
    // A second window for the same family replaces the first, and null removes the entry whichever
    // window set it.
    if (window)
        windows().insert(family, window);
    else
        windows().remove(family);
}

ReportPictureState currentReportPictureState()
{
    ReportPictureState state;
    state.reportForNewRecord = ReportState.ReportForNewRecord;
    state.reportForProbe = ReportState.ReportForProbe;
    state.probeCount = DeviceLink.ProbeCount;
    // Entry 0 is the choice that counts as logo wanted; without the settings form there is none.
    state.logoChosen = EinstellungenForm && EinstellungenForm->ComboBox4->currentIndex() == 0;
    return state;
}

void FillReportPicture(ReportFamily family, ReportObject &object, const ReportPictureState &state)
{
    if (object.kind != ReportObjectKind::Picture)
        return;
    const PictureSource source = PictureSourceFor(family, object.name, state);
    const ReportPictureWindow *window = windows().value(family);
    // None and Logo return at once because they need no window; Photo and Chart break, to reach
    // the check for a missing window below.
    switch (source.kind) {
    case PictureSourceKind::None:
        return;
    case PictureSourceKind::Logo:
        object.picture = ReportPicture{logoImage(), nullptr};
        return;
    case PictureSourceKind::Photo:
        object.picture = ReportPicture{window ? window->reportPhoto(source.probe, source.photo) : QImage(), nullptr};
        break;
    case PictureSourceKind::Chart: {
        const ChartModel *chart = window ? window->reportChart(source.probe) : nullptr;
        // Emptied first, so a window without a chart leaves no earlier drawing in the frame.
        object.picture = ReportPicture{};
        if (chart)
            object.picture.drawing =
                std::make_shared<ChartDrawing>(chart->data(), ChartCanvasSize(object.rect.size(), source.scale));
        break;
    }
    }
    if (!window)
        DebugLog::add(QStringLiteral("No test window gives the pictures of the protocol (%1)").arg(object.name));
}

void WasserReportBeforePrint(ReportObject &object)
{
    FillReportPicture(ReportFamily::Water, object, currentReportPictureState());
}

void KKAReportBeforePrint(ReportObject &object)
{
    FillReportPicture(ReportFamily::SmallPlant, object, currentReportPictureState());
}

void GIReportBeforePrint(ReportObject &object)
{
    FillReportPicture(ReportFamily::Separator, object, currentReportPictureState());
}

void MantelschutzrohrREPORTBeforePrint(ReportObject &object)
{
    // Shares the Separator family, and with it that family's picture rules and registered window.
    GIReportBeforePrint(object);
}

void LuftReportBeforePrint(ReportObject &object)
{
    FillReportPicture(ReportFamily::Air, object, currentReportPictureState());
}

void TarierungProtokollBeforePrint(ReportObject &object)
{
    FillReportPicture(ReportFamily::Taring, object, currentReportPictureState());
}
