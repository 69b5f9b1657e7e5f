/*
 * Carries a stored test record into a run window and the global TestRun, so that the window shows
 * the test as if it had just ended. StoredTestLoader::run() drives the overrides for clearing,
 * photos, client, chart and opening, while the load helpers are there for a derived loader to call
 * from its own steps. They work on probe 1 and depend on order: the run moments come before the
 * test duration, the allowed drop before the chart, and the table name and chart before the
 * protocol's pictures.
 */
#include "archive/RunWindowLoader.h"

#include "archive/RecordControls.h"
#include "common/Dimensioning.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/MeasurementSeries.h"
#include "platform/dialogs/ModalOpener.h"
#include "reports/StoredRunChart.h"
#include "testrun/ChartModel.h"
#include "testrun/RunPolicy.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/RunTestWindow.h"
#include "testwindows/RunViewApplier.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// The window is kept as a function and asked for on each use, so building a loader touches no
// window yet.
RunWindowLoader::RunWindowLoader(Kind kind, StoredRunKind runKind, TRunTestWindow *(*window)())
    : StoredTestLoader(std::move(kind))
    , m_runKind(runKind)
    , m_window(window)
{
}

const QWidget *RunWindowLoader::listWindow() const
{
    return window();
}

// Runs before the record is read, so the photos are gone even when the record is then refused.
// Slots count from 1 to 4.
void RunWindowLoader::clearPhotos()
{
    window()->photos(0)->clearPictures();
    for (int slot = 1; slot <= 4; ++slot)
        TestRun.TestPhotoFiles[slot].clear();
}

// Has to run before the record's columns are transferred, since it would wipe them. A refused
// record never gets this far.
void RunWindowLoader::clearWindow()
{
    window()->clearForNewTest();
    // A dimensioning step that the record's values skip keeps what it held: zero, as after the
    // launcher, never the areas of the test loaded or run before.
    resetDimensioning();
}

void RunWindowLoader::showStoredPhoto(int slot, const QImage &photo, const QByteArray &jpeg)
{
    window()->photos(0)->setStoredPicture(slot, photo, jpeg);
}

void RunWindowLoader::setClient(const QStringList &fields)
{
    putClient(window(), fields);
}

void RunWindowLoader::openWindow()
{
    // The page is chosen first because ShowModal returns only once the window has been closed.
    window()->showPage(QStringLiteral("SheetStammdaten"));
    ShowModal(window());
}

// Reads AllowedDropMbar, which must already be in place; run() calls fillPanels() directly before
// this step. On a failed rebuild storedChart() returns empty data, which still replaces the chart
// of the test shown before.
void RunWindowLoader::rebuildChart(const StoredRecord &record, ArchiveUse)
{
    // The drop the loading recomputed from the allowed loss (the separator's: the stored one).
    window()->chart(0)->setData(storedChart(m_runKind, record, TestRun.Probes[1].AllowedDropMbar));
}

void RunWindowLoader::loadVerdict(const StoredRecord &r)
{
    TProbeRun &probe = TestRun.Probes[1];
    probe.TestPassed = r.flag(QStringLiteral("PrufungBestanden"));
    setLabel("LabelPrüfergebnis",
             probe.TestPassed ? QStringLiteral("Prüfung bestanden") : QStringLiteral("Prüfung nicht bestanden"));
    setLabel("PanelPrüfergebnis", probe.TestPassed ? QStringLiteral("bestanden") : QStringLiteral("nicht bestanden"));
    TestRun.Steps.TestAborted = r.flag(QStringLiteral("PrufungAbgebrochen"));
    // Comes after the verdict texts because an abort overrides them. A record flagged both passed
    // and aborted keeps TestPassed true but reads "abgebrochen".
    if (TestRun.Steps.TestAborted) {
        setLabel("LabelPrüfergebnis", QStringLiteral("durch Anwender abgebrochen"));
        setLabel("PanelPrüfergebnis", QStringLiteral("abgebrochen"));
    }
    // The measuring page shows the stored test as its run ended, not the run shown before: its
    // end in the status line and its verdict in the colour the run gave it.
    RunView view;
    view[QStringLiteral("LabelMessungStatus")].text = TestRun.Steps.TestAborted ? RunAbortedStatus : RunEndedStatus;
    // Green needs a passed test that was not aborted, so a passed but aborted run turns red.
    view[QStringLiteral("LabelPrüfergebnis")].colour =
        probe.TestPassed && !TestRun.Steps.TestAborted ? RunColour::Green : RunColour::Red;
    applyRunView(window(), view);
}

// Copies the moments as plain text without parsing them. Times belong to the whole run, readings
// and temperatures to probe 1. The recording column is a parameter because its name differs by
// kind, such as "Start_Mbar_Aufzeichnung" or "Mbar_Aufzeichnung".
void RunWindowLoader::loadRunMoments(const StoredRecord &r, const QString &recordingMbarColumn)
{
    TProbeRun &probe = TestRun.Probes[1];
    TestRun.RecordingStartTime = r.text(QStringLiteral("Start_Aufzeichnung"));
    probe.RecordingStartMbar = r.text(recordingMbarColumn);
    TestRun.SettlingStartTime = r.text(QStringLiteral("Start_Beruhigungszeit"));
    probe.SettlingStartMbar = r.text(QStringLiteral("Start_Mbar_Beruhigung"));
    TestRun.TestStartTime = r.text(QStringLiteral("Start_Prüfzeit"));
    probe.TestStartMbar = r.text(QStringLiteral("Start_Mbar_Prufung"));
    TestRun.TestEndTime = r.text(QStringLiteral("Ende_Prüfzeit"));
    probe.TestEndMbar = r.text(QStringLiteral("Ende_Mbar_Prufung"));
    probe.TestStartTemperature = r.text(QStringLiteral("Start_Temp_Prufung"));
    probe.TestEndTemperature = r.text(QStringLiteral("End_Temp_Prufung"));
}

// Needs loadRunMoments() to have run, since both times are taken from TestRun and not from the
// record.
void RunWindowLoader::loadTestDuration(const StoredRecord &record)
{
    const qint64 span = StoredRecord::timeOf(TestRun.TestStartTime, QStringLiteral("Beginn der Prüfzeit"))
                            .secsTo(StoredRecord::timeOf(TestRun.TestEndTime, QStringLiteral("Ende der Prüfzeit")));
    // The span between the two times stands in when no usable duration comes out of the stored
    // text.
    const qint64 seconds =
        StoredActualTestSeconds(record.text(QStringLiteral("Prufzeit_Gesamt")), span).value_or(span);
    // From 10:00:00 to 10:15:00 the span is 900 seconds, which gives about -0.0104 of a day.
    TestRun.TestDurationActual = -TextForms::secondsToDayFraction(seconds);
}

void RunWindowLoader::loadClosing(const StoredRecord &r, const RecordControls &controls)
{
    // storedPictures() later reads the probe number out of this table name.
    TestRun.Probes[1].CurrentMeasurementTable = r.text(QStringLiteral("Messdaten_TableName"));
    controls.put(r, {QStringLiteral("AbschliessendeBemerkung"), QStringLiteral("AnwesendePersonen")});
    LiveValues.GpsHorizontal = r.text(QStringLiteral("GPS_Horizontal"));
    LiveValues.GpsVertical = r.text(QStringLiteral("GPS_Vertical"));
    controls.put(r, {QStringLiteral("Beschreibung_Bild1"), QStringLiteral("Beschreibung_Bild2"),
                     QStringLiteral("Beschreibung_Bild3"), QStringLiteral("Beschreibung_Bild4")});
}

// Looks the label up by object name, as UTF-8 because names such as "LabelPrüfergebnis" hold
// umlauts. A window without that label is passed over silently.
void RunWindowLoader::setLabel(const char *name, const QString &text) const
{
    if (auto *label = window()->findChild<QLabel *>(QString::fromUtf8(name)))
        label->setText(text);
}

// setText() emits textChanged when the text differs, so handlers connected to it run during the
// loading.
void RunWindowLoader::setEdit(const char *name, const QString &text) const
{
    if (auto *edit = window()->findChild<QLineEdit *>(QString::fromUtf8(name)))
        edit->setText(text);
}

QString RunWindowLoader::editText(const char *name) const
{
    const auto *edit = window()->findChild<QLineEdit *>(QString::fromUtf8(name));
    // A missing field and an empty one both give an empty string, so callers cannot tell them
    // apart.
    return edit ? edit->text() : QString();
}

ProtocolPictures RunWindowLoader::storedPictures(const StoredRecord &record) const
{
    // Takes the data back from the window's chart, so rebuildChart() must have run.
    // reissuePictures() drops it when the series could not be read.
    ProtocolPictures pictures = reissuePictures(record, window()->chart(0)->data());
    // The record of one probe of a multi-probe run holds that probe's series: its chart is
    // drawn as the probe's protocol drew it.
    pictures.probeChart = MeasurementSeries::probeOfTableName(TestRun.Probes[1].CurrentMeasurementTable) > 0;
    return pictures;
}
