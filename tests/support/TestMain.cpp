#include "TempHome.h"

#include "common/TextForms.h"
#include "platform/dialogs/FormBinder.h"
#include "platform/dialogs/ScrollAreaAccessibility.h"
#include "platform/dialogs/SingleLineFields.h"
#include "platform/dialogs/WindowsToFront.h"

#include <QApplication>
#include <QWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

// Every test process runs offscreen, talks only to loopback, and starts in a home of its own.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PELODP_BOX_ADDRESS"))
        qputenv("PELODP_BOX_ADDRESS", "127.0.0.1:2323");
    ::testing::InitGoogleMock(&argc, argv);
    auto home = std::make_unique<TempHome>();
    QApplication app(argc, argv);
    answerStaleChildQuestionsOfScrollAreas();
    QApplication::setApplicationName(QStringLiteral("PeloDP"));
    TextForms::setUpProgramLocale();
    bringShownWindowsToFront();
    keepSingleLineFieldsOnOneLine(app);
    // A window that lacks a control its logic uses fails the test that shows it.
    FormBinder::setMissingControlHandler([](const QWidget *window, const QString &name) {
        ADD_FAILURE() << "window " << window->objectName().toStdString() << " has no control " << name.toStdString();
    });
    return RUN_ALL_TESTS();
}
