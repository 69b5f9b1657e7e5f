/*
 * Drives a leak test as a state machine that moves on with each timer tick. After start() has
 * reset everything, tick() takes the readings, refreshes the live display and lets runSteps()
 * carry out the steps flagged in TestRun.Steps; the button handlers mostly set such flags for a
 * later tick. Curves and measurement rows are written directly, while the window gets its changes
 * through outcome(): the lasting control states in m_view and the one-time actions in m_actions. A
 * single run uses slot 1 and chart 0, a run with several probes uses the same number from 1 to 4
 * for slot and chart.
 */
#include "testrun/RunEngine.h"

#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/MeasurementSeries.h"
#include "platform/Clock.h"
#include "testrun/RunChartRules.h"

#include <cmath>

using TextForms::formatFixed;

namespace {

// countDown() recognises the end of a phase by comparing the panel's text with this, so
// formatDuration must write zero seconds in exactly this form.
const QString Zero = QStringLiteral("00:00:00");
const QString StartTestCaption = QStringLiteral("Prüfung starten");
const QString TestRunningCaption = QStringLiteral("Prüfung läuft");
const QString NextCaption = QStringLiteral("Weiter");
const QString AbortQuestion = QStringLiteral("Prüfung abbrechen? Soll trotzdem ein Protokoll erzeugt werden?");
const QString AbortedByUser = QStringLiteral("durch Anwender abgebrochen");
const QString NotConnected = QStringLiteral("Nicht mit Sonde\r\nverbunden");
const QString EndPage = QStringLiteral("SheetEndeDerPrüfung");
const QString MultiEndPage = QStringLiteral("SheetEndeDerPrüfungMehrSonden");

QString numbered(const char *name, int slot)
{
    // The names contain umlauts, hence fromUtf8: "PanelDruckwächter" with slot 2 becomes
    // "PanelDruckwächter2".
    return QString::fromUtf8(name) + QString::number(slot);
}

qint64 plannedSeconds(const std::optional<QString> &text, qint64 fallback)
{
    // A missing text and one that is no duration both give the fallback, so a caller can pass a
    // panel's text without checking it first.
    return text ? TextForms::parseDurationSeconds(*text).value_or(fallback) : fallback;
}

// Replaces the chart's invisible range points.
void setRange(RunChartSink &charts, int chart, const QList<RunChartRules::TimedPoint> &points)
{
    // Without the clearing, points of an earlier phase would stay in the series and keep the axes
    // stretched to them.
    charts.clearSeries(chart, ChartRole::Range);
    for (const auto &[at, mbar] : points)
        charts.appendPoint(chart, ChartRole::Range, at, mbar);
}

} // namespace

RunEngine::RunEngine(RunKind kind, RunProbeReader &probes, RunChartSink &charts, QSqlDatabase series)
    : m_kind(kind)
    , m_policy(runPolicy(kind))
    , m_probes(probes)
    , m_charts(charts)
    , m_series(std::move(series))
{
}

QString RunEngine::runButton() const
{
    // The page for several probes has its own set of controls. As m_view is keyed by control name,
    // button states must be read and written through these four helpers, and m_multi must be
    // settled before the first of them is called.
    return m_multi ? QStringLiteral("ButtonMessungGO2") : QStringLiteral("ButtonMessungGO");
}

QString RunEngine::abortButton() const
{
    return m_multi ? QStringLiteral("ButtonMessungAbbrechen2") : QStringLiteral("ButtonMessungAbbrechen");
}

QString RunEngine::settlingPanel() const
{
    return m_multi ? QStringLiteral("PanelBeruhigungszeit2") : QStringLiteral("PanelBeruhigungszeit");
}

QString RunEngine::testPanel() const
{
    return m_multi ? QStringLiteral("PanelPrüfzeit2") : QStringLiteral("PanelPrüfzeit");
}

// ---------------------------------------------------------------------------------------------
// Start and the public steps

RunOutcome RunEngine::start(const RunInputs &inputs)
{
    // Clearing m_view also forgets the button states, so clicks are ignored until start() has set
    // them again.
    m_inputs = inputs;
    m_view.clear();
    m_actions.clear();
    // The time is taken once per call. All points, marks and rows made in that call carry the same
    // moment and so agree with each other.
    m_now = Now();

    const bool dosing = m_kind == RunKind::Water && DeviceLink.QVLTConnected;
    // The dosing device comes first, but only for water tests, then the box, then directly
    // connected probes. Several probes are run together only in the last case: with a box
    // connected, even two present probes give a single run.
    m_source = dosing ? Source::Dosing : DeviceLink.BoxConnected ? Source::Box : Source::Probe;
    m_multi = m_source == Source::Probe && !inputs.SingleSource && DeviceLink.ProbeCount >= 2;
    const bool singleOfSeveral = inputs.SingleSource && DeviceLink.ProbeCount >= 2;
    // A single run marks slot 1 alone as present, whichever probes are attached, so loops over
    // presentSlots() also work for it.
    for (int n = 1; n <= 4; ++n)
        m_present[n] = m_multi ? DeviceLink.ProbePresent[n] : n == 1;

    // A new run in the same window starts from clean values; only what the dimensioning and the
    // photo slots hold survives.
    OneBased<double, 4> allowed;
    OneBased<TPhotoFiles, 4> photos;
    for (int n = 1; n <= 4; ++n) {
        allowed[n] = TestRun.Probes[n].AllowedLoss;
        photos[n] = TestRun.Probes[n].ProbePhotoFiles;
    }
    const TPhotoFiles testPhotos = TestRun.TestPhotoFiles;
    const bool live = TestRun.LiveMeasurementChosen;
    // What has to survive is copied above and put back below. Anything written to TestRun before
    // this point and not copied would be lost.
    TestRun.reset();
    TestRun.TestPhotoFiles = testPhotos;
    TestRun.LiveMeasurementChosen = live;
    TestRun.SingleProbeRun = singleOfSeveral;
    for (int n = 1; n <= 4; ++n) {
        TestRun.Probes[n].AllowedLoss = allowed[n];
        TestRun.Probes[n].ProbePhotoFiles = photos[n];
        // limitLineAfterAbort() draws a line whenever a drop is held here, so one left from the
        // previous run must not remain.
        m_drop[n].reset();
    }
    // The recording itself begins in the first tick that gets a reading. A missed reading leaves
    // the flag set and merely delays the start.
    TestRun.Steps.StepRecordStart = true;
    if (m_source == Source::Probe) {
        // The first probe reading of a run is taken unsmoothed.
        for (int n = 1; n <= 4; ++n)
            LiveValues.CurrentReading[n].clear();
    }
    for (int n = 1; n <= 4; ++n)
        m_smoothed[n].reset();

    m_refillPromptShown = false;
    m_inflowPending = false;
    m_recordingStart = QDateTime();
    m_ticks = 0;
    m_settlingStartTick = m_testStartTick = m_testEndTick = std::nullopt;
    // The silence limit counts from here, so a device that never delivers anything is also
    // reported as failed.
    m_lastDelivery = GetTickCount();
    m_settlingLeft = plannedSeconds(inputs.PlannedSettlingTime, 0);
    // m_plannedTest stays fixed for the whole run while m_testLeft is counted down. "00:30:00"
    // sets both to 1800; a missing or unreadable time gives 0.
    m_plannedTest = m_testLeft = plannedSeconds(inputs.PlannedTestTime, 0);
    TestRun.PlannedTestTime = TextForms::secondsToDayFraction(m_plannedTest);

    // A separator run with several probes has no settling phase, so its panel gets no time.
    if (!(m_kind == RunKind::Separator && m_multi))
        setText(settlingPanel(), TextForms::formatDuration(m_settlingLeft));
    setText(testPanel(), TextForms::formatDuration(m_plannedTest));
    if (m_kind == RunKind::Separator && !m_multi) {
        // The object page's WEITER offers the test start and the abort until the first tick.
        setCaption(runButton(), StartTestCaption, true);
        setEnabled(abortButton(), true);
    } else {
        // Both buttons stay disabled until the recording start, which gives them their caption and
        // enables them.
        setCaption(runButton(), QStringLiteral("Starten"), false);
        setEnabled(abortButton(), false);
    }
    if (m_multi) {
        for (int n = 1; n <= 4; ++n) {
            setText(numbered("PanelDruckwächter", n), QString::number(n) + QStringLiteral(" OK"));
            setColour(numbered("PanelDruckwächter", n), RunColour::Lime);
            if (!m_present[n])
                setText(numbered("LabelMesswertAnzeigeSonde", n), NotConnected);
            // The grids of absent probes are shown as well and carry the text for a missing
            // connection; fillMultiEndPage() hides them later.
            setVisible(numbered("GridSonde", n), true);
            m_charts.clearChart(n);
        }
    } else {
        setText(m_policy.singleGuardPanel, QStringLiteral("OK"));
        setColour(m_policy.singleGuardPanel, RunColour::Lime);
        for (const char *panel : {"PanelStartdruck", "PanelEnddruck", "PanelDruckabfall", "PanelPrüfergebnis"})
            setText(QString::fromUtf8(panel), QString());
        setText(QStringLiteral("LabelPrüfergebnis"), QString());
        m_charts.clearChart(0);
    }

    act(RunActionKind::ClearCharts);
    // The search for devices rests while a run uses them; deviceFailure() turns it on again.
    act(RunActionKind::PollingTimer, QString(), false);
    if (m_alarm)
        setAlarm(false);
    m_running = true;
    act(RunActionKind::RunTimer, QString(), true);
    return outcome();
}

RunOutcome RunEngine::tick()
{
    // A timer event can still arrive after the run was stopped. It must neither record nor count.
    if (!m_running)
        return outcome();
    m_now = Now();
    ++m_ticks;
    try {
        if (m_multi)
            multiTick();
        else
            singleTick();
    } catch (const Failure &failure) {
        // createSeries() and writeRow() throw Failure when the database refuses a write. The run
        // then ends without a verdict, since its series would have a gap. Control changes made
        // earlier in the tick are still handed over by outcome().
        stopRun();
        act(RunActionKind::ErrorMessage, failure.text);
    }
    return outcome();
}

RunOutcome RunEngine::alarmTick()
{
    if (!m_alarm)
        return outcome();
    auto toggle = [this](const QString &panel) {
        // The colour last stored in m_view serves as the blinking state: red turns to lime, and
        // lime or no colour turns to red.
        const bool red = m_view.value(panel).colour == RunColour::Red;
        setColour(panel, red ? RunColour::Lime : RunColour::Red);
    };
    if (m_multi) {
        for (int n : presentSlots()) {
            const QString panel = numbered("PanelDruckwächter", n);
            // The text marks which probes are over their limit, so only these panels blink. It
            // must match what pollProbes() writes, for example "2 Err." for slot 2.
            if (m_view.value(panel).text == QString::number(n) + QStringLiteral(" Err."))
                toggle(panel);
        }
    } else {
        toggle(m_policy.singleGuardPanel);
    }
    act(RunActionKind::Sound, QStringLiteral("ALARM.wav"));
    return outcome();
}

RunOutcome RunEngine::pressRunButton()
{
    const ControlView button = m_view.value(runButton());
    if (!button.enabled.value_or(false))
        return outcome(); // a click that arrives after the button was disabled
    auto &steps = TestRun.Steps;
    // The button has several meanings. A pending settling start is recognised by its flag, because
    // that caption depends on the policy; the others are told apart by the caption, so changing a
    // caption constant changes what a click does.
    const QString caption = button.text.value_or(QString());
    if (steps.StepAwaitSettle) {
        // The settling begins in the next tick that gets a reading. The button already offers the
        // test start, so the technician can cut the settling short.
        setCaption(runButton(), StartTestCaption, true);
        steps.StepAwaitSettle = false;
        steps.StepSettleStart = true;
        m_settlingLeft = plannedSeconds(m_view.value(settlingPanel()).text, m_settlingLeft);
        TestRun.SettlingTimeLeft = TextForms::secondsToDayFraction(m_settlingLeft);
    } else if (caption == NextCaption) {
        // The run has already been stopped when this caption appears. The click only fills and
        // shows the end page, using the values that the end step stored.
        if (m_multi) {
            fillMultiEndPage(false);
        } else {
            TestRun.SettlingTimeActual = settlingActual();
            setText(QStringLiteral("EditStartdruck"), TestRun.Probes[1].TestStartMbar);
            setText(QStringLiteral("EditEnddruck"), TestRun.Probes[1].TestEndMbar);
            // A separator test with refilling is judged by pressure alone, so no loss is entered.
            if (m_kind != RunKind::Separator || !m_inputs.Refilling)
                setText(QStringLiteral("EditWasserverlustIST"), lossText(1));
            if (m_kind != RunKind::Separator)
                setText(QStringLiteral("EditBeruhigungszeitIST"), TestRun.SettlingTimeActual);
            setText(QStringLiteral("EditPrüfzeitIST"), m_kind == RunKind::Separator
                                                           ? TextForms::formatDuration(testSeconds())
                                                           : TextForms::formatMinutesSeconds(testSeconds()));
            act(RunActionKind::ShowPage, EndPage);
        }
    } else if (caption == StartTestCaption && m_running) {
        // Settling asked for but not begun yet: a second click waits for the next tick.
        if (steps.StepSettleStart)
            return outcome();
        // Written as a negation so that zero is refused too. An empty or unreadable reading counts
        // as 0 and therefore also blocks the start.
        if (!m_multi && !(reading(1) > 0.0)) {
            act(RunActionKind::Message,
                QStringLiteral("Die Prüfung kann nicht gestartet werden. Sonde liefert negativen Wert!"));
            return outcome();
        }
        // Ends a settling that is still counting. Otherwise it could run out later and set the
        // test start a second time.
        steps.StepSettling = false;
        const QString panel = m_kind == RunKind::Separator && m_multi ? QStringLiteral("PanelPrüfzeit") : testPanel();
        m_testLeft = plannedSeconds(m_view.value(panel).text, m_plannedTest);
        TestRun.TestTimeLeft = TextForms::secondsToDayFraction(m_testLeft);
        setCaption(runButton(), TestRunningCaption, false);
        steps.StepTestStart = true;
        // Opens the periodic recording in multiTick(), which a separator with several probes holds
        // back until the test.
        if (m_kind == RunKind::Separator && m_multi)
            steps.StepGIMultiTesting = true;
    }
    return outcome();
}

RunOutcome RunEngine::pressAbortButton()
{
    if (!m_view.value(abortButton()).enabled.value_or(false))
        return outcome();
    // Without a test start there is nothing to make a report of, so the window closes at once.
    // Afterwards the question is put to the user, and the run keeps ticking until answerAbort()
    // brings the answer.
    if (TestRun.TestStartTime.isEmpty()) {
        TestRun.CloseAllowed = true;
        stopRun();
        stopDosingDevice();
        act(RunActionKind::CloseWindow);
    } else {
        act(RunActionKind::AskAbort, AbortQuestion);
    }
    return outcome();
}

RunOutcome RunEngine::answerAbort(AbortAnswer answer)
{
    switch (answer) {
    case AbortAnswer::Yes:
        // Only the flag is set. The next tick with a reading does the abort in runSteps(), so the
        // end values are fresh ones. If the test runs out in that same tick, it counts as ended
        // and not as aborted.
        TestRun.Steps.TestAborted = true;
        break;
    case AbortAnswer::No:
        TestRun.Steps.StepSettling = false;
        TestRun.Steps.StepTesting = false;
        TestRun.CloseAllowed = true;
        stopRun();
        stopDosingDevice();
        act(RunActionKind::CloseWindow);
        break;
    case AbortAnswer::Cancel:
        break;
    }
    return outcome();
}

RunOutcome RunEngine::applyInflowVerdict(bool passed)
{
    // A decision counts only while singleVerdict() is waiting for one, and only once. A stray or
    // repeated call cannot overwrite a verdict.
    if (m_inflowPending) {
        m_inflowPending = false;
        showVerdict(passed);
    }
    return outcome();
}

void RunEngine::showVerdict(bool passed)
{
    TestRun.Probes[1].TestPassed = passed;
    const QString text = passed ? QStringLiteral("bestanden!") : QStringLiteral("nicht bestanden!");
    setText(QStringLiteral("PanelPrüfergebnis"), text);
    setText(QStringLiteral("LabelPrüfergebnis"), text);
    setColour(QStringLiteral("LabelPrüfergebnis"), passed ? RunColour::Green : RunColour::Red);
}

// ---------------------------------------------------------------------------------------------
// Single source

void RunEngine::singleTick()
{
    // The order matters: the connection is checked first, and a probe is read only when it is the
    // source. For the box and the dosing device this class does not fetch the pressure but uses
    // what LiveValues holds.
    if (!sourceAnswering() || (m_source == Source::Probe && !readSingleProbe())) {
        missedReading({1});
        return;
    }
    // Renewed only when a reading has arrived; missedReading() measures the silence from here.
    m_lastDelivery = GetTickCount();
    if (m_source == Source::Box)
        act(RunActionKind::BoxRequest, QStringLiteral("|AT_S01|"));
    // Must run before runSteps(), because it computes WaterLoss from this tick's reading and the
    // verdict of an ending test uses that value.
    singleLiveDisplay();
    act(RunActionKind::ForwardReading, LiveValues.CurrentReading[1]);

    // True means the run ended in this tick. The end step has already written the last point and
    // row, so a periodic one would be a duplicate.
    if (runSteps())
        return;
    const quint32 tick = GetTickCount();
    // An interval of 0 records every tick. The unsigned difference stays right when the tick
    // counter wraps after about 49.7 days: from 0xFFFFFF00 to 0x00000100 it gives 512 ms.
    if (m_policy.singleRowIntervalMs == 0 || quint32(tick - TestRun.LastRowTick) > m_policy.singleRowIntervalMs) {
        TestRun.LastRowTick = tick;
        m_charts.appendPoint(0, ChartRole::Curve, m_now, reading(1));
        writeRow(1);
    }
}

bool RunEngine::runSteps()
{
    // The order of the checks lets one tick pass through several steps. When the settling runs
    // out, the test starts in the same tick and its first second is counted down at once. A test
    // of 1800 s started in tick T shows zero after tick T + 1799 and ends in tick T + 1800, so
    // testSeconds() returns 1800.
    auto &steps = TestRun.Steps;
    if (steps.StepRecordStart)
        m_multi ? multiRecordingStart() : singleRecordingStart();
    if (steps.StepSettleStart)
        m_multi ? multiSettlingStart() : singleSettlingStart();
    if (steps.StepSettling && countDown(true))
        settlingRanOut();
    if (steps.StepTestStart)
        m_multi ? multiTestStart() : singleTestStart();
    if (steps.StepTesting && countDown(false))
        testRanOut();
    // Checked before the abort, so a test that has run its full time keeps its regular verdict.
    if (steps.StepTestEnd) {
        m_multi ? multiTestEnd() : singleTestEnd();
        return true;
    }
    if (steps.TestAborted) {
        m_multi ? multiAbort() : singleAbort();
        return true;
    }
    return false;
}

void RunEngine::missedReading(const QList<int> &missing)
{
    // A verdict rests only on values the devices delivered, so nothing is recorded or judged on
    // the last value; one missed reading does not end a test that may have run for hours.
    if (quint32(GetTickCount() - m_lastDelivery) >= SilenceLimitMs) {
        deviceFailure();
        return;
    }
    for (int n : missing)
        setText(liveLabel(n), NoReading);
    // The clock runs on, but the result of countDown() is dropped, so no phase ends without a
    // reading. If two readings are missed while the panel shows zero, the test ends two ticks
    // later, and testSeconds() includes them.
    auto &steps = TestRun.Steps;
    if (steps.StepSettling)
        countDown(true);
    if (steps.StepTesting)
        countDown(false);
}

bool RunEngine::readSingleProbe()
{
    const auto raw = m_probes.read(1, RunProbeReader::PressureChannel);
    if (!raw)
        return false;
    const double r = RunText::probeMbar(*raw);
    // The smoothing continues from the previous value in m_smoothed, which is empty for the first
    // reading of a run.
    const RunReading next = m_policy.singleReading(m_smoothed[1], r, m_inputs);
    m_smoothed[1] = next.value;
    LiveValues.CurrentReading[1] = next.text;
    const QString panel = m_policy.singleGuardPanel;
    // The limit is checked against the raw value, not the smoothed one, so a short peak raises the
    // alarm without delay. A value exactly at the limit is still accepted.
    if (DeviceLink.ProbeUpperLimitMbar[1] >= r) {
        setAlarm(false);
        setText(panel, QStringLiteral("OK"));
        setColour(panel, RunColour::Lime);
    } else {
        setAlarm(true);
        // No colour is set here, because alarmTick() makes the panel blink while the alarm is on.
        setText(panel, QStringLiteral("Max. Sondenwert überschritten!"));
    }
    // A failed temperature reading does not count as missed: the last temperature stays and the
    // tick goes on.
    if (const auto t = m_probes.read(1, RunProbeReader::TemperatureChannel))
        LiveValues.CurrentTemperature[1] = TextForms::formatTemperature(*t);
    return true;
}

void RunEngine::singleLiveDisplay()
{
    const QString label = liveLabel(1);
    const QString text = LiveValues.CurrentReading[1];
    const QString temperature = LiveValues.CurrentTemperature[1];
    const double p = reading(1);
    TProbeRun &probe = TestRun.Probes[1];
    // Compared in whole hundredths, which keeps rounding noise out: from a start of 50.00 mbar,
    // 50.05 is not yet a rise and 50.06 is.
    const bool risen =
        TextForms::hundredths(p) > TextForms::hundredths(TextForms::numberOr(probe.TestStartMbar, 0)) + 5;

    if (m_kind == RunKind::Separator) {
        const bool waterColumn = m_inputs.StandardIndex == SeparatorWaterColumnStandard;
        // StartVolume is set by singleTestStart(), so loss, colour and the narrow axis around the
        // current pressure begin with the test.
        if (probe.StartVolume > 0) {
            m_charts.setPressureRange(0, p - 0.2, p + 0.2);
            const SeparatorLoss loss = separatorLoss(probe.StartVolume, p, surface(1), probe.AllowedLoss, waterColumn);
            probe.WaterLoss = loss.loss;
            setColour(label, loss.colour);
        }
        const QString column = TextForms::formatSignificant(p * WaterColumnFactor, 4, 2);
        act(RunActionKind::DebugLine, QStringLiteral("Wassersäule GI: ") + column + QStringLiteral(" mm"));
        // The loss line depends on the test. Under the water column standard without refilling,
        // column and loss appear in mm; otherwise the loss appears in ml. With refilling it
        // disappears once the prompt was shown, since added water makes it meaningless.
        QStringList lines{text + QStringLiteral(" mbar")};
        if (!m_inputs.Refilling && waterColumn)
            lines << column + QStringLiteral(" mm") << formatFixed(probe.WaterLoss, 2) + QStringLiteral(" mm");
        else if (!m_inputs.Refilling || !m_refillPromptShown)
            lines << lossText(1) + QStringLiteral(" ml");
        lines << temperature + QStringLiteral(" °C");
        setText(label, lines.join(QStringLiteral("\r\n")));
        return;
    }

    if (m_source == Source::Dosing) {
        // The dosing device measures the volume itself, so its figure is taken as the loss and
        // nothing is computed from the pressure.
        probe.WaterLoss = TextForms::numberOr(LiveValues.QVLTVolumeText, 0.0);
        setText(label, text + QStringLiteral(" mbar\r\n") + LiveValues.QVLTVolumeText + QStringLiteral(" L"));
        return;
    }
    if (probe.StartVolume > 0) {
        // The volumes count in units of ten litres. The factor 10 gives litres, and lossText()
        // uses 10 000 for ml: 0.025 is 0.25 L or 250 ml. AllowedLoss has the same unit and needs
        // the same factor.
        probe.WaterLoss = (probe.StartVolume - startVolume(p, surface(1), false)) * 10.0;
        bool within;
        // With no loss allowed, anything under 0.01 L still counts as tight, so a tiny fluctuation
        // does not turn the label red.
        if (m_kind == RunKind::SmallPlant && probe.AllowedLoss == 0.0)
            within = probe.WaterLoss < 0.01;
        else
            within = probe.WaterLoss <= probe.AllowedLoss * 10.0;
        setColour(label, within && !risen ? RunColour::Green : RunColour::Red);
    }
    setText(label, text + QStringLiteral(" mbar\r\n") + formatFixed(probe.WaterLoss, 2) + QStringLiteral(" L\r\n") +
                       temperature + QStringLiteral(" °C"));
}

void RunEngine::singleRecordingStart()
{
    if (!m_policy.recordingStatus.isEmpty())
        setText(QStringLiteral("LabelMessungStatus"), m_policy.recordingStatus);
    if (m_kind == RunKind::Separator)
        m_charts.setPressureRange(0, 0.0, std::nullopt);
    // createSeries() below writes the first row, so the interval for the periodic rows starts
    // here.
    TestRun.LastRowTick = GetTickCount();
    m_recordingStart = m_now;
    TestRun.RecordingStartTime = TextForms::formatTime(m_now.time());
    TProbeRun &probe = TestRun.Probes[1];
    probe.RecordingStartMbar = LiveValues.CurrentReading[1];
    m_charts.appendPoint(0, ChartRole::Curve, m_now, reading(1));
    mark(0, ChartRole::RecordingStart, m_now, reading(1), TestRun.RecordingStartTime);
    // The name must be stored before createSeries() is called, which reads it from the probe.
    probe.CurrentMeasurementTable = MeasurementSeries::tableName(m_now);
    createSeries(1);

    TestRun.Steps.StepRecordStart = false;
    setEnabled(abortButton(), true);
    if (m_source == Source::Dosing) {
        // The dosing device has no settling: the test starts in this tick.
        TestRun.Steps.StepSettling = false;
        m_testLeft = plannedSeconds(m_view.value(testPanel()).text, m_plannedTest);
        TestRun.TestTimeLeft = TextForms::secondsToDayFraction(m_testLeft);
        setCaption(runButton(), TestRunningCaption, false);
        // runSteps() checks this flag further down, after the recording start, which is why the
        // test can still begin in this tick.
        TestRun.Steps.StepTestStart = true;
    } else {
        setCaption(runButton(), m_policy.awaitSettleCaption, true);
        TestRun.Steps.StepAwaitSettle = true;
    }
}

void RunEngine::singleSettlingStart()
{
    writeRow(1);
    setText(QStringLiteral("LabelMessungStatus"), m_policy.settlingStatus);
    // Phases are measured in ticks and not by the clock; settlingActual() later takes the
    // difference to the test start.
    m_settlingStartTick = m_ticks;
    TestRun.SettlingStartTime = TextForms::formatTime(m_now.time());
    TestRun.Probes[1].SettlingStartMbar = LiveValues.CurrentReading[1];
    mark(0, ChartRole::SettlingStart, m_now, reading(1), TestRun.SettlingStartTime);
    m_charts.appendPoint(0, ChartRole::Curve, m_now, reading(1));
    TestRun.Steps.StepSettleStart = false;
    TestRun.Steps.StepSettling = true;
}

bool RunEngine::countDown(bool settling)
{
    const QString panel = settling ? settlingPanel() : testPanel();
    // True comes only when the panel showed zero before the call. The tick that reaches zero still
    // returns false, so the last second passes in full. A planned time of zero ends at once.
    if (m_view.value(panel).text == Zero)
        return true;
    qint64 &left = settling ? m_settlingLeft : m_testLeft;
    left = std::max<qint64>(0, left - 1);
    setText(panel, TextForms::formatDuration(left));
    (settling ? TestRun.SettlingTimeLeft : TestRun.TestTimeLeft) = TextForms::secondsToDayFraction(left);
    // The check follows the decrement and the countdown passes this text once, so the prompt comes
    // once. A test planned for 00:03:00 goes straight to 00:02:59 and gets no prompt, while one of
    // 00:03:01 gets it in its first tick.
    if (!settling && m_kind == RunKind::Separator && m_inputs.Refilling &&
        m_view.value(panel).text == QStringLiteral("00:03:00")) {
        const QString prompt =
            QStringLiteral("Bitte geben Sie nun ") + m_inputs.RefillVolumeMl + QStringLiteral(" ml Wasser hinzu!");
        if (m_multi) {
            act(RunActionKind::Sound, QStringLiteral("Windows-Hinweis.wav"));
            act(RunActionKind::Message, prompt);
        } else {
            // singleLiveDisplay() leaves out the loss line from now on.
            m_refillPromptShown = true;
            act(RunActionKind::Sound, QStringLiteral("Windows Exclamation.wav"));
            act(RunActionKind::RefillPrompt, prompt);
        }
    }
    return false;
}

void RunEngine::settlingRanOut()
{
    auto &steps = TestRun.Steps;
    if (m_multi || m_policy.settlingEndShowsBeendet)
        setText(settlingPanel(), QStringLiteral("Beendet"));
    steps.StepSettling = false;
    // runSteps() looks at this flag right after the settling, so the test starts in the same tick
    // without a click.
    steps.StepTestStart = true;
    m_testLeft = plannedSeconds(m_view.value(testPanel()).text, m_plannedTest);
    TestRun.TestTimeLeft = TextForms::secondsToDayFraction(m_testLeft);
    setCaption(runButton(), TestRunningCaption, false);
}

void RunEngine::testRanOut()
{
    auto &steps = TestRun.Steps;
    steps.StepTestEnd = true;
    steps.StepTestStart = false;
    steps.StepTesting = false;
}

void RunEngine::singleTestStart()
{
    if (m_source == Source::Dosing)
        act(RunActionKind::DosingCommand, QStringLiteral("SA|"));
    setText(QStringLiteral("LabelMessungStatus"), QStringLiteral("Messung läuft ..."));
    // Zero point of testSeconds(), and also the end of the settling for settlingActual().
    m_testStartTick = m_ticks;
    TestRun.TestStartTime = TextForms::formatTime(m_now.time());
    writeRow(1);

    TProbeRun &probe = TestRun.Probes[1];
    const double p = reading(1);
    const double area = surface(1);
    probe.TestStartMbar = LiveValues.CurrentReading[1];
    probe.TestStartTemperature = LiveValues.CurrentTemperature[1];
    m_charts.appendPoint(0, ChartRole::Curve, m_now, p);

    const qint64 planned = plannedSeconds(m_view.value(testPanel()).text, m_plannedTest);
    const QDateTime plannedEnd = m_now.addSecs(planned);
    const bool waterColumn = m_kind == RunKind::Separator && m_inputs.StandardIndex == SeparatorWaterColumnStandard;
    // An empty value means that no drop can be computed and no line is drawn; 0 is a real limit
    // with a line at the start pressure. AllowedDropMbar cannot tell the two apart, so m_drop
    // keeps the difference for an abort.
    std::optional<double> drop;
    if (m_source == Source::Dosing)
        drop = 0.0;
    else if (waterColumn)
        drop = 0.00980665; // 0.1 mm of water column
    else
        drop = allowedDrop(probe.AllowedLoss, p, area);
    m_drop[1] = drop;
    probe.AllowedDropMbar = drop.value_or(0.0);
    // A separator with refilling passes when the end pressure is not below the start pressure, so
    // a limit line under the start would mislead.
    const bool limitLine = m_kind != RunKind::Separator || !m_inputs.Refilling;
    if (drop && limitLine) {
        m_charts.appendPoint(0, ChartRole::LimitLine, m_now, p - *drop);
        m_charts.appendPoint(0, ChartRole::LimitLine, plannedEnd, p - *drop);
    }
    // A volume above 0 switches on the loss calculation in singleLiveDisplay(), from the next tick
    // on.
    if (m_source != Source::Dosing)
        probe.StartVolume = startVolume(p, area, waterColumn);

    setRange(m_charts, 0, RunChartRules::testPhaseRange(m_now, plannedEnd, p, 1.0));
    mark(0, ChartRole::TestStart, m_now, p, TestRun.TestStartTime);
    TestRun.Steps.StepTestStart = false;
    setText(QStringLiteral("PanelStartdruck"), probe.TestStartMbar);
    // Set last, and read by runSteps() in the same tick, which then counts the first second.
    TestRun.Steps.StepTesting = true;
}

void RunEngine::singleTestEnd()
{
    if (m_source == Source::Dosing)
        act(RunActionKind::DosingCommand, QStringLiteral("SO|"));
    stopRun();
    setText(QStringLiteral("LabelMessungStatus"), RunEndedStatus);
    setEnabled(abortButton(), false);
    setCaption(runButton(), NextCaption, true);

    // Must come before the range and the verdict: it stores the end tick, without which
    // testSeconds() is 0, and the end pressure that both rely on.
    takeEndValues(ChartRole::TestEnd);
    TProbeRun &probe = TestRun.Probes[1];
    const double p = reading(1);
    setText(QStringLiteral("PanelEnddruck"), probe.TestEndMbar);
    if (m_kind == RunKind::Separator) {
        separatorAxisAfterEnd(p);
    } else {
        rangeAfterEnd(0, p);
    }
    m_charts.appendPoint(0, ChartRole::Curve, m_now, p);
    writeRow(1);
    // For a separator, singleVerdict() fills this panel itself, and only without refilling.
    if (m_kind != RunKind::Separator)
        setText(QStringLiteral("PanelDruckabfall"), formatFixed(probe.WaterLoss, 2));
    singleVerdict();
    TestRun.SettlingTimeActual = settlingActual();
    if (!m_policy.endSound.isEmpty())
        act(RunActionKind::Sound, m_policy.endSound);
    TestRun.Steps.StepTestEnd = false;
    act(RunActionKind::Message, m_policy.endMessage);
}

void RunEngine::singleVerdict()
{
    TProbeRun &probe = TestRun.Probes[1];
    const double start = TextForms::numberOr(probe.TestStartMbar, 0);
    const double end = TextForms::numberOr(probe.TestEndMbar, 0);
    // A rise of up to 0.05 mbar is tolerated, as in the live display: from 50.00 an end of 50.05
    // still passes this check.
    const bool notRisen = TextForms::hundredths(end) <= TextForms::hundredths(start) + 5;
    // The loss as shown, rounded to two decimals, against the allowed loss as it is.
    const bool lossWithin =
        RunText::atMost(RunText::hundredthsHalfEven(probe.WaterLoss) / 100.0, probe.AllowedLoss * 10.0);
    bool passed = false;
    switch (m_kind) {
    case RunKind::Water:
        passed = lossWithin && notRisen;
        break;
    case RunKind::SmallPlant:
        if (!notRisen) {
            // Water flowed in: the technician decides.
            const QString status = QStringLiteral("Es wurde ein Wasserzulauf von\r\n") +
                                   formatFixed(std::fabs(probe.WaterLoss), 2) +
                                   QStringLiteral(" Liter\r\nfestgestellt.\r\nDies ist nicht Regelkonform.\r\n"
                                                  "Bitte bestimmen Sie das Ergebnis der Prüfung selbst:");
            // TestPassed and the result labels stay untouched until applyInflowVerdict() delivers
            // the decision. The loss is negative after an inflow, hence the absolute value in the
            // text.
            m_inflowPending = true;
            act(RunActionKind::InflowDialog, status);
            return;
        }
        passed = lossWithin;
        break;
    case RunKind::Separator:
        if (m_inputs.Refilling) {
            // The pressures are compared directly, without the tolerance of 0.05 mbar: equal is
            // enough, any drop fails.
            passed = end >= start;
        } else {
            setText(QStringLiteral("PanelDruckabfall"), lossText(1));
            // The loss as measured, not as shown: 250.4 ml are shown as 250 ml and are more than 250.
            passed = RunText::atMost(probe.WaterLoss, probe.AllowedLoss);
        }
        break;
    }
    showVerdict(passed);
}

void RunEngine::singleAbort()
{
    if (m_source == Source::Dosing)
        act(RunActionKind::DosingCommand, QStringLiteral("SO|"));
    setText(QStringLiteral("LabelMessungStatus"), RunAbortedStatus);
    // Stores end tick, end time and end pressure first, because the range, the limit line and the
    // times below are computed from them.
    takeEndValues(ChartRole::Abort);
    TProbeRun &probe = TestRun.Probes[1];
    const double p = reading(1);
    TestRun.Steps.StepTestEnd = false;
    stopRun();
    setEnabled(abortButton(), false);
    setText(QStringLiteral("PanelEnddruck"), probe.TestEndMbar);
    if (m_kind == RunKind::Separator) {
        separatorRange(0, p);
        separatorAxisAfterEnd(p);
    } else {
        rangeAfterEnd(0, p);
    }
    // The line drawn at the test start reaches to the planned end, so it is redrawn to stop at the
    // abort.
    limitLineAfterAbort(0, 1);
    m_charts.appendPoint(0, ChartRole::Curve, m_now, p);
    writeRow(1);
    setText(QStringLiteral("PanelDruckabfall"), lossText(1));
    setText(QStringLiteral("PanelPrüfergebnis"), QStringLiteral("abgebrochen"));
    setText(QStringLiteral("LabelPrüfergebnis"), AbortedByUser);
    setColour(QStringLiteral("LabelPrüfergebnis"), RunColour::Red);
    TestRun.SettlingTimeActual = settlingActual();

    setText(QStringLiteral("EditStartdruck"), probe.TestStartMbar);
    setText(QStringLiteral("EditEnddruck"), probe.TestEndMbar);
    QString loss = lossText(1);
    // Adds the loss divided by the allowed rate: 0.5 at a rate of 0.1 adds 5. The check for a rate
    // above 0 also prevents a division by zero.
    if (m_kind == RunKind::SmallPlant && m_inputs.AllowedLossRate > 0)
        loss += QStringLiteral(" / ") + TextForms::formatSignificant(probe.WaterLoss / m_inputs.AllowedLossRate, 5, 2);
    if (m_kind != RunKind::Separator || !m_inputs.Refilling)
        setText(QStringLiteral("EditWasserverlustIST"), loss);
    if (m_kind == RunKind::Separator) {
        setText(QStringLiteral("EditPrüfzeitIST"), TextForms::formatDuration(testSeconds()));
    } else {
        setText(QStringLiteral("EditBeruhigungszeitIST"), TestRun.SettlingTimeActual);
        setText(QStringLiteral("EditPrüfzeitIST"), TextForms::formatMinutesSeconds(testSeconds()));
    }
    act(RunActionKind::Message, QStringLiteral("Prüfung abgebrochen!"));
    // An abort leads to the end page by itself, whereas a regular end waits for a click on the run
    // button.
    act(RunActionKind::ShowPage, EndPage);
}

// ---------------------------------------------------------------------------------------------
// Several probes

void RunEngine::multiTick()
{
    // One missing probe makes the whole tick count as missed. Nothing is recorded for the others
    // either, so the series of all probes stay in step and no phase ends on partial values.
    if (const QList<int> missing = pollProbes(); !missing.isEmpty()) {
        missedReading(missing);
        return;
    }
    m_lastDelivery = GetTickCount();
    multiLiveDisplay();

    if (runSteps())
        return;
    if (m_kind == RunKind::Separator && !TestRun.Steps.StepGIMultiTesting)
        return; // the separator records periodic rows only once the test runs
    const quint32 tick = GetTickCount();
    if (quint32(tick - TestRun.LastRowTick) > m_policy.multiRowIntervalMs) {
        TestRun.LastRowTick = tick;
        for (int n : presentSlots()) {
            m_charts.appendPoint(n, ChartRole::Curve, m_now, reading(n));
            writeRow(n);
        }
    }
}

QList<int> RunEngine::pollProbes()
{
    // Collected over all slots, as the single alarm serves every probe. Setting it inside the loop
    // would let a later good probe switch off the alarm of an earlier one.
    bool over = false;
    QList<int> missing;
    for (int n : presentSlots()) {
        const auto raw = m_probes.read(n, RunProbeReader::PressureChannel);
        if (!raw) {
            missing.append(n);
            // The loop goes on, so the remaining probes still get fresh values and guard panels
            // although this tick will not be recorded.
            continue;
        }
        const double r = RunText::probeMbar(*raw);
        const RunReading next = m_policy.multiReading(m_smoothed[n], r);
        m_smoothed[n] = next.value;
        LiveValues.CurrentReading[n] = next.text;
        const QString panel = numbered("PanelDruckwächter", n);
        if (DeviceLink.ProbeUpperLimitMbar[n] >= r) {
            setText(panel, QString::number(n) + QStringLiteral(" OK"));
            setColour(panel, RunColour::Lime);
        } else {
            setText(panel, QString::number(n) + QStringLiteral(" Err."));
            over = true;
        }
        if (const auto t = m_probes.read(n, RunProbeReader::TemperatureChannel))
            LiveValues.CurrentTemperature[n] = TextForms::formatTemperature(*t);
    }
    setAlarm(over);
    return missing;
}

void RunEngine::multiLiveDisplay()
{
    for (int n : presentSlots()) {
        const QString label = liveLabel(n);
        TProbeRun &probe = TestRun.Probes[n];
        const double p = reading(n);
        if (probe.StartVolume > 0) {
            bool within;
            if (m_kind == RunKind::Separator) {
                // Stays in units of ten litres and is compared with AllowedLoss directly;
                // lossText() turns it into ml. The other kinds store litres in the same field, so
                // WaterLoss can only be read together with the run's kind.
                probe.WaterLoss = probe.StartVolume - startVolume(p, surface(n), false);
                within = RunText::atMost(probe.WaterLoss, probe.AllowedLoss);
            } else {
                probe.WaterLoss = (probe.StartVolume - startVolume(p, surface(n), false)) * 10.0;
                within = m_kind == RunKind::SmallPlant && probe.AllowedLoss == 0.0
                             ? probe.WaterLoss < 0.01
                             : probe.WaterLoss <= probe.AllowedLoss * 10.0;
            }
            setColour(label, within ? RunColour::Green : RunColour::Red);
        }
        const QString loss = m_kind == RunKind::Separator ? lossText(n) + QStringLiteral(" ml")
                                                          : formatFixed(probe.WaterLoss, 2) + QStringLiteral(" L");
        setText(label, LiveValues.CurrentReading[n] + QStringLiteral(" mbar\r\n") + loss + QStringLiteral("\r\n") +
                           LiveValues.CurrentTemperature[n] + m_policy.multiTemperatureUnit);
    }
}

void RunEngine::multiRecordingStart()
{
    TestRun.LastRowTick = GetTickCount();
    m_recordingStart = m_now;
    TestRun.RecordingStartTime = TextForms::formatTime(m_now.time());
    for (int n : presentSlots()) {
        TestRun.Probes[n].RecordingStartMbar = LiveValues.CurrentReading[n];
        m_charts.appendPoint(n, ChartRole::Curve, m_now, reading(n));
        mark(n, ChartRole::RecordingStart, m_now, reading(n), TestRun.RecordingStartTime);
        // All probes start at the same moment, so the slot is passed along to give each series its
        // own name.
        TestRun.Probes[n].CurrentMeasurementTable = MeasurementSeries::tableName(m_now, n);
        createSeries(n);
    }
    TestRun.Steps.StepRecordStart = false;
    setEnabled(abortButton(), true);
    if (m_kind == RunKind::Separator) {
        // StepAwaitSettle stays unset here, so the next click is taken as the test start and not
        // as the settling start.
        setCaption(runButton(), StartTestCaption, true); // no stabilisation with several probes
    } else {
        setCaption(runButton(), QStringLiteral("Beruhig. starten"), true);
        TestRun.Steps.StepAwaitSettle = true;
    }
}

void RunEngine::multiSettlingStart()
{
    m_settlingStartTick = m_ticks;
    TestRun.SettlingStartTime = TextForms::formatTime(m_now.time());
    for (int n : presentSlots()) {
        TestRun.Probes[n].SettlingStartMbar = LiveValues.CurrentReading[n];
        m_charts.appendPoint(n, ChartRole::Curve, m_now, reading(n));
        mark(n, ChartRole::SettlingStart, m_now, reading(n), TestRun.SettlingStartTime);
    }
    TestRun.Steps.StepSettleStart = false;
    TestRun.Steps.StepSettling = true;
}

void RunEngine::multiTestStart()
{
    m_testStartTick = m_ticks;
    TestRun.TestStartTime = TextForms::formatTime(m_now.time());
    // Only the planned end of the limit line and the range depend on this; the test itself ends
    // when countDown() reaches zero.
    const QDateTime plannedEnd = m_now.addSecs(m_plannedTest);
    const double rangeLift = m_kind == RunKind::Water ? 1.0 : 2.0;
    for (int n : presentSlots()) {
        TProbeRun &probe = TestRun.Probes[n];
        const double p = reading(n);
        const double area = surface(n);
        if (m_kind == RunKind::Separator) {
            // The test phase records into a series of its own.
            probe.CurrentMeasurementTable = MeasurementSeries::tableName(m_now, n);
            createSeries(n);
        }
        probe.TestStartMbar = LiveValues.CurrentReading[n];
        probe.TestStartTemperature = LiveValues.CurrentTemperature[n];
        const std::optional<double> drop = allowedDrop(probe.AllowedLoss, p, area);
        m_drop[n] = drop;
        probe.AllowedDropMbar = drop.value_or(0.0);
        m_charts.appendPoint(n, ChartRole::Curve, m_now, p);
        if (drop) {
            m_charts.appendPoint(n, ChartRole::LimitLine, m_now, p - *drop);
            m_charts.appendPoint(n, ChartRole::LimitLine, plannedEnd, p - *drop);
        }
        setRange(m_charts, n, RunChartRules::testPhaseRange(m_now, plannedEnd, p, rangeLift));
        mark(n, ChartRole::TestStart, m_now, p, TestRun.TestStartTime);
        // Also with an allowed loss of 0, so that the verdict judges the loss actually measured.
        probe.StartVolume = startVolume(p, area, false);
    }
    TestRun.Steps.StepTestStart = false;
    TestRun.Steps.StepTesting = true;
}

void RunEngine::multiTestEnd()
{
    stopRun();
    setEnabled(abortButton(), false);
    setCaption(runButton(), NextCaption, true);
    // Has to precede the loops, because the water range uses testSeconds() and the verdict
    // compares the end pressures stored here.
    takeEndValues(ChartRole::TestEnd);
    for (int n : presentSlots()) {
        const double p = reading(n);
        // A separator gets a single point one minute past the end, and water the usual range. A
        // small plant keeps the range set at its test start.
        if (m_kind == RunKind::Separator) {
            m_charts.clearSeries(n, ChartRole::Range);
            m_charts.appendPoint(n, ChartRole::Range, m_now.addMSecs(RunChartRules::SeparatorProbeEndMs), p);
        } else if (m_kind == RunKind::Water) {
            rangeAfterEnd(n, p);
        }
        m_charts.appendPoint(n, ChartRole::Curve, m_now, p);
        writeRow(n);
        if (m_kind != RunKind::Separator)
            act(RunActionKind::EnableWaterAddition, QString(), true, n);
    }
    for (int n : presentSlots()) {
        TProbeRun &probe = TestRun.Probes[n];
        if (m_kind == RunKind::Separator) {
            // With refilling the allowed loss is 0: the object is tight when the pressure held.
            probe.TestPassed = m_inputs.Refilling ? TextForms::numberOr(probe.TestEndMbar, 0) >=
                                                        TextForms::numberOr(probe.TestStartMbar, 0)
                                                  : RunText::atMost(probe.WaterLoss, probe.AllowedLoss);
        } else if (m_kind == RunKind::SmallPlant && probe.AllowedLoss == 0.0) {
            // With no loss allowed, the loss is rounded to hundredths of a litre first: 0.004 L
            // becomes 0 and passes, 0.006 L becomes 1 and fails. A negative loss passes as well.
            probe.TestPassed = RunText::hundredthsHalfEven(probe.WaterLoss) <= 0;
        } else {
            // Compared as measured, without rounding: with 0.25 L allowed, 0.254 L fails.
            probe.TestPassed = probe.WaterLoss <= probe.AllowedLoss * 10.0;
        }
    }
    if (m_kind != RunKind::Separator)
        TestRun.SettlingTimeActual = settlingActual();
    TestRun.Steps.StepTestEnd = false;
    if (m_kind == RunKind::Separator)
        act(RunActionKind::Sound, m_policy.endSound);
    if (!m_policy.multiEndMessage.isEmpty())
        act(RunActionKind::Message, m_policy.multiEndMessage);
}

void RunEngine::multiAbort()
{
    // The end tick stored here gives the ranges, the shortened limit lines and the test time on
    // the end page their length.
    takeEndValues(ChartRole::Abort);
    if (m_kind != RunKind::Separator)
        TestRun.SettlingTimeActual = settlingActual();
    for (int n : presentSlots()) {
        const double p = reading(n);
        if (m_kind == RunKind::Separator) {
            separatorRange(n, p);
        } else {
            rangeAfterEnd(n, p);
        }
        limitLineAfterAbort(n, n);
        m_charts.appendPoint(n, ChartRole::Curve, m_now, p);
        writeRow(n);
        if (m_kind != RunKind::Separator)
            act(RunActionKind::EnableWaterAddition, QString(), true, n);
    }
    TestRun.Steps.StepTestEnd = false;
    stopRun();
    setEnabled(abortButton(), false);
    act(RunActionKind::Message, QStringLiteral("Prüfung abgebrochen!"));
    // Filled after the loop and shown only at the very end, so the messages appear before the page
    // changes.
    fillMultiEndPage(true);
    if (m_kind == RunKind::Water)
        act(RunActionKind::Message, QStringLiteral("Prüfungen abgebrochen!"));
    act(RunActionKind::ShowPage, MultiEndPage);
}

void RunEngine::fillMultiEndPage(bool aborted)
{
    for (int n = 1; n <= 4; ++n) {
        // start() made all four grids visible, so those of absent probes are hidden here and
        // skipped.
        setVisible(numbered("GridSonde", n), m_present[n]);
        if (!m_present[n])
            continue;
        const TProbeRun &probe = TestRun.Probes[n];
        setText(numbered("EditStartdruck", n), probe.TestStartMbar);
        setText(numbered("EditEnddruck", n), probe.TestEndMbar);
        QString loss;
        if (m_kind == RunKind::Separator)
            loss = n == 1 && m_inputs.StandardIndex == SeparatorWaterColumnStandard && !aborted
                       ? formatFixed(probe.WaterLoss, 2)
                       : lossText(n);
        else if (m_kind == RunKind::SmallPlant && !aborted)
            loss = TextForms::formatSignificant(probe.WaterLoss, 5, 3);
        else
            loss = formatFixed(probe.WaterLoss, 2);
        // Only the first probe gets the ratio of loss to allowed rate, and only after an abort; a
        // rate of 0 leaves it out.
        if (aborted && n == 1 && m_kind == RunKind::SmallPlant && m_inputs.AllowedLossRate > 0)
            loss +=
                QStringLiteral(" / ") + TextForms::formatSignificant(probe.WaterLoss / m_inputs.AllowedLossRate, 5, 2);
        setText(numbered("EditWasserverlustIST", n), loss);
        if (m_kind != RunKind::Separator)
            setText(numbered("EditBeruhigungszeit", n), TestRun.SettlingTimeActual);
        setText(numbered("EditPrüfzeit", n), TextForms::formatMinutesSeconds(testSeconds()));
        const QString result = numbered("LabelPrüfergebnisSonde", n);
        if (aborted) {
            setText(result, AbortedByUser);
            setColour(result, RunColour::Red);
        } else {
            setText(result,
                    probe.TestPassed ? QStringLiteral("Prüfung bestanden") : QStringLiteral("Prüfung nicht bestanden"));
            setColour(result, probe.TestPassed ? RunColour::Green : RunColour::Red);
        }
    }
    // After an abort the caller shows the page itself, once its messages are out.
    if (!aborted)
        act(RunActionKind::ShowPage, MultiEndPage);
}

// ---------------------------------------------------------------------------------------------
// Shared pieces

void RunEngine::createSeries(int slot)
{
    QString error;
    const QString table = TestRun.Probes[slot].CurrentMeasurementTable;
    // The two-argument form of arg() fills both places in one pass, so a percent sign in the
    // database's text is not mistaken for a placeholder. The exception ends up in tick(), through
    // which all callers run.
    if (!MeasurementSeries::createTable(m_series, table, true, &error))
        throw Failure{QStringLiteral("Die Messreihe %1 konnte nicht angelegt werden:\n%2").arg(table, error)};
    // A new series thus holds the current reading as its first row straight away.
    writeRow(slot);
}

void RunEngine::writeRow(int slot)
{
    QString error;
    const QString table = TestRun.Probes[slot].CurrentMeasurementTable;
    // The row takes the tick's time and the reading as the text shown on screen, so the stored
    // series matches the display.
    const auto row =
        MeasurementSeries::rowAt(m_now, LiveValues.CurrentReading[slot], LiveValues.CurrentTemperature[slot]);
    if (!MeasurementSeries::appendRow(m_series, table, row, true, &error))
        throw Failure{
            QStringLiteral("Der Messwert konnte nicht in die Messreihe %1 geschrieben werden:\n%2").arg(table, error)};
}

void RunEngine::stopRun()
{
    // Makes a second call harmless: the timer is told to stop only once.
    if (m_running) {
        m_running = false;
        act(RunActionKind::RunTimer, QString(), false);
    }
    // The alarm belongs to the run: it does not outlive it.
    setAlarm(false);
}

void RunEngine::stopDosingDevice()
{
    // A run left without its end would leave the device measuring.
    if (m_source == Source::Dosing)
        act(RunActionKind::DosingCommand, QStringLiteral("SO|"));
}

bool RunEngine::sourceAnswering() const
{
    // The links clear their flag when their device falls silent or its port goes.
    switch (m_source) {
    case Source::Box:
        return DeviceLink.BoxConnected;
    case Source::Dosing:
        return DeviceLink.QVLTConnected;
    case Source::Probe:
        break;
    }
    return DeviceLink.ProbesConnected;
}

void RunEngine::deviceFailure()
{
    stopRun();
    stopDosingDevice();
    // Clearing the flags makes the program treat the devices as gone, so that a later run needs a
    // new connection.
    DeviceLink.ProbesConnected = false;
    DeviceLink.DeviceConnected = false;
    act(RunActionKind::Message, m_policy.deviceFailureMessage);
    // The search starts once the failure has been told, so that what it finds (or fails to open)
    // is not reported on top of it.
    act(RunActionKind::PollingTimer, QString(), true);
    act(RunActionKind::ShowPage, QStringLiteral("SheetStammdaten"));
}

QString RunEngine::liveLabel(int slot) const
{
    return m_multi ? numbered("LabelMesswertAnzeigeSonde", slot) : QStringLiteral("LabelMesswertAnzeige");
}

void RunEngine::setAlarm(bool on)
{
    // pollProbes() and readSingleProbe() call this in each tick. Reporting only a change keeps the
    // alarm timer from being restarted every time, which would disturb the blinking.
    if (on == m_alarm)
        return;
    m_alarm = on;
    act(RunActionKind::AlarmTimer, QString(), on);
}

void RunEngine::setText(const QString &control, const QString &text)
{
    // Only the text of the entry changes; colour, enabled state and visibility keep what was set
    // before. The first use of a name creates its entry.
    m_view[control].text = text;
}

void RunEngine::setColour(const QString &control, RunColour colour)
{
    m_view[control].colour = colour;
}

void RunEngine::setEnabled(const QString &control, bool enabled)
{
    m_view[control].enabled = enabled;
}

void RunEngine::setVisible(const QString &control, bool visible)
{
    m_view[control].visible = visible;
}

void RunEngine::setCaption(const QString &control, const QString &text, bool enabled)
{
    // Caption and enabled state are set together, because pressRunButton() decides by both.
    ControlView &view = m_view[control];
    view.text = text;
    view.enabled = enabled;
}

void RunEngine::act(RunActionKind kind, const QString &text, bool on, int probe)
{
    // The list keeps the order of the calls, and that order is part of the behaviour, such as a
    // message before a page change.
    m_actions.append({kind, text, on, probe});
}

void RunEngine::mark(int chart, ChartRole role, const QDateTime &at, double mbar, const QString &time)
{
    // The label has two lines, the policy's name for the mark and the time below it.
    m_charts.appendMark(chart, role, at, mbar, m_policy.markLabel(chart, role) + QStringLiteral("\r\n") + time);
}

void RunEngine::takeEndValues(ChartRole mark)
{
    // testSeconds() needs this tick, so it is stored before the duration is computed.
    m_testEndTick = m_ticks;
    TestRun.TestEndTime = TextForms::formatTime(m_now.time());
    // The duration is kept with a negative sign, as a fraction of a day: 1800 s are stored as
    // about -0.0208. Code that reads it must expect the sign.
    TestRun.TestDurationActual = -TextForms::secondsToDayFraction(testSeconds());
    for (int n : presentSlots()) {
        TestRun.Probes[n].TestEndMbar = LiveValues.CurrentReading[n];
        TestRun.Probes[n].TestEndTemperature = LiveValues.CurrentTemperature[n];
        // The parameter hides the method of the same name, hence this->. The single run draws on
        // chart 0 although its values are in slot 1.
        this->mark(m_multi ? n : 0, mark, m_now, reading(n), TestRun.TestEndTime);
    }
}

std::optional<double> RunEngine::allowedDrop(double allowedLoss, double p, double area) const
{
    // The allowed loss converted back to mbar; without a test surface there is no line to draw.
    if (m_kind == RunKind::Water)
        return p != 0.0 && area > 0.0 ? std::optional<double>((p * allowedLoss) / (p * DropFactor * area))
                                      : std::nullopt;
    // With no loss allowed the limit is the start pressure itself, and no test surface is needed
    // to know that.
    if (allowedLoss == 0.0)
        return 0.0;
    if (area > 0.0)
        return allowedLoss / (DropFactor * area);
    return std::nullopt;
}

void RunEngine::separatorRange(int chart, double p)
{
    // Valid only after takeEndValues(), since testSeconds() is 0 until the end tick is known. The
    // factor turns seconds into milliseconds.
    setRange(m_charts, chart, RunChartRules::separatorRange(m_now, testSeconds() * 1000, p));
}

void RunEngine::separatorAxisAfterEnd(double p)
{
    const auto [minimum, maximum] =
        RunChartRules::separatorAxis(TextForms::numberOr(TestRun.Probes[1].TestStartMbar, 0), p);
    m_charts.setPressureRange(0, minimum, maximum);
}

void RunEngine::rangeAfterEnd(int chart, double p)
{
    setRange(m_charts, chart, RunChartRules::rangeAfterEnd(m_recordingStart, m_now, testSeconds() * 1000, p));
}

void RunEngine::limitLineAfterAbort(int chart, int slot)
{
    m_charts.clearSeries(chart, ChartRole::LimitLine);
    if (!m_drop[slot])
        return;
    const double level = TextForms::numberOr(TestRun.Probes[slot].TestStartMbar, 0) - *m_drop[slot];
    // The line spans the time actually tested. After 600 s, a start of 50.00 mbar and a drop of
    // 0.30 give a line at 49.70 from 600 s ago until now.
    m_charts.appendPoint(chart, ChartRole::LimitLine, m_now.addSecs(-testSeconds()), level);
    m_charts.appendPoint(chart, ChartRole::LimitLine, m_now, level);
}

QString RunEngine::lossText(int slot) const
{
    const double loss = TestRun.Probes[slot].WaterLoss;
    if (m_kind != RunKind::Separator)
        return formatFixed(loss, 2);
    // In this one case WaterLoss holds millimetres of water column, so it is printed as it is.
    if (!m_multi && m_inputs.StandardIndex == SeparatorWaterColumnStandard)
        return formatFixed(loss, 2);
    // A stored 0.025 becomes "250", the loss in ml without decimals.
    return formatFixed(loss * 10000.0, 0);
}

QString RunEngine::settlingActual() const
{
    // One tick counts as one second, as in countDown(). The result is 0 when there was no
    // settling, for instance with the dosing device.
    return TextForms::formatMinutesSeconds(
        m_settlingStartTick && m_testStartTick ? *m_testStartTick - *m_settlingStartTick : 0);
}

qint64 RunEngine::testSeconds() const
{
    // Stays 0 until both start and end of the test are known, so ranges and times computed too
    // early collapse to nothing.
    return m_testStartTick && m_testEndTick ? *m_testEndTick - *m_testStartTick : 0;
}

double RunEngine::reading(int slot) const
{
    // Calculates with the text shown to the technician, so curve, loss and verdict rest on the
    // displayed value. An empty or unreadable text counts as 0.
    return TextForms::numberOr(LiveValues.CurrentReading[slot], 0.0);
}

double RunEngine::surface(int slot) const
{
    // A missing surface counts as 0, for which allowedDrop() gives no limit unless the allowed
    // loss is 0 in a run other than water.
    return TextForms::numberOr(m_inputs.TestSurface[slot], 0.0);
}

QList<int> RunEngine::presentSlots() const
{
    // Slots come in ascending order; a single run gives slot 1 alone.
    QList<int> present;
    for (int n = 1; n <= 4; ++n)
        if (m_present[n])
            present.append(n);
    return present;
}

RunOutcome RunEngine::outcome()
{
    // The view is handed over whole and stays, so later calls can build on it. The actions are
    // cleared after the copy, so that none is carried out twice.
    RunOutcome result{m_view, m_actions};
    m_actions.clear();
    return result;
}
