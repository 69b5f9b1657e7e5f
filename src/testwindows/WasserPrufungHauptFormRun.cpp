// Start of a measurement, the run and the end buttons of the water window.
#include "testwindows/WasserPrufungHauptForm.h"

#include "common/ArchiveState.h"
#include "common/BoxLogger.h"
#include "common/DeviceLink.h"
#include "common/Dimensioning.h"
#include "common/ProbeInfo.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "instruments/DeviceLinkServices.h"
#include "instruments/DeviceStatusModel.h"
#include "instruments/LoggerDatenEinlesenForm.h"
#include "instruments/MessenOderLesenFORM.h"
#include "platform/Messages.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/TouchKeyboard.h"
#include "reports/WasserReportOutput.h"
#include "testrun/ChartModel.h"
#include "testrun/RunEngine.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/FreieEingabeWasserForm.h"
#include "testwindows/RunViewApplier.h"
#include "testwindows/WasserDruckVorfuellungFORM.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace RunWindowText;

namespace {

// The four shaft standards whose test runs with one object page per probe.
bool multiProbeStandard(int standard)
{
    return standard == 2 || standard == 5 || standard == 8 || standard == 11;
}

void warn(const QString &text)
{
    MessageDlg(text, MsgDlgType::Warning, mbOK);
}

// A check of an object page: when `missing`, the warning is shown and the click ends.
bool refuse(bool missing, const QString &warning)
{
    if (missing)
        warn(warning);
    return missing;
}

// The number in a test-surface field; an entry that is no number is reported and stops the click.
std::optional<double> surfaceOf(const QLineEdit *field)
{
    const std::optional<double> value = TextForms::parseNumber(field->text());
    if (!value)
        MessageDlg(TextForms::invalidNumberMessage(field->text()), MsgDlgType::Error, mbOK);
    return value;
}

} // namespace

WasserReportWindowState TWasserPrufungHauptForm::reportWindowState() const
{
    WasserReportWindowState state;
    state.freeLevelEnabled = findChild<QComboBox *>(QStringLiteral("ComboMessungFreispiegelbehälter"))->isEnabled();
    for (int page = 1; page <= 4; ++page)
        state.shaftFormEnabled[page] = objectControl<QComboBox>("ComboForm", page)->isEnabled();
    return state;
}

WindowFieldSource TWasserPrufungHauptForm::fieldSource()
{
    // The special test's entries are stored with the record.
    WindowFieldSource fields = TRunTestWindow::fieldSource();
    fields.addDialog(QStringLiteral("FreieEingabeWasserForm"), FreieEingabeWasserForm);
    return fields;
}

// ---------------------------------------------------------------------------------------------
// WEITER of the object pages

void TWasserPrufungHauptForm::calibrationNotice(int probe)
{
    if (!ProbeInfo.CalibrationExpired[probe])
        return;
    warn(QStringLiteral("Die Werkskalibrierung der Sonde mit der Seriennummer\r\n") +
         QString::number(DeviceLink.ProbeSerialNumber[probe]) + QStringLiteral("\r\nist fällig"));
}

void TWasserPrufungHauptForm::screenRule()
{
    if (QScreen *s = screen(); s && s->size() == QSize(1280, 800)) {
        // On these tablets the page is only drawn completely after the window was shown anew.
        m_reshowing = true;
        setWindowState(Qt::WindowMinimized);
        QApplication::setActiveWindow(this);
        setWindowState(Qt::WindowMaximized);
        m_reshowing = false;
    }
}

bool TWasserPrufungHauptForm::checkPage1()
{
    const int standard = ComboPrüfnorm->currentIndex();
    const bool special = standard == TWasserPruefnorm::NormSonderpruefung;
    auto combo = [this](const char *name) { return objectControl<QComboBox>(name, 1); };
    auto edit = [this](const char *name) { return objectControl<QLineEdit>(name, 1); };
    TouchKeyboard1->setVisible(false);
    if (!special)
        BerechnenWerte(1);
    const std::optional<double> surface = surfaceOf(edit("EditPrüfoberfläche"));
    if (!surface)
        return false;
    if (!(*surface > 0) && !DeviceLink.QVLTConnected) {
        warn(QStringLiteral("Die Prüfoberfläche beträgt 0m². Eine logische Messung kann so nicht erfolgen.\r\n"
                            "Ergänzen Sie bitte fehlende Werte."));
        return false;
    }
    if (refuse(combo("ComboKanalart")->currentIndex() < 0, QStringLiteral("Bitte Kanalart auswählen!")))
        return false;
    if (refuse(combo("ComboGrundwasser")->currentIndex() < 0, QStringLiteral("Bitte Grundwasser auswählen!")))
        return false;
    if (refuse(combo("ComboMaterialRohre")->isEnabled() && !special &&
                   combo("ComboMaterialRohre")->currentText().isEmpty(),
               QStringLiteral("Bitte Rohrmaterial auswählen!")))
        return false;
    if (refuse(combo("ComboMaterialSchacht")->isEnabled() && !special &&
                   combo("ComboMaterialSchacht")->currentText().isEmpty(),
               QStringLiteral("Bitte Schachtmaterial auswählen!")))
        return false;
    if (refuse(combo("ComboVorfüllzeit")->currentIndex() < 0, QStringLiteral("Bitte Vorfüllzeit auswählen!")))
        return false;
    if (combo("ComboForm")->isEnabled()) {
        if (combo("ComboForm")->currentIndex() < 0) {
            warn(QStringLiteral("Bitte SchachtForm auswählen!"));
            return false;
        }
        if (edit("EditSchachtEinstauhöhe")->text().isEmpty() || edit("EditSchachthöhe")->text().isEmpty() ||
            edit("EditSchachtDurchmesser")->text().isEmpty()) {
            ShowMessage(
                QStringLiteral("Geben Sie die zur Prüfung relevante Einstauhöhe/Füllhöhe/Schachthöhe/Durchmesser an!"));
            return false;
        }
    }
    if (combo("ComboMaterialRohre")->isEnabled() && !(Pipes[1].WettedArea > 0)) {
        ShowMessage(QStringLiteral("Bitte geben Sie Daten zu den Rohren an..."));
        return false;
    }
    if (combo("ComboKonus")->currentIndex() == 0 &&
        (edit("EditKonusOben")->text().isEmpty() || edit("EditKonusUnten")->text().isEmpty() ||
         edit("EditKonusHöhe")->text().isEmpty())) {
        ShowMessage(QStringLiteral("Sie haben \"mit\" Konus gewählt. Bitte ergänzen Sie entsprechend korrekte Werte."));
        return false;
    }
    if (combo("ComboAusgleichringe")->currentIndex() == 0 &&
        (edit("EditAusgleichringeDurchmesser")->text().isEmpty() || edit("EditAusgleichringeHöhe")->text().isEmpty())) {
        ShowMessage(QStringLiteral(
            "Sie haben \"mit\" Ausgleichsringen gewählt. Bitte ergänzen Sie entsprechend korrekte Werte."));
        return false;
    }
    if (standard == TWasserPruefnorm::NormDruckgesteuert && edit("EditSchachthöhe")->text().isEmpty()) {
        ShowMessage(QStringLiteral(
            "Der Soll-Prüfdruck bei einer EN1610 Rohrprüfung richtet sich nach der max. möglichen Einstauhöhe. Dies "
            "enstpricht der Schachttiefe des i.d.R. untenliegenden Schachtes. Bitte ergänzen Sie die Schachtiefe..."));
        QLineEdit *height = edit("EditSchachthöhe");
        height->setFocus();
        QPalette palette = height->palette();
        palette.setColor(QPalette::Base, Qt::yellow);
        height->setPalette(palette);
        return false;
    }
    return true;
}

void TWasserPrufungHauptForm::ButtonWeiterZurSchacht2OderMessungClick()
{
    if (!checkPage1())
        return;
    setTextColour(findChild<QLabel *>(QStringLiteral("LabelMesswertAnzeige")), Qt::black);
    for (const char *list : {"ComboKonus", "ComboAusgleichringe"}) {
        if (objectControl<QComboBox>(list, 1)->currentIndex() < 0)
            setItemIndex(objectControl<QComboBox>(list, 1), 1);
    }
    if (archiveMode()) {
        findChild<QLabel *>(QStringLiteral("PanelDruckabfallSOLL"))
            ->setText(objectControl<QLineEdit>("EditZulässigerWasserVerlust", 1)->text());
        showStoredRunPage();
        return;
    }
    const int standard = ComboPrüfnorm->currentIndex();
    if (standard != TWasserPruefnorm::NormSonderpruefung)
        BerechnenWerte(1);
    screenRule();
    if (DeviceLink.ProbeCount > 1 && multiProbeStandard(standard)) {
        calibrationNotice(1);
        deviceStatus().switchPolling(true);
        showPage(QStringLiteral("SheetObjekt2Sonden"));
        return;
    }
    startSingle();
}

void TWasserPrufungHauptForm::prepareRun(bool multi)
{
    auto &steps = TestRun.Steps;
    steps.StepRecordStart = true;
    steps.StepAwaitSettle = steps.StepSettleStart = steps.StepSettling = false;
    steps.StepTestStart = steps.StepTesting = steps.StepTestEnd = steps.TestAborted = false;
    for (int n = 1; n <= (multi ? 4 : 1); ++n)
        TestRun.Probes[n].StartVolume = 0;
    if (multi) {
        for (int n = 1; n <= 4; ++n)
            m_charts.at(n)->clear();
    } else {
        m_charts.first()->clear();
        for (const char *panel : {"PanelStartdruck", "PanelEnddruck", "PanelDruckabfall", "PanelPrüfergebnis"})
            findChild<QLabel *>(QString::fromUtf8(panel))->clear();
    }
}

RunInputs TWasserPrufungHauptForm::runInputs(bool singleSource) const
{
    RunInputs inputs = pageRunInputs();
    inputs.StandardIndex = ComboPrüfnorm->currentIndex();
    inputs.SingleSource = singleSource;
    return inputs;
}

void TWasserPrufungHauptForm::startSingle()
{
    prepareRun(false);
    if (!DeviceLink.ProbesConnected && !DeviceLink.BoxConnected && !DeviceLink.QVLTConnected) {
        ShowMessage(NoProbe);
        return;
    }
    deviceStatus().switchPolling(false);
    calibrationNotice(1);
    if (DeviceLink.QVLTConnected) {
        const double height = TextForms::numberOr(objectControl<QLineEdit>("EditSchachthöhe", 1)->text(), 0.0);
        WasserDruckVorfuellungFORM->LabelSollDruck->setText(
            TextForms::formatFixed(height / 10.0, 0) + QStringLiteral(" mbar\r\n") +
            TextForms::formatFixed(height / 1000.0, 1) + QStringLiteral(" m"));
        WasserDruckVorfuellungFORM->start = [this] { startAfterPrefill(); };
        ShowModal(WasserDruckVorfuellungFORM);
        WasserDruckVorfuellungFORM->start = {};
        return;
    }
    if (readLoggerInstead(QStringLiteral("Wasser"),
                          [this] { return findChild<QLabel *>(QStringLiteral("PanelDruckabfallSOLL"))->text(); }))
        return;
    startEngine(runInputs(true));
    showPage(QStringLiteral("SheetMessung"));
}

void TWasserPrufungHauptForm::startAfterPrefill()
{
    showPage(QStringLiteral("SheetMessung"));
    startEngine(runInputs(true));
}

bool TWasserPrufungHauptForm::checkFurtherPage(int page)
{
    auto combo = [this, page](const char *name) { return objectControl<QComboBox>(name, page); };
    BerechnenWerte(page);
    const std::optional<double> surface = surfaceOf(objectControl<QLineEdit>("EditPrüfoberfläche", page));
    if (!surface)
        return false;
    if (refuse(!(*surface > 0),
               QStringLiteral("Die Prüfoberfläche beträgt 0m².\r\nZum Messen wird hier ein Wert benötigt")))
        return false;
    if (refuse(combo("ComboKanalart")->currentIndex() < 0, QStringLiteral("Bitte Kanalart auswählen!")))
        return false;
    if (refuse(combo("ComboGrundwasser")->currentIndex() < 0, QStringLiteral("Bitte Grundwasser auswählen!")))
        return false;
    if (refuse(combo("ComboMaterialSchacht")->isEnabled() && combo("ComboMaterialSchacht")->currentText().isEmpty(),
               QStringLiteral("Bitte Schachtmaterial auswählen!")))
        return false;
    if (refuse(combo("ComboVorfüllzeit")->currentIndex() < 0, QStringLiteral("Bitte Vorfüllzeit auswählen!")))
        return false;
    if (refuse(combo("ComboForm")->isEnabled() && combo("ComboForm")->currentIndex() < 0,
               QStringLiteral("Bitte SchachtForm auswählen!")))
        return false;
    for (const char *list : {"ComboKonus", "ComboAusgleichringe"}) {
        if (combo(list)->currentIndex() < 0)
            setItemIndex(combo(list), 1);
    }
    return true;
}

void TWasserPrufungHauptForm::weiterMehrSonden(int page)
{
    if (!checkFurtherPage(page))
        return;
    if (page < 4)
        BerechnenWerte(page);
    screenRule();
    if (DeviceLink.ProbeCount > page) {
        calibrationNotice(page);
        static const char *const next[] = {"", "SheetObjekt3Sonden", "SheetObjekt4Sonden"};
        showPage(QString::fromUtf8(next[page - 1]));
        return;
    }
    prepareRun(true);
    if (!DeviceLink.ProbesConnected) {
        ShowMessage(NoProbe);
        return;
    }
    calibrationNotice(page);
    startEngine(runInputs(false));
    showPage(QStringLiteral("SheetMessung2"));
}

// ---------------------------------------------------------------------------------------------
// The run

void TWasserPrufungHauptForm::ButtonQVLTFuellenMouseDown()
{
    if (DeviceLinkServices && DeviceLinkServices->ComPort1)
        DeviceLinkServices->ComPort1->ButtonQVLTFuellenMouseDown();
}

void TWasserPrufungHauptForm::ButtonQVLTFuellenMouseUp()
{
    if (DeviceLinkServices && DeviceLinkServices->ComPort1)
        DeviceLinkServices->ComPort1->ButtonQVLTFuellenMouseUp();
}

void TWasserPrufungHauptForm::ButtonQVLTResetClick()
{
    if (DeviceLinkServices && DeviceLinkServices->ComPort1)
        DeviceLinkServices->ComPort1->ButtonQVLTResetClick();
}

// ---------------------------------------------------------------------------------------------
// End buttons

void TWasserPrufungHauptForm::makeSingleProtocol(const RecordFieldSource &fields)
{
    ReportErstellenWasserPrufung(fields, reportWindowState(), ProtocolCompany::fromSettings(), protocolPictures(0));
}

void TWasserPrufungHauptForm::makeProbeProtocols(const RecordFieldSource &fields)
{
    ReportErstellenWasserPrufungMehrSonden(fields, reportWindowState(), ProtocolCompany::fromSettings(),
                                           WasserRunProbes(), [this](int probe) { return protocolPictures(probe); });
}
