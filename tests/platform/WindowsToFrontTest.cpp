// On a real X server without a window manager, as on a kiosk or tablet set-up: nobody but the
// program raises or activates its windows.
#include "platform/dialogs/ModalOpener.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void paint(QWidget *window, const QColor &colour)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

// The colour the screen shows at a point, whichever window is in front there.
QColor onScreen(const QPoint &point)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
}

} // namespace

TEST(WindowsToFront, AWindowThatOpensOverTheMainWindowIsInFrontAndTakesTheKeys)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs on an X server";
    // As in the program: every window exists from the start, with its X window made before the
    // main window's (so beneath it), and the main window shows first.
    QWidget main;
    QDialog window;
    QDialog message(&window);
    paint(&main, Qt::red);
    paint(&window, Qt::blue);
    paint(&message, Qt::green);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    main.setGeometry(screen);
    window.setGeometry(screen.adjusted(100, 100, -100, -100));
    message.setGeometry(QRect(screen.center() - QPoint(100, 50), QSize(200, 100)));
    window.winId();
    message.winId();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, 5000));

    const QPoint inWindow = screen.topLeft() + QPoint(150, 150);
    const QPoint inMessage = screen.center();
    bool windowChecked = false, messageChecked = false;
    QTimer::singleShot(0, &window, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(inWindow) == QColor(Qt::blue); }, 5000))
            << "the window is beneath the main window";
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000))
            << "the window has no keys";
        windowChecked = true;
        // A window opened by that window comes over it in turn.
        QTimer::singleShot(0, &message, [&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(inMessage) == QColor(Qt::green); }, 5000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &message; }, 5000));
            messageChecked = true;
            message.accept();
        });
        ShowModal(&message);
        window.accept();
    });
    ShowModal(&window);
    EXPECT_TRUE(windowChecked);
    EXPECT_TRUE(messageChecked);

    // Shown a second time, after the main window had the keys again, it still comes over it.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, 5000));
    windowChecked = false;
    QTimer::singleShot(0, &window, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(inWindow) == QColor(Qt::blue); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000));
        windowChecked = true;
        window.accept();
    });
    ShowModal(&window);
    EXPECT_TRUE(windowChecked);
}
