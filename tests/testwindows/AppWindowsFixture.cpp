#include "AppWindowsFixture.h"
#include "WindowDriver.h"

#include "app/AppWindows.h"
#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "data/Databases.h"
#include "instruments/MessenOderLesenFORM.h"
#include "platform/dialogs/ModalOpener.h"
#include "testwindows/PhotoSlots.h"

#include <QDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

void AppWindowsTest::SetUp()
{
    DataTest::SetUp();
    createAppWindows();
    connectMainFromTemplate();
    WindowDriver::writeSettings(home.file(QStringLiteral(".config/Velkamo/PeloDP/")));
    AppSettings.ReportNumberPrefix = QStringLiteral("DP-");
    exec(QStringLiteral("INSERT INTO Prufer (Name, Typ) VALUES ('Max Prüfer', '1')"));
    exec(QStringLiteral("INSERT INTO Kunde (Name, Strasse, PLZ, Ort, Ansprechpartner, Telefon, email) "
                        "VALUES ('Stadtwerke', 'Hauptstr. 1', '12345', 'Musterstadt', 'Frau Muster', '0123', "
                        "'s@w.de')"));
}

void AppWindowsTest::TearDown()
{
    setModalHook({});
    TPhotoSlots::pickFile = {};
    destroyAppWindows();
    DataTest::TearDown();
}

void AppWindowsTest::exec(const QString &statement)
{
    QSqlQuery query(Databases.SQLConnection1.database());
    ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
}

void AppWindowsTest::connectProbes(int count)
{
    DeviceLink.ProbesConnected = true;
    DeviceLink.ProbeCount = count;
    for (int n = 1; n <= count; ++n) {
        DeviceLink.ProbePresent[n] = true;
        DeviceLink.ProbeSerialNumber[n] = 1000 + n;
    }
}

void AppWindowsTest::readLoggerWhenAsked()
{
    setModalHook([this](QDialog *dialog) {
        openedDialogs << dialog->objectName();
        if (dialog == MessenOderLesenFORM)
            MessenOderLesenFORM->ButtonLogger->click();
        return 0;
    });
}
