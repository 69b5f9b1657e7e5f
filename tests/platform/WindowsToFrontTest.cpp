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
#include <functional>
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

    // Opens `dialog` modally; once it shows, it must be what the screen shows at `at` and have
    // the keys, and then `whileOpen` runs before it closes.
    const auto openAndCheck = [](QDialog &dialog, const QPoint &at, const QColor &colour,
                                 const std::function<void()> &whileOpen) {
        bool checked = false;
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(at) == colour; }, 5000))
                << "the window is beneath the one that opened it";
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 5000))
                << "the window has no keys";
            checked = true;
            if (whileOpen)
                whileOpen();
            dialog.accept();
        });
        ShowModal(&dialog);
        EXPECT_TRUE(checked);
    };
    const QPoint inWindow = screen.topLeft() + QPoint(150, 150);
    // A window opened by that window comes over it in turn.
    openAndCheck(window, inWindow, Qt::blue, [&] { openAndCheck(message, screen.center(), Qt::green, {}); });

    // Shown a second time, after the main window had the keys again, it still comes over it.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, 5000));
    openAndCheck(window, inWindow, Qt::blue, {});
}
