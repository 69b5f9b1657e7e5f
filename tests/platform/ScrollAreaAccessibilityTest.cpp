// A screen reader or an on-screen keyboard counts an object's children and asks for each one
// afterwards, over the bus; what changed in between reaches the program as a question for a
// child that is no longer there.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QGraphicsView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<QAbstractScrollArea> scrollArea()
{
    auto area = std::make_unique<QScrollArea>();
    auto *content = new QLabel(QStringLiteral("Seite"));
    content->setMinimumSize(2000, 2000);
    area->setWidget(content);
    return area;
}

// Qt reads a graphics view (the live charts are one) as a bare scroll area.
std::unique_ptr<QAbstractScrollArea> graphicsView()
{
    auto view = std::make_unique<QGraphicsView>();
    view->setSceneRect(0, 0, 2000, 2000);
    return view;
}

} // namespace

TEST(ScrollAreaAccessibility, AQuestionForAChildThatWentWithItsScrollBarGetsNoChild)
{
    const struct {
        const char *area;
        std::function<std::unique_ptr<QAbstractScrollArea>()> make;
        Qt::ScrollBarPolicy bars[2]; // horizontal, vertical once the page changed
    } cases[] = {
        {"scroll area, its vertical bar hides", scrollArea, {Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff}},
        {"scroll area, both bars hide", scrollArea, {Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff}},
        {"graphics view, both bars hide", graphicsView, {Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.area);
        std::unique_ptr<QAbstractScrollArea> area = c.make();
        area->resize(300, 200);
        area->show();
        QApplication::processEvents();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(area.get());
        ASSERT_TRUE(iface && iface->isValid());
        const int counted = iface->childCount();
        ASSERT_EQ(counted, 3) << "the viewport and the containers of both scroll bars";

        area->setHorizontalScrollBarPolicy(c.bars[0]);
        area->setVerticalScrollBarPolicy(c.bars[1]);
        QApplication::processEvents();
        const int now = iface->childCount();
        ASSERT_LT(now, counted);
        for (int index = now; index < counted; ++index)
            EXPECT_EQ(iface->child(index), nullptr) << "child " << index << " of " << now;
        EXPECT_EQ(iface->child(-1), nullptr);
        QAccessibleInterface *viewport = iface->child(0);
        ASSERT_NE(viewport, nullptr);
        EXPECT_EQ(viewport->object(), area->viewport());
        EXPECT_EQ(iface->indexOfChild(viewport), 0);
        EXPECT_EQ(iface->role(), QAccessible::Client);
        if (now > 1) {
            QAccessibleInterface *bar = iface->child(1);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->object(), area->horizontalScrollBar()->parentWidget());
        }
    }
}
