#include "AccessibleWalker.h"

#include <QAccessibleInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

AccessibleWalker *current = nullptr;

// Deeper than any window of the program; a cycle in the tree would otherwise never end.
constexpr int MaxDepth = 80;

// A table is read at its corners and along its first row and column, as a reader moves into it.
constexpr int TableCellsRead = 12;

const QAccessible::Text AllTexts[] = {QAccessible::Name,    QAccessible::Description, QAccessible::Value,
                                      QAccessible::Help,    QAccessible::Accelerator, QAccessible::DebugDescription,
                                      QAccessible::UserText};

} // namespace

AccessibleWalker::AccessibleWalker()
{
    current = this;
    QAccessible::installFactory(&AccessibleWalker::touch);
    m_previousHandler = QAccessible::installUpdateHandler(&AccessibleWalker::onEvent);
}

AccessibleWalker::~AccessibleWalker()
{
    QAccessible::installUpdateHandler(m_previousHandler);
    QAccessible::removeFactory(&AccessibleWalker::touch);
    current = nullptr;
}

// Qt asks every factory, newest first, for each object it has no interface for yet. Qt's own
// libraries are not built with the sanitizers: an object Qt reads after it was freed is only
// reported when code built with them reads it. So each object Qt is asked about is read here
// first; the interface itself is left to Qt's own factories.
QAccessibleInterface *AccessibleWalker::touch(const QString &, QObject *object)
{
    if (object) {
        const auto *words = reinterpret_cast<const volatile quintptr *>(object);
        quintptr sum = words[0] + words[1]; // the object's type and its private data
        (void)sum;
    }
    return nullptr;
}

void AccessibleWalker::onEvent(QAccessibleEvent *event)
{
    if (current)
        current->answer(event);
}

// What the bridge reads when an event comes: it names the object by the id of its interface and
// tells the reader its role, name, state and place under its parent.
void AccessibleWalker::answer(QAccessibleEvent *event)
{
    ++m_events;
    touch(QString(), event->object());
    QAccessibleInterface *iface = event->accessibleInterface();
    if (!iface || !iface->isValid())
        return;
    const QAccessible::Id id = QAccessible::uniqueId(iface);
    m_known.insert(id);
    if (QObject *object = iface->object(); object && !m_objectClasses.contains(id))
        m_objectClasses.insert(id, QString::fromLatin1(object->metaObject()->className()));
    iface->role();
    iface->text(QAccessible::Name);
    iface->state();
    if (event->type() == QAccessible::ObjectDestroyed)
        return; // the object is in its destructor: the bridge reads no more of it
    if (QAccessibleInterface *parent = iface->parent(); parent && parent->isValid()) {
        m_known.insert(QAccessible::uniqueId(parent));
        parent->indexOfChild(iface);
    }
    switch (event->type()) {
    case QAccessible::ValueChanged:
        if (QAccessibleValueInterface *value = iface->valueInterface())
            value->currentValue();
        break;
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
        if (QAccessibleTextInterface *text = iface->textInterface()) {
            text->cursorPosition();
            text->text(0, text->characterCount());
        }
        break;
    default:
        break;
    }
}

bool AccessibleWalker::activeOnTheBus(int timeoutMs)
{
    // Only a platform with a bridge to an accessibility bus (xcb) turns accessibility on; its bridge
    // asks the session bus for the accessibility bus and connects to it in its own time.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QAccessible::isActive();
    const QDeadlineTimer deadline(timeoutMs);
    while (!QAccessible::isActive() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return QAccessible::isActive();
}

void AccessibleWalker::walk()
{
    if (m_walking)
        return;
    m_walking = true;
    m_seen.clear();
    read(QAccessible::queryAccessibleInterface(qApp), 0);
    // A window the application's list does not reach is still read when it shows.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible())
            read(QAccessible::queryAccessibleInterface(window), 1);
    }
    m_largestWalk = std::max(m_largestWalk, int(m_seen.size()));
    // A reader keeps the objects it was told of and asks about them again later, by their ids,
    // whether or not they are still in the tree.
    const QSet<QAccessible::Id> known = m_known;
    for (QAccessible::Id id : known) {
        QAccessibleInterface *iface = QAccessible::accessibleInterface(id);
        if (iface && !iface->object() && m_objectClasses.contains(id)) {
            // Qt drops an object's interface when the object's destroyed() reaches its cache; one
            // still handed out without its object is what the reader gets for a freed object.
            ADD_FAILURE() << "the accessible interface of a " << m_objectClasses.value(id).toStdString()
                          << " outlived its object: its destroyed() never reached Qt's accessibility cache";
            iface = nullptr;
        }
        if (iface) {
            read(iface, 0);
        } else {
            m_known.remove(id);
            m_objectClasses.remove(id);
        }
    }
    m_seen.clear();
    ++m_walks;
    m_walking = false;
}

void AccessibleWalker::settleAndWalk()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    walk();
}

void AccessibleWalker::read(QAccessibleInterface *iface, int depth)
{
    if (!iface || depth > MaxDepth || m_seen.contains(iface))
        return;
    m_seen.insert(iface);
    if (!iface->isValid())
        return;

    // The bridge names every object by its id and finds it again through it.
    const QAccessible::Id id = QAccessible::uniqueId(iface);
    m_known.insert(id);
    EXPECT_EQ(QAccessible::accessibleInterface(id), iface) << "the cache hands out another interface for an id";
    if (QObject *object = iface->object()) {
        touch(QString(), object);
        if (!m_objectClasses.contains(id))
            m_objectClasses.insert(id, QString::fromLatin1(object->metaObject()->className()));
        const QAccessibleInterface *again = QAccessible::queryAccessibleInterface(object);
        EXPECT_TRUE(again && again->object() == object)
            << "the cache hands out the interface of another object for " << object->metaObject()->className();
    }

    iface->role();
    iface->state();
    iface->rect();
    iface->window();
    iface->foregroundColor();
    iface->backgroundColor();
    for (QAccessible::Text text : AllTexts)
        iface->text(text);
    const auto relations = iface->relations();
    for (const auto &relation : relations) {
        if (relation.first && relation.first->isValid()) {
            touch(QString(), relation.first->object());
            relation.first->role();
            relation.first->text(QAccessible::Name);
            QAccessible::uniqueId(relation.first);
        }
    }
    if (QAccessibleInterface *focus = iface->focusChild(); focus && focus->isValid()) {
        touch(QString(), focus->object());
        focus->role();
    }
    if (const QRect rect = iface->rect(); !rect.isEmpty()) {
        if (QAccessibleInterface *at = iface->childAt(rect.center().x(), rect.center().y()); at && at->isValid())
            at->role();
    }
    if (QAccessibleInterface *parent = iface->parent(); parent && parent->isValid()) {
        parent->role();
        parent->indexOfChild(iface);
    }
    readParts(iface);

    const int count = iface->childCount();
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child)
            continue;
        if (child->isValid())
            child->parent();
        read(child, depth + 1);
    }
    // A reader asks for the children it counted before; what went in between (a scroll bar that
    // hid) leaves it asking past the end, and the bridge passes its index on unchecked. Whatever
    // comes back is read as the reader would: an object made up of what lies past the end of a
    // list is reported by the sanitizers, or ends the test.
    for (int past : {count, count + 1}) {
        if (QAccessibleInterface *child = iface->child(past))
            read(child, depth + 1);
    }
}

// The parts a reader asks for by kind of control: text, value, table, cell, action and image.
void AccessibleWalker::readParts(QAccessibleInterface *iface)
{
    if (QAccessibleTextInterface *text = iface->textInterface()) {
        const int count = text->characterCount();
        text->text(0, count);
        text->cursorPosition();
        for (int i = 0; i < text->selectionCount(); ++i) {
            int start = 0;
            int end = 0;
            text->selection(i, &start, &end);
        }
        if (count > 0) {
            int start = 0;
            int end = 0;
            text->textAtOffset(0, QAccessible::WordBoundary, &start, &end);
            text->attributes(0, &start, &end);
            text->characterRect(0);
        }
    }
    if (QAccessibleValueInterface *value = iface->valueInterface()) {
        value->currentValue();
        value->minimumValue();
        value->maximumValue();
        value->minimumStepSize();
    }
    if (QAccessibleActionInterface *action = iface->actionInterface()) {
        const QStringList names = action->actionNames();
        for (const QString &name : names) {
            action->localizedActionName(name);
            action->localizedActionDescription(name);
            action->keyBindingsForAction(name);
        }
    }
    if (QAccessibleImageInterface *image = iface->imageInterface()) {
        image->imageDescription();
        image->imageSize();
        image->imagePosition();
    }
    if (QAccessibleTableInterface *table = iface->tableInterface()) {
        const int rows = table->rowCount();
        const int columns = table->columnCount();
        if (QAccessibleInterface *caption = table->caption(); caption && caption->isValid())
            caption->text(QAccessible::Name);
        if (QAccessibleInterface *summary = table->summary(); summary && summary->isValid())
            summary->text(QAccessible::Name);
        table->selectedCellCount();
        const QList<QAccessibleInterface *> selected = table->selectedCells();
        for (QAccessibleInterface *cell : selected) {
            if (cell && cell->isValid())
                cell->text(QAccessible::Name);
        }
        for (int c = 0; c < columns && c < TableCellsRead; ++c)
            table->columnDescription(c);
        for (int r = 0; r < rows && r < TableCellsRead; ++r)
            table->rowDescription(r);
        for (int i = 0; i < TableCellsRead; ++i) {
            const int r = i < rows ? i : rows - 1;
            const int c = i < columns ? i : columns - 1;
            if (r < 0 || c < 0)
                break;
            QAccessibleInterface *cell = table->cellAt(r, c);
            if (!cell || !cell->isValid())
                continue;
            cell->text(QAccessible::Name);
            cell->state();
            if (QAccessibleTableCellInterface *part = cell->tableCellInterface()) {
                part->rowIndex();
                part->columnIndex();
                part->isSelected();
                part->columnHeaderCells();
                part->rowHeaderCells();
                part->table();
            }
        }
    }
}
