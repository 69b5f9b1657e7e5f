#include "airtest/LuftErgebnis.h"

#include "common/AirRun.h"
#include "common/TestRun.h"
#include "common/TextForms.h"

namespace LuftErgebnis {

RunView ansicht()
{
    const TProbeRun &probe = TestRun.Probes[1];
    RunView view;
    auto set = [&view](std::initializer_list<const char *> controls, const QString &text) {
        for (const char *control : controls)
            view[QString::fromUtf8(control)].text = text;
    };
    const QString testTime = TextForms::dayFractionToTime(TestRun.TestDurationActual);
    set({"PanelStartdruck", "EditStartdruck"}, probe.TestStartMbar);
    set({"PanelEnddruck", "EditEnddruck"}, probe.TestEndMbar);
    set({"EditBeruhigungszeitIST", "PanelBeruhigungszeit"}, TestRun.SettlingTimeActual);
    set({"EditPrüfzeitIST", "PanelPrüfzeit"}, testTime);
    set({"PanelDruckabfall", "EditDruckabfallIST"}, TextForms::formatShortest(AirRun.PressureLoss));
    if (TestRun.Steps.TestAborted) {
        set({"LabelPrüfergebnis"}, QStringLiteral("durch Anwender abgebrochen"));
        set({"PanelPrüfergebnis"}, QStringLiteral("abgebrochen"));
    } else if (probe.TestPassed) {
        set({"LabelPrüfergebnis"}, QStringLiteral("Prüfung bestanden"));
        set({"PanelPrüfergebnis"}, QStringLiteral("bestanden"));
    } else {
        set({"LabelPrüfergebnis"}, QStringLiteral("Prüfung nicht bestanden"));
        set({"PanelPrüfergebnis"}, QStringLiteral("nicht bestanden"));
    }
    return view;
}

RunView leer()
{
    RunView view = ansicht();
    for (ControlView &control : view)
        control.text = QString();
    for (const char *verdict : {"LabelPrüfergebnis", "PanelPrüfergebnis"})
        view[QString::fromUtf8(verdict)].colour = RunColour::Design;
    return view;
}

} // namespace LuftErgebnis
