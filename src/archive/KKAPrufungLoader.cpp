#include "archive/KKAPrufungLoader.h"

#include "archive/RecordControls.h"
#include "common/ArchiveState.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "reports/GIKKAProtocolOutput.h"
#include "standards/KleinklaeranlageStandards.h"
#include "testrun/ChartModel.h"
#include "testrun/RunPolicy.h"
#include "testwindows/KleinklaeranlagenForm.h"

namespace {

TKleinklaeranlagenForm *form()
{
    return KleinklaeranlagenForm;
}

TRunTestWindow *runWindow()
{
    return KleinklaeranlagenForm;
}

// The tank material's rule: the loss rate, the prefill choice and, under the standards that
// allow no plastic tank geometry, the emptied tank fields; it ends with the recalculation.
void materialRule()
{
    form()->runLogic([](KleinklaeranlageLogic &l) { l.materialChange(1); });
}

} // namespace

KKAPrufungLoader::KKAPrufungLoader()
    : RunWindowLoader(Kind{QStringLiteral("KKAPrufung"), QStringLiteral("KKAID"), &ArchiveEdit.ArchiveEditKKA,
                           &smallPlantStoredFields},
                      StoredRunKind::SmallPlant, &runWindow)
{
}

bool KKAPrufungLoader::offers(ArchiveUse) const
{
    return true;
}

void KKAPrufungLoader::beforeLoading(ArchiveUse use)
{
    // The reopened window reads and saves on the main database as it is now: a data folder
    // changed in the settings meanwhile is the one it works on.
    QString error;
    if (use == ArchiveUse::Reopen && !Databases.SQLConnection1.connect(&error))
        throw StoredValueError(QStringLiteral("Die Verbindung mit der Haupt-Datenbank ist fehlgeschlagen!\n") + error);
}

void KKAPrufungLoader::transferColumns(const StoredRecord &r, ArchiveUse use)
{
    TKleinklaeranlagenForm *w = form();
    const RecordControls controls(RecordKind::SmallPlant, w->fieldSource());
    auto put = [&](const QStringList &columns) { controls.put(r, columns); };

    put({"Prufnummer", "PrufDatum", "Auftragsnummer", "Auftragsart", "Auftragsdatum", "Prufer", "PrufNorm"});
    // In archive-edit mode the standard leaves the stored time panels as they are.
    w->runLogic([](KleinklaeranlageLogic &l) { l.ComboPrüfnormChange(true); });
    put({"AuftragsortBezeichnung", "AuftragsortStrasse", "AuftragsortPLZ", "AuftragsortOrt",
         "AuftragsortAnsprechpartner", "AuftragsortTel", "AuftragsortEmail"});
    put({"Objektart", "Hersteller", "Typ", "MaterialSchacht"});
    // The re-issue lets the material rule run before the geometry is loaded, so the protocol
    // shows the stored measures; the reopened window runs it last and shows what it allows.
    if (use == ArchiveUse::Reissue)
        materialRule();
    put({"Baujahr", "Sonstiges", "Vorfullzeit", "SchachtForm", "SchachtDurchmesser", "SchachtBreite", "SchachtHohe",
         "SchachtEinstauhohe", "KonusJA", "KonusDurchmOben", "KonusDurchmUnten", "KonusHohe", "ZuleitungMaterial",
         "ZuleitungLange", "ZuleitungNennweite"});

    loadRunMoments(r, QStringLiteral("Start_Mbar_Aufzeichnung"));
    put({"Beruhigungszeit_Gesamt", "Prufzeit_Gesamt"});
    loadVerdict(r);
    // The stored allowed loss is not read: the recalculation replaces it with the loss of the
    // loaded geometry.
    TestRun.Probes[1].WaterLoss = r.number(QStringLiteral("Wasserverlust_Gemessen"));
    put({"WasserZugabeTatsächlich"});
    loadClosing(r, controls);
}

void KKAPrufungLoader::fillPanels(const StoredRecord &record, ArchiveUse use)
{
    TProbeRun &probe = TestRun.Probes[1];
    setLabel("PanelStartdruck", probe.TestStartMbar);
    setLabel("PanelEnddruck", probe.TestEndMbar);
    form()->runLogic([](KleinklaeranlageLogic &l) { l.berechnenWerte(1); });
    const QString loss = TextForms::formatFixed(probe.WaterLoss, 2);
    setLabel("PanelDruckabfall", loss);
    setEdit("EditWasserverlustIST", loss);
    if (use == ArchiveUse::Reopen) {
        setLabel("PanelBeruhigungszeit", editText("EditBeruhigungszeitIST"));
        setLabel("PanelPrüfzeit", editText("EditPrüfzeitIST"));
        setEdit("EditStartdruck", probe.TestStartMbar);
        setEdit("EditEnddruck", probe.TestEndMbar);
    }

    // A plastic tank or a test surface of 0 allows no drop: the limit line lies at the start.
    const std::optional<double> start = TextForms::parseNumber(probe.TestStartMbar);
    const std::optional<double> surface = TextForms::parseNumber(editText("EditPrüfoberfläche"));
    probe.AllowedDropMbar = start && surface && *start != 0.0 && *surface != 0.0
                                ? (*start * probe.AllowedLoss) / (*start * DropFactor * *surface)
                                : 0.0;
    loadTestDuration(record);
}

void KKAPrufungLoader::rebuildChart(const StoredRecord &record, ArchiveUse use)
{
    RunWindowLoader::rebuildChart(record, use);
    // The material rule runs with everything loaded; it ends with the recalculation, which leaves
    // the final allowed loss on the measuring page.
    if (use == ArchiveUse::Reopen)
        materialRule();
}

bool KKAPrufungLoader::buildProtocol(const StoredRecord &record)
{
    return ReportErstellenKKAPrufung(form()->fieldSource(), ProtocolCompany::fromSettings(), storedPictures(record));
}
