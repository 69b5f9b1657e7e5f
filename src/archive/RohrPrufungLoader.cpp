#include "archive/RohrPrufungLoader.h"

#include "airtest/FreieEingabeLuftform.h"
#include "airtest/LuftErgebnis.h"
#include "airtest/LuftRecordWriter.h"
#include "airtest/PeloHDHauptForm.h"
#include "archive/RecordControls.h"
#include "common/AirRun.h"
#include "common/ArchiveState.h"
#include "common/SharedState.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/NamedWidgets.h"
#include "reports/LuftReportOutput.h"
#include "testrun/RunChartRules.h"
#include "testrun/RunPolicy.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/RunViewApplier.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimeEdit>

namespace {

TPeloHDHauptForm *window()
{
    return PeloHDHauptForm;
}

bool jointSeries(int standard)
{
    return standard == TLuftPruefnorm::NormMuffeLD || standard == TLuftPruefnorm::NormMuffeLC;
}

// A planned time as the air window keeps it ("mm:ss", minutes beyond 59 allowed) in a time field
// of the free-entry dialog; an empty text leaves no time.
QTime minutesAndSeconds(const QString &text)
{
    const std::optional<qint64> seconds = TextForms::parseStoredDuration(text);
    return QTime(0, 0).addSecs(int(seconds.value_or(0)));
}

} // namespace

RohrPrufungLoader::RohrPrufungLoader()
    : StoredTestLoader(Kind{QStringLiteral("RohrPrufung"), QStringLiteral("RohrID"), &ArchiveEdit.ArchiveEditAir,
                            &airStoredFields, 70})
{
}

bool RohrPrufungLoader::offers(ArchiveUse) const
{
    return true;
}

const QWidget *RohrPrufungLoader::listWindow() const
{
    return window();
}

void RohrPrufungLoader::clearPhotos()
{
    window()->fotos()->clearPictures();
    for (int slot = 1; slot <= 4; ++slot)
        AirRun.PhotoFiles[slot].clear();
}

void RohrPrufungLoader::transferColumns(const StoredRecord &r, ArchiveUse)
{
    TPeloHDHauptForm *w = window();
    const RecordControls controls(LuftRecordWriter::controlColumns(), w->fieldSource());
    auto put = [&](const QStringList &columns) { controls.put(r, columns); };

    put({"Prufnummer", "PrufDatum", "Auftragsnummer", "Auftragsart", "Auftragsdatum", "Prufer", "Prufnorm"});
    // The standard's captions, its list of test kinds and its pressure axis; its set values are
    // the record's and follow below.
    w->ComboPrüfnormChange();
    const int standard = w->ComboPrüfnorm->currentIndex();
    MuffenpruefungActive = jointSeries(standard);
    put({"AuftragsortBezeichnung", "AuftragsortStrasse", "AuftragsortPLZ", "AuftragsortOrt",
         "AuftragsortAnsprechpartner", "AuftragsortTel", "AuftragsortEmail"});
    put({"Objektart", "Haltungsbezeichnung", "Anfangsbezeichnung", "Endbezeichnung", "Lage", "Kanalart",
         "Grundwasser"});
    // Records of joint series and older ones have no test kind, and one that is no item of the list
    // is left out: the list shows what it shows for a new test.
    if (storedItem(r.text(QStringLiteral("Prufungsart_Luft")), w->Combo_ArtderPruefung->count()))
        put({"Prufungsart_Luft"});
    else
        setItemIndex(w->Combo_ArtderPruefung, TLuftPruefnorm::ArtLeitung);
    {
        // The stored times stand for the width and length: nothing is recomputed from them.
        const QSignalBlocker width(w->EditNennweite);
        const QSignalBlocker length(w->EditLänge);
        put({"Baujahr", "Lufttemperatur", "Luftdruck", "Sonstiges2", "Nennweite", "Lange", "Material"});
    }

    // The set values always stand in the window's fields, whatever the standard: the protocol and
    // the limit line read them there. The special test and the vacuum shaft test also keep them in
    // the free-entry dialog, which shows them in archive-edit mode.
    const QString pressure = r.text(QStringLiteral("PrufdruckSOLL"));
    const QString drop = r.text(QStringLiteral("DruckabfallSOLL"));
    const QString settling = r.text(QStringLiteral("BeruhigungszeitSOLL"));
    const QString testTime = r.text(QStringLiteral("PrufzeitSOLL"));
    put({"PrufdruckSOLL", "DruckabfallSOLL", "BeruhigungszeitSOLL", "PrufzeitSOLL"});
    const bool special = standard == TLuftPruefnorm::NormSonderpruefung;
    const bool vacuumShaft =
        TLuftPruefnorm::istVakuum(standard) && w->Combo_ArtderPruefung->currentIndex() == TLuftPruefnorm::ArtSchacht;
    if (FreieEingabeLuftform && (special || vacuumShaft)) {
        if (special) {
            FreieEingabeLuftform->EditPrüfdruck->setText(pressure);
            FreieEingabeLuftform->EditZulDruckabfall->setText(drop);
        }
        FreieEingabeLuftform->EditBeruhigungszeit->setTime(minutesAndSeconds(settling));
        FreieEingabeLuftform->EditPrüfzeit->setTime(minutesAndSeconds(testTime));
    }

    TProbeRun &probe = TestRun.Probes[1];
    if (MuffenpruefungActive) {
        MuffenpackerWithCore = r.flag(QStringLiteral("PackerMitKern"));
    } else {
        probe.CurrentMeasurementTable = r.text(QStringLiteral("Messdateiname"));
        TestRun.RecordingStartTime = r.text(QStringLiteral("MessungVorbereitungsZeit"));
        AirRun.TestStartTime = r.text(QStringLiteral("MessungStartZeit"));
        AirRun.TestEndTime = r.text(QStringLiteral("MessungEndZeit"));
        probe.TestPassed = r.flag(QStringLiteral("PrufungBestanden"));
        TestRun.Steps.TestAborted = r.flag(QStringLiteral("PrufungAbgebrochen"));
        AirRun.PressureLoss = r.number(QStringLiteral("Druckverlust"));
    }
    put({"Bemerkungen", "Bild1Text", "Bild2Text", "Bild3Text", "Bild4Text"});
    if (!MuffenpruefungActive) {
        probe.TestStartMbar = r.text(QStringLiteral("MbarSonde1Start"));
        probe.TestEndMbar = r.text(QStringLiteral("MbarSonde1End"));
        probe.RecordingStartMbar = r.text(QStringLiteral("VorbereitungMbar"));
        TestRun.SettlingTimeActual = r.text(QStringLiteral("Beruhigungszeit"));
        // Held by the record check: a duration.
        TestRun.TestDurationActual = TextForms::secondsToDayFraction(
            TextForms::parseStoredDuration(r.text(QStringLiteral("PrufzeitIST"))).value_or(0));
        AirRun.SettlingStartTime = r.text(QStringLiteral("BeruhigungSTARTZeit"));
        AirRun.SettlingStartDate = r.text(QStringLiteral("BeruhigungStartDatum"));
        AirRun.SettlingStartMbar = r.text(QStringLiteral("BeruhigungStartMbar"));
    }
    put({"AnwesendePersonen"});
}

void RohrPrufungLoader::loadProbe(const StoredRecord &record)
{
    // As stored: the air probe connected now did not take the test, so an empty column stays
    // empty.
    window()->setAirProbe(record.text(QStringLiteral("SondeHersteller")), record.text(QStringLiteral("SondeTYP")),
                          record.text(QStringLiteral("SondeKalibriertBis")));
}

void RohrPrufungLoader::showStoredPhoto(int slot, const QImage &photo, const QByteArray &jpeg)
{
    window()->fotos()->setStoredPicture(slot, photo, jpeg);
}

void RohrPrufungLoader::setClient(const QStringList &fields)
{
    putClient(window(), fields);
}

void RohrPrufungLoader::fillPanels(const StoredRecord &, ArchiveUse)
{
    // A joint series has no result of its own: each joint shows its own when it is chosen. The
    // status line of the run shown before says nothing of it either.
    RunView view;
    if (MuffenpruefungActive) {
        view[QStringLiteral("LabelMessungStatus")].text = QString();
    } else {
        // The stored end and verdict, in the colours the run gave them.
        view = LuftErgebnis::ansicht();
        const bool aborted = TestRun.Steps.TestAborted;
        view[QStringLiteral("LabelMessungStatus")].text = aborted ? RunAbortedStatus : RunEndedStatus;
        const RunColour colour = TestRun.Probes[1].TestPassed && !aborted ? RunColour::Green : RunColour::Red;
        view[QStringLiteral("LabelPrüfergebnis")].colour = colour;
        view[QStringLiteral("PanelPrüfergebnis")].colour = colour;
    }
    applyRunView(window(), view);
}

void RohrPrufungLoader::rebuildChart(const StoredRecord &record, ArchiveUse use)
{
    if (MuffenpruefungActive)
        return;
    const bool vacuum = TLuftPruefnorm::istVakuum(window()->ComboPrüfnorm->currentIndex());
    ChartData chart = storedChart(vacuum ? StoredRunKind::AirVacuum : StoredRunKind::AirPressure, record);
    // The protocol of a vacuum test issued again shows its pressures from 60 mbar under its start
    // up to 30 mbar; the reopened window keeps the vacuum axis ending at 0.
    const std::optional<double> start = TextForms::parseNumber(TestRun.Probes[1].TestStartMbar);
    if (vacuum && use == ArchiveUse::Reissue && start)
        chart.pressureAxis = RunChartRules::reissuedVacuumAxis(*start);
    window()->chart()->setData(chart);
}

void RohrPrufungLoader::openWindow()
{
    window()->zeigeSeite(window()->TabSheet1);
    ShowModal(window());
}

bool RohrPrufungLoader::buildProtocol(const StoredRecord &record)
{
    TPeloHDHauptForm *w = window();
    // A joint series' pages draw each stored joint on the standard's pressure axis; they have no
    // photos.
    ChartData joints;
    joints.pressureAxis = w->chart()->data().pressureAxis;
    const ProtocolPictures pictures =
        MuffenpruefungActive ? ProtocolPictures{joints, false, {}} : reissuePictures(record, w->chart()->data());
    const LuftProtocolOutcome outcome =
        ReportErstellenRohr(w->fieldSource(), ProtocolCompany::fromSettings(), pictures);
    // The hidden window's chart is left as a new test's starts.
    ChartAxisRule axis;
    axis.autoMinimum = false;
    w->chart()->setPressureAxis(axis);
    return outcome == LuftProtocolOutcome::Exported || outcome == LuftProtocolOutcome::Printed;
}
