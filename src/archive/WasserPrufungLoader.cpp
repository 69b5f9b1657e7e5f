#include "archive/WasserPrufungLoader.h"

#include "archive/RecordControls.h"
#include "common/ArchiveState.h"
#include "common/LiveValues.h"
#include "common/Lookups.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "platform/dialogs/ModalOpener.h"
#include "reports/WasserReportOutput.h"
#include "standards/WasserPruefnorm.h"
#include "standards/WasserSonderpruefung.h"
#include "testrun/ChartModel.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/FreieEingabeWasserForm.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

TWasserPrufungHauptForm *window()
{
    return WasserPrufungHauptForm;
}

void setLabel(const char *name, const QString &text)
{
    if (auto *label = window()->findChild<QLabel *>(QString::fromUtf8(name)))
        label->setText(text);
}

void setEdit(const char *name, const QString &text)
{
    if (auto *edit = window()->findChild<QLineEdit *>(QString::fromUtf8(name)))
        edit->setText(text);
}

QString editText(const char *name)
{
    const auto *edit = window()->findChild<QLineEdit *>(QString::fromUtf8(name));
    return edit ? edit->text() : QString();
}

// The SIA 190 standards, whose record keeps the chosen test pressure.
bool withTestPressure(int standard)
{
    return standard >= 12 && standard <= 15;
}

} // namespace

WasserPrufungLoader::WasserPrufungLoader()
    : StoredTestLoader(Kind{QStringLiteral("WasserPrufung"), QStringLiteral("WasserID"), &ArchiveEdit.ArchiveEditWater,
                            &FetchPictureWasserPrufung})
{
}

bool WasserPrufungLoader::offers(ArchiveUse) const
{
    return true;
}

void WasserPrufungLoader::clearPhotos()
{
    window()->photos(0)->clearPictures();
    for (int slot = 1; slot <= 4; ++slot)
        TestRun.TestPhotoFiles[slot].clear();
}

void WasserPrufungLoader::transferColumns(const StoredRecord &r, ArchiveUse use)
{
    TWasserPrufungHauptForm *w = window();
    const RecordControls controls(RecordKind::Water, w->fieldSource());
    auto put = [&](const QStringList &columns) { controls.put(r, columns); };

    put({"Prufnummer", "PrufDatum", "Auftragsnummer", "Auftragsart", "Auftragsdatum", "Prufer", "PrufNorm"});
    w->ComboPrüfnormChange();
    put({"AuftragsortBezeichnung", "AuftragsortStrasse", "AuftragsortPLZ", "AuftragsortOrt",
         "AuftragsortAnsprechpartner", "AuftragsortTel", "AuftragsortEmail"});
    CustomerLookup.KundeLookupId = r.text(QStringLiteral("KundeID"));
    put({"Objektart", "Haltungsbezeichnung_Schachtbezeichnung", "Anfangsbezeichnung", "Endbezeichnung"});
    // Older records have no test pressure; the handler's default choice stays then.
    if (withTestPressure(w->ComboPrüfnorm->currentIndex()) && r.has(QStringLiteral("Gewaehlter_Pruefdruck")) &&
        r.choice(QStringLiteral("Gewaehlter_Pruefdruck")) >= 0) {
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
    // The shape rule empties the fields it does not need, so the measures follow it.
    w->ComboFormChange(1);
    put({"SchachtDurchmesser", "SchachtBreite", "SchachtHohe", "SchachtEinstauhohe", "KonusJA"});
    w->ComboKonusChange(1);
    put({"KonusDurchmOben", "KonusDurchmUnten", "KonusHohe", "AusgleichringeJA"});
    w->ComboAusgleichringeChange(1);
    put({"AusgleichringeDurchmesser", "AusgleichringeHohe"});
    w->ZusatzSchaechteLaden();
    w->BerechnenWerte(1);

    TProbeRun &probe = TestRun.Probes[1];
    TestRun.RecordingStartTime = r.text(QStringLiteral("Start_Aufzeichnung"));
    probe.RecordingStartMbar = r.text(QStringLiteral("Start_Mbar_Aufzeichnung"));
    TestRun.SettlingStartTime = r.text(QStringLiteral("Start_Beruhigungszeit"));
    probe.SettlingStartMbar = r.text(QStringLiteral("Start_Mbar_Beruhigung"));
    TestRun.TestStartTime = r.text(QStringLiteral("Start_Prüfzeit"));
    probe.TestStartMbar = r.text(QStringLiteral("Start_Mbar_Prufung"));
    TestRun.TestEndTime = r.text(QStringLiteral("Ende_Prüfzeit"));
    probe.TestEndMbar = r.text(QStringLiteral("Ende_Mbar_Prufung"));
    probe.TestStartTemperature = r.text(QStringLiteral("Start_Temp_Prufung"));
    probe.TestEndTemperature = r.text(QStringLiteral("End_Temp_Prufung"));
    setEdit("EditStartdruck", probe.TestStartMbar);
    setEdit("EditEnddruck", probe.TestEndMbar);
    put({"Beruhigungszeit_Gesamt", "Prufzeit_Gesamt"});

    probe.TestPassed = r.flag(QStringLiteral("PrufungBestanden"));
    setLabel("LabelPrüfergebnis",
             probe.TestPassed ? QStringLiteral("Prüfung bestanden") : QStringLiteral("Prüfung nicht bestanden"));
    setLabel("PanelPrüfergebnis", probe.TestPassed ? QStringLiteral("bestanden") : QStringLiteral("nicht bestanden"));
    TestRun.Steps.TestAborted = r.flag(QStringLiteral("PrufungAbgebrochen"));
    if (TestRun.Steps.TestAborted) {
        setLabel("LabelPrüfergebnis", QStringLiteral("durch Anwender abgebrochen"));
        setLabel("PanelPrüfergebnis", QStringLiteral("abgebrochen"));
    }
    probe.WaterLoss = r.number(QStringLiteral("Wasserverlust_Gemessen"));
    put({"WasserZugabeTatsächlich"});
    probe.CurrentMeasurementTable = r.text(QStringLiteral("Messdaten_TableName"));
    put({"AbschliessendeBemerkung", "AnwesendePersonen"});
    LiveValues.GpsHorizontal = r.text(QStringLiteral("GPS_Horizontal"));
    LiveValues.GpsVertical = r.text(QStringLiteral("GPS_Vertical"));
    put({"Beschreibung_Bild1", "Beschreibung_Bild2", "Beschreibung_Bild3", "Beschreibung_Bild4"});
    put({"Sonder_Benetzte_Flaeche", "Sonder_Zul_Wasserverlust", "Sonder_Oberflaeche"});
    if (use == ArchiveUse::Reissue)
        put({"Sonder_Pruefzeit"});
}

void WasserPrufungLoader::showStoredPhoto(int slot, const QImage &photo, const QByteArray &jpeg)
{
    window()->photos(0)->setStoredPicture(slot, photo, jpeg);
}

void WasserPrufungLoader::setClient(const QStringList &fields)
{
    for (int i = 0; i < 7; ++i)
        window()->setClientText(i + 1, fields.value(i));
}

void WasserPrufungLoader::fillPanels(const StoredRecord &record, ArchiveUse use)
{
    TWasserPrufungHauptForm *w = window();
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
            if (const auto planned = TextForms::timeToDayFraction(record.text(QStringLiteral("Sonder_Pruefzeit"))))
                TestRun.PlannedTestTime = *planned;
        }
    }
    // The last recalculation sees every loaded value, the additional shafts included.
    w->ComboAusgleichringeChange(1);

    const double start = StoredRecord::numberOf(probe.TestStartMbar);
    const double surface = StoredRecord::numberOf(editText("EditPrüfoberfläche"));
    if (start == 0.0 || surface == 0.0)
        throw StoredValueError(QStringLiteral("Die zulässige Druckabnahme kann nicht berechnet werden: Startdruck "
                                              "und Prüfoberfläche dürfen nicht 0 sein."));
    probe.AllowedDropMbar = (start * probe.AllowedLoss) / (start * 1.01971442889 * surface);
    TestRun.TestDurationActual = TextForms::secondsToDayFraction(
        StoredRecord::timeOf(TestRun.TestEndTime).secsTo(StoredRecord::timeOf(TestRun.TestStartTime)));
}

void WasserPrufungLoader::rebuildChart(const StoredRecord &record, ArchiveUse)
{
    window()->chart(0)->setData(storedChart(StoredRunKind::Water, record));
}

void WasserPrufungLoader::openWindow()
{
    window()->showPage(QStringLiteral("SheetStammdaten"));
    ShowModal(window());
}

bool WasserPrufungLoader::buildProtocol(const StoredRecord &record)
{
    TWasserPrufungHauptForm *w = window();
    return ReportErstellenWasserPrufung(w->fieldSource(), w->reportWindowState(), ProtocolCompany::fromSettings(),
                                        reissuePictures(record, w->chart(0)->data()));
}
