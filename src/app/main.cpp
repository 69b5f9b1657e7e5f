#include "app/HauptSeite.h"
#include "platform/dialogs/QtMessagePresenter.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PeloDP"));
    QApplication::setApplicationDisplayName(QStringLiteral("PeloDP - Dichtheitsprüfung vor Ort"));

    QtMessagePresenter presenter;
    setMessagePresenter(&presenter);

    THauptForm mainWindow;
    HauptForm = &mainWindow;
    mainWindow.showMaximized();
    const int result = app.exec();
    HauptForm = nullptr;
    setMessagePresenter(nullptr);
    return result;
}
