#include "TempHome.h"

#include "common/AppSettings.h"
#include "data/IniFile.h"
#include "data/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <functional>

class SettingsFileTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        AppSettings.SettingsFolder = home.file(QStringLiteral("einstellungen/"));
        QDir().mkpath(AppSettings.SettingsFolder);
    }
};

TEST_F(SettingsFileTest, EachSingleKeyWriterWritesItsKeysInTheirForm)
{
    struct Case {
        const char *name;
        std::function<bool()> write;
        QList<std::tuple<QString, QString, QString>> expected;
    };
    const Case cases[] = {
        {"report number",
         [] { return SettingsFile::writeReportNumber(QStringLiteral("18")); },
         {{"System", "Berichtsnummer", "18"}}},
        {"last client",
         [] {
             return SettingsFile::writeLastClient(
                 {"Stadtwerke", "Hauptstr. 1", "12345", "Musterstadt", "0123", "a@b.de", "Frau Muster"});
         },
         {{"LetzterKunde", "Bezeichnung", "Stadtwerke"},
          {"LetzterKunde", "Tel", "0123"},
          {"LetzterKunde", "Ansprechpartner", "Frau Muster"}}},
        {"fixed ports",
         [] { return SettingsFile::writeFixedPorts(5, 20, 0, 3); },
         {{"COM", "ZNR", "5"}, {"COM", "KTV01", "20"}, {"COM", "KTV02", "0"}, {"COM", "Pbox", "3"}}},
        {"air case port",
         [] { return SettingsFile::writeAirCasePort(QStringLiteral("/dev/ttyUSB3")); },
         {{"COM", "Luft", "/dev/ttyUSB3"}}},
        {"bluetooth device", [] { return SettingsFile::writeBluetoothDevice(2); }, {{"System", "BTPaired", "2"}}},
        {"update check", [] { return SettingsFile::writeUpdateCheckOnStart(false); }, {{"Update", "OnStart", "0"}}},
        {"style choice", [] { return SettingsFile::writeDesignIndex(4); }, {{"System", "DesignInt", "4"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.write());
        const IniFile ini(SettingsFile::path());
        for (const auto &[section, key, value] : c.expected)
            EXPECT_EQ(ini.readString(section, key), value) << key.toStdString();
    }
}

TEST_F(SettingsFileTest, AWriteTheFileRefusesIsReportedAsFailed)
{
    // A folder where the file should be: nothing can be saved there.
    ASSERT_TRUE(QDir().mkpath(SettingsFile::path()));
    EXPECT_FALSE(SettingsFile::writeReportNumber(QStringLiteral("2")));
    EXPECT_FALSE(SettingsFile::writeDesignIndex(1));
}
