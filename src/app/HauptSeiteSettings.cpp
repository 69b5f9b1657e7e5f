// The main window's reading of "PeloDP.ini" during the start-up, and the first-start write.
#include "app/HauptSeite.h"

#include "app/DebugFORM.h"
#include "app/EinstellungenForm.h"
#include "app/SettingsControls.h"
#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "common/DeviceLink.h"
#include "data/Databases.h"
#include "data/IniFile.h"
#include "data/SettingsFile.h"
#include "data/SettingsKeys.h"
#include "platform/Messages.h"
#include "platform/dialogs/ModalOpener.h"
#include "testwindows/GeneralinspektionForm.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

using namespace SettingsKeys;

void THauptForm::ReadSettingsFile()
{
    IniFile &ini = *m_sharedIni; // the reading of the window's creation, shared by the start-up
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

    EinstellungenForm->WriteOptions();
    EinstellungenForm->WriteStartOptions();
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
    NoteSettingsWrite(ini, writeFirstStartValues(ini));
    ApplyFirstStartValues();
}

void THauptForm::ApplyFirstStartValues()
{
    // Nothing else is used at the first start: the other controls keep their design values.
    for (const Key &k : all()) {
        if (k.firstStartUse == FirstStart::WrittenAndUsed)
            SettingsControls::show(k, k.firstStart);
    }
    // The very first start of an installation runs no update check.
    AppSettings.UpdateCheckOnStart = false;
}

void THauptForm::ReadExistingSettings(IniFile &ini)
{
    const auto readNow = [this](const Key &k) {
        switch (k.read) {
        case Read::AtStart:
            return true;
        case Read::OnTablet:
            return AppSettings.IsTablet;
        case Read::WithBluetooth:
            return FBluetoothManagerConnected;
        case Read::AtCreation:
            return false;
        }
        return false;
    };
    for (const Key &k : all()) {
        if (!readNow(k))
            continue;
        bool repairWritten = true;
        SettingsControls::show(k, readRepaired(ini, k, &repairWritten));
        NoteSettingsWrite(ini, repairWritten);
    }
    DebugLog::add(QStringLiteral("QVLT Kalibrierungsfaktor.........: ") + AppSettings.QVLTCalibrationFactor);
    DebugLog::add(QStringLiteral("QVLT Hysterese.........: ") + AppSettings.QVLTHysteresis);

    if (AppSettings.IsTablet)
        EinstellungenForm->ComboBox5Change();
    ApplyDebugSetting(read(ini, key(Id::Debug)));
    EinstellungenForm->ComboBox4Change();
}

void THauptForm::ApplyDebugSetting(const QString &value)
{
    debug = value == QStringLiteral("true");
    DebugFORM->setVisible(debug);
}

void THauptForm::Button5Click()
{
    // A database that cannot be connected keeps the window closed.
    for (TSQLConnection *connection : {&Databases.SQLConnection1, &Databases.SQLConnectionMessungen}) {
        QString error;
        if (!connection->connect(&error)) {
            Databases.closeAfterStart();
            MessageDlg(error, MsgDlgType::Error, mbOK);
            return;
        }
    }
    TimerSonde1->stop();
    EinstellungenForm->setWindowState(EinstellungenForm->windowState() | Qt::WindowMaximized);
    ShowModal(EinstellungenForm); // its closing disconnects both databases
    // Only a device that the polling reads brings it back; the others wait for the next test window.
    if (DeviceLink.AirSerialDeviceConnected || DeviceLink.ProbesConnected || DeviceLink.BoxConnected ||
        DeviceLink.KTV03Connected)
        TimerSonde1->start();
}
