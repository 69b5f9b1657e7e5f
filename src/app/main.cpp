#include "app/AppFolders.h"
#include "app/AppWindows.h"
#include "app/DataServices.h"
#include "app/DebugFORM.h"
#include "app/DeviceLinkWiring.h"
#include "app/HauptSeite.h"
#include "common/TextForms.h"
#include "instruments/DeviceLinkServices.h"

#include "platform/QtTranslations.h"
#include "platform/SessionBus.h"
#include "platform/SingleInstance.h"
#include "platform/dialogs/QtMessagePresenter.h"
#include "platform/dialogs/ScrollAreaAccessibility.h"
#include "platform/dialogs/SingleLineFields.h"
#include "platform/dialogs/WindowsToFront.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    useSessionBusOnlyWhereItExists();
    QApplication app(argc, argv);
    answerStaleChildQuestionsOfScrollAreas();
    QApplication::setApplicationName(QStringLiteral("PeloDP"));
    TextForms::setUpProgramLocale();
    bringShownWindowsToFront();
    installQtTranslations(app);
    keepSingleLineFieldsOnOneLine(app);

    QtMessagePresenter presenter(QStringLiteral("PeloDP - Dichtheitsprüfung vor Ort"));
    setMessagePresenter(&presenter);

    // A second copy on the same data hands its command line to the running one and ends at once.
    SingleInstance instance(settingsFolderPath());
    switch (instance.start(QApplication::arguments())) {
    case SingleInstance::Start::Running:
        break;
    case SingleInstance::Start::HandedOver:
        return 0;
    case SingleInstance::Start::NoAnswer:
        THauptForm::OtherCopyDoesNotAnswer();
        return 1;
    }

    logMissingControls();
    createAppWindows();
    connectDataServices(HauptForm);
    connectDeviceLink(HauptForm);
    QObject::connect(
        &instance, &SingleInstance::otherCopyStarted, HauptForm, [] { HauptForm->JvAppInstances1CmdLineReceived(); },
        Qt::QueuedConnection);
    // Without a window manager nobody maximises the window: it starts with the whole screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        HauptForm->setGeometry(screen->availableGeometry());
    HauptForm->showMaximized();
    const int result = app.exec();
    disconnectDeviceLink();
    destroyAppWindows();
    setMessagePresenter(nullptr);
    return result;
}
