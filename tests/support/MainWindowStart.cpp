#include "MainWindowStart.h"

#include "app/AppWindows.h"
#include "app/HauptSeite.h"

#include <QCoreApplication>
#include <QTest>

bool showMainWindowAndWaitForStartup(int timeoutMs)
{
    if (!HauptForm)
        createAppWindows();
    HauptForm->show();
    if (!QTest::qWaitFor([] { return HauptForm->startupDone(); }, timeoutMs))
        return false;
    QCoreApplication::processEvents(); // the start message
    return true;
}
