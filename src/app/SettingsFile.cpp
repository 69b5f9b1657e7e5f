#include "app/SettingsFile.h"

#include "common/AppSettings.h"

namespace {
const QString System = QStringLiteral("System");
const QString LetzterKunde = QStringLiteral("LetzterKunde");
const QString Com = QStringLiteral("COM");
} // namespace

namespace SettingsFile {

QString path()
{
    return AppSettings.SettingsFolder + QStringLiteral("PeloDP.ini");
}

IniFile open()
{
    return IniFile(path());
}

bool writeReportNumber(const QString &number)
{
    return open().writeString(System, QStringLiteral("Berichtsnummer"), number);
}

bool writeLastClient(const TLastClient &client)
{
    IniFile ini = open();
    return ini.writeString(LetzterKunde, QStringLiteral("Bezeichnung"), client.Bezeichnung) &&
           ini.writeString(LetzterKunde, QStringLiteral("Strasse"), client.Strasse) &&
           ini.writeString(LetzterKunde, QStringLiteral("PLZ"), client.PLZ) &&
           ini.writeString(LetzterKunde, QStringLiteral("Ort"), client.Ort) &&
           ini.writeString(LetzterKunde, QStringLiteral("Tel"), client.Tel) &&
           ini.writeString(LetzterKunde, QStringLiteral("Email"), client.Email) &&
           ini.writeString(LetzterKunde, QStringLiteral("Ansprechpartner"), client.Ansprechpartner);
}

bool writeFixedPorts(int znr, int ktv01, int ktv02, int pbox)
{
    IniFile ini = open();
    return ini.writeInteger(Com, QStringLiteral("ZNR"), znr) && ini.writeInteger(Com, QStringLiteral("KTV01"), ktv01) &&
           ini.writeInteger(Com, QStringLiteral("KTV02"), ktv02) && ini.writeInteger(Com, QStringLiteral("Pbox"), pbox);
}

bool writeAirCasePort(const QString &portName)
{
    return open().writeString(Com, QStringLiteral("Luft"), portName);
}

bool writeBluetoothDevice(int index)
{
    return open().writeInteger(System, QStringLiteral("BTPaired"), index);
}

bool writeUpdateCheckOnStart(bool on)
{
    return open().writeBool(QStringLiteral("Update"), QStringLiteral("OnStart"), on);
}

bool writeFirstStartValues(IniFile &ini)
{
    const std::pair<QString, QString> firstSystem[] = {
        {QStringLiteral("Berichtsnummer"), QStringLiteral("1")},
        {QStringLiteral("BerichtsnummerPräfix"), QStringLiteral("DP-")},
        {QStringLiteral("BehälterDM"), QStringLiteral("94")},
    };
    const QString clientKeys[] = {QStringLiteral("Bezeichnung"),
                                  QStringLiteral("Strasse"),
                                  QStringLiteral("PLZ"),
                                  QStringLiteral("Ort"),
                                  QStringLiteral("Tel"),
                                  QStringLiteral("Email"),
                                  QStringLiteral("Ansprechpartner")};
    const std::pair<QString, QString> laterSystem[] = {
        {QStringLiteral("Cal1"), QStringLiteral("01.02.2020")}, {QStringLiteral("Cal2"), QStringLiteral("01.02.2021")},
        {QStringLiteral("DAC10"), QStringLiteral("12")},        {QStringLiteral("DAC50"), QStringLiteral("55")},
        {QStringLiteral("DAC100"), QStringLiteral("110")},      {QStringLiteral("DAC200"), QStringLiteral("220")},
        {QStringLiteral("QVLTKali"), QStringLiteral("13.0")},   {QStringLiteral("Hysterese"), QStringLiteral("3")},
        {QStringLiteral("Debug"), QStringLiteral("false")},
    };
    for (const auto &[key, value] : firstSystem) {
        if (!ini.writeString(System, key, value))
            return false;
    }
    for (const QString &key : clientKeys) {
        if (!ini.writeString(LetzterKunde, key, QString()))
            return false;
    }
    for (const auto &[key, value] : laterSystem) {
        if (!ini.writeString(System, key, value))
            return false;
    }
    return true;
}

QString writeErrorText(const IniFile &ini)
{
    return QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht geschrieben werden:\r\n%2")
        .arg(ini.fileName(), ini.errorString());
}

QString readErrorText(const IniFile &ini)
{
    return QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht gelesen werden:\r\n%2\r\n"
                          "PeloDP startet mit den Grundeinstellungen und ändert die Datei nicht.")
        .arg(ini.fileName(), ini.readError());
}

} // namespace SettingsFile
