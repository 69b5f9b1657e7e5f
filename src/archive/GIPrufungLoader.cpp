#include "archive/GIPrufungLoader.h"

#include "archive/RecordControls.h"
#include "common/ArchiveState.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/MeasurementSeries.h"
#include "reports/GIKKAProtocolOutput.h"
#include "reports/GIProtocol.h"
#include "standards/GeneralinspektionStandards.h"
#include "testrun/ChartModel.h"
#include "testrun/RunPolicy.h"
#include "testwindows/GeneralinspektionForm.h"

#include <QComboBox>

namespace {

TGeneralinspektionForm *form()
{
    return GeneralinspektionForm;
}

TRunTestWindow *runWindow()
{
    return GeneralinspektionForm;
}

constexpr int WithoutRefilling = 1; // "Nein" of ComboMitNachfüllen

// A loss in units of 10 litres as the window shows it: in ml, or in mm of water column for the
// protective pipe.
QString shownLoss(double loss, bool protectivePipe)
{
    return protectivePipe ? TextForms::formatFixed(loss, 2) : TextForms::formatFixed(loss * 10000.0, 0);
}

// The loss the run showed, computed again from the stored readings over the recomputed test
// surface: the stored column keeps three decimals of units of 10 litres, so 154 ml read back as 150.
// A test without both readings and a surface had no loss in its run but the stored one.
double runLoss(const TProbeRun &probe, const QString &surface, bool waterColumn)
{
    const std::optional<double> start = TextForms::parseNumber(probe.TestStartMbar);
    const std::optional<double> end = TextForms::parseNumber(probe.TestEndMbar);
    const std::optional<double> area = TextForms::parseNumber(surface);
    if (!start || !end || !area)
        return probe.WaterLoss;
    const double volume = startVolume(*start, *area, waterColumn);
    if (!(volume > 0))
        return probe.WaterLoss;
    // A probe of a multi-probe run shows a rise as a negative loss.
    if (MeasurementSeries::probeOfTableName(probe.CurrentMeasurementTable) > 0)
        return volume - startVolume(*end, *area, false);
    return separatorLoss(volume, *end, *area, probe.AllowedLoss, waterColumn).loss;
}

} // namespace

GIPrufungLoader::GIPrufungLoader()
    : RunWindowLoader(
          Kind{QStringLiteral("GIPrufung"), QStringLiteral("GIID"), &ArchiveEdit.ArchiveEditGI, &separatorStoredFields},
          StoredRunKind::Separator, &runWindow)
{
}

bool GIPrufungLoader::offers(ArchiveUse) const
{
    return true;
}

void GIPrufungLoader::clearWindow()
{
    RunWindowLoader::clearWindow();
    // A new test keeps the geometry entered before, but the standard computes from whatever
    // the fields hold while it empties them: here that would be the record shown before.
    form()->runLogic([](GeneralinspektionLogic &l) { l.clearGeometry(); });
    // A test with refilling has no loss figure: it must not show the one of the test before.
    setLabel("PanelDruckabfall", QString());
    setEdit("EditWasserverlustIST", QString());
}

void GIPrufungLoader::transferColumns(const StoredRecord &r, ArchiveUse)
{
    TGeneralinspektionForm *w = form();
    const RecordControls controls(RecordKind::Separator, w->fieldSource());
    auto put = [&](const QStringList &columns) { controls.put(r, columns); };

    put({"Prufnummer", "PrufDatum", "Auftragsnummer", "Auftragsart", "Auftragsdatum", "Prufer", "PrufNorm"});
    // The standard empties the openings; they are loaded after it.
    w->runLogic([](GeneralinspektionLogic &l) { l.ComboPrüfnormChange(); });
    put({"AuftragsortBezeichnung", "AuftragsortStrasse", "AuftragsortPLZ", "AuftragsortOrt",
         "AuftragsortAnsprechpartner", "AuftragsortTel", "AuftragsortEmail"});
    put({"Objektart",
         "Hersteller",
         "Prüfzeichen",
         "Einbaustelle",
         "Komponenten",
         "Werkstoffe",
         "Baujahr",
         "Sonstiges",
         "Vorfüllzeit",
         "MitNachfüllen",
         "VisuelleBegutachtung",
         "FormEinstieg1",
         "FormEinstieg2",
         "FormEinstieg3",
         "DurchmesserEinstieg1",
         "DurchmesserEinstieg2",
         "DurchmesserEinstieg3",
         "BreiteEinstieg1",
         "BreiteEinstieg2",
         "BreiteEinstieg3",
         "BehälterDurchmesser",
         "Behälterhöhe",
         "DeckenplatteHöhe",
         "DeckenplatteDurchmesser",
         "SchachtringHöhe",
         "KonusDurchmesserOben",
         "KonusHöhe",
         "DeckelHöhe",
         "HoeheZulauf4040",
         "DurchmZulauf4040"});

    loadRunMoments(r, QStringLiteral("Mbar_Aufzeichnung"));
    TestRun.SettlingTimeActual = r.text(QStringLiteral("Beruhigungszeit_Gesamt"));
    put({"Prufzeit_Gesamt"});
    // A record without a drop has none: the drop of the test loaded or run before is not its own.
    const QString drop = r.text(QStringLiteral("ToleranzMbar"));
    TestRun.Probes[1].AllowedDropMbar = drop.trimmed().isEmpty() ? 0.0 : r.number(QStringLiteral("ToleranzMbar"));
    loadVerdict(r);
    TestRun.Probes[1].AllowedLoss = r.number(QStringLiteral("Wasserverlust_Soll"));
    TestRun.Probes[1].WaterLoss = r.number(QStringLiteral("Wasserverlust_Ist"));
    loadClosing(r, controls);
}

void GIPrufungLoader::fillPanels(const StoredRecord &record, ArchiveUse)
{
    TGeneralinspektionForm *w = form();
    TProbeRun &probe = TestRun.Probes[1];
    setLabel("PanelStartdruck", probe.TestStartMbar);
    setLabel("PanelEnddruck", probe.TestEndMbar);
    w->runLogic([](GeneralinspektionLogic &l) { l.berechnen(1); });
    const bool protectivePipe = w->ComboPrüfnorm->currentIndex() == GIProtectivePipeStandard;
    setLabel("PanelDruckabfallSOLL",
             protectivePipe ? QStringLiteral("0,1") : TextForms::formatFixed(probe.AllowedLoss * 10000.0, 0));
    setLabel("PanelPrüfzeit", editText("EditPrüfzeitIST"));
    // The stored settling time, not what the run shown before had left of its own.
    setLabel("PanelBeruhigungszeit", TestRun.SettlingTimeActual);
    setEdit("EditStartdruck", probe.TestStartMbar);
    setEdit("EditEnddruck", probe.TestEndMbar);
    // A test with refilling has no loss figure.
    if (w->objectControl<QComboBox>("ComboMitNachfüllen", 1)->currentIndex() == WithoutRefilling) {
        probe.WaterLoss = runLoss(probe, editText("EditPrüfoberfläche"), protectivePipe);
        const QString loss = shownLoss(probe.WaterLoss, protectivePipe);
        setLabel("PanelDruckabfall", loss);
        setEdit("EditWasserverlustIST", loss);
    }
    loadTestDuration(record);
}

void GIPrufungLoader::openWindow()
{
    RunWindowLoader::openWindow();
    automaticAxis();
}

bool GIPrufungLoader::buildProtocol(const StoredRecord &record)
{
    // A series the chart could not be read from is told once, with the chart.
    const bool built = ReportErstellenGIPrufung(form()->fieldSource(), ProtocolCompany::fromSettings(),
                                                storedPictures(record), chartMissing());
    automaticAxis();
    return built;
}

void GIPrufungLoader::automaticAxis()
{
    form()->chart(0)->setPressureAxis(ChartAxisRule{});
}
