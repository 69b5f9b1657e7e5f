#include "TestWindowRig.h"
#include "ProtocolLook.h"
#include "WindowDriver.h"

#include "common/AppSettings.h"
#include "data/Databases.h"
#include "platform/dialogs/ModalOpener.h"
#include "testwindows/RunTestWindow.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>

void TestWindowRig::SetUp()
{
    DeviceLinkTestRig::SetUp();
    const QString db = AppSettings.DataFolder + QStringLiteral("PeloDP.db");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PELODP_TEMPLATE_DIR "/PeloDP.db"), db));
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    WindowDriver::writeSettings(home.file(QStringLiteral(".config/Velkamo/PeloDP/")));
    ASSERT_TRUE(Databases.SQLConnection1.connect());
    QSqlQuery(Databases.SQLConnection1.database())
        .exec(QStringLiteral("INSERT INTO Prufer (Name, Typ) VALUES ('Max Prüfer', '1')"));
    Databases.SQLConnection1.disconnect();
    AppSettings.ProtocolFolder = home.file(QStringLiteral("Protokolle/"));
    QDir().mkpath(AppSettings.ProtocolFolder);
    setShellBackend(&shell);
    ProtocolLook::setCompanyInSettingsWindow();
}

void TestWindowRig::TearDown()
{
    setModalHook({});
    setShellBackend(nullptr);
    DeviceLinkTestRig::TearDown();
}

void TestWindowRig::runToEnd(TRunTestWindow *window, const QString &runButton, const QString &endPage)
{
    for (int second = 0; second < 200 && window->currentPageName() != endPage; ++second) {
        clock.advanceSeconds(1);
        if (duringRun)
            duringRun();
        window->TimerMessenTimer();
        if (auto *button = window->findChild<QPushButton *>(runButton); button->isEnabled())
            button->click();
    }
    ASSERT_EQ(window->currentPageName(), endPage) << messages.texts().join(QLatin1Char('|')).toStdString();
}
