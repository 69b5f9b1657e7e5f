#include "DataTestFixture.h"

#include "common/DeviceLink.h"
#include "data/Databases.h"

#include "common/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlQuery>

namespace {

const QString HauptFehler = QStringLiteral("Die Verbindung mit der Haupt-Datenbank ist fehlgeschlagen!");
const QString SondenFehler = QStringLiteral("Die Verbindung mit der Sonden-Datenbank ist fehlgeschlagen!");
const QString MessungenFehler = QStringLiteral("Die Verbindung mit der Messungen-Datenbank ist fehlgeschlagen!");

// The database steps of the start-up, without the main window.
void startUp()
{
    Databases.copyMissingTemplateFiles();
    Databases.openAtStart();
    if (Databases.SQLConnection1.connected()) {
        applyTransferMode(Databases.readTransferMode());
        Databases.upgradeSchema();
    }
}

} // namespace

TEST_F(DataTest, MissingMainDatabaseWithoutTemplateIsReportedAndNeverCreated)
{
    QFile::copy(templateFile(QStringLiteral("Sonden.db")), programFolder + QStringLiteral("Sonden.db"));

    startUp();

    EXPECT_EQ(messages.texts(), (QStringList{HauptFehler}));
    EXPECT_FALSE(QFile::exists(dataFolder + QStringLiteral("PeloDP.db")));
    EXPECT_FALSE(Databases.SQLConnection1.connected());
    // The measurement database is the one file that opening creates.
    EXPECT_TRUE(QFile::exists(dataFolder + QStringLiteral("PeloDPMesswerte.db")));
    EXPECT_TRUE(Databases.SQLConnectionMessungen.connected());
    EXPECT_TRUE(Databases.SQLConnectionSonden.connected());
    EXPECT_FALSE(DeviceLink.TransferModeBox || DeviceLink.TransferModeUsb || DeviceLink.TransferModeQVLT);
}

TEST_F(DataTest, EmptyProgramAndDataFoldersReportEachDatabaseInOrder)
{
    startUp();
    EXPECT_EQ(messages.texts(), (QStringList{HauptFehler, SondenFehler}));
    EXPECT_FALSE(QFile::exists(dataFolder + QStringLiteral("PeloDP.db")));
    EXPECT_FALSE(QFile::exists(dataFolder + QStringLiteral("Sonden.db")));
}

TEST_F(DataTest, UnusableMeasurementDatabaseAndCatalogueAreReportedAndTheStartGoesOn)
{
    QFile::copy(templateFile(QStringLiteral("PeloDP.db")), programFolder + QStringLiteral("PeloDP.db"));
    for (const QString &name : {QStringLiteral("PeloDPMesswerte.db"), QStringLiteral("Sonden.db")}) {
        QFile junk(dataFolder + name);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }
    startUp();
    EXPECT_EQ(messages.texts(), (QStringList{MessungenFehler, SondenFehler}));
    EXPECT_TRUE(Databases.SQLConnection1.connected());
    EXPECT_TRUE(DeviceLink.TransferModeUsb);
}

TEST_F(DataTest, FirstStartCopiesTheTemplatesReadsTheSettingsAndClosesMainAndMeasurements)
{
    for (const QString &name : {QStringLiteral("PeloDP.db"), QStringLiteral("Sonden.db")}) {
        ASSERT_TRUE(QFile::copy(templateFile(name), programFolder + name));
        // An installed template is read-only; the working copy must not be.
        QFile::setPermissions(programFolder + name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    QFile manual(programFolder + QStringLiteral("PeloDP20.pdf"));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.write("%PDF-1.4");
    manual.close();

    startUp();
    const StoredCompanyData company = Databases.readCompanyData();

    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(Databases.readTransferMode(), 1);
    EXPECT_TRUE(DeviceLink.TransferModeUsb);
    EXPECT_FALSE(DeviceLink.TransferModeBox || DeviceLink.TransferModeQVLT);
    EXPECT_TRUE(company.Firma.isEmpty());
    EXPECT_EQ(company.Logo.outcome, FetchedPicture::NoPicture);
    EXPECT_TRUE(QFile::exists(dataFolder + QStringLiteral("PeloDP20.pdf")));
    EXPECT_TRUE(QFile::permissions(dataFolder + QStringLiteral("PeloDP.db")) & QFile::WriteOwner);

    // Every connection: synchronous=FULL (2); the write-ahead journal where the program writes,
    // the catalogue as it was delivered.
    for (TSQLConnection *connection :
         {&Databases.SQLConnection1, &Databases.SQLConnectionMessungen, &Databases.SQLConnectionSonden}) {
        SCOPED_TRACE(connection->fileName().toStdString());
        EXPECT_EQ(scalar(connection->database(), QStringLiteral("PRAGMA synchronous")).toInt(), 2);
        EXPECT_EQ(scalar(connection->database(), QStringLiteral("PRAGMA journal_mode")).toString(),
                  connection == &Databases.SQLConnectionSonden ? QStringLiteral("delete") : QStringLiteral("wal"));
    }
    // The main database is writable through its connection.
    QSqlQuery query(Databases.SQLConnection1.database());
    EXPECT_TRUE(query.exec(QStringLiteral("INSERT INTO Prufer (Name, Typ) VALUES ('Meier', 'Sachkundiger')")));

    Databases.closeAfterStart();
    EXPECT_FALSE(Databases.SQLConnection1.connected());
    EXPECT_FALSE(Databases.SQLConnectionMessungen.connected());
    EXPECT_TRUE(Databases.SQLConnectionSonden.connected());
    // Let go of, each file holds all of its rows: no journal is left beside it.
    for (const char *file : {"PeloDP.db-wal", "PeloDPMesswerte.db-wal"})
        EXPECT_FALSE(QFile::exists(dataFolder + QString::fromUtf8(file))) << file;
}

TEST_F(DataTest, ExistingFilesAreNeverReplacedByTheTemplates)
{
    QFile::copy(templateFile(QStringLiteral("PeloDP.db")), programFolder + QStringLiteral("PeloDP.db"));
    connectMainFromTemplate();
    QSqlQuery query(Databases.SQLConnection1.database());
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE Firmendaten SET Firma = 'Kanal Huber GmbH', Ort = 'Köln'")));
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE Einstellungen SET System = 2")));
    query.finish();
    Databases.SQLConnection1.disconnect();

    startUp();

    const StoredCompanyData company = Databases.readCompanyData();
    EXPECT_EQ(company.Firma, QStringLiteral("Kanal Huber GmbH"));
    EXPECT_EQ(company.Ort, QStringLiteral("Köln"));
    EXPECT_TRUE(DeviceLink.TransferModeQVLT);
}

TEST(TransferMode, SetsExactlyOneFlagOrNone)
{
    struct Case {
        int mode;
        bool box, usb, qvlt;
    };
    for (const Case &c : {Case{0, true, false, false}, Case{1, false, true, false}, Case{2, false, false, true},
                          Case{3, false, false, false}, Case{-1, false, false, false}}) {
        DeviceLink.TransferModeBox = DeviceLink.TransferModeUsb = DeviceLink.TransferModeQVLT = true;
        applyTransferMode(c.mode);
        EXPECT_EQ(DeviceLink.TransferModeBox, c.box) << c.mode;
        EXPECT_EQ(DeviceLink.TransferModeUsb, c.usb) << c.mode;
        EXPECT_EQ(DeviceLink.TransferModeQVLT, c.qvlt) << c.mode;
    }
}

TEST_F(DataTest, UnreadableSettingsRowsLeaveTheModeClearedAndTheStartGoesOn)
{
    connectMainFromTemplate();
    QSqlQuery query(Databases.SQLConnection1.database());
    ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM Einstellungen")));
    ASSERT_TRUE(query.exec(QStringLiteral("DROP TABLE Firmendaten")));
    query.finish();
    EXPECT_EQ(Databases.readTransferMode(), -1);
    // The logo fetch reports the missing table; the upgrade still runs.
    EXPECT_EQ(Databases.readCompanyData().Logo.outcome, FetchedPicture::Failed);
    EXPECT_EQ(messages.texts().size(), 1);
    Databases.upgradeSchema();
    EXPECT_EQ(columnsOf(Databases.SQLConnection1.database(), QStringLiteral("Schaechte")).size(), 18);
}

TEST_F(DataTest, FoldersWithBlanksUmlautsAndUrlCharactersWork)
{
    const QString folder = home.file(QStringLiteral("Jürgen Müller #1?%20/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    AppSettings.DataFolder = folder;
    QString error;
    EXPECT_FALSE(Databases.SQLConnection1.connect(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());

    ASSERT_TRUE(QFile::copy(templateFile(QStringLiteral("PeloDP.db")), folder + QStringLiteral("PeloDP.db")));
    ASSERT_TRUE(Databases.SQLConnection1.connect(&error)) << error.toStdString();
    EXPECT_EQ(scalar(Databases.SQLConnection1.database(), QStringLiteral("SELECT System FROM Einstellungen")).toInt(),
              1);
    ASSERT_TRUE(Databases.SQLConnectionMessungen.connect(&error)) << error.toStdString();
    Databases.SQLConnection1.disconnect();
    Databases.SQLConnectionMessungen.disconnect();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"PeloDP.db", "PeloDPMesswerte.db"}));
}
