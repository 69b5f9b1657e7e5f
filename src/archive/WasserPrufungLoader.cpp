#include "archive/WasserPrufungLoader.h"

#include "archive/RecordControls.h"
#include "common/ArchiveState.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "reports/WasserReportOutput.h"
#include "standards/WasserPruefnorm.h"
#include "standards/WasserSchacht.h"
#include "standards/WasserSonderpruefung.h"
#include "testrun/ChartModel.h"
#include "testrun/RunPolicy.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/FreieEingabeWasserForm.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QComboBox>

namespace {

TWasserPrufungHauptForm *form()
{
    return WasserPrufungHauptForm;
}

TRunTestWindow *runWindow()
{
    return WasserPrufungHauptForm;
}

// The item chosen in the list `combo` of the window.
int chosen(const QString &combo)
{
    return form()->findChild<QComboBox *>(combo)->currentIndex();
}

// The SIA 190 standards, whose record keeps the chosen test pressure.
bool withTestPressure(int standard)
{
    return standard >= 12 && standard <= 15;
}

} // namespace

WasserPrufungLoader::WasserPrufungLoader()
    : RunWindowLoader(Kind{QStringLiteral("WasserPrufung"), QStringLiteral("WasserID"), &ArchiveEdit.ArchiveEditWater,
                           &waterStoredFields},
                      StoredRunKind::Water, &runWindow)
{
}

bool WasserPrufungLoader::offers(ArchiveUse) const
{
    return true;
}

void WasserPrufungLoader::transferColumns(const StoredRecord &r, ArchiveUse use)
{
    TWasserPrufungHauptForm *w = form();
    const RecordControls controls(RecordKind::Water, w->fieldSource());
    auto put = [&](const QStringList &columns) { controls.put(r, columns); };

    put({"Prufnummer", "PrufDatum", "Auftragsnummer", "Auftragsart", "Auftragsdatum", "Prufer", "PrufNorm"});
    w->ComboPrüfnormChange();
    put({"AuftragsortBezeichnung", "AuftragsortStrasse", "AuftragsortPLZ", "AuftragsortOrt",
         "AuftragsortAnsprechpartner", "AuftragsortTel", "AuftragsortEmail"});
    put({"Objektart", "Haltungsbezeichnung_Schachtbezeichnung", "Anfangsbezeichnung", "Endbezeichnung"});
    // Older records have no test pressure, and one that is no item of the standard's list is left
    // out: the standard's first pressure stays chosen, as for a new test.
    if (withTestPressure(w->ComboPrüfnorm->currentIndex()) &&
        storedItem(r.text(QStringLiteral("Gewaehlter_Pruefdruck")),
                   w->findChild<QComboBox *>(QStringLiteral("ComboPruefdruck"))->count())) {
        put({"Gewaehlter_Pruefdruck"});
        w->ComboPruefdruckChange();
    }
    put({"Lage",
         "Kanalart",
         "Grundwasser",
         "MaterialRohre",
         "MaterialSchacht",
         "Baujahr",
         "Lufttemperatur",
         "Luftdruck",
         "Sonstiges",
         "Vorfullzeit",
         "NennweiteRohreTyp1",
         "NennweiteRohreTyp2",
         "NennweiteRohreTyp3",
         "LangeRohreTyp1",
         "LangeRohreTyp2",
         "LangeRohreTyp3",
         "FallstrangTyp1",
         "FallstrangTyp2",
         "FallstrangTyp3",
         "FreispiegelbehalterJA",
         "FreispiegelBehalterDurchmesser",
         "SchachtForm"});
    // The choice handlers run where the run ran them, so that the window shows what the run
    // showed: a shape, a cone or rings were chosen by hand. A "Nein" of cone and rings is what
    // the cylinder's rule sets, and no shape means a test without shaft: their handlers would show
    // areas of "0,0" the run never showed. The shape rule empties the fields it does not need, so
    // the measures follow it.
    if (chosen(QStringLiteral("ComboForm")) >= 0)
        w->ComboFormChange(1);
    put({"SchachtDurchmesser", "SchachtBreite", "SchachtHohe", "SchachtEinstauhohe", "KonusJA"});
    if (chosen(QStringLiteral("ComboKonus")) == WasserSchacht::Ja)
        w->ComboKonusChange(1);
    put({"KonusDurchmOben", "KonusDurchmUnten", "KonusHohe", "AusgleichringeJA"});
    if (chosen(QStringLiteral("ComboAusgleichringe")) == WasserSchacht::Ja)
        w->ComboAusgleichringeChange(1);
    put({"AusgleichringeDurchmesser", "AusgleichringeHohe"});
    w->ZusatzSchaechteLaden();
    w->BerechnenWerte(1);

    TProbeRun &probe = TestRun.Probes[1];
    loadRunMoments(r, QStringLiteral("Start_Mbar_Aufzeichnung"));
    setEdit("EditStartdruck", probe.TestStartMbar);
    setEdit("EditEnddruck", probe.TestEndMbar);
    put({"Beruhigungszeit_Gesamt", "Prufzeit_Gesamt"});

    loadVerdict(r);
    probe.WaterLoss = r.number(QStringLiteral("Wasserverlust_Gemessen"));
    put({"WasserZugabeTatsächlich"});
    loadClosing(r, controls);
    put({"Sonder_Benetzte_Flaeche", "Sonder_Zul_Wasserverlust", "Sonder_Oberflaeche"});
    if (use == ArchiveUse::Reissue)
        put({"Sonder_Pruefzeit"});
}

void WasserPrufungLoader::fillPanels(const StoredRecord &record, ArchiveUse use)
{
    TWasserPrufungHauptForm *w = form();
    TProbeRun &probe = TestRun.Probes[1];
    setLabel("PanelStartdruck", probe.TestStartMbar);
    setLabel("PanelEnddruck", probe.TestEndMbar);
    setLabel("PanelDruckabfall", TextForms::formatFixed(probe.WaterLoss, 2));
    setLabel("PanelBeruhigungszeit", editText("EditBeruhigungszeitIST"));
    setLabel("PanelPrüfzeit", editText("EditPrüfzeitIST"));
    setEdit("EditWasserverlustIST", TextForms::formatFixed(probe.WaterLoss, 2));

    // The free entries of a special test stand for the geometry, which computes nothing under
    // it: the allowed loss and the test surface come from the stored entries, not from the test
    // the window held before.
    if (w->ComboPrüfnorm->currentIndex() == TWasserPruefnorm::NormSonderpruefung && FreieEingabeWasserForm) {
        const FormState entries = FreieEingabeWasserForm->eingaben();
        w->runLogic([&entries](FormState &form) { WasserSonderpruefung::WerteUebernehmen(entries, form); });
        // The protocol names the test time the free entry gave the run, not the standard's.
        if (use == ArchiveUse::Reissue) {
            if (const auto planned = TextForms::parseStoredDuration(record.text(QStringLiteral("Sonder_Pruefzeit"))))
                TestRun.PlannedTestTime = TextForms::secondsToDayFraction(*planned);
        }
    }
    // The last recalculation sees every loaded value, the additional shafts included.
    if (chosen(QStringLiteral("ComboAusgleichringe")) == WasserSchacht::Ja)
        w->ComboAusgleichringeChange(1);
    else
        w->BerechnenWerte(1);

    const double start = StoredRecord::numberOf(probe.TestStartMbar, QStringLiteral("Startdruck (mbar)"));
    const double surface =
        StoredRecord::numberOf(editText("EditPrüfoberfläche"), QStringLiteral("Prüfoberfläche (m²)"));
    if (start == 0.0 || surface == 0.0)
        throw StoredValueError(QStringLiteral("Die zulässige Druckabnahme kann nicht berechnet werden: Startdruck "
                                              "und Prüfoberfläche dürfen nicht 0 sein."));
    probe.AllowedDropMbar = (start * probe.AllowedLoss) / (start * DropFactor * surface);
    loadTestDuration(record);
}

bool WasserPrufungLoader::buildProtocol(const StoredRecord &record)
{
    TWasserPrufungHauptForm *w = form();
    return ReportErstellenWasserPrufung(w->fieldSource(), w->reportWindowState(), ProtocolCompany::fromSettings(),
                                        reissuePictures(record, w->chart(0)->data()));
}
