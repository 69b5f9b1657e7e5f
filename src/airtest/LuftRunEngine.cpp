#include "airtest/LuftRunEngine.h"

#include "common/AirRun.h"
#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/MeasurementSeries.h"
#include "instruments/Ktv02Link.h"
#include "instruments/PolledDevices.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "reports/LuftReport.h"
#include "standards/LuftZeit.h"
#include "testrun/ChartMarks.h"
#include "testrun/RunChartRules.h"

#include <cmath>

namespace {

const QString RunButton = QStringLiteral("ButtonMessungGO");
const QString AbortButton = QStringLiteral("ButtonMessungAbbrechen");
const QString SettlingPanel = QStringLiteral("PanelBeruhigungszeit");
const QString TestPanel = QStringLiteral("PanelPrüfzeit");
const QString Status = QStringLiteral("LabelMessungStatus");
const QString ReadingLabel = QStringLiteral("LabelMesswertAnzeige");
const QString GuardPanel = QStringLiteral("Panel17");
const QString Zero = QStringLiteral("00:00:00");
const QString SettleCaption = QStringLiteral("Beruhigung starten");
const QString StartTestCaption = QStringLiteral("Prüfung starten");
const QString NextCaption = QStringLiteral("Weiter");
const QString PumpStatus = QStringLiteral("Messung läuft... bitte aufpumpen!");
const QString AbortQuestion = QStringLiteral("Prüfung abbrechen? Soll trotzdem ein Protokoll erzeugt werden?");
constexpr qint64 MarginMs = RunChartRules::AirMarginMs;

QString dottedDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

LuftRunEngine::LuftRunEngine(AirDevices &devices, RunChartSink &charts, QSqlDatabase series, LuftKoffer &airCase)
    : m_devices(devices)
    , m_charts(charts)
    , m_series(std::move(series))
    , m_airCase(airCase)
{
}

// ---------------------------------------------------------------------------------------------
// Start

void LuftRunEngine::resetFlags()
{
    // Both buttons wait for the first reading of the run.
    setCaption(RunButton, SettleCaption, false);
    m_view[AbortButton].enabled = false;
    TestRun.Steps.StepRecordStart = true;
    TestRun.Steps.StepTestStart = false;
    TestRun.Steps.StepTestEnd = false;
    TestRun.Steps.TestAborted = false;
    AirRun.Pumping = false;
    AirRun.SettleRequested = false;
    AirRun.TestPhaseStarted = false;
    m_refusalTold = false;
    m_settlingStartTick = m_testStartTick = m_testEndTick = std::nullopt;
    m_settlingRanOut = false;
}

RunOutcome LuftRunEngine::start(const LuftRunInputs &inputs)
{
    m_inputs = inputs;
    m_view.clear();
    m_actions.clear();
    m_badReadingTold = false;
    resetFlags();
    clearResultPanels();
    AirRun.JointNumber = 1;
    setText(CaptureForm + QStringLiteral(".EditMuffeNummer"), QStringLiteral("1"));
    act(RunActionKind::ClearCharts);
    m_charts.clearChart(0);
    if (inputs.JointSeries) {
        act(RunActionKind::OpenDialog, CaptureForm);
    } else {
        m_running = true;
        act(RunActionKind::RunTimer, QString(), true);
    }
    return outcome();
}

RunOutcome LuftRunEngine::startJoint()
{
    resetFlags();
    AirRun.Settling = false;
    AirRun.Testing = false;
    AirRunFinished = false;
    m_badReadingTold = false;
    setText(Status, PumpStatus);
    m_running = true;
    act(RunActionKind::RunTimer, QString(), true);
    return outcome();
}

RunOutcome LuftRunEngine::prepareNextJoint()
{
    ++AirRun.JointNumber;
    setText(CaptureForm + QStringLiteral(".EditMuffeNummer"), QString::number(AirRun.JointNumber));
    setText(CaptureForm + QStringLiteral(".EditMuffeBezeichnung"), QString());
    clearResultPanels();
    setText(TestPanel, TextForms::formatDuration(LuftZeit::sekunden(m_inputs.PlannedTest).value_or(0)));
    setText(SettlingPanel, TextForms::formatDuration(LuftZeit::sekunden(m_inputs.PlannedSettling).value_or(0)));
    AirRun.PressureLoss = 0.0;
    AirRun.TestStartTime.clear();
    AirRun.TestEndTime.clear();
    AirRun.SettlingStartTime.clear();
    AirRun.SettlingStartMbar.clear();
    TestRun.RecordingStartTime.clear();
    TestRun.Probes[1].TestStartMbar.clear();
    TestRun.Probes[1].TestEndMbar.clear();
    TestRun.Probes[1].CurrentMeasurementTable.clear();
    m_recordingStart = QDateTime();
    m_settlingStartTick = m_testStartTick = m_testEndTick = std::nullopt;
    m_settlingRanOut = false;
    setText(Status, PumpStatus);
    m_charts.clearChart(0);
    act(RunActionKind::ClearCharts);
    return outcome();
}

// Whatever a run before showed there (a verdict's colour too), a new run or joint starts with
// empty value panels.
void LuftRunEngine::clearResultPanels()
{
    for (const char *panel : {"PanelStartdruck", "PanelEnddruck", "PanelDruckabfall", "PanelPrüfergebnis"})
        setText(QString::fromUtf8(panel), QString());
    setColour(QStringLiteral("PanelPrüfergebnis"), RunColour::Design);
}

// ---------------------------------------------------------------------------------------------
// Tick

RunOutcome LuftRunEngine::tick()
{
    if (!m_running)
        return outcome();
    m_now = Now();
    ++m_ticks;
    try {
        if (!readDevice())
            return outcome();
        if (!m_inputs.JointSeries)
            applyGuard();
        m_text = TextForms::formatShortest(m_p);
        m_charts.appendPoint(0, ChartRole::Curve, m_now, m_p);
        if (!AirRun.TestPhaseStarted)
            m_charts.appendPoint(0, ChartRole::LimitLine, m_now,
                                 RunChartRules::airPumpingTarget(m_inputs.TestPressure, vacuum()));
        setText(ReadingLabel, m_text + QStringLiteral(" mbar"));
        // A joint run has no floating display, but its readings go over Bluetooth all the same.
        act(m_inputs.JointSeries ? RunActionKind::BluetoothReading : RunActionKind::ForwardReading, m_text);
        runSteps();
    } catch (const Failure &failure) {
        stopRun();
        act(RunActionKind::ErrorMessage, failure.text);
    }
    return outcome();
}

// The reading of the tick into m_p; false after a device failure, which ends the tick.
bool LuftRunEngine::readDevice()
{
    m_p = 0.0;
    const bool joint = m_inputs.JointSeries;
    if (!joint && DeviceLink.AirDeviceKTV03) {
        if (DeviceLink.KTV03Connected) {
            if (const auto text = m_devices.readKtv03())
                LiveValues.RawReadingText = *text;
            m_p = TextForms::roundHalfEven(deviceText(LiveValues.RawReadingText));
        }
    } else if (DeviceLink.AirDeviceKTV02) {
        m_p = TextForms::roundHalfEven(deviceText(LiveValues.AirSerialReading));
    } else if (!joint && DeviceLink.AirCaseConnected) {
        // The case's packets arrive all the time; a text that is not a number is a 0 here.
        m_p = TextForms::roundHalfEven(Ktv02Link::parseValueText(LiveValues.RawReadingText).value_or(0.0));
    } else {
        // The run takes the value whether or not the unit request after it was answered.
        const std::optional<GmhReading> value = m_devices.readGmh();
        if (!value) {
            deviceFailure();
            return false;
        }
        m_p = value->mbar;
    }
    return true;
}

// A device's value text; one that is not a number reads as 0 and is told once, until a good
// one comes again.
double LuftRunEngine::deviceText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> value = Ktv02Link::parseValueText(text);
    if (value) {
        m_badReadingTold = false;
        return *value;
    }
    if (!m_badReadingTold) {
        m_badReadingTold = true;
        act(RunActionKind::Message,
            QStringLiteral("Der Messwert \"%1\" des Messgeräts ist keine Zahl und wird als 0 mbar gezählt.").arg(text));
    }
    return 0.0;
}

void LuftRunEngine::applyGuard()
{
    std::optional<std::pair<double, double>> range;
    if (DeviceLink.AirSerialDeviceConnected)
        range = {-106.0, 2005.0};
    else if (DeviceLink.AirDeviceKTV03)
        range = {-1000.0, 1000.0};
    if (!range)
        return;
    if (m_p >= range->first && m_p <= range->second) {
        setText(GuardPanel, QStringLiteral("OK"));
        setColour(GuardPanel, RunColour::Lime);
    } else {
        setText(GuardPanel, QStringLiteral("FEHLER ... FEHLER"));
        setColour(GuardPanel, RunColour::Red);
        m_p = 0.0;
    }
}

void LuftRunEngine::runSteps()
{
    auto &steps = TestRun.Steps;
    if (steps.StepRecordStart)
        recordingStart();
    if (AirRun.Pumping) {
        const double m = RunChartRules::airPumpingTarget(m_inputs.TestPressure, vacuum());
        setCaption(RunButton, SettleCaption, vacuum() ? m_p < m : m_p > m);
    }
    if (AirRun.SettleRequested)
        settlingStart();
    if (AirRun.Settling)
        settlingCountdown();
    if (steps.StepTestStart)
        testStart();
    if (AirRun.Testing)
        testCountdown();
    if (steps.StepTestEnd)
        testEnd();
    if (steps.TestAborted) {
        abort();
        return;
    }
    writeRow();
}

void LuftRunEngine::recordingStart()
{
    m_recordingStart = m_now;
    AirRun.RecordingStart = TextForms::secondsToDayFraction(m_now.time().msecsSinceStartOfDay() / 1000);
    mark(ChartRole::RecordingStart, TextForms::formatTime(m_now.time()));
    TestRun.RecordingStartTime = TextForms::formatTime(m_now.time());
    TestRun.Probes[1].RecordingStartMbar = m_text;
    TestRun.Probes[1].CurrentMeasurementTable = MeasurementSeries::tableName(m_now);
    QString error;
    if (!MeasurementSeries::createTable(m_series, TestRun.Probes[1].CurrentMeasurementTable, false, &error))
        throw Failure{QStringLiteral("Die Messreihe %1 konnte nicht angelegt werden:\n%2")
                          .arg(TestRun.Probes[1].CurrentMeasurementTable, error)};
    TestRun.Steps.StepRecordStart = false;
    m_view[AbortButton].enabled = true;
    setCaption(RunButton, SettleCaption, false);
    AirRun.Pumping = true;
    setText(SettlingPanel, TextForms::formatDuration(LuftZeit::sekunden(m_inputs.PlannedSettling).value_or(0)));
    setText(TestPanel, TextForms::formatDuration(LuftZeit::sekunden(m_inputs.PlannedTest).value_or(0)));
    m_charts.appendPoint(0, ChartRole::Range, m_now, RunChartRules::airRangeTop(m_inputs.TestPressure));
    AirRun.TestPhaseStarted = false;
}

void LuftRunEngine::settlingStart()
{
    setText(Status, QStringLiteral("Beruhigungszeit läuft ..."));
    m_settlingStartTick = m_ticks;
    AirRun.SettlingStartTime = TextForms::formatTime(m_now.time());
    AirRun.SettlingStartDate = dottedDate(m_now.date());
    AirRun.SettlingStartMbar = m_text;
    mark(ChartRole::SettlingStart, AirRun.SettlingStartTime);
    AirRun.SettleRequested = false;
    AirRun.Settling = true;
}

void LuftRunEngine::settlingCountdown()
{
    // The settling runs its planned time, a joint's as a pipe run's, so the span between its stored
    // start and the stored test start is the settling time stored beside them. A joint run whose
    // start was refused at the end checks once more a second later.
    const QString shown = m_view.value(SettlingPanel).text.value_or(QString());
    const bool due = shown == Zero || (m_inputs.JointSeries && m_settlingRanOut && shown == QStringLiteral("00:00:01"));
    if (!due) {
        --m_settlingLeft;
        TestRun.SettlingTimeLeft = TextForms::secondsToDayFraction(m_settlingLeft);
        setText(SettlingPanel, TextForms::formatDuration(m_settlingLeft));
    } else {
        setText(SettlingPanel, QStringLiteral("Beendet"));
        TestRun.Steps.StepTestStart = true;
        AirRun.Settling = false;
        m_settlingRanOut = true;
    }
}

bool LuftRunEngine::mayStart() const
{
    return vacuum() ? m_p < m_inputs.TestPressure : m_p > m_inputs.TestPressure;
}

void LuftRunEngine::testStart()
{
    TestRun.Steps.StepTestStart = false;
    if (!mayStart()) {
        AirRun.Settling = true;
        // The joint run checks again every few seconds: one box until the user asks again. A pipe
        // run checks again only when asked or when its countdown runs out: each refusal is told.
        if (m_inputs.JointSeries && m_refusalTold) {
            setCaption(RunButton, StartTestCaption, true);
            return;
        }
        m_refusalTold = true;
        act(RunActionKind::Message,
            vacuum()
                ? QStringLiteral("Prüfung kann nicht gestartet werden, da der Mindestunterdruck nicht erreicht "
                                 "wurde!")
                : QStringLiteral("Prüfung kann nicht gestartet werden, da der Mindestdruck nicht erreicht wurde!"));
        setCaption(RunButton, StartTestCaption, true);
        return;
    }
    const qint64 planned = LuftZeit::sekunden(m_inputs.PlannedTest).value_or(0);
    setCaption(RunButton, QStringLiteral("Prüfung läuft"), false);
    m_testLeft = planned;
    TestRun.TestTimeLeft = TextForms::secondsToDayFraction(planned);
    setText(Status, QStringLiteral("Prüfung läuft ..."));
    m_testStartTick = m_ticks;
    AirRun.TestStartTime = TextForms::formatTime(m_now.time());
    AirRun.TestStartDate = dottedDate(m_now.date());
    TestRun.Probes[1].TestStartMbar = m_text;
    const double line = RunChartRules::airAllowedPressure(m_p, tolerance(), vacuum());
    m_charts.appendPoint(0, ChartRole::LimitLine, m_now, line);
    m_charts.appendPoint(0, ChartRole::LimitLine, m_now.addSecs(planned), line);
    m_charts.clearSeries(0, ChartRole::Range);
    m_charts.appendPoint(0, ChartRole::Range, m_recordingStart.addMSecs(-MarginMs),
                         RunChartRules::airRangeTop(m_inputs.TestPressure));
    m_charts.appendPoint(0, ChartRole::Range, m_now.addSecs(planned).addMSecs(MarginMs), m_p);
    mark(ChartRole::TestStart, AirRun.TestStartTime);
    AirRun.TestPhaseStarted = true;
    setText(QStringLiteral("PanelStartdruck"), m_text);
    AirRun.Testing = true;
}

void LuftRunEngine::testCountdown()
{
    if (m_view.value(TestPanel).text.value_or(QString()) != Zero) {
        --m_testLeft;
        TestRun.TestTimeLeft = TextForms::secondsToDayFraction(m_testLeft);
        setText(TestPanel, TextForms::formatDuration(m_testLeft));
        const bool green = withinTolerance(TextForms::readingDifference(TestRun.Probes[1].TestStartMbar, m_text));
        setColour(ReadingLabel, green ? RunColour::Green : RunColour::Red);
    } else {
        TestRun.Steps.StepTestEnd = true;
        TestRun.Steps.StepTestStart = false;
        AirRun.Testing = false;
    }
}

void LuftRunEngine::takeEnd()
{
    m_testEndTick = m_ticks;
    m_testEndAt = m_now;
    m_testEndMbar = m_p;
    AirRun.TestEndTime = TextForms::formatTime(m_now.time());
    AirRun.TestEndDate = dottedDate(m_now.date());
    TestRun.Probes[1].TestEndMbar = m_text;
    AirRun.PressureLoss = TextForms::readingDifference(TestRun.Probes[1].TestStartMbar, TestRun.Probes[1].TestEndMbar);
    TestRun.TestDurationActual = -TextForms::secondsToDayFraction(testSeconds());
}

void LuftRunEngine::testEnd()
{
    const bool joint = m_inputs.JointSeries;
    setText(Status, vacuum()
                        ? QStringLiteral("Prüfung beendet. Bitte Unterdruck ausgleichen, danach \"Weiter\" klicken")
                        : QStringLiteral("Prüfung beendet. Bitte Prüfdruck ablassen, danach \"Weiter\" klicken"));
    act(RunActionKind::Sound, QStringLiteral("Windows-Hinweis.wav"));
    if (!joint)
        setCaption(RunButton, NextCaption, true);
    AirRunFinished = true;
    takeEnd();
    mark(ChartRole::TestEnd, AirRun.TestEndTime);
    setText(QStringLiteral("PanelEnddruck"), m_text);
    m_charts.clearSeries(0, ChartRole::Range);
    m_charts.appendPoint(0, ChartRole::Range, m_now.addMSecs(MarginMs), m_p);
    setText(QStringLiteral("PanelDruckabfall"), TextForms::formatShortest(AirRun.PressureLoss));

    const bool passed = withinTolerance(AirRun.PressureLoss);
    TestRun.Probes[1].TestPassed = passed;
    const QString verdict = passed ? QStringLiteral("bestanden!") : QStringLiteral("nicht bestanden!");
    const RunColour colour = passed ? RunColour::Green : RunColour::Red;
    const QString label =
        joint ? SummaryForm + QStringLiteral(".LabelPrüfergebnis") : QStringLiteral("LabelPrüfergebnis");
    setText(QStringLiteral("PanelPrüfergebnis"), verdict);
    setColour(QStringLiteral("PanelPrüfergebnis"), colour);
    setText(label, verdict);
    setColour(label, colour);
    writeRow();
    TestRun.Steps.StepTestEnd = false;
    if (joint)
        setCaption(RunButton, NextCaption, true);
    else if (DeviceLink.AirCaseConnected)
        m_airCase.vent();
}

void LuftRunEngine::fillResults(const QString &prefix)
{
    setText(prefix + QStringLiteral("EditBeruhigungszeitIST"), TestRun.SettlingTimeActual);
    setText(prefix + QStringLiteral("EditPrüfzeitIST"), TextForms::formatMinutesSeconds(testSeconds()));
    setText(prefix + QStringLiteral("EditStartdruck"), TestRun.Probes[1].TestStartMbar);
    setText(prefix + QStringLiteral("EditEnddruck"), TestRun.Probes[1].TestEndMbar);
    setText(prefix + QStringLiteral("EditDruckabfallIST"), TextForms::formatShortest(AirRun.PressureLoss));
}

void LuftRunEngine::abort()
{
    const bool joint = m_inputs.JointSeries;
    AirRun.Settling = false;
    AirRun.Testing = false;
    setText(Status, QStringLiteral("Messung Abgebrochen !"));
    if (testEnded()) {
        // A test that reached its end keeps the end, the loss and the time it ended with: readings
        // taken after its test time are not its test's. Its end mark becomes the abort's.
        m_charts.clearSeries(0, ChartRole::TestEnd);
        markAt(ChartRole::Abort, AirRun.TestEndTime, m_testEndAt, m_testEndMbar);
    } else {
        takeEnd();
        mark(ChartRole::Abort, AirRun.TestEndTime);
        m_charts.appendPoint(0, ChartRole::Range, m_now.addMSecs(MarginMs), m_p);
    }
    setText(QStringLiteral("PanelDruckabfall"), TextForms::formatShortest(AirRun.PressureLoss));
    setText(QStringLiteral("PanelEnddruck"), TestRun.Probes[1].TestEndMbar);
    setText(QStringLiteral("PanelPrüfergebnis"), QStringLiteral("abgebrochen"));
    setColour(QStringLiteral("PanelPrüfergebnis"), RunColour::Red);
    const QString prefix = joint ? SummaryForm + QLatin1Char('.') : QString();
    setText(prefix + QStringLiteral("LabelPrüfergebnis"), QStringLiteral("durch Anwender abgebrochen"));
    setColour(prefix + QStringLiteral("LabelPrüfergebnis"), RunColour::Red);
    TestRun.SettlingTimeActual = TextForms::formatMinutesSeconds(settlingSeconds());
    fillResults(prefix);
    writeRow();
    TestRun.Steps.StepTestEnd = false;
    stopRun();
    act(RunActionKind::Message, QStringLiteral("Prüfung abgebrochen!"));
    if (joint)
        act(RunActionKind::OpenDialog, SummaryForm);
    else
        act(RunActionKind::ShowPage, ResultPage);
}

// ---------------------------------------------------------------------------------------------
// Buttons

RunOutcome LuftRunEngine::pressRunButton()
{
    const ControlView button = m_view.value(RunButton);
    if (!button.enabled.value_or(false))
        return outcome();
    const QString caption = button.text.value_or(QString());
    if (AirRun.Pumping) {
        setCaption(RunButton, StartTestCaption, true);
        AirRun.Pumping = false;
        AirRun.SettleRequested = true;
        if (DeviceLink.AirCaseConnected) {
            m_airCase.startTest();
            for (const char *control : {"Button_DruckHoch", "ButtonDruck_Runter", "LabelDAC"})
                m_view[QString::fromUtf8(control)].visible = false;
        }
        m_settlingLeft = LuftZeit::sekunden(m_inputs.PlannedSettling).value_or(0);
        TestRun.SettlingTimeLeft = TextForms::secondsToDayFraction(m_settlingLeft);
    } else if (caption == StartTestCaption) {
        // A press before the next tick has begun the settling or checked the start waits for it.
        if (AirRun.SettleRequested || TestRun.Steps.StepTestStart)
            return outcome();
        AirRun.Settling = false;
        m_refusalTold = false;
        m_testLeft = LuftZeit::sekunden(m_inputs.PlannedTest).value_or(0);
        TestRun.TestTimeLeft = TextForms::secondsToDayFraction(m_testLeft);
        TestRun.Steps.StepTestStart = true;
        if (!m_running) {
            m_running = true;
            act(RunActionKind::RunTimer, QString(), true);
        }
    } else if (AirRunFinished && caption == NextCaption) {
        stopRun();
        TestRun.SettlingTimeActual = TextForms::formatMinutesSeconds(settlingSeconds());
        if (m_inputs.JointSeries) {
            fillResults(SummaryForm + QLatin1Char('.'));
            setCaption(RunButton, NextCaption, false);
            act(RunActionKind::OpenDialog, SummaryForm);
        } else {
            fillResults(QString());
            act(RunActionKind::ShowPage, ResultPage);
        }
    }
    return outcome();
}

void LuftRunEngine::showResultPageOfSeries()
{
    m_view[ResultRows].visible = false;
    act(RunActionKind::ShowPage, ResultPage);
}

RunOutcome LuftRunEngine::pressAbortButton()
{
    if (!m_view.value(AbortButton).enabled.value_or(false))
        return outcome();
    const bool jointsStored = m_inputs.JointSeries && AirRun.JointNumber > 1;
    if (AirRun.TestStartTime.isEmpty()) {
        if (DeviceLink.AirCaseConnected)
            m_airCase.setpointZero();
        stopRun();
        m_view[AbortButton].enabled = false;
        // The joints stored so far belong to a record that only the result page writes.
        if (jointsStored) {
            showResultPageOfSeries();
        } else {
            TestRun.CloseAllowed = true;
            act(RunActionKind::CloseWindow);
        }
    } else {
        act(RunActionKind::AskAbort, AbortQuestion);
    }
    return outcome();
}

RunOutcome LuftRunEngine::answerAbort(AbortAnswer answer)
{
    if (answer == AbortAnswer::Cancel)
        return outcome();
    if (DeviceLink.AirCaseConnected)
        m_airCase.vent();
    if (answer == AbortAnswer::Yes) {
        // The abort step runs on the next tick, also when the test had ended already.
        TestRun.Steps.TestAborted = true;
        return outcome();
    }
    AirRun.Testing = false;
    AirRun.Settling = false;
    stopRun();
    if (m_inputs.JointSeries && AirRun.JointNumber > 1) {
        showResultPageOfSeries();
    } else {
        TestRun.CloseAllowed = true;
        act(RunActionKind::CloseWindow);
    }
    return outcome();
}

bool LuftRunEngine::fillAirCase(double testPressure, RunOutcome &result)
{
    for (const char *control : {"Button_DruckHoch", "ButtonDruck_Runter", "LabelDAC"})
        m_view[QString::fromUtf8(control)].visible = true;
    if (LuftKoffer::hasSetpointFor(testPressure)) {
        const int setpoint = LuftKoffer::setpointFor(testPressure);
        if (!m_airCase.fill(setpoint)) {
            MessageDlg(QStringLiteral("Der Sollwert %1 für den Luftprüfkoffer ist keine ganze Zahl von 0 bis %2.\r\n"
                                      "Bitte prüfen Sie die Einträge DAC10, DAC50, DAC100 und DAC200 in PeloDP.ini.")
                           .arg(setpoint)
                           .arg(LuftKoffer::MaxSetpoint),
                       MsgDlgType::Error, mbOK);
            result = outcome();
            return false;
        }
        AirRun.AirCaseDacSetpoint = setpoint;
    }
    setText(QStringLiteral("LabelDAC"), QString::number(AirRun.AirCaseDacSetpoint));
    result = outcome();
    return true;
}

RunOutcome LuftRunEngine::raiseSetpoint()
{
    if (m_airCase.raise(AirRun.AirCaseDacSetpoint))
        ++AirRun.AirCaseDacSetpoint;
    setText(QStringLiteral("LabelDAC"), QString::number(AirRun.AirCaseDacSetpoint));
    return outcome();
}

RunOutcome LuftRunEngine::lowerSetpoint()
{
    if (m_airCase.lower(AirRun.AirCaseDacSetpoint))
        --AirRun.AirCaseDacSetpoint;
    setText(QStringLiteral("LabelDAC"), QString::number(AirRun.AirCaseDacSetpoint));
    return outcome();
}

// ---------------------------------------------------------------------------------------------
// Shared pieces

void LuftRunEngine::writeRow()
{
    QString error;
    const QString table = TestRun.Probes[1].CurrentMeasurementTable;
    if (!MeasurementSeries::appendRow(m_series, table, MeasurementSeries::rowAt(m_now, m_text), false, &error))
        throw Failure{
            QStringLiteral("Der Messwert konnte nicht in die Messreihe %1 geschrieben werden:\n%2").arg(table, error)};
}

void LuftRunEngine::stopRun()
{
    if (m_running) {
        m_running = false;
        act(RunActionKind::RunTimer, QString(), false);
    }
}

void LuftRunEngine::deviceFailure()
{
    stopRun();
    DeviceLink.AirSerialDeviceConnected = false;
    DeviceLink.DeviceConnected = false;
    act(RunActionKind::PollingTimer, QString(), true);
    act(RunActionKind::Message, QStringLiteral("Messgerätefehler... Prüfung wurde abgebrochen..."));
    act(RunActionKind::ShowPage, QStringLiteral("SheetSeite2"));
}

double LuftRunEngine::tolerance() const
{
    return std::fabs(TextForms::numberOr(m_inputs.Tolerance, 0.0));
}

// The loss is the readings' difference to their own decimals, so it equals the allowed value
// exactly where the two texts say so, with no binary remainder to tip the verdict either way.
bool LuftRunEngine::withinTolerance(double loss) const
{
    return vacuum() ? loss >= -tolerance() : loss <= tolerance();
}

qint64 LuftRunEngine::settlingSeconds() const
{
    if (!m_settlingStartTick || !m_testStartTick)
        return 0;
    return std::llabs(*m_testStartTick - *m_settlingStartTick);
}

qint64 LuftRunEngine::testSeconds() const
{
    return m_testStartTick && m_testEndTick ? *m_testEndTick - *m_testStartTick : 0;
}

void LuftRunEngine::setText(const QString &control, const QString &text)
{
    m_view[control].text = text;
}

void LuftRunEngine::setColour(const QString &control, RunColour colour)
{
    m_view[control].colour = colour;
}

void LuftRunEngine::setCaption(const QString &control, const QString &text, bool enabled)
{
    ControlView &view = m_view[control];
    view.text = text;
    view.enabled = enabled;
}

void LuftRunEngine::act(RunActionKind kind, const QString &text, bool on)
{
    m_actions.append({kind, text, on, 0});
}

void LuftRunEngine::mark(ChartRole role, const QString &time)
{
    markAt(role, time, m_now, m_p);
}

void LuftRunEngine::markAt(ChartRole role, const QString &time, const QDateTime &at, double mbar)
{
    const std::optional<ChartMarkRole> caption = markRole(role);
    m_charts.appendMark(0, role, at, mbar,
                        (caption ? LuftMarkCaption(*caption) : QString()) + QStringLiteral("\r\n") + time);
}

RunOutcome LuftRunEngine::outcome()
{
    RunOutcome result{m_view, m_actions};
    m_actions.clear();
    return result;
}
