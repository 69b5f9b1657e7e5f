// The main window's reading of "PeloDP.ini" during the start-up, and the first-start write.
#include "app/HauptSeite.h"

#include "airtest/PeloHDHauptForm.h"
#include "app/DebugFORM.h"
#include "app/DebugLog.h"
#include "app/EinstellungenForm.h"
#include "app/SettingsFile.h"
#include "common/AppSettings.h"
#include "data/IniFile.h"
#include "instruments/BTSettingsForm.h"
#include "instruments/COMWaehlenFORM.h"
#include "instruments/SchnittstelleVentrikFORM.h"
#include "instruments/Sonden_Form.h"
#include "platform/Messages.h"
#include "platform/dialogs/NamedWidgets.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString System = QStringLiteral("System");

int dacValue(const IniFile &ini, const QString &key, int firstStart)
{
    bool ok = false;
    const int value = ini.readString(System, key, QString::number(firstStart)).trimmed().toInt(&ok);
    return ok ? value : firstStart;
}

} // namespace

void THauptForm::ReadSettingsFile()
{
    IniFile ini = SettingsFile::open();
    m_settingsWriteError.clear();
    if (ini.fileExists() && ini.unreadable()) {
        // Writing it would replace settings the program could not even see: run on the
        // first-start values and leave the file as it is.
        MessageDlg(SettingsFile::readErrorText(ini), MsgDlgType::Error, mbOK);
        ApplyFirstStartValues();
    } else if (ini.fileExists()) {
        ReadExistingSettings(ini);
    } else {
        WriteFirstStartSettings(ini);
    }
    // However many keys failed, the user hears of it once.
    if (!m_settingsWriteError.isEmpty())
        MessageDlg(m_settingsWriteError, MsgDlgType::Error, mbOK);

    Button2->setVisible(true);
    GeneralinspektionForm->ComboPrüfnorm->addItem(QStringLiteral("Schutzrohrprüfung nach §46-1 AwSV"));
}

void THauptForm::NoteSettingsWrite(const IniFile &ini, bool written)
{
    if (!written && m_settingsWriteError.isEmpty())
        m_settingsWriteError = SettingsFile::writeErrorText(ini);
}

void THauptForm::WriteFirstStartSettings(IniFile &ini)
{
    NoteSettingsWrite(ini, SettingsFile::writeFirstStartValues(ini));
    ApplyFirstStartValues();
}

void THauptForm::ApplyFirstStartValues()
{
    AppSettings.ReportNumber = QStringLiteral("1");
    AppSettings.ReportNumberPrefix = QStringLiteral("DP-");
    AppSettings.QVLTCalibrationFactor = QStringLiteral("13.0");
    AppSettings.QVLTHysteresis = QStringLiteral("3");
    AppSettings.AirCaseDac10 = 12;
    AppSettings.AirCaseDac50 = 55;
    AppSettings.AirCaseDac100 = 110;
    AppSettings.AirCaseDac200 = 220;
    Sonden_Form->EditGueltig1->setText(QStringLiteral("01.02.2020"));
    Sonden_Form->EditKalibriert1->setText(QStringLiteral("01.02.2021"));
    // The very first start of an installation runs no update check.
    AppSettings.UpdateCheckOnStart = false;
}

void THauptForm::ReadExistingSettings(IniFile &ini)
{
    TEinstellungenForm *settings = EinstellungenForm;

    // 1.
    AppSettings.ReportNumber = ini.readString(System, QStringLiteral("Berichtsnummer"));
    AppSettings.ReportNumberPrefix = ini.readString(System, QStringLiteral("BerichtsnummerPräfix"));
    settings->EditDurchmesserFreispiegelbehälter->setText(ini.readString(System, QStringLiteral("BehälterDM")));
    setItemIndex(settings->ComboLuftpruefgeraet, ini.readInteger(System, QStringLiteral("KTV"), 0));
    AppSettings.UpdateCheckOnStart = ini.readBool(QStringLiteral("Update"), QStringLiteral("OnStart"), true);

    // 2. GPS, on tablets only.
    if (AppSettings.IsTablet) {
        setItemIndex(settings->ComboBox5, ini.readInteger(System, QStringLiteral("GPS"), 1));
        settings->ComboBox5Change();
    }

    // 3.
    setItemIndex(settings->ComboProtokolleSortieren, ini.readInteger(System, QStringLiteral("ProtokollSort"), 1));
    setItemIndex(settings->ComboBox6, ini.readInteger(System, QStringLiteral("Sprache"), 0));
    setItemIndex(settings->ComboBox4, ini.readInteger(System, QStringLiteral("Logo"), 1));
    setItemIndex(settings->ComboDesign, ini.readInteger(System, QStringLiteral("DesignInt"), 15));

    // 4. and 5. Dosing device; an empty value gets its first-start value back (and keeps it for
    // this run when the file refuses the write).
    const auto readRepaired = [this, &ini](const QString &key, const QString &firstStart) {
        if (ini.readString(System, key).isEmpty())
            NoteSettingsWrite(ini, ini.writeString(System, key, firstStart));
        const QString value = ini.readString(System, key);
        return value.isEmpty() ? firstStart : value;
    };
    AppSettings.QVLTCalibrationFactor = readRepaired(QStringLiteral("QVLTKali"), QStringLiteral("13.0"));
    DebugLog::add(QStringLiteral("QVLT Kalibrierungsfaktor.........: ") + AppSettings.QVLTCalibrationFactor);
    AppSettings.QVLTHysteresis = readRepaired(QStringLiteral("Hysterese"), QStringLiteral("3"));
    settings->EditWasserHysterese->setText(AppSettings.QVLTHysteresis);
    DebugLog::add(QStringLiteral("QVLT Hysterese.........: ") + AppSettings.QVLTHysteresis);

    // 6. Air test case and the probe's calibration dates; missing keys are added.
    const std::pair<QString, QString> caseKeys[] = {
        {QStringLiteral("Cal1"), QStringLiteral("01.02.2020")}, {QStringLiteral("Cal2"), QStringLiteral("01.02.2021")},
        {QStringLiteral("DAC10"), QStringLiteral("12")},        {QStringLiteral("DAC50"), QStringLiteral("55")},
        {QStringLiteral("DAC100"), QStringLiteral("110")},      {QStringLiteral("DAC200"), QStringLiteral("220")},
    };
    for (const auto &[key, value] : caseKeys) {
        if (!ini.valueExists(System, key))
            NoteSettingsWrite(ini, ini.writeString(System, key, value));
    }
    Sonden_Form->EditGueltig1->setText(ini.readString(System, QStringLiteral("Cal1"), QStringLiteral("01.02.2020")));
    Sonden_Form->EditKalibriert1->setText(ini.readString(System, QStringLiteral("Cal2"), QStringLiteral("01.02.2021")));
    AppSettings.AirCaseDac10 = dacValue(ini, QStringLiteral("DAC10"), 12);
    AppSettings.AirCaseDac50 = dacValue(ini, QStringLiteral("DAC50"), 55);
    AppSettings.AirCaseDac100 = dacValue(ini, QStringLiteral("DAC100"), 110);
    AppSettings.AirCaseDac200 = dacValue(ini, QStringLiteral("DAC200"), 220);

    // 7. Bluetooth device.
    if (FBluetoothManagerConnected)
        setItemIndex(BTSettingsForm->ComboBox1, ini.readInteger(System, QStringLiteral("BTPaired"), 0));

    // 8. Debug log, exactly "true".
    ApplyDebugSetting(ini.readString(System, QStringLiteral("Debug")));

    // 9.
    settings->ComboBox4Change();

    // 10. Fixed ports and the air test case's port.
    const QString com = QStringLiteral("COM");
    setItemIndex(COMWaehlenFORM->ComboZNR, ini.readInteger(com, QStringLiteral("ZNR"), 0));
    setItemIndex(COMWaehlenFORM->ComboKTV01, ini.readInteger(com, QStringLiteral("KTV01"), 0));
    setItemIndex(COMWaehlenFORM->ComboKTV02, ini.readInteger(com, QStringLiteral("KTV02"), 0));
    setItemIndex(COMWaehlenFORM->ComboPbox, ini.readInteger(com, QStringLiteral("Pbox"), 0));
    AppSettings.AirCaseComPort = ini.readString(com, QStringLiteral("Luft"));
    SchnittstelleVentrikFORM->ComboBox1->addItem(AppSettings.AirCaseComPort);
    setItemIndex(SchnittstelleVentrikFORM->ComboBox1, SchnittstelleVentrikFORM->ComboBox1->count() - 1);

    // 11. The last client into the air, water, small-plant and separator windows.
    const std::pair<TOperatorEdits *, QLineEdit *> windows[] = {
        {PeloHDHauptForm, PeloHDHauptForm->EditBetreiberAnscprechpartner},
        {WasserPrufungHauptForm, WasserPrufungHauptForm->EditBetreiberAnsprechpartner},
        {KleinklaeranlagenForm, KleinklaeranlagenForm->EditBetreiberAnscprechpartner},
        {GeneralinspektionForm, GeneralinspektionForm->EditBetreiberAnscprechpartner},
    };
    const QString client = QStringLiteral("LetzterKunde");
    for (const auto &[fields, contact] : windows) {
        fields->EditBetreiberBezeichnung->setText(ini.readString(client, QStringLiteral("Bezeichnung")));
        fields->EditBetreiberStrasse->setText(ini.readString(client, QStringLiteral("Strasse")));
        fields->EditBetreiberPLZ->setText(ini.readString(client, QStringLiteral("PLZ")));
        fields->EditBetreiberOrt->setText(ini.readString(client, QStringLiteral("Ort")));
        fields->EditBetreiberTelefon->setText(ini.readString(client, QStringLiteral("Tel")));
        fields->EditBetreiberEmail->setText(ini.readString(client, QStringLiteral("Email")));
        contact->setText(ini.readString(client, QStringLiteral("Ansprechpartner")));
    }
}

void THauptForm::ApplyDebugSetting(const QString &value)
{
    debug = value == QStringLiteral("true");
    DebugFORM->setVisible(debug);
}
