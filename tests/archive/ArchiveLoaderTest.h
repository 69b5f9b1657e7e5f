#pragma once

#include "DataTestFixture.h"
#include "RecordingShell.h"

#include "app/AppWindows.h"
#include "common/AppSettings.h"
#include "data/Databases.h"
#include "platform/Shell.h"
#include "platform/dialogs/ModalOpener.h"

#include <QDir>

// The program's windows on the template main database and a measurement database, with a
// protocol folder of their own and a desktop that records the documents it is asked to open:
// where a stored test is loaded back into its window. A derived SetUp goes on only when this
// one had no fatal failure.
class ArchiveLoaderTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        createAppWindows();
        AppSettings.DataFolder = dataFolder;
        AppSettings.ProtocolFolder = home.file(QStringLiteral("Protokolle/"));
        QDir().mkpath(AppSettings.ProtocolFolder);
        setShellBackend(&shell);
        connectMainFromTemplate();
        ASSERT_TRUE(Databases.SQLConnectionMessungen.connect());
    }
    void TearDown() override
    {
        setModalHook({});
        setShellBackend(nullptr);
        Databases.disconnectAll();
        destroyAppWindows();
        DataTest::TearDown();
    }

    RecordingShell shell;
};
