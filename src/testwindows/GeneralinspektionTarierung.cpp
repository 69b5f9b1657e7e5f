// The float taring of the separator window: its page, the readings, the verdict and the save.
#include "testwindows/GeneralinspektionForm.h"

#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "common/DebugLog.h"
#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/Lookups.h"
#include "common/ProbeInfo.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "instruments/DeviceStatusModel.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/Sonden_Form.h"
#include "platform/Messages.h"
#include "platform/dialogs/ProgressDialog.h"
#include "reports/TaringProtocolOutput.h"
#include "testrun/FloatTaring.h"
#include "testrun/RunPorts.h"
#include "testrun/TaringRecord.h"
#include "testrun/TestRecordWriter.h"
#include "testwindows/RunAdapters.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString NoMbar = QStringLiteral("-,- mbar");

QString dateText(const QDateEdit *edit)
{
    return TextForms::formatDate(edit->date());
}

} // namespace

void TGeneralinspektionForm::startTaring()
{
    if (!DeviceLink.ProbesConnected && !DeviceLink.BoxConnected) {
        ShowMessage(QStringLiteral("Keine Sonde angeschlossen! Keine Tarierung möglich..."));
        return;
    }
    deviceStatus().switchPolling(false);
    calibrationNotice(1);
    if (!archiveMode())
        EditBetreiberBezeichnungChange();
    m_taring->reset();
    showTaringState();
    findChild<QLabel *>(QStringLiteral("PanelErgebnis"))->clear();
    for (const char *panel : {"PanelDichtedesSchwimmers", "PanelGewichtdesSchwimmers", "PanelDichteLeichtflüssigkeit",
                              "PanelErgebnis", "Panelh1", "Panelh2"})
        findChild<QWidget *>(QString::fromUtf8(panel))->setEnabled(false);
    findChild<QPushButton *>(QStringLiteral("ButtonTarierungSpeichernundProtokoll"))->setEnabled(false);
    TimerTarierung->start();
    showPage(QStringLiteral("SheetSchwimmerTarierung"));
    findChild<QLineEdit *>(QStringLiteral("EditTarierungBezeichnung"))->setFocus();
}

// The panels, button and picture of the step the taring stands at.
void TGeneralinspektionForm::showTaringState()
{
    auto label = [this](const char *name) { return findChild<QLabel *>(QString::fromUtf8(name)); };
    auto *button = findChild<QPushButton *>(QStringLiteral("ButtonTarierungMessen"));
    const FloatTaring &t = *m_taring;
    const std::optional<FloatTaring::Reading> next = t.next();
    const bool running = next && t.running(*next);
    static const char *const names[] = {"h0", "h1", "h2"};
    if (running) {
        const QString h = QString::fromUtf8(names[static_cast<int>(*next)]);
        label("LabelStatusDerMessung")
            ->setText(QStringLiteral("Messung ") + h + QStringLiteral(" läuft\r\nbitte warten ..."));
        button->setText(QStringLiteral("Messung ") + h + QStringLiteral(" läuft ..."));
        button->setEnabled(false);
    } else if (next) {
        const QString h = QString::fromUtf8(names[static_cast<int>(*next)]);
        label("LabelStatusDerMessung")->setText(QStringLiteral("Bereit zur Messung\r\n") + h);
        button->setText(h + QStringLiteral(" Messung starten"));
        button->setEnabled(true);
    } else {
        label("LabelStatusDerMessung")->setText(QStringLiteral("Messungen beendet !"));
        button->setText(QStringLiteral("Messungen beendet"));
        button->setEnabled(false);
    }
    if (t.ready()) {
        for (const char *panel : {"Panelh0", "Panelh1", "Panelh2"})
            label(panel)->setText(NoMbar);
        label("PanelDichtedesSchwimmers")->setText(QStringLiteral("-,- g/ml"));
        label("PanelGewichtdesSchwimmers")->setText(QStringLiteral("-,- g"));
        label("PanelErgebnis")->clear();
        label("Panelh0")->setEnabled(true);
        label("PanelDruckAktuell")->setEnabled(true);
    }
    const int picture = !t.done(FloatTaring::Reading::H0) ? 0 : !t.done(FloatTaring::Reading::H1) ? 1 : 2;
    const char *const pictures[] = {"ImageBehaelterLeer", "ImageKugelSchwimmt", "ImageSchwimmerUntergetaucht"};
    for (int i = 0; i < 3; ++i)
        label(pictures[i])->setVisible(i == picture);
}

void TGeneralinspektionForm::ButtonTarierungMessenClick()
{
    const QString diameter = findChild<QLineEdit *>(QStringLiteral("EditTarierungDurchmesserZylinder"))->text();
    const std::optional<double> mm = diameter.isEmpty() ? std::nullopt : TextForms::parseNumber(diameter);
    if (!m_taring->startReading(mm)) {
        ShowMessage(QStringLiteral("Sie haben keinen Durchmesse/Prüfzylinder angegeben! Keine Messung möglich!"));
        return;
    }
    TimerTarierung->start();
    showTaringState();
}

void TGeneralinspektionForm::TimerTarierungTimer()
{
    if (DeviceLink.ProbesConnected) {
        RunProbeReader *reader = probeReader();
        const std::optional<double> bar = reader->read(1, RunProbeReader::PressureChannel);
        if (!bar) {
            TimerTarierung->stop();
            DeviceLink.ProbesConnected = false;
            DeviceLink.DeviceConnected = false;
            deviceStatus().switchPolling(true);
            ShowMessage(QStringLiteral("Messgerätefehler... Prüfung wurde abgebrochen ..."));
            showPage(QStringLiteral("SheetStammdaten"));
            return;
        }
        LiveValues.CurrentReading[1] = TextForms::formatReading(*bar * 1000.0);
        if (const std::optional<double> celsius = reader->read(1, RunProbeReader::TemperatureChannel))
            LiveValues.CurrentTemperature[1] = TextForms::formatFixed(*celsius, 1);
    }
    if (DeviceLink.BoxConnected)
        requestBoxValue();

    const QString reading = LiveValues.CurrentReading[1];
    findChild<QLabel *>(QStringLiteral("PanelDruckAktuell"))->setText(reading + QStringLiteral(" mbar"));
    if (DruckanzeigeForm)
        DruckanzeigeForm->LabelMbarAnzeige->setText(reading + QStringLiteral(" mbar"));
    findChild<QLabel *>(QStringLiteral("LabelTarierungTemp"))
        ->setText(LiveValues.CurrentTemperature[1] + QStringLiteral(" °C"));
    const float value = static_cast<float>(TextForms::numberOr(reading, 0.0));

    const FloatTaring::TickResult result = m_taring->tick(value);
    auto label = [this](const char *name) { return findChild<QLabel *>(QString::fromUtf8(name)); };
    switch (result.event) {
    case FloatTaring::Event::None:
        break;
    case FloatTaring::Event::Accepted:
        if (result.reading == FloatTaring::Reading::H0) {
            label("Panelh0")->setText(FloatTaring::mbarText(value));
            label("Panelh1")->setEnabled(true);
        } else if (result.reading == FloatTaring::Reading::H1) {
            label("Panelh1")->setText(FloatTaring::mbarText(value));
            label("PanelGewichtdesSchwimmers")->setText(m_taring->weightText());
            label("PanelGewichtdesSchwimmers")->setEnabled(true);
            label("Panelh2")->setEnabled(true);
        } else {
            label("Panelh2")->setText(FloatTaring::mbarText(value));
            label("PanelDichtedesSchwimmers")->setText(m_taring->densityText());
            label("PanelDichtedesSchwimmers")->setEnabled(true);
            findChild<QWidget *>(QStringLiteral("PanelDichteLeichtflüssigkeit"))->setEnabled(true);
            label("PanelErgebnis")->setEnabled(true);
            findChild<QPushButton *>(QStringLiteral("ButtonTarierungSpeichernundProtokoll"))->setEnabled(true);
            ComboDichteChange();
        }
        break;
    case FloatTaring::Event::WeightFailed:
        // h1 may be taken again with the float swimming.
        showTaringState();
        ShowMessage(QStringLiteral(
            "Ein Fehler ist aufgetreten!\r\nSchwimmt der Schwimmer?\r\nBitte starten Sie die Messnung erneut!"));
        break;
    case FloatTaring::Event::DensityFailed:
        showTaringState();
        for (const char *panel :
             {"Panelh1", "Panelh2", "PanelDichtedesSchwimmers", "PanelGewichtdesSchwimmers", "PanelErgebnis"})
            label(panel)->setEnabled(false);
        findChild<QWidget *>(QStringLiteral("PanelDichteLeichtflüssigkeit"))->setEnabled(false);
        deviceStatus().switchPolling(false);
        TimerTarierung->start();
        ShowMessage(QStringLiteral("Ein Fehler ist aufgetreten!\r\nHaben Sie den Schwimmer untergetaucht?\r\nBitte "
                                   "starten Sie die Messung erneut!"));
        break;
    }
    showTaringState();
}

void TGeneralinspektionForm::ComboDichteChange()
{
    if (!m_taring->hasDensity())
        return;
    const int densityClass = findChild<QComboBox *>(QStringLiteral("ComboDichte"))->currentIndex();
    findChild<QLabel *>(QStringLiteral("PanelErgebnis"))
        ->setText(FloatTaring::verdict(m_taring->density(), densityClass));
}

void TGeneralinspektionForm::ButtonTarierungSpeichernundProtokollClick()
{
    auto *save = findChild<QPushButton *>(QStringLiteral("ButtonTarierungSpeichernundProtokoll"));
    if (!save->isEnabled())
        return;
    // A save that stopped before the record keeps the window open: the taring is not lost.
    if (!saveTaring())
        return;
    save->setEnabled(false);
    closeWindow();
}

bool TGeneralinspektionForm::saveTaring()
{
    auto text = [this](const char *name) { return findChild<QLineEdit *>(QString::fromUtf8(name))->text(); };
    auto caption = [this](const char *name) { return findChild<QLabel *>(QString::fromUtf8(name))->text(); };
    TJvProgressDialog progress(this);
    progress.setCaption(QStringLiteral("Daten werden gespeichert"));
    progress.setMaximum(100);
    progress.setPosition(0);
    progress.show();
    TimerTarierung->stop();

    if (Sonden_Form) {
        ProbeInfo.ProbeMaker[1] = Sonden_Form->EditHesrteller1->text();
        ProbeInfo.ProbeType[1] = Sonden_Form->EditTyp1->text();
        ProbeInfo.ProbeCalibratedUntil[1] = Sonden_Form->EditGueltig1->text();
    }
    QStringList client;
    for (int i = 1; i <= 7; ++i)
        client << clientText(i);
    const QSqlDatabase db = Databases.SQLConnection1.database();
    QString error;
    if (!TestRecordWriter::saveClientForNewTest(db, client, &error)) {
        MessageDlg(error, MsgDlgType::Error, mbOK);
        TimerTarierung->start();
        return false;
    }
    if (!TestRecordWriter::advanceReportNumber(client)) {
        TimerTarierung->start();
        return false;
    }
    progress.setPosition(25);

    QStringList values = {EditPrüfnummer->text(),  dateText(EditPrüfdatum),     EditAuftragsnummer->text(),
                          EditAuftragsArt->text(), dateText(EditAuftragsDatum), ComboPrüfer->currentText()};
    for (int i = 1; i <= 7; ++i)
        values << SiteFields[i]->text();
    values << CustomerLookup.KundeLookupId;
    for (const char *name :
         {"EditTarierungBezeichnung", "EditTarierungKomponent", "EditTarierungHersteller", "EditTarierungWerkstoffe",
          "EditTarierungDichteklasse", "EditTarierungPrufzeichen", "EditTarierungBaujahr", "EditTarierungEinbaustelle",
          "EditTarierungSichtpruefung", "EditTarierungSonstiges"})
        values << text(name);
    values << caption("PanelDichtedesSchwimmers") << caption("PanelGewichtdesSchwimmers")
           << findChild<QComboBox *>(QStringLiteral("ComboDichte"))->currentText()
           << text("EditTarierungDurchmesserZylinder") << caption("PanelErgebnis") << ProbeInfo.ProbeType[1]
           << ProbeInfo.ProbeCalibratedUntil[1] << caption("LabelTarierungTemp") << m_taring->volumeMlText();
    if (TaringRecord::insert(db, values, &error)) {
        progress.setPosition(50);
    } else {
        DebugLog::add(QStringLiteral("Tarierung nicht gespeichert.........: ") + error);
        ShowMessage(QStringLiteral("Beim Schreiben in die Datenbank ist ein Fehler aufgetreten"));
    }

    if (!TestRecordWriter::lookUpTesterType(db, ComboPrüfer->currentText(), &error))
        TesterLookup.TesterType.clear();
    progress.setPosition(100);
    progress.hide();
    TaringProtocolValues protocol;
    protocol.testNumber = EditPrüfnummer->text();
    protocol.testDate = dateText(EditPrüfdatum);
    protocol.orderType = EditAuftragsArt->text();
    protocol.orderNumber = EditAuftragsnummer->text();
    protocol.orderDate = dateText(EditAuftragsDatum);
    protocol.clientName = clientText(1);
    protocol.clientStreet = clientText(2);
    protocol.clientPostcode = clientText(3);
    protocol.clientTown = clientText(4);
    protocol.clientPhone = clientText(6);
    protocol.siteName = SiteFields[1]->text();
    protocol.siteStreet = SiteFields[2]->text();
    protocol.sitePostcode = SiteFields[3]->text();
    protocol.siteTown = SiteFields[4]->text();
    protocol.sitePhone = SiteFields[6]->text();
    protocol.designation = text("EditTarierungBezeichnung");
    protocol.maker = text("EditTarierungHersteller");
    protocol.approvalMark = text("EditTarierungPrufzeichen");
    protocol.installationSite = text("EditTarierungEinbaustelle");
    protocol.components = text("EditTarierungKomponent");
    protocol.materials = text("EditTarierungWerkstoffe");
    protocol.year = text("EditTarierungBaujahr");
    protocol.other = text("EditTarierungSonstiges");
    protocol.visualCheck = text("EditTarierungSichtpruefung");
    protocol.densityClass = text("EditTarierungDichteklasse");
    protocol.temperature = caption("LabelTarierungTemp");
    protocol.weight = m_taring->weightText();
    protocol.volume = m_taring->volumeMlText();
    protocol.density = m_taring->densityTwoDecimalsText();
    protocol.verdict = caption("PanelErgebnis");
    protocol.testerName = ComboPrüfer->currentText();
    protocol.testerType = TesterLookup.TesterType;
    protocol.probeMaker = ProbeInfo.ProbeMaker[1];
    protocol.probeType = ProbeInfo.ProbeType[1];
    protocol.probeCalibratedUntil = ProbeInfo.ProbeCalibratedUntil[1];
    protocol.programVersion = AppSettings.ProgramVersionText;
    IssueTarierungProtokoll(protocol, ProtocolCompany::fromSettings());
    return true;
}
