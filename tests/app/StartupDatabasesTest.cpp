#include "MainWindowStart.h"
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "app/AppWindows.h"
#include "app/DataServices.h"
#include "app/EinstellungenForm.h"
#include "app/HauptSeite.h"
#include "common/SharedState.h"
#include "data/Databases.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

// The start-up with the real database steps.
class StartupDatabasesTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        qputenv("PELODP_TABLET", "0");
        dataFolder = home.file(QStringLiteral("Documents/Velkamo/PeloDP/"));
    }
    void TearDown() override
    {
        destroyAppWindows();
        Databases.disconnectAll();
    }
    void start()
    {
        createAppWindows();
        connectDataServices(HauptForm);
        ASSERT_TRUE(showMainWindowAndWaitForStartup());
    }

    QString dataFolder;
    ScriptedMessages messages;
};

TEST_F(StartupDatabasesTest, WithoutMainDatabaseOrTemplateTheMessagesComeInOrderAndNothingIsCreated)
{
    start();
    EXPECT_EQ(messages.texts(), (QStringList{"Die Verbindung mit der Haupt-Datenbank ist fehlgeschlagen!",
                                             "Die Verbindung mit der Sonden-Datenbank ist fehlgeschlagen!",
                                             "Datenbankfehler. Einstellungen können nicht geladen werden!"}));
    EXPECT_FALSE(QFile::exists(dataFolder + QStringLiteral("PeloDP.db")));
    EXPECT_TRUE(QFile::exists(dataFolder + QStringLiteral("PeloDPMesswerte.db")));
    // The main window stays usable.
    EXPECT_TRUE(HauptForm->ButtonKKAPrüfung->isEnabled());
}

TEST_F(StartupDatabasesTest, StoredModeAndCompanyDataReachTheProgramAndOnlyTheCatalogueStaysOpen)
{
    QDir().mkpath(dataFolder);
    for (const QString &name : {QStringLiteral("PeloDP.db"), QStringLiteral("Sonden.db")})
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELODP_TEMPLATE_DIR "/") + name, dataFolder + name));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prepare"));
        db.setDatabaseName(dataFolder + QStringLiteral("PeloDP.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE Firmendaten SET Firma = 'Kanal Huber GmbH', Ort = 'Köln'")));
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE Einstellungen SET System = 0")));
        ASSERT_TRUE(query.exec(QStringLiteral("ALTER TABLE KKAPrufung DROP COLUMN ToleranzMbar")));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prepare"));

    start();

    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(DeviceLink.TransferModeBox);
    EXPECT_FALSE(DeviceLink.TransferModeUsb || DeviceLink.TransferModeQVLT);
    EXPECT_EQ(EinstellungenForm->EditFirma->text(), QStringLiteral("Kanal Huber GmbH"));
    EXPECT_EQ(EinstellungenForm->EditOrt->text(), QStringLiteral("Köln"));
    EXPECT_FALSE(Databases.SQLConnection1.connected());
    EXPECT_FALSE(Databases.SQLConnectionMessungen.connected());
    EXPECT_TRUE(Databases.SQLConnectionSonden.connected());

    // The upgrade added the column back.
    ASSERT_TRUE(Databases.SQLConnection1.connect());
    QSqlQuery query(Databases.SQLConnection1.database());
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT ToleranzMbar FROM KKAPrufung")));
}
