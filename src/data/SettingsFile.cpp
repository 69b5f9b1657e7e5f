/*
 * Turns each group of settings into pairs of key id and text and writes them to the ini file
 * through SettingsKeys, which knows section, name and form. The writers share writeKeys(), which
 * opens a fresh IniFile for each call, while reader() prefers the object the running program
 * already holds.
 */
#include "data/SettingsFile.h"

#include "common/AppSettings.h"
#include "data/SettingsKeys.h"

#include <initializer_list>
#include <optional>
#include <utility>

using SettingsKeys::Id;

namespace {

// Writes the keys in the order given; stops at the first refusal.
bool writeKeys(std::initializer_list<std::pair<Id, QString>> values)
{
    IniFile ini = SettingsFile::open();
    for (const auto &[id, value] : values) {
        if (!SettingsKeys::write(ini, SettingsKeys::key(id), value))
            return false;
    }
    return true;
}

} // namespace

namespace SettingsFile {

QString path()
{
    // The folder and the name are joined as they stand, so SettingsFolder has to end with its
    // separator.
    return AppSettings.SettingsFolder + QStringLiteral("PeloDP.ini");
}

IniFile open()
{
    return IniFile(path());
}

const IniFile &reader()
{
    const QString file = path();
    // The shared object counts only while it stands for the current path; after a change of
    // SettingsFolder the fallback below is used.
    if (AppSettings.Ini && AppSettings.Ini->fileName() == file)
        return *AppSettings.Ini;
    // Kept static so that a reference can be returned. Each call that gets here replaces the
    // object, so a reference from an earlier call must not be used afterwards.
    static std::optional<IniFile> fresh;
    fresh.emplace(file);
    return *fresh;
}

bool writeReportNumber(const QString &number)
{
    return writeKeys({{Id::Berichtsnummer, number}});
}

bool writeLastClient(const TLastClient &client)
{
    return writeKeys({{Id::KundeBezeichnung, client.Bezeichnung},
                      {Id::KundeStrasse, client.Strasse},
                      {Id::KundePLZ, client.PLZ},
                      {Id::KundeOrt, client.Ort},
                      {Id::KundeTel, client.Tel},
                      {Id::KundeEmail, client.Email},
                      {Id::KundeAnsprechpartner, client.Ansprechpartner}});
}

bool writeFixedPorts(int znr, int ktv01, int ktv02, int pbox)
{
    return writeKeys({{Id::ComZNR, QString::number(znr)},
                      {Id::ComKTV01, QString::number(ktv01)},
                      {Id::ComKTV02, QString::number(ktv02)},
                      {Id::ComPbox, QString::number(pbox)}});
}

bool writeAirCasePort(const QString &portName)
{
    return writeKeys({{Id::ComLuft, portName}});
}

bool writeBluetoothDevice(int index)
{
    return writeKeys({{Id::BTPaired, QString::number(index)}});
}

bool writeUpdateCheckOnStart(bool on)
{
    return writeKeys({{Id::UpdateOnStart, on ? QStringLiteral("1") : QStringLiteral("0")}});
}

bool writeDesignIndex(int index)
{
    return writeKeys({{Id::DesignInt, QString::number(index)}});
}

QString writeErrorText(const IniFile &ini)
{
    // Both values go into one arg() call, so a "%2" inside the file name is not taken for a
    // placeholder.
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
