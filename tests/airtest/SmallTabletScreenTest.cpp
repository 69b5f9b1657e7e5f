// The windows that start a measurement on the screens of tests/airtest/screens.json: a tablet of
// 1280 x 800 pixels, a notebook of 1366 x 768 and a monitor of 1280 x 1024.
#include "DataTestFixture.h"

#include "airtest/PeloHDHauptForm.h"
#include "app/AppWindows.h"
#include "common/DeviceLink.h"
#include "data/Databases.h"
#include "platform/dialogs/ModalOpener.h"
#include "testwindows/GeneralinspektionForm.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>

namespace {

// How often a window was minimised, and its state now.
struct Minimised : QObject {
    explicit Minimised(QWidget *window)
        : window(window)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && (window->windowState() & Qt::WindowMinimized))
            ++times;
        return false;
    }
    QWidget *window;
    int times = 0;
};

template <class W> W *control(QWidget *window, const char *name)
{
    W *widget = window->findChild<W *>(QString::fromUtf8(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void type(QWidget *window, const char *name, const QString &keys)
{
    QTest::keyClicks(control<QLineEdit>(window, name), keys);
}

class SmallTabletScreen : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        createAppWindows();
        connectMainFromTemplate();
        QSqlQuery(Databases.SQLConnection1.database())
            .exec(QStringLiteral("INSERT INTO Prufer (Name, Typ) VALUES ('Max Prüfer', '1')"));
        setModalHook([](QDialog *) { return 0; }); // the windows the started measurement opens
    }
    void TearDown() override
    {
        setModalHook({});
        DeviceLink = TDeviceLinkState();
        destroyAppWindows();
        DataTest::TearDown();
    }

    // The window maximised on `screen`, with its master data and the standard at index `standard`.
    static void open(TTestWindowBase *window, QScreen *screen, int standard)
    {
        ASSERT_TRUE(Databases.SQLConnection1.connect()); // a window lets go of it when it closes
        window->setScreen(screen);
        window->setGeometry(screen->availableGeometry().adjusted(40, 40, -40, -40));
        window->showMaximized();
        window->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
        window->ComboPrüfnorm->setCurrentIndex(standard);
        emit window->ComboPrüfnorm->activated(standard);
        window->ButtonWeiterZurSeite2->click();
    }

    // The window lies on `screen` whole: no minimum size of a page makes it taller than the screen.
    static void expectOnScreen(QWidget *window, QScreen *screen)
    {
        QCoreApplication::sendPostedEvents();
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(screen->availableGeometry().contains(frame))
            << frame.width() << "x" << frame.height() << "+" << frame.x() << "+" << frame.y();
    }
};

} // namespace

// A tablet of 1280 x 800 draws a page completely only when the window is shown anew: WEITER to the
// measurement minimises the window and maximises it again there, and only there. On every screen
// the window stays within the screen's height.
TEST_F(SmallTabletScreen, TheAirAndSeparatorWindowsAreShownAnewOnlyOn1280x800)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 3) << "the screens of screens.json";
    for (QScreen *screen : QGuiApplication::screens()) {
        const bool tablet = screen->size() == QSize(1280, 800);
        SCOPED_TRACE(screen->name().toStdString());
        {
            SCOPED_TRACE("air");
            TPeloHDHauptForm *air = PeloHDHauptForm;
            open(air, screen, 4); // DIN EN 1610 LD
            ASSERT_EQ(air->PageControl1->currentWidget(), air->SheetSeite2);
            type(air, "EditNennweite", QStringLiteral("200"));
            type(air, "EditLänge", QStringLiteral("25"));
            air->ComboMaterial->setEditText(QStringLiteral("PP"));
            air->ComboKanalart->setCurrentIndex(1);
            Minimised minimised(air);
            air->ButtonWeiterZurMessung->click();
            EXPECT_EQ(minimised.times, tablet ? 1 : 0);
            EXPECT_EQ(air->windowState(), Qt::WindowMaximized);
            expectOnScreen(air, screen);
            air->closeWindow();
        }
        {
            SCOPED_TRACE("separator");
            TGeneralinspektionForm *separator = GeneralinspektionForm;
            open(separator, screen, 0);
            control<QComboBox>(separator, "ComboEinstieg1")->setCurrentIndex(0); // "rund"
            type(separator, "EditDurchmesserEinstieg1", QStringLiteral("800"));
            control<QComboBox>(separator, "ComboVorfüllzeit")->setCurrentIndex(1);
            control<QComboBox>(separator, "ComboMitNachfüllen")->setCurrentIndex(1);
            Minimised minimised(separator);
            control<QPushButton>(separator, "ButtonWeiterZurSchacht2OderMessung")->click();
            EXPECT_EQ(minimised.times, tablet ? 1 : 0);
            EXPECT_EQ(separator->windowState(), Qt::WindowMaximized);
            expectOnScreen(separator, screen);
            separator->closeWindow();
        }
    }
}

// On both notebook screens, 1280 x 800 and 1366 x 768 less a title bar and a task bar, the air
// window takes the height it is given, and the main buttons of its measuring and end pages are in
// sight without scrolling, as those of the other test windows are.
TEST_F(SmallTabletScreen, TheAirRunAndEndButtonsAreInSightOnNotebookScreens)
{
    const struct {
        const char *page;
        const char *buttons[2];
    } pages[] = {{"SheetSeite3", {"ButtonMessungAbbrechen", "ButtonMessungGO"}},
                 {"SheetSeite4", {"ButtonProtokollErzeugen", "ButtonFertig"}}};
    TPeloHDHauptForm *air = PeloHDHauptForm;
    air->setWindowState(Qt::WindowNoState);
    air->show();
    for (const QSize screen : {QSize(1280, 800), QSize(1366, 768)}) {
        const QSize given(screen.width(), screen.height() - 70);
        air->resize(given);
        for (const auto &p : pages) {
            SCOPED_TRACE(testing::Message() << screen.width() << " " << p.page);
            air->showPage(QString::fromUtf8(p.page));
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(air->size(), given) << "the window takes the notebook's height";
            for (const char *name : p.buttons) {
                const auto *button = control<QPushButton>(air, name);
                ASSERT_TRUE(button);
                EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << name;
            }
        }
    }
    air->hide();
}

// The result page names the loss as the standard does, the vacuum standards' rise included, whole
// on both notebook screens.
TEST_F(SmallTabletScreen, TheResultPageShowsTheWholeCaptionOfItsLoss)
{
    const struct {
        int standard;
        const char *caption;
    } cases[] = {{4, "Druckabfall (mbar)"}, {8, "Druckzunahme (mbar)"}, {9, "Druckzunahme (mbar)"}};
    TPeloHDHauptForm *air = PeloHDHauptForm;
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->size() != QSize(1280, 800) && screen->size() != QSize(1366, 768))
            continue;
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << screen->name().toStdString() << " standard " << c.standard);
            open(air, screen, c.standard);
            air->showPage(QStringLiteral("SheetSeite4"));
            QCoreApplication::sendPostedEvents();
            const auto *label = control<QLabel>(air, "LabelDruckabfallIST");
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), QString::fromUtf8(c.caption));
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
            EXPECT_EQ(label->visibleRegion().boundingRect(), label->rect()) << "nothing of it hidden";
            air->closeWindow();
        }
    }
}
